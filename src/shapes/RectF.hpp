/*
 * Rectangles of doubles are kept as four fields, which can also be read as the Vec2 pairs pos and
 * size. The inline maths (moves, stretches, scaling about the centre or a point, corners, centres
 * and edges) works directly on those fields with no clamping, so negative or non-finite values
 * pass straight through. Rect forwards its centre, edge and scaling queries to this type, so any
 * change here also changes Rect's results. Mutators return *this for chaining, and the movedBy,
 * stretched and scaled forms return new values.
 */
#pragma once
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "Line.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
	struct Color;
	struct Quad;
	class Polygon;
	class LineString;
	struct Circle;
	struct Triangle;
	struct Quad;
	struct RoundRect;
	class Texture;
	struct TextureRegion;
	struct TexturedQuad;

	// Rectangle of doubles: top-left corner and size. Negative sizes are kept and used as they are.
	struct RectF
	{
		// x and y occupy the same storage as pos, and w and h the same as size, so a write through
		// either name is seen through the other.
		union
		{
			struct
			{
				double x, y;
			};
			Vec2 pos;
		};
		union
		{
			struct
			{
				double w, h;
			};
			Vec2 size;
		};

		// Leaves the fields uninitialised unless the object is value-initialised, as RectF{} is.
		RectF() = default;
		// Explicit, so a bare double never becomes a rectangle by accident; it makes a square of
		// that side at the origin.
		explicit constexpr RectF(double _size) noexcept : x{0}, y{0}, w{_size}, h{_size} {}
		// Two doubles are a size at the origin: RectF(3, 4) spans (0, 0) to (3, 4).
		constexpr RectF(double _w, double _h) noexcept : x{0}, y{0}, w{_w}, h{_h} {}
		explicit constexpr RectF(Vec2 _size) noexcept : x{0}, y{0}, w{_size.x}, h{_size.y} {}
		constexpr RectF(double _x, double _y, double _size) noexcept : x{_x}, y{_y}, w{_size}, h{_size} {}
		constexpr RectF(double _x, double _y, double _w, double _h) noexcept : x{_x}, y{_y}, w{_w}, h{_h} {}
		constexpr RectF(double _x, double _y, Vec2 _size) noexcept : x{_x}, y{_y}, w{_size.x}, h{_size.y} {}
		constexpr RectF(Vec2 _pos, double _size) noexcept : x{_pos.x}, y{_pos.y}, w{_size}, h{_size} {}
		constexpr RectF(Vec2 _pos, double _w, double _h) noexcept : x{_pos.x}, y{_pos.y}, w{_w}, h{_h} {}
		constexpr RectF(Vec2 _pos, Vec2 _size) noexcept : x{_pos.x}, y{_pos.y}, w{_size.x}, h{_size.y} {}

		// Every set overload ends here; values are stored as given, with no check for negative or
		// non-finite sizes.
		constexpr RectF& set(double _x, double _y, double _w, double _h) noexcept
		{
			x = _x, y = _y, w = _w, h = _h;
			return *this;
		}
		constexpr RectF& set(double _x, double _y, double _size) noexcept { return set(_x, _y, _size, _size); }
		constexpr RectF& set(Vec2 _pos, double _size) noexcept { return set(_pos.x, _pos.y, _size, _size); }
		constexpr RectF& set(Vec2 _pos, double _w, double _h) noexcept { return set(_pos.x, _pos.y, _w, _h); }
		constexpr RectF& set(Vec2 _pos, Vec2 _size) noexcept { return set(_pos.x, _pos.y, _size.x, _size.y); }
		constexpr RectF& set(const RectF& r) noexcept { return set(r.x, r.y, r.w, r.h); }

		constexpr RectF& setPos(double _x, double _y) noexcept
		{
			x = _x, y = _y;
			return *this;
		}
		constexpr RectF& setPos(Vec2 _pos) noexcept { return setPos(_pos.x, _pos.y); }
		constexpr RectF& setSize(double _w, double _h) noexcept
		{
			w = _w, h = _h;
			return *this;
		}
		constexpr RectF& setSize(Vec2 _size) noexcept { return setSize(_size.x, _size.y); }
		// Keeps the size and moves the corner back by exact halves: centre (10, 10) with w = 5 and
		// h = 4 puts the corner at (7.5, 8).
		constexpr RectF& setCenter(double cx, double cy) noexcept { return setPos(cx - w * 0.5, cy - h * 0.5); }
		constexpr RectF& setCenter(Vec2 c) noexcept { return setCenter(c.x, c.y); }

		constexpr RectF& moveBy(double dx, double dy) noexcept
		{
			x += dx, y += dy;
			return *this;
		}
		constexpr RectF& moveBy(Vec2 v) noexcept { return moveBy(v.x, v.y); }
		// Example: (1, 2, 3, 4).movedBy(10, 20) is (11, 22, 3, 4).
		[[nodiscard]] constexpr RectF movedBy(double dx, double dy) const noexcept { return {x + dx, y + dy, w, h}; }
		[[nodiscard]] constexpr RectF movedBy(Vec2 v) const noexcept { return movedBy(v.x, v.y); }

		[[nodiscard]] constexpr RectF stretched(double d) const noexcept { return stretched(d, d); }
		// Each side moves out by dx or dy, so the width grows by 2 * dx: (10, 10, 20,
		// 20).stretched(5, 2) is (5, 8, 30, 24). Negative values shrink the rectangle, and beyond
		// half the size the width goes negative.
		[[nodiscard]] constexpr RectF stretched(double dx, double dy) const noexcept
		{
			return {x - dx, y - dy, w + dx * 2, h + dy * 2};
		}
		[[nodiscard]] constexpr RectF stretched(Vec2 d) const noexcept { return stretched(d.x, d.y); }
		// Sides come in the order top, right, bottom, left. Only left and top move the corner;
		// right and bottom only add to the size.
		[[nodiscard]] constexpr RectF stretched(double top, double right, double bottom, double left) const noexcept
		{
			return {x - left, y - top, w + left + right, h + top + bottom};
		}

		// Scaling about the centre.
		[[nodiscard]] constexpr RectF scaled(double s) const noexcept { return scaled(s, s); }
		// Keeps the centre fixed by setting the corner to the centre minus half the new size.
		// Example: (0, 0, 10, 10).scaled(2) has centre (5, 5), new size 20 and corner 5 - 10 = -5.
		// A negative factor gives a negative size: (10, 10, 4, 4).scaled(-1) is (14, 14, -4, -4).
		[[nodiscard]] constexpr RectF scaled(double sx, double sy) const noexcept
		{
			const double nw = w * sx, nh = h * sy;
			return {x + w * 0.5 - nw * 0.5, y + h * 0.5 - nh * 0.5, nw, nh};
		}
		[[nodiscard]] constexpr RectF scaled(Vec2 s) const noexcept { return scaled(s.x, s.y); }

		// Scaling about a given point.
		[[nodiscard]] constexpr RectF scaledAt(double px, double py, double s) const noexcept
		{
			return scaledAt(px, py, s, s);
		}
		// Scales the corner's offset from (px, py) and the size by the same factor, so (px, py)
		// keeps its position. Example: (10, 10, 4, 4) scaled by 2 at (0, 0) gives (20, 20, 8, 8).
		[[nodiscard]] constexpr RectF scaledAt(double px, double py, double sx, double sy) const noexcept
		{
			return {(x - px) * sx + px, (y - py) * sy + py, w * sx, h * sy};
		}
		[[nodiscard]] constexpr RectF scaledAt(double px, double py, Vec2 s) const noexcept
		{
			return scaledAt(px, py, s.x, s.y);
		}
		[[nodiscard]] constexpr RectF scaledAt(Vec2 p, double s) const noexcept { return scaledAt(p.x, p.y, s, s); }
		[[nodiscard]] constexpr RectF scaledAt(Vec2 p, double sx, double sy) const noexcept
		{
			return scaledAt(p.x, p.y, sx, sy);
		}
		[[nodiscard]] constexpr RectF scaledAt(Vec2 p, Vec2 s) const noexcept { return scaledAt(p.x, p.y, s.x, s.y); }

		[[nodiscard]] constexpr Vec2 tl() const noexcept { return {x, y}; }
		// Corners and centres are plain double sums with no wrapping, unlike Rect's corners; with
		// a negative w, tr() lies to the left of tl().
		[[nodiscard]] constexpr Vec2 tr() const noexcept { return {x + w, y}; }
		[[nodiscard]] constexpr Vec2 bl() const noexcept { return {x, y + h}; }
		[[nodiscard]] constexpr Vec2 br() const noexcept { return {x + w, y + h}; }
		[[nodiscard]] constexpr Vec2 topCenter() const noexcept { return {x + w * 0.5, y}; }
		[[nodiscard]] constexpr Vec2 bottomCenter() const noexcept { return {x + w * 0.5, y + h}; }
		[[nodiscard]] constexpr Vec2 leftCenter() const noexcept { return {x, y + h * 0.5}; }
		[[nodiscard]] constexpr Vec2 rightCenter() const noexcept { return {x + w, y + h * 0.5}; }
		// Example: (0, 0, 5, 4) has centre (2.5, 2), and setCenter on that point gives back the
		// corner (0, 0).
		[[nodiscard]] constexpr Vec2 center() const noexcept { return {x + w * 0.5, y + h * 0.5}; }

		// The edges run clockwise on screen.
		[[nodiscard]] constexpr Line top() const noexcept { return {tl(), tr()}; }
		// Each edge starts at the previous one's end, so top, right, bottom and left form a closed
		// loop.
		[[nodiscard]] constexpr Line right() const noexcept { return {tr(), br()}; }
		[[nodiscard]] constexpr Line bottom() const noexcept { return {br(), bl()}; }
		[[nodiscard]] constexpr Line left() const noexcept { return {bl(), tl()}; }

		// The result is signed: w = -2 and h = 3 give -6.
		[[nodiscard]] constexpr double area() const noexcept { return w * h; }
		// Example: w = 10 and h = 5 give 30. With w = -2 and h = 3, the sum is 1 and the result is
		// 2.
		[[nodiscard]] constexpr double perimeter() const noexcept { return (w + h) * 2; }

		// A single radius gives a RoundRect value, whereas the four-radius overload below gives a
		// Polygon.
		[[nodiscard]] RoundRect rounded(double r) const noexcept;

		// Rotations and shears about a point give Quads (corners tl, tr, br, bl); positive angles turn clockwise.
		[[nodiscard]] Quad rotated(double angle) const noexcept;
		[[nodiscard]] Quad rotatedAt(double px, double py, double angle) const noexcept;
		[[nodiscard]] Quad rotatedAt(Vec2 pos, double angle) const noexcept;
		[[nodiscard]] Quad shearedX(double s) const noexcept;
		[[nodiscard]] Quad shearedY(double s) const noexcept;
		[[nodiscard]] Polygon asPolygon() const;
		// Four corner radii (negative ones as 0), scaled down together until neighbouring corners fit.
		[[nodiscard]] Polygon rounded(double tl, double tr, double br, double bl) const;

		// Drawing; a frame of one thickness is centred on the outline.
		const RectF& draw(const ColorF& color = Palette::White) const;
		const RectF& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;
		const RectF& drawFrame(double innerThickness, double outerThickness,
		                    const ColorF& color = Palette::White) const;
		const RectF& drawShadow(const Vec2& offset, double blurRadius, double spread = 0.0,
		                     const ColorF& color = ColorF{0.0, 0.5}) const;

		// The shape painted with the whole texture, or with the region's uv rectangle.
		[[nodiscard]] TexturedQuad operator()(const Texture& texture) const;
		[[nodiscard]] TexturedQuad operator()(const TextureRegion& region) const;

		// Doubles are compared exactly: -0.0 equals 0.0, and a rectangle with a NaN field is
		// unequal even to itself.
		[[nodiscard]] friend constexpr bool operator==(const RectF& a, const RectF& b) noexcept
		{
			return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
		}

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const RectF& paint(Image& dst, const Color& color) const;
		const RectF& overwrite(Image& dst, const Color& color) const;
		const RectF& paintFrame(Image& dst, int32 innerThickness, int32 outerThickness, const Color& color) const;
		const RectF& overwriteFrame(Image& dst, int32 innerThickness, int32 outerThickness, const Color& color) const;

		// Hit tests. A point lies in the half-open area x <= p.x < x + w; two rectangles overlap only when they
		// share interior, and containment is closed. Sums are made in double, so no Rect sum overflows.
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
		[[nodiscard]] bool contains(const Vec2& p) const noexcept;
		[[nodiscard]] bool contains(const Point& p) const noexcept;
		[[nodiscard]] bool contains(const Rect& other) const noexcept;
		[[nodiscard]] bool contains(const RectF& other) const noexcept;
		[[nodiscard]] bool contains(const RoundRect& other) const noexcept;
		[[nodiscard]] bool contains(const Circle& other) const noexcept;
		[[nodiscard]] bool contains(const Ellipse& other) const noexcept;
		[[nodiscard]] bool contains(const Line& other) const noexcept;
		[[nodiscard]] bool contains(const Triangle& other) const noexcept;
		[[nodiscard]] bool contains(const Quad& other) const noexcept;
		[[nodiscard]] bool contains(const LineString& other) const noexcept;
		[[nodiscard]] bool contains(const Polygon& other) const noexcept;

		// Mouse tests: the button's state this frame, then the cursor's scene position in the shape.
		[[nodiscard]] bool leftClicked() const;
		[[nodiscard]] bool leftPressed() const;
		[[nodiscard]] bool leftReleased() const;
		[[nodiscard]] bool rightClicked() const;
		[[nodiscard]] bool rightPressed() const;
		[[nodiscard]] bool rightReleased() const;
		[[nodiscard]] bool mouseOver() const;
	};

	// (x, y, w, h), written as a Vec4
	void AppendFormatted(FormatBuffer& buffer, const RectF& value);
} // namespace orb
