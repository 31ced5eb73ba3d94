/*
 * Circle value type: a centre and a radius, where center and the pair x, y name the same two
 * doubles through an anonymous union, so a write through one is seen through the other. Constexpr
 * setters and movers change the circle in place and return it for chaining, while movedBy,
 * stretched and scaled return changed copies. Edge points, area and perimeter are computed inline
 * from x, y and r. Drawing, image painting, texturing, hit tests and mouse tests are declared as
 * const members; the drawing and painting ones return the circle for chaining.
 */
#pragma once
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include <numbers>
#include "Line.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	// Declared ahead only: these types appear here by reference or as declared return types, which
	// needs no full definition.
	class Image;
	struct Color;
	class Polygon;
	class LineString;
	struct Rect;
	struct RectF;
	struct Triangle;
	struct Quad;
	struct RoundRect;
	struct Bezier2;
	struct Bezier3;
	struct Ellipse;
	class Texture;
	struct TextureRegion;
	struct TexturedCircle;

	struct Circle
	{
		// center overlays x and y, so both spellings address the same coordinates and the struct
		// stays three doubles.
		union
		{
			struct
			{
				double x, y;
			};
			Vec2 center;
		};
		double r;

		Circle() = default;
		// Explicit so a bare double never turns into a circle by accident; Circle{5} is centred at
		// (0, 0) with r 5.
		explicit constexpr Circle(double _r) noexcept : x{0}, y{0}, r{_r} {}
		constexpr Circle(double _x, double _y, double _r) noexcept : x{_x}, y{_y}, r{_r} {}
		constexpr Circle(Vec2 _center, double _r) noexcept : x{_center.x}, y{_center.y}, r{_r} {}

		// Each set and setCenter overload ends here, so every path assigns x, y and r the same
		// way.
		constexpr Circle& set(double _x, double _y, double _r) noexcept
		{
			x = _x, y = _y, r = _r;
			return *this;
		}
		constexpr Circle& set(Vec2 _center, double _r) noexcept { return set(_center.x, _center.y, _r); }
		constexpr Circle& set(const Circle& c) noexcept { return set(c.x, c.y, c.r); }

		constexpr Circle& setCenter(double _x, double _y) noexcept
		{
			x = _x, y = _y;
			return *this;
		}
		constexpr Circle& setCenter(Vec2 c) noexcept { return setCenter(c.x, c.y); }
		// setPos is another name for setCenter; the radius is untouched.
		constexpr Circle& setPos(double _x, double _y) noexcept { return setCenter(_x, _y); }
		constexpr Circle& setPos(Vec2 c) noexcept { return setCenter(c.x, c.y); }
		constexpr Circle& setR(double _r) noexcept
		{
			r = _r;
			return *this;
		}

		constexpr Circle& moveBy(double dx, double dy) noexcept
		{
			x += dx, y += dy;
			return *this;
		}
		constexpr Circle& moveBy(Vec2 v) noexcept { return moveBy(v.x, v.y); }
		// Returns a copy; moveBy is the in-place form.
		[[nodiscard]] constexpr Circle movedBy(double dx, double dy) const noexcept { return {x + dx, y + dy, r}; }
		[[nodiscard]] constexpr Circle movedBy(Vec2 v) const noexcept { return movedBy(v.x, v.y); }

		// The radius is r + d as it stands: r 3 stretched by -1 gives r 2. scaled multiplies
		// instead, so r 3 scaled by 2 gives 6.
		[[nodiscard]] constexpr Circle stretched(double d) const noexcept { return {x, y, r + d}; }
		[[nodiscard]] constexpr Circle scaled(double s) const noexcept { return {x, y, r * s}; }
		[[nodiscard]] Ellipse stretched(double dx, double dy) const noexcept;
		[[nodiscard]] Ellipse scaled(double sx, double sy) const noexcept;

		// Edge points step r from the centre: centre (10, 10), r 4 gives top (10, 6) and right
		// (14, 10).
		[[nodiscard]] constexpr Vec2 top() const noexcept { return {x, y - r}; }
		[[nodiscard]] constexpr Vec2 bottom() const noexcept { return {x, y + r}; }
		[[nodiscard]] constexpr Vec2 left() const noexcept { return {x - r, y}; }
		[[nodiscard]] constexpr Vec2 right() const noexcept { return {x + r, y}; }
		// Runs left to right through the centre: centre (10, 10), r 4 gives (6, 10) to (14, 10).
		[[nodiscard]] constexpr Line lineDiameter() const noexcept { return {x - r, y, x + r, y}; }

		// Both grow from r alone: r 2 gives area 4π ≈ 12.57 and perimeter 4π as well.
		[[nodiscard]] constexpr double area() const noexcept { return r * r * std::numbers::pi; }
		[[nodiscard]] constexpr double perimeter() const noexcept { return 2 * r * std::numbers::pi; }

		// A fan polygon of max(quality, 3) points, the first straight above the centre.
		[[nodiscard]] Polygon asPolygon(uint32 quality = 24) const;

		// Drawing; a frame of one thickness is centred on the outline, an arc's default band lies inside it.
		const Circle& draw(const ColorF& color = Palette::White) const;
		const Circle& draw(const ColorF& innerColor, const ColorF& outerColor) const;
		const Circle& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;
		const Circle& drawFrame(double thickness, const ColorF& innerColor, const ColorF& outerColor) const;
		const Circle& drawFrame(double innerThickness, double outerThickness,
		                        const ColorF& color = Palette::White) const;
		const Circle& drawFrame(double innerThickness, double outerThickness, const ColorF& innerColor,
		                        const ColorF& outerColor) const;
		const Circle& drawPie(double startAngle, double angle, const ColorF& color = Palette::White) const;
		const Circle& drawPie(double startAngle, double angle, const ColorF& innerColor,
		                      const ColorF& outerColor) const;
		const Circle& drawArc(double startAngle, double angle, double innerThickness = 1.0,
		                      double outerThickness = 0.0, const ColorF& color = Palette::White) const;
		const Circle& drawArc(double startAngle, double angle, double innerThickness, double outerThickness,
		                      const ColorF& innerColor, const ColorF& outerColor) const;
		const Circle& drawShadow(const Vec2& offset, double blurRadius, double spread = 0.0,
		                     const ColorF& color = ColorF{0.0, 0.5}) const;

		// The shape painted with the whole texture, or with the region's uv rectangle.
		[[nodiscard]] TexturedCircle operator()(const Texture& texture) const;
		[[nodiscard]] TexturedCircle operator()(const TextureRegion& region) const;

		// Exact floating-point comparison of all three fields, so values that differ by rounding
		// are unequal and a NaN field is never equal.
		[[nodiscard]] friend constexpr bool operator==(const Circle& a, const Circle& b) noexcept
		{
			return a.x == b.x && a.y == b.y && a.r == b.r;
		}

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const Circle& paint(Image& dst, const Color& color, bool antialiased = true) const;
		const Circle& overwrite(Image& dst, const Color& color, bool antialiased = true) const;
		const Circle& paintFrame(Image& dst, double innerThickness, double outerThickness, const Color& color,
		                         bool antialiased = true) const;
		const Circle& overwriteFrame(Image& dst, double innerThickness, double outerThickness, const Color& color,
		                             bool antialiased = true) const;

		// Hit tests; the rim counts.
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
		[[nodiscard]] bool intersects(const LineString& other) const noexcept;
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

	// (x, y, r), written as a Vec3
	void AppendFormatted(FormatBuffer& buffer, const Circle& value);
} // namespace orb
