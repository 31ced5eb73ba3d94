#pragma once
#include "Font.hpp"
#include "foundation/Color.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	class Image;

	// A text bound to a font: measured, drawn on screen or painted into an image. A position is the top-left
	// of the first line; the "At" forms centre the text's region on it, the "Base" forms put it on the baseline.
	struct DrawableText
	{
		Font font;
		String text;

		DrawableText() = default;
		DrawableText(const Font& _font, const String& _text);
		DrawableText(const Font& _font, String&& _text);

		[[nodiscard]] RectF region(double x, double y) const;
		[[nodiscard]] RectF region(const Vec2& pos) const;
		[[nodiscard]] Rect region(Point pos = Point{0, 0}) const;
		[[nodiscard]] RectF regionAt(double x, double y) const;
		[[nodiscard]] RectF regionAt(const Vec2& pos) const;
		[[nodiscard]] RectF boundingRect(double x, double y) const;
		[[nodiscard]] RectF boundingRect(const Vec2& pos = Vec2{0, 0}) const;
		[[nodiscard]] RectF boundingRectAt(double x, double y) const;
		[[nodiscard]] RectF boundingRectAt(const Vec2& pos) const;

		RectF draw(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RectF draw(const Vec2& pos = Vec2{0, 0}, const ColorF& color = ColorF{1.0}) const;
		// True when the whole text fitted; otherwise the last fitting line ends in "..." where there is room.
		bool draw(const RectF& area, const ColorF& color = ColorF{1.0}) const;
		RectF drawAt(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RectF drawAt(const Vec2& pos = Vec2{0, 0}, const ColorF& color = ColorF{1.0}) const;
		RectF drawBase(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RectF drawBase(const Vec2& pos = Vec2{0, 0}, const ColorF& color = ColorF{1.0}) const;
		RectF drawBaseAt(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RectF drawBaseAt(const Vec2& pos = Vec2{0, 0}, const ColorF& color = ColorF{1.0}) const;

		// Glyphs rendered for the call and blended into the image (paint) or replacing its pixels (overwrite).
		Rect paint(Image& dst, int32 x, int32 y, const Color& color = Color{255, 255, 255, 255}) const;
		Rect paint(Image& dst, Point pos = Point{0, 0}, const Color& color = Color{255, 255, 255, 255}) const;
		RectF paintAt(Image& dst, int32 x, int32 y, const Color& color = Color{255, 255, 255, 255}) const;
		RectF paintAt(Image& dst, Point pos, const Color& color = Color{255, 255, 255, 255}) const;
		Rect overwrite(Image& dst, int32 x, int32 y, const Color& color = Color{255, 255, 255, 255}) const;
		Rect overwrite(Image& dst, Point pos = Point{0, 0}, const Color& color = Color{255, 255, 255, 255}) const;
		RectF overwriteAt(Image& dst, int32 x, int32 y, const Color& color = Color{255, 255, 255, 255}) const;
		RectF overwriteAt(Image& dst, Point pos, const Color& color = Color{255, 255, 255, 255}) const;

		[[nodiscard]] Array<int32> getXAdvances() const;

	private:
		// The origin that centres the text's region on pos.
		[[nodiscard]] Vec2 centredOrigin(const Vec2& pos) const;
	};
} // namespace orb
