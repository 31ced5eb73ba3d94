// Polygon and line-string operations delegated to Boost.Geometry: union, buffers, hull, simplification,
// centroid and the polygon overlap test. A Boost.Geometry exception (it throws on input it cannot traverse)
// never leaves an operation: it becomes the operation's failure result. Coordinates it cannot rescale never
// reach it (GeometryExtent).
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <algorithm>
#include <boost/geometry/algorithms/buffer.hpp>
#include <boost/geometry/algorithms/centroid.hpp>
#include <boost/geometry/algorithms/convex_hull.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/algorithms/simplify.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/core/exception.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/strategies/agnostic/buffer_distance_symmetric.hpp>
#include <boost/geometry/strategies/agnostic/hull_graham_andrew.hpp>
#include <boost/geometry/strategies/agnostic/simplify_douglas_peucker.hpp>
#include <boost/geometry/strategies/cartesian/buffer_end_round.hpp>
#include <boost/geometry/strategies/cartesian/buffer_join_miter.hpp>
#include <boost/geometry/strategies/cartesian/buffer_join_round.hpp>
#include <boost/geometry/strategies/cartesian/buffer_point_circle.hpp>
#include <boost/geometry/strategies/cartesian/buffer_side_straight.hpp>
#include <boost/geometry/strategies/cartesian/centroid_bashein_detmer.hpp>
#include <boost/geometry/strategies/cartesian/distance_projected_point.hpp>
#include <boost/geometry/strategies/cartesian/distance_pythagoras.hpp>
#include <cmath>
#include "BoostGeometryModel.hpp"
#include "LineString.hpp"
#include "Polygon.hpp"
#include "PolygonGeometry.hpp"

namespace bg = boost::geometry;

namespace orb
{
	namespace detail
	{
		GeometryPolygon ToGeometry(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes)
		{
			GeometryPolygon polygon;
			polygon.outer().assign(outer.begin(), outer.end());
			polygon.inners().reserve(holes.size());
			for (const Array<Vec2>& hole : holes)
			{
				polygon.inners().emplace_back().assign(hole.begin(), hole.end());
			}
			return polygon;
		}

		GeometryPolygon ToGeometry(const Polygon& polygon)
		{
			return ToGeometry(polygon.outer(), polygon.inners());
		}

		Array<Vec2> OpenRing(const Array<Vec2>& ring)
		{
			if (ring.size() >= 3 && ring.front() == ring.back()) return Array<Vec2>(ring.begin(), ring.end() - 1);
			return ring;
		}

		void GeometryExtent::add(const Array<Vec2>& ring) noexcept
		{
			for (const Vec2& p : ring)
			{
				if (!std::isfinite(p.x) || !std::isfinite(p.y))
				{
					m_finite = false;
					continue;
				}
				if (m_empty)
				{
					m_minX = m_maxX = p.x, m_minY = m_maxY = p.y, m_empty = false;
					continue;
				}
				m_minX = std::min(m_minX, p.x), m_maxX = std::max(m_maxX, p.x);
				m_minY = std::min(m_minY, p.y), m_maxY = std::max(m_maxY, p.y);
			}
		}

		void GeometryExtent::add(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes) noexcept
		{
			GeometryExtent shell;
			shell.add(outer);
			add(outer);
			for (const Array<Vec2>& ring : holes)
			{
				add(ring);
				m_holeOutside = m_holeOutside || !shell.covers(ring);
			}
		}

		bool GeometryExtent::covers(const Array<Vec2>& ring) const noexcept
		{
			// Non-finite points are refused apart.
			return std::all_of(ring.begin(), ring.end(),
			                   [this](const Vec2& p)
			                   {
				                   return !std::isfinite(p.x) || !std::isfinite(p.y) ||
				                          (!m_empty && m_minX <= p.x && p.x <= m_maxX && m_minY <= p.y &&
				                           p.y <= m_maxY);
			                   });
		}

		void GeometryExtent::add(const Polygon& polygon) noexcept
		{
			add(polygon.outer(), polygon.inners());
		}

