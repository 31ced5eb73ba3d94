#pragma once
// Ear-clipping triangulation of a polygon with holes. Triangles come out clockwise on the screen
// (cross(p1 - p0, p2 - p0) > 0), whatever the orientation of the input rings.
#include "foundation/Array.hpp"
#include "foundation/PointVector.hpp"

namespace orb::detail
{
	// The most vertices a triangulation can index with 16 bits.
	inline constexpr uint64 MaxTriangulatedVertices = 65536;

	// points: the outer ring followed by each hole; ringSizes: the point count of each ring, outer first.
	// Returns three indices into points per triangle; nothing for zero-area input or more than
	// MaxTriangulatedVertices points. Self-crossing input still ends, with every index in range.
	[[nodiscard]] Array<uint16> Triangulate(const Vec2* points, const uint64* ringSizes, uint64 ringCount);

	// The first step of Triangulate on its own: the indices of the one ring that the bridges make of the outer
	// ring (clockwise on the screen) and its holes; bridge ends appear twice. Empty when Triangulate gives nothing.
	[[nodiscard]] Array<uint32> JoinHoles(const Vec2* points, const uint64* ringSizes, uint64 ringCount);
} // namespace orb::detail
