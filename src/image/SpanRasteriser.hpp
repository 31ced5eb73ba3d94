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
	// Input coordinates are kept inside this range (RasterClip.hpp), where the fixed-point stages are exact.
	inline constexpr int32 RasterCoordinateMin = -32768;
	inline constexpr int32 RasterCoordinateMax = 32767;
	// Thicker lines than this cover any image the engine can hold.
	inline constexpr int32 RasterMaxThickness = 32767;

	// Covered columns x1 .. x2 of row y.
	struct PixelRun
	{
		int32 y, x1, x2;
	};

	// Each gives the covered pixels inside the image as runs: rows ascending, the runs of a row ascending and
	// disjoint, so every pixel appears once.
	[[nodiscard]] Array<PixelRun> PolylineRuns(std::span<const Point> points, bool closed, int32 thickness, int32 width,
	                                           int32 height);
	// Several polylines (the parts of one that was cut to the coordinate range) listed together.
	[[nodiscard]] Array<PixelRun> PolylineRuns(std::span<const Array<Point>> parts, bool closed, int32 thickness,
	                                           int32 width, int32 height);
	// The corners of a convex shape: 3 or 4, or up to 8 once cut to the coordinate range.
	[[nodiscard]] Array<PixelRun> ConvexRuns(std::span<const Point> points, int32 width, int32 height);
	// Outer ring and holes, filled even-odd, with their outlines.
	[[nodiscard]] Array<PixelRun> PolygonRuns(std::span<const Array<Point>> rings, int32 width, int32 height);

	// The pixel indices y * width + x of the runs: ascending, no repeats.
	[[nodiscard]] Array<uint32> ToIndices(const Array<PixelRun>& runs, int32 width);

	[[nodiscard]] inline Array<uint32> RasterisePolyline(std::span<const Point> points, bool closed, int32 thickness,
	                                                     int32 width, int32 height)
	{
		return ToIndices(PolylineRuns(points, closed, thickness, width, height), width);
	}
	[[nodiscard]] inline Array<uint32> RasteriseConvex(std::span<const Point> points, int32 width, int32 height)
	{
		return ToIndices(ConvexRuns(points, width, height), width);
	}
	[[nodiscard]] inline Array<uint32> RasterisePolygon(std::span<const Array<Point>> rings, int32 width, int32 height)
	{
		return ToIndices(PolygonRuns(rings, width, height), width);
	}

	// The single-colour blend of one colour over pixel runs, from three tables made once per colour.
	class SingleColourBlend
	{
	public:
		explicit SingleColourBlend(const Color& color) noexcept;
		void operator()(Color* pixels, size_t count) const noexcept;

	private:
		Color m_color;
		uint8 m_table[3][256];
	};

	// The single-colour blend over the runs: (c·a + d·(255 − a)) / 255 truncated for red, green and blue,
	// alpha kept; an opaque colour is stored directly.
	void BlendRuns(Image& image, const Array<PixelRun>& runs, const Color& color);
} // namespace orb::detail
