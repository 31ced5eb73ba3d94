#pragma once
#include "LineStyle.hpp"
#include "foundation/Color.hpp"
#include "foundation/Optional.hpp"
#include "foundation/Palette.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
	struct Color;

	class Polygon;
	struct Rect;
	struct RectF;
	struct Circle;
	struct Ellipse;
	struct Triangle;
	struct Quad;
	struct RoundRect;

	struct Line
	{
		Vec2 begin, end;

		Line() = default;
		constexpr Line(double x0, double y0, double x1, double y1) noexcept : begin{x0, y0}, end{x1, y1} {}
		constexpr Line(Vec2 _begin, double x1, double y1) noexcept : begin{_begin}, end{x1, y1} {}
		constexpr Line(double x0, double y0, Vec2 _end) noexcept : begin{x0, y0}, end{_end} {}
		constexpr Line(Vec2 _begin, Vec2 _end) noexcept : begin{_begin}, end{_end} {}

		constexpr Line& set(double x0, double y0, double x1, double y1) noexcept { return *this = {x0, y0, x1, y1}; }
		constexpr Line& set(Vec2 _begin, double x1, double y1) noexcept { return *this = {_begin, x1, y1}; }
		constexpr Line& set(double x0, double y0, Vec2 _end) noexcept { return *this = {x0, y0, _end}; }
		constexpr Line& set(Vec2 _begin, Vec2 _end) noexcept { return *this = {_begin, _end}; }
		constexpr Line& set(const Line& line) noexcept { return *this = line; }

		constexpr Line& moveBy(double dx, double dy) noexcept { return moveBy(Vec2{dx, dy}); }
		constexpr Line& moveBy(Vec2 v) noexcept
		{
			begin += v;
			end += v;
			return *this;
		}
		[[nodiscard]] constexpr Line movedBy(double dx, double dy) const noexcept { return movedBy(Vec2{dx, dy}); }
		[[nodiscard]] constexpr Line movedBy(Vec2 v) const noexcept { return {begin + v, end + v}; }

		[[nodiscard]] constexpr Vec2 vector() const noexcept { return end - begin; }
		[[nodiscard]] constexpr double lengthSq() const noexcept { return vector().lengthSq(); }
		[[nodiscard]] constexpr Vec2 center() const noexcept { return (begin + end) * 0.5; }

		constexpr Line& reverse() noexcept { return *this = reversed(); }
		[[nodiscard]] constexpr Line reversed() const noexcept { return {end, begin}; }

		// Drawing; thickness 1 and LineStyle::Default unless given.
		const Line& draw(const ColorF& color = Palette::White) const;
		const Line& draw(const ColorF& colorBegin, const ColorF& colorEnd) const;
		const Line& draw(double thickness, const ColorF& color = Palette::White) const;
		const Line& draw(double thickness, const ColorF& colorBegin, const ColorF& colorEnd) const;
		const Line& draw(const LineStyle& style, double thickness, const ColorF& color = Palette::White) const;
		const Line& draw(const LineStyle& style, double thickness, const ColorF& colorBegin,
		                 const ColorF& colorEnd) const;
		// A filled arrow from begin to end (Shape2D::Arrow).
		const Line& drawArrow(double width = 1.0, const Vec2& headSize = Vec2{5.0, 5.0},
		                      const ColorF& color = Palette::White) const;

		[[nodiscard]] friend constexpr bool operator==(const Line& a, const Line& b) noexcept
		{
			return a.begin == b.begin && a.end == b.end;
		}

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const Line& paint(Image& dst, const Color& color) const;
		const Line& paint(Image& dst, int32 thickness, const Color& color) const;
		const Line& overwrite(Image& dst, const Color& color, bool antialiased = true) const;
		const Line& overwrite(Image& dst, int32 thickness, const Color& color, bool antialiased = true) const;
		// The arrow of Shape2D::Arrow as a polygon; the overwrite is anti-aliased.
		const Line& paintArrow(Image& dst, double width, const Vec2& headSize, const Color& color) const;
		const Line& overwriteArrow(Image& dst, double width, const Vec2& headSize, const Color& color) const;

		// Measures and constructions on the segment.
		[[nodiscard]] double length() const noexcept;
		[[nodiscard]] RectF boundingRect() const noexcept;
		// The point of the segment nearest to pos.
		[[nodiscard]] Vec2 closest(const Vec2& pos) const noexcept;
		// Both ends moved outward along the line; a zero-length line stays as it is.
		[[nodiscard]] Line stretched(double d) const noexcept;
		[[nodiscard]] Line stretched(double lengthBegin, double lengthEnd) const noexcept;
		// The crossing point; (NaN, NaN) for collinear segments that overlap, none otherwise.
		[[nodiscard]] Optional<Vec2> intersectsAt(const Line& other) const noexcept;

		// Hit tests; a point meets the segment closer than 1, and the end points count.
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
		[[nodiscard]] bool intersects(const Ellipse& other) const noexcept;
	};

	// ((x0, y0), (x1, y1))
	void AppendFormatted(FormatBuffer& buffer, const Line& value);
} // namespace orb
