#pragma once
// Line strings of any length through the renderer's addLineString, whose count and whose one request to the
// sprite batch are 16-bit.
#include "Vertex2DBuilder.hpp"
#include "foundation/Color.hpp"
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"
#include "shapes/LineStyle.hpp"

namespace orb
{
	class IOrbakRenderer2D;
}

namespace orb::detail
{
	// Draws as one addLineString call would without its limits: in one call when the builder's request fits in
	// maxRequest vertices and indices, else in pieces that meet inside a segment (so every join is drawn whole
	// by one piece), with caps only at the string's own ends and dot patterns carried across. Pieces can differ
	// from one call by the rounding of the split points. maxRequest below the batch's limit is for tests.
	void AddLineString(IOrbakRenderer2D& renderer, const LineStyle& style, const Vec2* points, uint64 count,
	                   const Optional<Float2>& offset, float thickness, bool keepSharpCorners, const Float4& color,
	                   bool closed, uint32 maxRequest = Vertex2DBuilder::MaxRequestCount);
} // namespace orb::detail