		bool GeometryExtent::fits(const double margin) const noexcept
		{
			// Differences of finite doubles may overflow to infinity, which compares as too large.
			const double grown = 2 * std::abs(margin);
			const double side = std::max((m_maxX - m_minX) + grown, (m_maxY - m_minY) + grown);
			return m_finite && !m_holeOutside && std::isfinite(margin) && side <= Range &&
			       !((0 < side) && (side < MinSide));
		}
	} // namespace detail

	namespace
	{
		using MultiPolygon = bg::model::multi_polygon<detail::GeometryPolygon>;

		// The one polygon of a result, or the empty polygon for none or several.
		[[nodiscard]] Polygon SinglePolygon(const MultiPolygon& result)
		{
			if (result.size() != 1) return {};
			const detail::GeometryPolygon& p = result.front();
			Array<Array<Vec2>> holes(p.inners().begin(), p.inners().end());
			return Polygon{detail::OpenRing(p.outer()), std::move(holes)};
		}

		// The miter joins reach out up to this many times the distance.
		constexpr double MiterLimit = 5.0;

		// Boost's buffers rescale over the input's extent grown by what the joins may add; the margin of the
		// miter joins covers the round ones too.
		[[nodiscard]] bool BufferFits(const detail::GeometryExtent& extent, const double distance)
		{
			return extent.fits(MiterLimit * distance);
		}

		template <class JoinStrategy> [[nodiscard]] Polygon Buffered(const Polygon& polygon, const double distance,
		                                                            const JoinStrategy& join)
		{
			if (distance == 0) return polygon;
			if (polygon.isEmpty()) return {};
			detail::GeometryExtent extent;
			extent.add(polygon);
			if (!BufferFits(extent, distance)) return {};
			try
			{
				MultiPolygon result;
				bg::buffer(detail::ToGeometry(polygon), result,
				           bg::strategy::buffer::distance_symmetric<double>{distance},
				           bg::strategy::buffer::side_straight{}, join, bg::strategy::buffer::end_round{4},
				           bg::strategy::buffer::point_circle{3});
				return SinglePolygon(result);
			}
			catch (const bg::exception&)
			{
				return {};
			}
		}

		// Douglas-Peucker on the closed ring; the closing point is dropped again from results of 4 or more.
		[[nodiscard]] Array<Vec2> SimplifiedRing(const Array<Vec2>& ring, const double maxDistance)
		{
			bg::model::linestring<Vec2> closed(ring.begin(), ring.end());
			if (!ring.isEmpty()) closed.push_back(ring.front());
			if (closed.size() >= 3 && maxDistance >= 0)
			{
				bg::model::linestring<Vec2> simplified;
				bg::simplify(closed, simplified, maxDistance);
				closed = std::move(simplified);
			}
			if (closed.size() == 2 && closed[0] == closed[1]) closed.pop_back();
			if (closed.size() >= 4) closed.pop_back();
			return Array<Vec2>(closed.begin(), closed.end());
		}
	} // namespace

	bool Polygon::append(const Polygon& other)
	{
		detail::GeometryExtent extent;
		extent.add(*this);
		extent.add(other);
		if (!extent.fits())
		{
			return false;
		}
		try
		{
			MultiPolygon result;
			bg::union_(detail::ToGeometry(*this), detail::ToGeometry(other), result);
			Polygon merged = SinglePolygon(result);
			if (merged.isEmpty()) return false;
			*this = std::move(merged);
			return true;
		}
		catch (const bg::exception&)
		{
			return false;
		}
	}

	Polygon Polygon::calculateBuffer(const double distance) const
	{
		return Buffered(*this, distance, bg::strategy::buffer::join_miter{MiterLimit});
	}

	Polygon Polygon::calculateRoundBuffer(const double distance) const
	{
		return Buffered(*this, distance, bg::strategy::buffer::join_round{4});
	}

