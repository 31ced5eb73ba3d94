/*
 * Measures and draws a text by passing each call, with the font's id and one fixed line spacing,
 * to the font component the engine holds. Regions and bounding rectangles come back from the
 * component relative to the origin and are moved to the given position here. The centred ("At")
 * and baseline ("Base") forms only rework the position, then call the plain draw, paint or
 * overwrite.
 */
#include "DrawableText.hpp"
#include <cmath>
#include "IOrbakFont.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		// Every component call in this file gets this same spacing, so measuring and drawing lay
		// lines out alike.
		constexpr double LineSpacing = 1.0;

		// The engine's font component, looked up again on each call.
		[[nodiscard]] IOrbakFont& Component()
		{
			return *detail::Engine<IOrbakFont>();
		}

		// Shifts the corner by the offset and keeps the size.
		[[nodiscard]] RectF Moved(const RectF& r, const Vec2& by)
		{
			return RectF{r.x + by.x, r.y + by.y, r.w, r.h};
		}
	} // namespace

	DrawableText::DrawableText(const Font& _font, const String& _text) : font{_font}, text{_text} {}

	DrawableText::DrawableText(const Font& _font, String&& _text) : font{_font}, text{std::move(_text)} {}

	RectF DrawableText::region(const double x, const double y) const { return region(Vec2{x, y}); }

	RectF DrawableText::region(const Vec2& pos) const
	{
		return Moved(Component().region(font.id(), text, LineSpacing), pos);
	}

	Rect DrawableText::region(const Point pos) const
	{
		// The int32 casts truncate toward zero, so a region of 10.7 by 20.9 becomes 10 by 20, and
		// a corner at -3.6 becomes -3, which moves it right.
		const RectF r = region(Vec2{pos});
		return Rect{int32(r.x), int32(r.y), int32(r.w), int32(r.h)};
	}

	RectF DrawableText::regionAt(const double x, const double y) const { return regionAt(Vec2{x, y}); }

	RectF DrawableText::regionAt(const Vec2& pos) const
	{
		const RectF r = Component().region(font.id(), text, LineSpacing);
		// Width and height are truncated before halving so that this corner matches centredOrigin:
		// a region 101.6 wide centred at x 200 gets width 101 and left edge 149.5.
		const double w = std::trunc(r.w), h = std::trunc(r.h);
		return RectF{pos.x - w * 0.5, pos.y - h * 0.5, w, h};
	}

	RectF DrawableText::boundingRect(const double x, const double y) const { return boundingRect(Vec2{x, y}); }

	RectF DrawableText::boundingRect(const Vec2& pos) const
	{
		return Moved(Component().boundingRect(font.id(), text, LineSpacing), pos);
	}

	RectF DrawableText::boundingRectAt(const double x, const double y) const { return boundingRectAt(Vec2{x, y}); }

	RectF DrawableText::boundingRectAt(const Vec2& pos) const
	{
		// Unlike regionAt, the size is not truncated, so the box is centred exactly on pos.
		const RectF b = Component().boundingRect(font.id(), text, LineSpacing);
		return RectF{pos.x - b.w * 0.5, pos.y - b.h * 0.5, b.w, b.h};
	}

	Vec2 DrawableText::centredOrigin(const Vec2& pos) const
	{
		// Uses the same truncation as regionAt, so drawAt starts at the corner that regionAt
		// reports.
		const RectF r = Component().region(font.id(), text, LineSpacing);
		return Vec2{pos.x - std::trunc(r.w) * 0.5, pos.y - std::trunc(r.h) * 0.5};
	}

	RectF DrawableText::draw(const double x, const double y, const ColorF& color) const
	{
		return draw(Vec2{x, y}, color);
	}

	RectF DrawableText::draw(const Vec2& pos, const ColorF& color) const
	{
		return Component().draw(font.id(), text, pos, color, LineSpacing);
	}

	bool DrawableText::draw(const RectF& area, const ColorF& color) const
	{
		return Component().draw(font.id(), text, area, color, LineSpacing);
	}

	RectF DrawableText::drawAt(const double x, const double y, const ColorF& color) const
	{
		return drawAt(Vec2{x, y}, color);
	}

	RectF DrawableText::drawAt(const Vec2& pos, const ColorF& color) const { return draw(centredOrigin(pos), color); }

	RectF DrawableText::drawBase(const double x, const double y, const ColorF& color) const
	{
		return drawBase(Vec2{x, y}, color);
	}

	RectF DrawableText::drawBase(const Vec2& pos, const ColorF& color) const
	{
		// Moving the top up by the ascent puts pos on the first line's baseline: with ascent 24
		// and pos.y 100, drawing starts at y 76.
		return draw(Vec2{pos.x, pos.y - font.ascent()}, color);
	}

	RectF DrawableText::drawBaseAt(const double x, const double y, const ColorF& color) const
	{
		return drawBaseAt(Vec2{x, y}, color);
	}

	RectF DrawableText::drawBaseAt(const Vec2& pos, const ColorF& color) const
	{
		// The region is centred on pos first, and drawBase then moves it up by the ascent, so pos
		// ends up on the baseline rather than at the region's centre.
		return drawBase(centredOrigin(pos), color);
	}

	Rect DrawableText::paint(Image& dst, const int32 x, const int32 y, const Color& color) const
	{
		return paint(dst, Point{x, y}, color);
	}

	Rect DrawableText::paint(Image& dst, const Point pos, const Color& color) const
	{
		return Component().paint(font.id(), dst, text, pos, color, LineSpacing);
	}

	RectF DrawableText::paintAt(Image& dst, const int32 x, const int32 y, const Color& color) const
	{
		return paintAt(dst, Point{x, y}, color);
	}

	RectF DrawableText::paintAt(Image& dst, const Point pos, const Color& color) const
	{
		// The centred origin is cut to integers toward zero before painting: centring a 7-by-5
		// region on (10, 10) gives (6.5, 7.5), and the text is painted at (6, 7).
		const Vec2 c = centredOrigin(Vec2{pos});
		return RectF{paint(dst, Point{int32(c.x), int32(c.y)}, color)};
	}

	Rect DrawableText::overwrite(Image& dst, const int32 x, const int32 y, const Color& color) const
	{
		return overwrite(dst, Point{x, y}, color);
	}

	Rect DrawableText::overwrite(Image& dst, const Point pos, const Color& color) const
	{
		return Component().overwrite(font.id(), dst, text, pos, color, LineSpacing);
	}

	RectF DrawableText::overwriteAt(Image& dst, const int32 x, const int32 y, const Color& color) const
	{
		return overwriteAt(dst, Point{x, y}, color);
	}

	RectF DrawableText::overwriteAt(Image& dst, const Point pos, const Color& color) const
	{
		const Vec2 c = centredOrigin(Vec2{pos});
		// Rounded the same way as paintAt, so both put the text at the same pixels.
		return RectF{overwrite(dst, Point{int32(c.x), int32(c.y)}, color)};
	}

	// The component gives the advances for this font and text alone, without line spacing.
	Array<int32> DrawableText::getXAdvances() const { return Component().getXAdvances(font.id(), text); }
} // namespace orb
