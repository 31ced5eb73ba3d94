#pragma once
// A polyline: the engine's Array of Vec2 with geometry on top. Closed forms add the edge from the last point back
// to the first without changing the list.
#include "Line.hpp"
#include "LineStyle.hpp"
#include "RectF.hpp"
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;

	struct Circle;
	class Polygon;

	class LineString : public Array<Vec2>
	{
	public:
		using Array<Vec2>::Array;
		LineString() = default;
		LineString(const Array<Vec2>& points) : Array<Vec2>{points} {}
		LineString(Array<Vec2>&& points) noexcept : Array<Vec2>{std::move(points)} {}

		LineString& operator<<(const Vec2& point)
		{
			push_back(point);
			return *this;
		}

		// 0 for fewer than 2 points.
		[[nodiscard]] uint32 num_lines() const noexcept;
		// Requires i < num_lines().
		[[nodiscard]] Line line(uint32 i) const noexcept;

		LineString& moveBy(double x, double y) noexcept;
		LineString& moveBy(Vec2 v) noexcept;
		[[nodiscard]] LineString movedBy(double x, double y) const;
		[[nodiscard]] LineString movedBy(Vec2 v) const;

		// (0, 0, 0, 0) when empty.
		[[nodiscard]] RectF calculateBoundingRect() const noexcept;

		// Uniform Catmull-Rom spline with `interpolation` points per segment: (n - 1) k + 1 points open, n k + 1
		// closed (ending back at the first point). Fewer than 2 points, or an interpolation below 1, give a copy;
		// more than 2^24 points in the result give an empty line string and a Fail line.
		[[nodiscard]] LineString catmullRom(int32 interpolation = 24) const;
		[[nodiscard]] LineString catmullRomClosed(int32 interpolation = 24) const;

		// Drawing. One renderer call takes at most 65535 points; longer strings are refused with a log line.
		const LineString& draw(const ColorF& color = Palette::White) const;
		const LineString& draw(double thickness, const ColorF& color = Palette::White) const;
		const LineString& draw(const LineStyle& style, double thickness, const ColorF& color = Palette::White) const;
		const LineString& drawClosed(const ColorF& color = Palette::White) const;
		const LineString& drawClosed(double thickness, const ColorF& color = Palette::White) const;
		const LineString& drawClosed(const LineStyle& style, double thickness,
		                             const ColorF& color = Palette::White) const;
		void drawCatmullRom(const ColorF& color = Palette::White, int32 interpolation = 24) const;
		void drawCatmullRom(double thickness, const ColorF& color = Palette::White, int32 interpolation = 24) const;
		void drawCatmullRom(const LineStyle& style, double thickness, const ColorF& color = Palette::White,
		                    int32 interpolation = 24) const;
		void drawCatmullRomClosed(const ColorF& color = Palette::White, int32 interpolation = 24) const;
		void drawCatmullRomClosed(double thickness, const ColorF& color = Palette::White,
		                          int32 interpolation = 24) const;
		void drawCatmullRomClosed(const LineStyle& style, double thickness, const ColorF& color = Palette::White,
		                          int32 interpolation = 24) const;

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const LineString& paint(Image& dst, const Color& color) const;
		const LineString& paint(Image& dst, int32 thickness, const Color& color) const;
		const LineString& paintClosed(Image& dst, const Color& color) const;
		const LineString& paintClosed(Image& dst, int32 thickness, const Color& color) const;
		const LineString& overwrite(Image& dst, const Color& color, bool antialiased = true) const;
		const LineString& overwrite(Image& dst, int32 thickness, const Color& color, bool antialiased = true) const;
		const LineString& overwriteClosed(Image& dst, const Color& color, bool antialiased = true) const;
		const LineString& overwriteClosed(Image& dst, int32 thickness, const Color& color,
		                                  bool antialiased = true) const;

		// Hit test: a segment meets the circle (the rim counts); fewer than 2 points meet nothing.
		[[nodiscard]] bool intersects(const Circle& other) const noexcept;

		// The band of the given half width around the line, with round joins and ends of `quality` points per
		// full circle; the closed form also buffers the edge back to the first point. Empty for fewer than 2
		// points, a quality below 1 or above Polygon::MaxVertices (a circle of more points than a polygon holds),
		// or a result that is not one polygon.
		[[nodiscard]] Polygon calculateBuffer(double distance, int32 quality = 24) const;
		[[nodiscard]] Polygon calculateBufferClosed(double distance, int32 quality = 24) const;
	};

	// "(" then the points written as Vec2 joined by ", " then ")"
	void AppendFormatted(FormatBuffer& buffer, const LineString& value);
} // namespace orb