	Polygon Polygon::calculateConvexHull() const
	{
		// The hull sorts the points: a NaN among them breaks the ordering the sort relies on.
		detail::GeometryExtent extent;
		extent.add(outer());
		if (isEmpty() || !extent.finite()) return {};
		try
		{
			detail::GeometryPolygon hull;
			bg::convex_hull(bg::model::linestring<Vec2>(outer().begin(), outer().end()), hull);
			return Polygon{hull.outer()};
		}
		catch (const bg::exception&)
		{
			return {};
		}
	}

	Polygon Polygon::simplified(const double maxDistance) const
	{
		// Douglas-Peucker only measures distances; the validation of the result refuses what Boost cannot take.
		detail::GeometryExtent extent;
		extent.add(*this);
		if (isEmpty() || !extent.finite()) return {};
		try
		{
			Array<Array<Vec2>> rings;
			rings.reserve(inners().size());
			for (const Array<Vec2>& ring : inners())
			{
				rings.push_back(SimplifiedRing(ring, maxDistance));
			}
			return Polygon{SimplifiedRing(outer(), maxDistance), std::move(rings), true};
		}
		catch (const bg::exception&)
		{
			return {};
		}
	}

	Vec2 Polygon::centroid() const
	{
		if (isEmpty()) return {0, 0};
		detail::GeometryExtent extent;
		extent.add(*this);
		if (!extent.finite()) return outer().front();
		try
		{
			Vec2 c{0, 0};
			bg::centroid(detail::ToGeometry(*this), c);
			if (std::isfinite(c.x) && std::isfinite(c.y)) return c;
		}
		catch (const bg::exception&)
		{
			// No centroid of a zero area: the first point stands for it.
		}
		return outer().front();
	}

	bool Polygon::intersects(const Polygon& other) const
	{
		if (isEmpty() || other.isEmpty() || !boundingRect().intersects(other.boundingRect())) return false;
		detail::GeometryExtent extent;
		extent.add(*this);
		extent.add(other);
		if (!extent.finite()) return false;
		try
		{
			return bg::intersects(detail::ToGeometry(*this), detail::ToGeometry(other));
		}
		catch (const bg::exception&)
		{
			return false;
		}
	}

	namespace
	{
		[[nodiscard]] Polygon BufferedLine(LineString points, const bool closed, const double distance,
		                                   const int32 quality)
		{
			// The round strategies take the raw count: below 1 there is no circle to divide, and a circle of more
			// points than a polygon may hold is refused before Boost builds its arcs (2^31 of them at most).
			if (points.size() < 2 || quality < 1 || uint64(quality) > Polygon::MaxVertices) return {};
			detail::GeometryExtent extent;
			extent.add(points);
			if (!BufferFits(extent, distance)) return {};
			if (closed && points.size() >= 3) points.push_back(points.front());
			try
			{
				MultiPolygon result;
				bg::buffer(bg::model::linestring<Vec2>(points.begin(), points.end()), result,
				           bg::strategy::buffer::distance_symmetric<double>{distance},
				           bg::strategy::buffer::side_straight{}, bg::strategy::buffer::join_round{static_cast<std::size_t>(quality)},
				           bg::strategy::buffer::end_round{static_cast<std::size_t>(std::max(quality, 4))},
				           bg::strategy::buffer::point_circle{static_cast<std::size_t>(std::max(quality, 3))});
				if (result.size() != 1) return {};
				const detail::GeometryPolygon& p = result.front();
				Array<Vec2> outer;
				outer.reserve(p.outer().size());
				for (const Vec2& v : detail::OpenRing(p.outer()))
				{
					if (outer.isEmpty() || outer.back() != v) outer.push_back(v);
				}
				return Polygon{outer, Array<Array<Vec2>>(p.inners().begin(), p.inners().end())};
			}
			catch (const bg::exception&)
			{
				return {};
			}
		}
	} // namespace

	Polygon LineString::calculateBuffer(const double distance, const int32 quality) const
	{
		return BufferedLine(*this, false, distance, quality);
	}

	Polygon LineString::calculateBufferClosed(const double distance, const int32 quality) const
	{
		return BufferedLine(*this, true, distance, quality);
	}
} // namespace orb
