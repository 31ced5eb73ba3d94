/*
 * Axis-aligned ellipse value type: a centre, with x and y sharing storage with center through an
 * anonymous union, and the half axes a and b. Constexpr constructors build it from radii, axis
 * vectors, a Circle or a RectF, and each set overload beyond the four-double one assigns a
 * temporary from the matching constructor, so setting and constructing follow the same rules.
 * Movers, stretching, scaling, edge points, area and bounding rectangle are inline arithmetic on
 * the four fields. Drawing, image painting, hit tests and mouse tests are declared as const
 * members; the drawing and painting ones return the ellipse for chaining.
 */
#pragma once
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include <numbers>
#include "Circle.hpp"
#include "RectF.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
	struct Color;

	// Declared ahead only; Circle and RectF come in whole through their headers because the
	// converting constructors read their fields.
	struct Line;
	struct Bezier2;
	struct Bezier3;
	class Polygon;
	class Image;
	struct Color;

	// a is the horizontal and b the vertical half axis.
	struct Ellipse
	{
		union
		{
			struct
			{
				double x, y;
			};
			Vec2 center;
		};
		double a, b;

		Ellipse() = default;
		// Explicit so a bare double never becomes an ellipse; Ellipse{3} is a circle of radius 3
		// at the origin.
		explicit constexpr Ellipse(double r) noexcept : x{0}, y{0}, a{r}, b{r} {}
		// Two doubles are half axes at the origin, but three are a centre and one radius:
		// Ellipse{3, 4} has a 3 and b 4 at (0, 0), while Ellipse{1, 2, 3} is centred at (1, 2)
		// with a and b both 3.
		constexpr Ellipse(double _a, double _b) noexcept : x{0}, y{0}, a{_a}, b{_b} {}
		constexpr Ellipse(double _x, double _y, double r) noexcept : x{_x}, y{_y}, a{r}, b{r} {}
		constexpr Ellipse(double _x, double _y, double _a, double _b) noexcept : x{_x}, y{_y}, a{_a}, b{_b} {}
		// A centre alone gives zero half axes, which the hit tests treat as holding no point.
		explicit constexpr Ellipse(Vec2 _center) noexcept : x{_center.x}, y{_center.y}, a{0}, b{0} {}
		constexpr Ellipse(Vec2 _center, double r) noexcept : x{_center.x}, y{_center.y}, a{r}, b{r} {}
		constexpr Ellipse(Vec2 _center, double _a, double _b) noexcept : x{_center.x}, y{_center.y}, a{_a}, b{_b} {}
		// The axis vector's x becomes a and its y becomes b.
		constexpr Ellipse(double _x, double _y, Vec2 axis) noexcept : x{_x}, y{_y}, a{axis.x}, b{axis.y} {}
		constexpr Ellipse(Vec2 _center, Vec2 axis) noexcept : x{_center.x}, y{_center.y}, a{axis.x}, b{axis.y} {}
		// a and b both take the circle's radius.
		explicit constexpr Ellipse(const Circle& c) noexcept : x{c.x}, y{c.y}, a{c.r}, b{c.r} {}
		// The rectangle's centre and half sides: RectF (0, 0, 10, 4) gives centre (5, 2), a 5 and
		// b 2, the reverse of boundingRect.
		explicit constexpr Ellipse(const RectF& r) noexcept
		    : x{r.x + r.w * 0.5}, y{r.y + r.h * 0.5}, a{r.w * 0.5}, b{r.h * 0.5}
		{
		}

		constexpr Ellipse& set(double _x, double _y, double _a, double _b) noexcept
		{
			x = _x, y = _y, a = _a, b = _b;
			return *this;
		}
		constexpr Ellipse& set(Vec2 c, double r) noexcept { return *this = {c, r}; }
		constexpr Ellipse& set(Vec2 c, double _a, double _b) noexcept { return *this = {c, _a, _b}; }
		constexpr Ellipse& set(double _x, double _y, Vec2 axis) noexcept { return *this = {_x, _y, axis}; }
		constexpr Ellipse& set(Vec2 c, Vec2 axis) noexcept { return *this = {c, axis}; }
		// Goes through the explicit constructor by name, since a Circle or RectF cannot convert
		// implicitly.
		constexpr Ellipse& set(const Circle& c) noexcept { return *this = Ellipse{c}; }
		constexpr Ellipse& set(const RectF& r) noexcept { return *this = Ellipse{r}; }
		constexpr Ellipse& set(const Ellipse& e) noexcept { return *this = e; }

		constexpr Ellipse& setCenter(double _x, double _y) noexcept
		{
			x = _x, y = _y;
			return *this;
		}
		constexpr Ellipse& setCenter(Vec2 c) noexcept { return setCenter(c.x, c.y); }
		constexpr Ellipse& setPos(double _x, double _y) noexcept { return setCenter(_x, _y); }
		constexpr Ellipse& setPos(Vec2 c) noexcept { return setCenter(c.x, c.y); }

		constexpr Ellipse& moveBy(double dx, double dy) noexcept
		{
			x += dx, y += dy;
			return *this;
		}
		constexpr Ellipse& moveBy(Vec2 v) noexcept { return moveBy(v.x, v.y); }
		[[nodiscard]] constexpr Ellipse movedBy(double dx, double dy) const noexcept { return {x + dx, y + dy, a, b}; }
		[[nodiscard]] constexpr Ellipse movedBy(Vec2 v) const noexcept { return movedBy(v.x, v.y); }

		// d is added to each half axis, so the full width and height grow by 2d.
		[[nodiscard]] constexpr Ellipse stretched(double d) const noexcept { return {x, y, a + d, b + d}; }
		[[nodiscard]] constexpr Ellipse stretched(double dx, double dy) const noexcept
		{
			return {x, y, a + dx, b + dy};
		}
		[[nodiscard]] constexpr Ellipse scaled(double s) const noexcept { return {x, y, a * s, b * s}; }
		// Each half axis has its own factor: a 2, b 3 scaled by (2, 0.5) gives a 4 and b 1.5.
		[[nodiscard]] constexpr Ellipse scaled(double sx, double sy) const noexcept { return {x, y, a * sx, b * sy}; }

		// Vertical edge points use b and horizontal ones use a: centre (5, 2), a 5, b 2 gives top
		// (5, 0) and right (10, 2).
		[[nodiscard]] constexpr Vec2 top() const noexcept { return {x, y - b}; }
		[[nodiscard]] constexpr Vec2 bottom() const noexcept { return {x, y + b}; }
		[[nodiscard]] constexpr Vec2 left() const noexcept { return {x - a, y}; }
		[[nodiscard]] constexpr Vec2 right() const noexcept { return {x + a, y}; }

		// πab: a 2, b 3 gives 6π ≈ 18.85.
		[[nodiscard]] constexpr double area() const noexcept { return a * b * std::numbers::pi; }
		// Centre (5, 2), a 5, b 2 gives (0, 0, 10, 4), the rectangle the RectF constructor reads
		// back into the same ellipse.
		[[nodiscard]] constexpr RectF boundingRect() const noexcept { return {x - a, y - b, a * 2, b * 2}; }

		// A fan polygon of max(quality, 3) points, the first on the right.
		[[nodiscard]] Polygon asPolygon(uint32 quality = 24) const;

		// Drawing; a frame of one thickness is centred on the outline.
		const Ellipse& draw(const ColorF& color = Palette::White) const;
		const Ellipse& draw(const ColorF& innerColor, const ColorF& outerColor) const;
		const Ellipse& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;
		const Ellipse& drawFrame(double innerThickness, double outerThickness,
		                         const ColorF& color = Palette::White) const;

		// Exact comparison of all four fields; a NaN field is never equal.
		[[nodiscard]] friend constexpr bool operator==(const Ellipse& p, const Ellipse& q) noexcept
		{
			return p.x == q.x && p.y == q.y && p.a == q.a && p.b == q.b;
		}

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const Ellipse& paint(Image& dst, const Color& color) const;
		const Ellipse& overwrite(Image& dst, const Color& color) const;

		// Hit tests; the rim counts, and an ellipse with a zero half axis holds no point.
		[[nodiscard]] bool intersects(const Vec2& p) const noexcept;
		[[nodiscard]] bool intersects(const Point& p) const noexcept;
		[[nodiscard]] bool intersects(const Line& other) const noexcept;
		[[nodiscard]] bool intersects(const Bezier2& other) const;
		[[nodiscard]] bool intersects(const Bezier3& other) const;

		// Mouse tests: the button's state this frame, then the cursor's scene position in the shape.
		[[nodiscard]] bool leftClicked() const;
		[[nodiscard]] bool leftPressed() const;
		[[nodiscard]] bool leftReleased() const;
		[[nodiscard]] bool rightClicked() const;
		[[nodiscard]] bool rightPressed() const;
		[[nodiscard]] bool rightReleased() const;
		[[nodiscard]] bool mouseOver() const;
	};

	// (x, y, a, b), written as a Vec4
	void AppendFormatted(FormatBuffer& buffer, const Ellipse& value);
} // namespace orb
