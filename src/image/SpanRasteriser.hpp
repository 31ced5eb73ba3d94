#pragma once
// Hard-edged rasterisation that lists covered pixels instead of writing them, so that a blended paint touches
// every pixel once even where a thick line's pieces, its caps or a polygon's outline and inside overlap.
// The rules follow non-anti-aliased drawing with 8-connected lines, the convex and the scanline polygon
// fillers and the midpoint circle; sub-pixel stages are 16.16 fixed point held in 64 bits.
#include <span>
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
}

namespace orb::detail
{
	// Input coordinates are kept inside this range, where the fixed-point stages are exact.
	inline constexpr int32 RasterCoordinateMin = -32768;
	inline constexpr int32 RasterCoordinateMax = 32767;
	// Thicker lines than this cover any image the engine can hold.
	inline constexpr int32 RasterMaxThickness = 32767;

	// Truncates toward zero into the rasteriser's range; false for NaN (the shape then draws nothing).
	[[nodiscard]] bool ToRasterPoint(double x, double y, Point& out) noexcept;

	// Each returns the indices y * width + x of the covered pixels inside the image, ascending, no repeats.
	[[nodiscard]] Array<uint32> RasterisePolyline(std::span<const Point> points, bool closed, int32 thickness,
	                                              int32 width, int32 height);
	// 3 or 4 corners of a convex shape.
	[[nodiscard]] Array<uint32> RasteriseConvex(std::span<const Point> points, int32 width, int32 height);
	// Outer ring and holes, filled even-odd, with their outlines.
	[[nodiscard]] Array<uint32> RasterisePolygon(std::span<const Array<Point>> rings, int32 width, int32 height);

	// The single-colour blend over listed pixels: (c·a + d·(255 − a)) / 255 truncated for red, green and
	// blue, alpha kept; an opaque colour is stored directly.
	void BlendPixels(Image& image, const Array<uint32>& indices, const Color& color);
} // namespace orb::detail
