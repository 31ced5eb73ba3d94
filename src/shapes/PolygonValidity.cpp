/*
 * Checks whether an outer ring and its holes form a polygon the triangulation can use. Three
 * checks run in order: the coordinate extent must fit, Boost.Geometry's is_valid must pass, and no
 * ring may repeat a point exactly. The Float2 overload widens each point to Vec2 and forwards to
 * the Vec2 overload.
 */
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <unordered_set>
#include <boost/geometry/algorithms/is_valid.hpp>
#include "BoostGeometryModel.hpp"
#include "PolygonGeometry.hpp"
#include "Polygon.hpp"
#include "foundation/Hash.hpp"

namespace orb
{
	namespace
	{
		struct PointHash
		{
			// Hashes the raw bytes of the point, so it agrees with exact equality only as far as
			// equal points have equal bytes.
			size_t operator()(const Vec2& p) const noexcept { return Hash::FNV1a(&p, sizeof(p)); }
		};

		// Exact equality: is_valid lets a ring pass through one point twice, which the triangulation cannot use.
		[[nodiscard]] bool HasRepeatedPoint(const Array<Vec2>& ring)
		{
			std::unordered_set<Vec2, PointHash> seen;
			seen.max_load_factor(0.9f);
			seen.reserve(ring.size());
			seen.insert(ring.begin(), ring.end());
			// Duplicates collapse in the set, so a size below the ring's means some point repeats;
			// a 4-point ring with one repeat leaves 3.
			return seen.size() != ring.size();
		}
	} // namespace

	bool Polygon::IsValid(const Array<Float2>& outer)
	{
		Array<Vec2> ring;
		ring.reserve(outer.size());
		for (const Float2& p : outer)
		{
			ring.emplace_back(p);
		}
		return IsValid(ring);
	}

	bool Polygon::IsValid(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes)
	{
		detail::GeometryExtent extent;
		extent.add(outer, holes);
		// Runs before any Boost work, so a ring whose extent does not fit returns false without
		// being copied.
		if (!extent.fits()) return false;
		detail::GeometryPolygon polygon;
		polygon.outer().assign(outer.begin(), outer.end());
		for (const auto& hole : holes)
		{
			polygon.inners().emplace_back().assign(hole.begin(), hole.end());
		}
		if (!boost::geometry::is_valid(polygon))
		{
			return false;
		}
		if (HasRepeatedPoint(outer))
		{
			return false;
		}
		for (const auto& hole : holes)
		{
			if (HasRepeatedPoint(hole))
			{
				return false;
			}
		}
		return true;
	}
} // namespace orb
