#pragma once
// Shapes cut to the coordinates the rasterisers take before they are drawn. Points are truncated toward zero first,
// as painting always did; the segments between them are then cut where they leave the range, in long double, so
// that a shape reaching far out keeps its edges' slopes (clamping an end point would turn them). Shapes wholly
// inside the range keep their truncated points unchanged. The cut parts lie beyond every image by more than half
// the thickest line, so they never show.
#include <span>
#include "foundation/Array.hpp"
#include "foundation/PointVector.hpp"

namespace orb::detail
{
	// How far a shape's points may reach. A thin line walks only its pixels inside the image, whatever the size of
	// its end points; a fill or a thick line walks every row from its topmost point, so it takes the rasterisers'
	// coordinate range (RasterCoordinateMin .. Max), which keeps that walk short.
	enum class Reach
	{
		Thin,
		Filled,
	};

	// Points in whole pixels, or in 16.16 fixed point for OpenCV's drawing with shift 16, where a cut end keeps to
	// the line of the uncut segment. Thin reach takes whole pixels only.
	inline constexpr int32 WholePixels = 0;
	inline constexpr int32 SixteenBits = 16;

	// A segment's part inside the range; false when nothing of it is, or for a NaN coordinate.
	[[nodiscard]] bool ClipToRaster(Vec2 begin, Vec2 end, Reach reach, int32 fraction, Point& first,
	                                Point& last) noexcept;

	// A polyline's parts inside the range, its points moved by `offset` first. A polyline that needs no cut is one
	// part and keeps `closed`; a cut one becomes open parts (the closing segment included). False for NaN.
	struct RasterPolyline
	{
		Array<Array<Point>> parts;
		bool closed = false;
	};
	[[nodiscard]] bool ToRasterPolyline(std::span<const Vec2> points, Vec2 offset, bool closed, Reach reach,
	                                    int32 fraction, RasterPolyline& out);

	// A ring moved by `offset` and cut to the filled range (Sutherland-Hodgman: what the ring encloses inside the
	// range is kept, what lies outside turns into edges along its border). Empty when nothing is left; false for
	// NaN.
	[[nodiscard]] bool ToRasterRing(std::span<const Vec2> points, Vec2 offset, int32 fraction, Array<Point>& out);
} // namespace orb::detail
