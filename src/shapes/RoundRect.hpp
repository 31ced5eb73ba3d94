#pragma once
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "RectF.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
	class Polygon;
	struct Rect;
	struct Circle;
	struct Line;
	struct Triangle;
	struct Quad;
	class Texture;
	struct TextureRegion;
	struct TexturedRoundRect;

	// Rectangle with corner radius r; r is used as stored, without limiting it to the sides.
	struct RoundRect
	{
		union
		{
			struct
			{
				double x, y, w, h;
			};
			RectF rect;
		};
		double r;

		RoundRect() = default;
		constexpr RoundRect(double _x, double _y, double _w, double _h, double _r) noexcept
		    : x{_x}, y{_y}, w{_w}, h{_h}, r{_r}
		{
		}
		constexpr RoundRect(Vec2 pos, double _w, double _h, double _r) noexcept : RoundRect{pos.x, pos.y, _w, _h, _r} {}
		constexpr RoundRect(double _x, double _y, Vec2 size, double _r) noexcept : RoundRect{_x, _y, size.x, size.y, _r}
		{
		}
		constexpr RoundRect(Vec2 pos, double size, double _r) noexcept : RoundRect{pos.x, pos.y, size, size, _r} {}
		constexpr RoundRect(Vec2 pos, Vec2 size, double _r) noexcept : RoundRect{pos.x, pos.y, size.x, size.y, _r} {}
		constexpr RoundRect(const RectF& re, double _r) noexcept : RoundRect{re.x, re.y, re.w, re.h, _r} {}

		constexpr RoundRect& set(double _x, double _y, double _w, double _h, double _r) noexcept
		{
			x = _x, y = _y, w = _w, h = _h, r = _r;
			return *this;
		}
		constexpr RoundRect& set(Vec2 pos, double _w, double _h, double _r) noexcept
		{
			return set(pos.x, pos.y, _w, _h, _r);
		}
		constexpr RoundRect& set(double _x, double _y, Vec2 size, double _r) noexcept
		{
			return set(_x, _y, size.x, size.y, _r);
		}
		constexpr RoundRect& set(Vec2 pos, Vec2 size, double _r) noexcept
		{
			return set(pos.x, pos.y, size.x, size.y, _r);
		}
		constexpr RoundRect& set(const RectF& re, double _r) noexcept { return set(re.x, re.y, re.w, re.h, _r); }
		constexpr RoundRect& set(const RoundRect& rr) noexcept { return set(rr.x, rr.y, rr.w, rr.h, rr.r); }

		constexpr RoundRect& setPos(double _x, double _y) noexcept
		{
			x = _x, y = _y;
			return *this;
		}
		constexpr RoundRect& setPos(Vec2 pos) noexcept { return setPos(pos.x, pos.y); }
		constexpr RoundRect& setSize(double _w, double _h) noexcept
		{
			w = _w, h = _h;
			return *this;
		}
		constexpr RoundRect& setSize(Vec2 size) noexcept { return setSize(size.x, size.y); }
		constexpr RoundRect& setCenter(double cx, double cy) noexcept { return setPos(cx - w * 0.5, cy - h * 0.5); }
		constexpr RoundRect& setCenter(Vec2 c) noexcept { return setCenter(c.x, c.y); }

		constexpr RoundRect& moveBy(double dx, double dy) noexcept
		{
			x += dx, y += dy;
			return *this;
		}
		constexpr RoundRect& moveBy(Vec2 v) noexcept { return moveBy(v.x, v.y); }
		[[nodiscard]] constexpr RoundRect movedBy(double dx, double dy) const noexcept
		{
			return {x + dx, y + dy, w, h, r};
		}
		[[nodiscard]] constexpr RoundRect movedBy(Vec2 v) const noexcept { return movedBy(v.x, v.y); }

		[[nodiscard]] constexpr RoundRect stretched(double d) const noexcept { return stretched(d, d); }
		[[nodiscard]] constexpr RoundRect stretched(double dx, double dy) const noexcept
		{
			return {x - dx, y - dy, w + dx * 2, h + dy * 2, r};
		}
		[[nodiscard]] constexpr RoundRect stretched(Vec2 d) const noexcept { return stretched(d.x, d.y); }
		[[nodiscard]] constexpr RoundRect stretched(double top, double right, double bottom, double left) const noexcept
		{
			return {x - left, y - top, w + left + right, h + top + bottom, r};
		}

		[[nodiscard]] constexpr Vec2 center() const noexcept { return {x + w * 0.5, y + h * 0.5}; }

		// 4 - pi and 8 - 2 pi: the corners cut away from the rectangle.
		[[nodiscard]] constexpr double area() const noexcept { return w * h - r * r * 0.8584073464102069; }
		[[nodiscard]] constexpr double perimeter() const noexcept { return (w + h) * 2 - r * 1.7168146928204138; }

		// Empty when the limited radius is not positive.
		[[nodiscard]] Polygon asPolygon() const;

		// Drawing; a frame of one thickness is centred on the outline.
		const RoundRect& draw(const ColorF& color = Palette::White) const;
		const RoundRect& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;
		const RoundRect& drawFrame(double innerThickness, double outerThickness,
		                           const ColorF& color = Palette::White) const;
		const RoundRect& drawShadow(const Vec2& offset, double blurRadius, double spread = 0.0,
		                            const ColorF& color = ColorF{0.0, 0.5}) const;

		// Painting into an image through asPolygon; frames through the outline, grown by (outer - inner) / 2,
		// as a closed line string of thickness inner + outer.
		const RoundRect& paint(Image& dst, const Color& color) const;
		const RoundRect& overwrite(Image& dst, const Color& color, bool antialiased = true) const;
		const RoundRect& paintFrame(Image& dst, int32 innerThickness, int32 outerThickness, const Color& color) const;
		const RoundRect& overwriteFrame(Image& dst, int32 innerThickness, int32 outerThickness, const Color& color,
		                                bool antialiased = true) const;

		// The shape painted with the whole texture, or with the region's uv rectangle.
		[[nodiscard]] TexturedRoundRect operator()(const Texture& texture) const;
		[[nodiscard]] TexturedRoundRect operator()(const TextureRegion& region) const;

		// Hit tests, by the two bands between the corners and the four corner circles.
		[[nodiscard]] bool intersects(const Vec2& p) const noexcept;
		[[nodiscard]] bool intersects(const Point& p) const noexcept;
		[[nodiscard]] bool intersects(const Rect& other) const noexcept;
		[[nodiscard]] bool intersects(const RectF& other) const noexcept;
		[[nodiscard]] bool intersects(const Circle& other) const noexcept;
		[[nodiscard]] bool intersects(const Line& other) const noexcept;
		[[nodiscard]] bool intersects(const Triangle& other) const noexcept;
		[[nodiscard]] bool intersects(const Quad& other) const noexcept;
		[[nodiscard]] bool intersects(const RoundRect& other) const noexcept;
		[[nodiscard]] bool intersects(const Polygon& other) const noexcept;

		// Mouse tests: the button's state this frame, then the cursor's scene position in the shape.
		[[nodiscard]] bool leftClicked() const;
		[[nodiscard]] bool leftPressed() const;
		[[nodiscard]] bool leftReleased() const;
		[[nodiscard]] bool rightClicked() const;
		[[nodiscard]] bool rightPressed() const;
		[[nodiscard]] bool rightReleased() const;
		[[nodiscard]] bool mouseOver() const;
	};

	// (x, y, w, h, r)
	void AppendFormatted(FormatBuffer& buffer, const RoundRect& value);

	// Points of a quarter arc whose on-screen radius is r: 3 up to 1, 5 up to 6, 8 up to 12, then r / 5 + 6
	// truncated, at most 64 (also for NaN).
	[[nodiscard]] uint16 CornerPointCount(double r) noexcept;

	// The closed outline of a rounded rectangle moved outward by offset, clockwise on the screen from the top of
	// the top-right arc; the arcs follow the renderer's current scaling.
	[[nodiscard]] Array<Vec2> RoundRectOutline(const RoundRect& rect, double offset);
} // namespace orb
