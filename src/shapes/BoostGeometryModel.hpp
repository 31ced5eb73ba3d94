#pragma once
// The Boost.Geometry view of Vec2 and Polygon: counter-clockwise, open rings in Arrays, which in y-down screen
// coordinates is an outer ring of positive x(i) y(i+1) - x(i+1) y(i) sum. Include from .cpp files only (the
// headers are heavy), after defining BOOST_ALLOW_DEPRECATED_HEADERS.
#include <boost/geometry/core/cs.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include "foundation/Array.hpp"
#include "foundation/PointVector.hpp"

BOOST_GEOMETRY_REGISTER_POINT_2D(orb::Vec2, double, boost::geometry::cs::cartesian, x, y)

namespace orb::detail
{
	template <class T, class Allocator> using GeometryArray = Array<T>;

	using GeometryPolygon = boost::geometry::model::polygon<Vec2, false, false, GeometryArray, GeometryArray>;
} // namespace orb::detail
