#pragma once
// Polygons as Boost.Geometry polygons, for the operations that hand them over. Include from .cpp files only,
// after defining BOOST_ALLOW_DEPRECATED_HEADERS.
#include "BoostGeometryModel.hpp"

namespace orb
{
	class Polygon;

	namespace detail
	{
		[[nodiscard]] GeometryPolygon ToGeometry(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes);
		// The outer ring and the inner rings.
		[[nodiscard]] GeometryPolygon ToGeometry(const Polygon& polygon);
		// Boost writes open rings for this model, but a ring that comes back closed loses its repeated point.
		[[nodiscard]] Array<Vec2> OpenRing(const Array<Vec2>& ring);
	} // namespace detail
} // namespace orb
