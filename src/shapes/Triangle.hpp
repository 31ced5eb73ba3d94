#pragma once
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "Line.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
	struct Color;
	class Polygon;
	struct Rect;
	struct RectF;
	struct Circle;
	struct Quad;
	struct RoundRect;

	struct Triangle
	{
		Vec2 p0, p1, p2;

		Triangle() = default;
		constexpr Triangle(double x0, double y0, double x1, double y1, double x2, double y2) noexcept
		    : p0{x0, y0}, p1{x1, y1}, p2{x2, y2}
		{
		}
		constexpr Triangle(Vec2 _p0, Vec2 _p1, Vec2 _p2) noexcept : p0{_p0}, p1{_p1}, p2{_p2} {}

		// Equilateral triangles: p0 straight above the centre (turned clockwise by angle), the origin without one.
		explicit constexpr Triangle(double sides) noexcept
		    : p0{0.0, -sides * 0.5773502691896257}, p1{sides * 0.5, sides / 3.4641016151377544},
		      p2{-sides * 0.5, sides / 3.4641016151377544}
		{
		}
		Triangle(double sides, double angle) noexcept;
		constexpr Triangle(double x, double y, double sides) noexcept : Triangle{Triangle{sides}.movedBy(x, y)} {}
		constexpr Triangle(Vec2 center, double sides) noexcept : Triangle{center.x, center.y, sides} {}
		Triangle(double x, double y, double sides, double angle) noexcept;
		Triangle(Vec2 center, double sides, double angle) noexcept;

		constexpr Triangle& set(double x0, double y0, double x1, double y1, double x2, double y2) noexcept
		{
			return *this = {x0, y0, x1, y1, x2, y2};
		}
		constexpr Triangle& set(Vec2 _p0, Vec2 _p1, Vec2 _p2) noexcept { return *this = {_p0, _p1, _p2}; }
		constexpr Triangle& set(const Triangle& t) noexcept { return *this = t; }

		// Throws std::out_of_range for an index above 2.
		[[nodiscard]] Vec2& p(uint64 index);
		[[nodiscard]] const Vec2& p(uint64 index) const;

		constexpr Triangle& moveBy(double dx, double dy) noexcept { return moveBy(Vec2{dx, dy}); }
		constexpr Triangle& moveBy(Vec2 v) noexcept
		{
			p0 += v, p1 += v, p2 += v;
			return *this;
		}
		[[nodiscard]] constexpr Triangle movedBy(double dx, double dy) const noexcept { return movedBy(Vec2{dx, dy}); }
		[[nodiscard]] constexpr Triangle movedBy(Vec2 v) const noexcept { return {p0 + v, p1 + v, p2 + v}; }

		[[nodiscard]] constexpr Vec2 centroid() const noexcept
		{
			return {(p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3};
		}
		constexpr Triangle& setCentroid(double x, double y) noexcept { return moveBy(Vec2{x, y} - centroid()); }
		constexpr Triangle& setCentroid(Vec2 c) noexcept { return setCentroid(c.x, c.y); }

		// Rotations, outward offsets and measures; positive angles turn clockwise on the screen.
		[[nodiscard]] Triangle rotatedAt(double px, double py, double angle) const noexcept;
		[[nodiscard]] Triangle rotatedAt(Vec2 pos, double angle) const noexcept;
		[[nodiscard]] Triangle rotated(double angle) const noexcept;
		// Every edge moved outward by d (inward for counter-clockwise points); parallel neighbours give non-finite
		// points.
		[[nodiscard]] Triangle stretched(double d) const noexcept;
		[[nodiscard]] double area() const noexcept;
		[[nodiscard]] double perimeter() const noexcept;
		[[nodiscard]] Polygon asPolygon() const;

		// Drawing; a frame of one thickness is centred on the outline.
		const Triangle& draw(const ColorF& color = Palette::White) const;
		const Triangle& draw(const ColorF& c0, const ColorF& c1, const ColorF& c2) const;
		const Triangle& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;
		const Triangle& drawFrame(double innerThickness, double outerThickness,
		                        const ColorF& color = Palette::White) const;

		// Side 0 is p0-p1, 1 is p1-p2, 2 is p2-p0; other indices throw std::out_of_range.
		[[nodiscard]] Line side(uint64 index) const;

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const Triangle& paint(Image& dst, const Color& color) const;
		const Triangle& overwrite(Image& dst, const Color& color, bool antialiased = true) const;
		const Triangle& paintFrame(Image& dst, int32 thickness, const Color& color) const;
		const Triangle& overwriteFrame(Image& dst, int32 thickness, const Color& color, bool antialiased = true) const;

		// Hit tests. A point on an edge is inside when the vertices run clockwise on screen, outside otherwise.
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

	// (p0, p1, p2), each point written as a Vec2
	void AppendFormatted(FormatBuffer& buffer, const Triangle& value);
} // namespace orb
