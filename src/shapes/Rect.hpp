/*
 * Integer rectangles are kept as four int32 fields, which can also be read as the Point pairs pos
 * and size. Position and size arithmetic is done in int64 and narrowed by Wrap, so results wrap
 * around rather than overflow. Centres, edges and scaling need fractions, so they convert to RectF
 * and reuse its code; results there come back as doubles and are not wrapped. Rotation, shearing,
 * rounding, drawing, painting, hit tests and mouse tests are only declared here. Mutators return
 * *this so calls can be chained, while the movedBy, stretched and scaled forms return new values.
 */
#pragma once
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "Line.hpp"
#include "RectF.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
	struct Color;
	struct Quad;
	class Polygon;
	class LineString;
	struct Circle;
	struct Ellipse;
	struct Triangle;
	struct Quad;
	struct RoundRect;
	class Texture;
	struct TextureRegion;
	struct TexturedQuad;

	// Integer rectangle: top-left corner and size. Negative sizes are kept and used as they are.
	struct Rect
	{
		// x and y occupy the same storage as pos, and w and h the same as size, so a write through
		// one name is seen through the other.
		union
		{
			struct
			{
				int32 x, y;
			};
			Point pos;
		};
		union
		{
			struct
			{
				int32 w, h;
			};
			Point size;
		};

		// Leaves all four fields uninitialised unless the object is value-initialised, as Rect{}
		// is.
		Rect() = default;
		// Explicit, so a bare int32 never turns into a Rect silently; it makes a square of that
		// side at the origin.
		explicit constexpr Rect(int32 _size) noexcept : x{0}, y{0}, w{_size}, h{_size} {}
		// Two ints are a size at the origin, not a position: Rect(3, 4) spans (0, 0) to (3, 4).
		constexpr Rect(int32 _w, int32 _h) noexcept : x{0}, y{0}, w{_w}, h{_h} {}
		explicit constexpr Rect(Point _size) noexcept : x{0}, y{0}, w{_size.x}, h{_size.y} {}
		// Three ints are a position and a square side: Rect(5, 6, 10) is (5, 6, 10, 10).
		constexpr Rect(int32 _x, int32 _y, int32 _size) noexcept : x{_x}, y{_y}, w{_size}, h{_size} {}
		constexpr Rect(int32 _x, int32 _y, int32 _w, int32 _h) noexcept : x{_x}, y{_y}, w{_w}, h{_h} {}
		constexpr Rect(int32 _x, int32 _y, Point _size) noexcept : x{_x}, y{_y}, w{_size.x}, h{_size.y} {}
		constexpr Rect(Point _pos, int32 _size) noexcept : x{_pos.x}, y{_pos.y}, w{_size}, h{_size} {}
		constexpr Rect(Point _pos, int32 _w, int32 _h) noexcept : x{_pos.x}, y{_pos.y}, w{_w}, h{_h} {}
		constexpr Rect(Point _pos, Point _size) noexcept : x{_pos.x}, y{_pos.y}, w{_size.x}, h{_size.y} {}
		// Each field truncated toward zero.
		explicit constexpr Rect(const RectF& r) noexcept
		    : x{static_cast<int32>(r.x)}, y{static_cast<int32>(r.y)}, w{static_cast<int32>(r.w)}, h{static_cast<int32>(
		                                                                                              r.h)}
		{
		}

		// Integer results wrap around in int32, as the integer types of scripts do, rather than overflow.
		[[nodiscard]] static constexpr int32 Wrap(const int64 v) noexcept { return static_cast<int32>(v); }

		// Exact: every int32 is a double.
		constexpr operator RectF() const noexcept { return {double(x), double(y), double(w), double(h)}; }

		// Every set overload ends here and stores its arguments as given. Nothing is summed, so
		// unlike moveBy or stretched there is nothing to wrap.
		constexpr Rect& set(int32 _x, int32 _y, int32 _w, int32 _h) noexcept
		{
			x = _x, y = _y, w = _w, h = _h;
			return *this;
		}
		constexpr Rect& set(int32 _x, int32 _y, int32 _size) noexcept { return set(_x, _y, _size, _size); }
		constexpr Rect& set(Point _pos, int32 _size) noexcept { return set(_pos.x, _pos.y, _size, _size); }
		constexpr Rect& set(Point _pos, int32 _w, int32 _h) noexcept { return set(_pos.x, _pos.y, _w, _h); }
		constexpr Rect& set(Point _pos, Point _size) noexcept { return set(_pos.x, _pos.y, _size.x, _size.y); }
		constexpr Rect& set(const Rect& r) noexcept { return set(r.x, r.y, r.w, r.h); }

		constexpr Rect& setPos(int32 _x, int32 _y) noexcept
		{
			x = _x, y = _y;
			return *this;
		}
		constexpr Rect& setPos(Point _pos) noexcept { return setPos(_pos.x, _pos.y); }
		constexpr Rect& setSize(int32 _w, int32 _h) noexcept
		{
			w = _w, h = _h;
			return *this;
		}
		constexpr Rect& setSize(Point _size) noexcept { return setSize(_size.x, _size.y); }
		// Integer halves, truncated toward zero.
		constexpr Rect& setCenter(int32 cx, int32 cy) noexcept { return setPos(Wrap(int64{cx} - w / 2), Wrap(int64{cy} - h / 2)); }
		// Example: c = (10, 10) with w = 5 and h = 4 gives pos (10 - 2, 10 - 2) = (8, 8), while
		// center() of the result reports (10.5, 10).
		constexpr Rect& setCenter(Point c) noexcept { return setCenter(c.x, c.y); }

		constexpr Rect& moveBy(int32 dx, int32 dy) noexcept
		{
			// Each coordinate is widened before adding: x = 2147483647 moved by 1 gives 2147483648
			// in int64, which Wrap turns into -2147483648.
			x = Wrap(int64{x} + dx), y = Wrap(int64{y} + dy);
			return *this;
		}
		constexpr Rect& moveBy(Point v) noexcept { return moveBy(v.x, v.y); }
		// Uses the same wrapped sums as moveBy, but on a copy; the size is carried over unchanged.
		[[nodiscard]] constexpr Rect movedBy(int32 dx, int32 dy) const noexcept { return {Wrap(int64{x} + dx), Wrap(int64{y} + dy), w, h}; }
		[[nodiscard]] constexpr Rect movedBy(Point v) const noexcept { return movedBy(v.x, v.y); }

		[[nodiscard]] constexpr Rect stretched(int32 d) const noexcept { return stretched(d, d); }
		// Moves each side out by dx or dy, so the width gains 2 * dx: (10, 10, 20,
		// 20).stretched(5, 5) is (5, 5, 30, 30). Negative values shrink the rectangle and can
		// leave a negative size.
		[[nodiscard]] constexpr Rect stretched(int32 dx, int32 dy) const noexcept
		{
			// dx * 2 is taken in int64, so doubling a large int32 cannot overflow before the
			// single Wrap.
			return {Wrap(int64{x} - dx), Wrap(int64{y} - dy), Wrap(int64{w} + int64{dx} * 2), Wrap(int64{h} + int64{dy} * 2)};
		}
		[[nodiscard]] constexpr Rect stretched(Point d) const noexcept { return stretched(d.x, d.y); }
		// Sides come in the order top, right, bottom, left. Example: (10, 10, 20, 20).stretched(1,
		// 2, 3, 4) gives x 10 - 4 = 6, y 10 - 1 = 9, w 20 + 4 + 2 = 26, h 20 + 1 + 3 = 24.
		[[nodiscard]] constexpr Rect stretched(int32 top, int32 right, int32 bottom, int32 left) const noexcept
		{
			return {Wrap(int64{x} - left), Wrap(int64{y} - top), Wrap(int64{w} + left + right), Wrap(int64{h} + top + bottom)};
		}

		// Scaling works in double and gives a RectF.
		[[nodiscard]] constexpr RectF scaled(double s) const noexcept { return RectF{*this}.scaled(s); }
		// The int32 fields convert exactly to double first. For example, Rect(0, 0, 10,
		// 10).scaled(2) is RectF(-5, -5, 20, 20), grown about its centre (5, 5).
		[[nodiscard]] constexpr RectF scaled(double sx, double sy) const noexcept
		{
			return RectF{*this}.scaled(sx, sy);
		}
		[[nodiscard]] constexpr RectF scaled(Vec2 s) const noexcept { return RectF{*this}.scaled(s); }
		[[nodiscard]] constexpr RectF scaledAt(double px, double py, double s) const noexcept
		{
			return RectF{*this}.scaledAt(px, py, s);
		}
		[[nodiscard]] constexpr RectF scaledAt(double px, double py, double sx, double sy) const noexcept
		{
			return RectF{*this}.scaledAt(px, py, sx, sy);
		}
		[[nodiscard]] constexpr RectF scaledAt(double px, double py, Vec2 s) const noexcept
		{
			return RectF{*this}.scaledAt(px, py, s);
		}
		[[nodiscard]] constexpr RectF scaledAt(Vec2 p, double s) const noexcept { return RectF{*this}.scaledAt(p, s); }
		[[nodiscard]] constexpr RectF scaledAt(Vec2 p, double sx, double sy) const noexcept
		{
			return RectF{*this}.scaledAt(p, sx, sy);
		}
		[[nodiscard]] constexpr RectF scaledAt(Vec2 p, Vec2 s) const noexcept { return RectF{*this}.scaledAt(p, s); }

		[[nodiscard]] constexpr Point tl() const noexcept { return {x, y}; }
		// Corner sums wrap like moveBy, but the centre and edge queries below go through RectF and
		// add in double. Near the int32 limit, tr() and the second point of top() can therefore
		// differ.
		[[nodiscard]] constexpr Point tr() const noexcept { return {Wrap(int64{x} + w), y}; }
		[[nodiscard]] constexpr Point bl() const noexcept { return {x, Wrap(int64{y} + h)}; }
		[[nodiscard]] constexpr Point br() const noexcept { return {Wrap(int64{x} + w), Wrap(int64{y} + h)}; }
		[[nodiscard]] constexpr Vec2 topCenter() const noexcept { return RectF{*this}.topCenter(); }
		[[nodiscard]] constexpr Vec2 bottomCenter() const noexcept { return RectF{*this}.bottomCenter(); }
		[[nodiscard]] constexpr Vec2 leftCenter() const noexcept { return RectF{*this}.leftCenter(); }
		[[nodiscard]] constexpr Vec2 rightCenter() const noexcept { return RectF{*this}.rightCenter(); }
		// Halves are exact here, so Rect(0, 0, 5, 5).center() is (2.5, 2.5), unlike the truncated
		// halves of setCenter.
		[[nodiscard]] constexpr Vec2 center() const noexcept { return RectF{*this}.center(); }

		// The edges run clockwise on screen.
		[[nodiscard]] constexpr Line top() const noexcept { return RectF{*this}.top(); }
		// Each edge starts where the previous one ends (tl to tr, tr to br, br to bl, bl to tl),
		// so the four form a closed loop.
		[[nodiscard]] constexpr Line right() const noexcept { return RectF{*this}.right(); }
		[[nodiscard]] constexpr Line bottom() const noexcept { return RectF{*this}.bottom(); }
		[[nodiscard]] constexpr Line left() const noexcept { return RectF{*this}.left(); }

		// The product is taken in int64 and then wrapped: 65536 * 65536 = 2^32 comes out as 0, and
		// a negative w or h gives a negative area.
		[[nodiscard]] constexpr int32 area() const noexcept { return Wrap(int64{w} * h); }
		// Example: w = 10 and h = 5 give 30. With w = -2 and h = 3, the sum is 1 and the result is
		// 2.
		[[nodiscard]] constexpr int32 perimeter() const noexcept { return Wrap((int64{w} + h) * 2); }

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
		const Rect& draw(const ColorF& color = Palette::White) const;
		const Rect& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;
		const Rect& drawFrame(double innerThickness, double outerThickness,
		                    const ColorF& color = Palette::White) const;
		const Rect& drawFrame(double thickness, const ColorF& innerColor, const ColorF& outerColor) const;
		const Rect& drawFrame(double innerThickness, double outerThickness, const ColorF& innerColor,
		                      const ColorF& outerColor) const;
		const Rect& drawShadow(const Vec2& offset, double blurRadius, double spread = 0.0,
		                     const ColorF& color = ColorF{0.0, 0.5}) const;

		// The shape painted with the whole texture, or with the region's uv rectangle.
		[[nodiscard]] TexturedQuad operator()(const Texture& texture) const;
		[[nodiscard]] TexturedQuad operator()(const TextureRegion& region) const;

		// Compares field by field, so two empty rectangles at different positions, such as (0, 0,
		// 0, 0) and (5, 5, 0, 0), are unequal.
		[[nodiscard]] friend constexpr bool operator==(const Rect& a, const Rect& b) noexcept
		{
			return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
		}

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const Rect& paint(Image& dst, const Color& color) const;
		const Rect& overwrite(Image& dst, const Color& color) const;
		const Rect& paintFrame(Image& dst, int32 innerThickness, int32 outerThickness, const Color& color) const;
		const Rect& overwriteFrame(Image& dst, int32 innerThickness, int32 outerThickness, const Color& color) const;

		// Hit tests. A point lies in the half-open area x <= p.x < x + w; two rectangles overlap only when they
		// share interior, and containment is closed. Sums are made in double, so none overflows.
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

	// (x, y, w, h) in decimal
	void AppendFormatted(FormatBuffer& buffer, const Rect& value);
} // namespace orb
