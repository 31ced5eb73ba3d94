// Polygon::MakeValid: rings that cross or touch themselves are cut into simple pieces at their nodes, each ring's
// pieces are united, and the outer ring's area minus the holes' (plus holes outside it) is kept. The cutting is
// our own; Boost.Geometry orients, unites and subtracts the pieces through its public calls. Holes are united
// only with the holes near them, so that an outline with thousands of holes costs near-linear time.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>
// GCC takes the envelope of a multi-polygon, inside union_ and difference, for a read of an unset box.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/point_on_surface.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/core/exception.hpp>
#include <boost/numeric/conversion/converter_policies.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#pragma GCC diagnostic pop
#include "Polygon.hpp"
#include "PolygonGeometry.hpp"
#include "foundation/Hash.hpp"

namespace bg = boost::geometry;

namespace orb
{
	namespace
	{
		using GeometryPolygon = detail::GeometryPolygon;
		using MultiPolygon = bg::model::multi_polygon<GeometryPolygon>;

		struct PointHash
		{
			size_t operator()(const Vec2& p) const noexcept { return Hash::FNV1a(&p, sizeof(p)); }
		};

		[[nodiscard]] double Orientation(const Vec2& a, const Vec2& b, const Vec2& c) noexcept
		{
			return (b - a).cross(c - a);
		}

		// p strictly between a and b, p known to lie on their line.
		[[nodiscard]] bool StrictlyBetween(const Vec2& p, const Vec2& a, const Vec2& b) noexcept
		{
			return (p - a).dot(b - a) > 0 && (p - b).dot(a - b) > 0;
		}

		[[nodiscard]] double ParameterOn(const Vec2& p, const Vec2& a, const Vec2& b) noexcept
		{
			return (p - a).dot(b - a) / (b - a).lengthSq();
		}

		// The ring without a closing point and without consecutive repeats.
		[[nodiscard]] Array<Vec2> CleanRing(const Array<Vec2>& ring)
		{
			Array<Vec2> points;
			points.reserve(ring.size());
			for (const Vec2& p : ring)
			{
				if (points.isEmpty() || points.back() != p) points.push_back(p);
			}
			while (points.size() > 1 && points.back() == points.front())
			{
				points.pop_back();
			}
			return points;
		}

		struct Insertion
		{
			uint64 edge;
			double t;
			Vec2 point;
		};

		// Every point where the ring crosses or touches itself, put into the edges it lies on, in parameter
		// order. Pairs come from a sweep over the edges' x extents, so only edges whose boxes overlap are tested.
		[[nodiscard]] Array<Vec2> Noded(const Array<Vec2>& ring)
		{
			const uint64 n = ring.size();
			const auto from = [&](const uint64 e) -> const Vec2& { return ring[e]; };
			const auto to = [&](const uint64 e) -> const Vec2& { return ring[(e + 1) % n]; };

			struct Extent
			{
				double minX, maxX, minY, maxY;
				uint64 edge;
			};
			Array<Extent> extents;
			extents.reserve(n);
			for (uint64 e = 0; e < n; ++e)
			{
				const Vec2 a = from(e), b = to(e);
				extents.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), e});
			}
			std::sort(extents.begin(), extents.end(), [](const Extent& l, const Extent& r) { return l.minX < r.minX; });

			Array<Insertion> insertions;
			const auto insert = [&](const uint64 edge, const Vec2& p) {
				insertions.push_back({edge, ParameterOn(p, from(edge), to(edge)), p});
			};
			const auto meet = [&](const uint64 i, const uint64 j) {
				const Vec2 a = from(i), b = to(i), c = from(j), d = to(j);
				const double o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
				const double o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
				if (o1 == 0 && o2 == 0)
				{
					// Collinear: an end of one inside the other is a node of both.
					if (StrictlyBetween(c, a, b)) insert(i, c);
					if (StrictlyBetween(d, a, b)) insert(i, d);
					if (StrictlyBetween(a, c, d)) insert(j, a);
					if (StrictlyBetween(b, c, d)) insert(j, b);
					return;
				}
				const bool adjacent = (i + 1) % n == j || (j + 1) % n == i;
				if (adjacent) return;
				if (o1 == 0 && StrictlyBetween(c, a, b)) insert(i, c);
				if (o2 == 0 && StrictlyBetween(d, a, b)) insert(i, d);
				if (o3 == 0 && StrictlyBetween(a, c, d)) insert(j, a);
				if (o4 == 0 && StrictlyBetween(b, c, d)) insert(j, b);
				if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
				{
					// One computed point for both edges, so that the walk sees the node twice.
					const Vec2 x = a + (b - a) * (o3 / (o3 - o4));
					insertions.push_back({i, o3 / (o3 - o4), x});
					insertions.push_back({j, o1 / (o1 - o2), x});
				}
			};

			Array<uint64> active;
			for (const Extent& s : extents)
			{
				uint64 kept = 0;
				for (const uint64 k : active)
				{
					if (extents[k].maxX >= s.minX) active[kept++] = k;
				}
				active.resize(kept);
				for (const uint64 k : active)
				{
					const Extent& other = extents[k];
					if (other.maxY >= s.minY && s.maxY >= other.minY) meet(other.edge, s.edge);
				}
				active.push_back(static_cast<uint64>(&s - extents.begin()));
			}

			if (insertions.isEmpty()) return ring;
			std::sort(insertions.begin(), insertions.end(),
			          [](const Insertion& l, const Insertion& r) { return l.edge != r.edge ? l.edge < r.edge : l.t < r.t; });
			Array<Vec2> noded;
			noded.reserve(n + insertions.size());
			const Insertion* next = insertions.begin();
			for (uint64 e = 0; e < n; ++e)
			{
				noded.push_back(from(e));
				for (; next != insertions.end() && next->edge == e; ++next)
				{
					if (next->point != noded.back() && next->point != to(e)) noded.push_back(next->point);
				}
			}
			return CleanRing(noded);
		}

		// Walks the noded ring; whenever a point comes again, the loop since its first visit is cut off.
		[[nodiscard]] Array<Array<Vec2>> CutLoops(const Array<Vec2>& noded)
		{
			Array<Array<Vec2>> pieces;
			Array<Vec2> stack;
			stack.reserve(noded.size());
			std::unordered_map<Vec2, uint64, PointHash> positions;
			positions.max_load_factor(0.9f);
			positions.reserve(noded.size());
			for (const Vec2& p : noded)
			{
				const auto found = positions.find(p);
				if (found == positions.end())
				{
					positions.emplace(p, stack.size());
					stack.push_back(p);
					continue;
				}
				const uint64 first = found->second;
				for (uint64 k = first + 1; k < stack.size(); ++k)
				{
					positions.erase(stack[k]);
				}
				pieces.emplace_back(stack.begin() + first, stack.end());
				stack.resize(first + 1);
			}
			pieces.push_back(std::move(stack));
			return pieces;
		}

		struct Bounds
		{
			double minX = std::numeric_limits<double>::infinity(), minY = minX;
			double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;

			void add(const Vec2& p) noexcept
			{
				minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
				minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
			}
			void add(const MultiPolygon& area) noexcept
			{
				for (const GeometryPolygon& p : area)
				{
					for (const Vec2& v : p.outer())
					{
						add(v);
					}
				}
			}
			[[nodiscard]] bool holds(const Vec2& p) const noexcept
			{
				return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY;
			}
			[[nodiscard]] bool meets(const Bounds& o) const noexcept
			{
				return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
			}
		};

		// Unites pieces that never cross: those sharing an edge go through union_, and a piece inside another
		// (one interior point decides) is dropped.
		[[nodiscard]] MultiPolygon UnitePieces(Array<GeometryPolygon> pieces)
		{
			Array<uint64> group(pieces.size());
			std::iota(group.begin(), group.end(), uint64{0});
			const auto root = [&](uint64 i) {
				while (group[i] != i)
				{
					i = group[i] = group[group[i]];
				}
				return i;
			};
			struct EdgeHash
			{
				size_t operator()(const std::pair<Vec2, Vec2>& e) const noexcept
				{
					return Hash::FNV1a(&e, sizeof(e));
				}
			};
			std::unordered_map<std::pair<Vec2, Vec2>, uint64, EdgeHash> owners;
			bool shared = false;
			for (uint64 i = 0; i < pieces.size(); ++i)
			{
				const auto& ring = pieces[i].outer();
				for (uint64 k = 0; k < ring.size(); ++k)
				{
					Vec2 a = ring[k], b = ring[(k + 1) % ring.size()];
					if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
					const auto [it, added] = owners.emplace(std::pair{a, b}, i);
					if (!added && root(it->second) != root(i))
					{
						group[root(i)] = root(it->second);
						shared = true;
					}
				}
			}

			MultiPolygon united;
			if (!shared)
			{
				united.assign(pieces.begin(), pieces.end());
			}
			else
			{
				for (uint64 i = 0; i < pieces.size(); ++i)
				{
					if (root(i) != i) continue;
					MultiPolygon merged{pieces[i]};
					for (uint64 k = 0; k < pieces.size(); ++k)
					{
						if (k == i || root(k) != i) continue;
						MultiPolygon next;
						bg::union_(merged, pieces[k], next);
						merged = std::move(next);
					}
					united.insert(united.end(), merged.begin(), merged.end());
				}
			}

			Array<Bounds> boxes(united.size());
			for (uint64 i = 0; i < united.size(); ++i)
			{
				for (const Vec2& v : united[i].outer())
				{
					boxes[i].add(v);
				}
			}
			MultiPolygon kept;
			for (uint64 i = 0; i < united.size(); ++i)
			{
				Vec2 inside{0, 0};
				bg::point_on_surface(united[i], inside);
				bool nested = false;
				for (uint64 k = 0; k < united.size() && !nested; ++k)
				{
					nested = k != i && boxes[k].holds(inside) && bg::within(inside, united[k]);
				}
				if (!nested) kept.push_back(std::move(united[i]));
			}
			return kept;
		}

		// The area a ring encloses, as simple pieces: spikes and zero-area loops go.
		[[nodiscard]] MultiPolygon Dissolved(const Array<Vec2>& ring)
		{
			const Array<Vec2> clean = CleanRing(ring);
			if (clean.size() < 3) return {};
			Array<GeometryPolygon> pieces;
			for (Array<Vec2>& loop : CutLoops(Noded(clean)))
			{
				if (loop.size() < 3) continue;
				GeometryPolygon piece;
				piece.outer().assign(loop.begin(), loop.end());
				bg::correct(piece);
				if (bg::area(piece) == 0) continue;
				pieces.push_back(std::move(piece));
			}
			return UnitePieces(std::move(pieces));
		}

		// a and b united. Boost tests every ring that no edge of the other operand crosses against all of that
		// operand, so holes whose box lies apart from the other operand's box (they cannot change) are taken out
		// first and put back into the result polygon that holds the polygon they came from.
		[[nodiscard]] MultiPolygon UniteTwo(MultiPolygon a, MultiPolygon b)
		{
			using Ring = GeometryPolygon::ring_type;
			struct Aside
			{
				GeometryPolygon* owner;
				Bounds ownerBox;
				Array<Ring> rings;
			};
			Array<Aside> aside;
			const auto setAside = [&aside](MultiPolygon& operand, const MultiPolygon& other)
			{
				Bounds reach;
				reach.add(other);
				for (GeometryPolygon& p : operand)
				{
					Aside taken{&p, {}, {}};
					uint64 kept = 0;
					for (Ring& ring : p.inners())
					{
						Bounds box;
						for (const Vec2& v : ring)
						{
							box.add(v);
						}
						if (box.meets(reach))
							p.inners()[kept++] = std::move(ring);
						else
							taken.rings.push_back(std::move(ring));
					}
					p.inners().resize(kept);
					if (taken.rings.isEmpty()) continue;
					for (const Vec2& v : p.outer())
					{
						taken.ownerBox.add(v);
					}
					aside.push_back(std::move(taken));
				}
			};
			setAside(a, b);
			setAside(b, a);

			MultiPolygon united;
			bg::union_(a, b, united);
			if (aside.isEmpty()) return united;
			Array<Bounds> boxes(united.size());
			for (uint64 i = 0; i < united.size(); ++i)
			{
				for (const Vec2& v : united[i].outer())
				{
					boxes[i].add(v);
				}
			}
			// The result polygon that holds an owner holds its box; where several boxes do (one polygon lying in
			// a hole of another), it is the one that covers the first ring set aside, which lies in the owner.
			Array<uint64> homes;
			homes.reserve(aside.size());
			for (const Aside& taken : aside)
			{
				const auto holds = [&](const uint64 i)
				{
					return boxes[i].holds(Vec2{taken.ownerBox.minX, taken.ownerBox.minY}) &&
					       boxes[i].holds(Vec2{taken.ownerBox.maxX, taken.ownerBox.maxY});
				};
				uint64 home = united.size(), candidates = 0;
				for (uint64 i = 0; i < united.size(); ++i)
				{
					if (holds(i)) home = (candidates++ == 0) ? i : home;
				}
				if (candidates > 1)
				{
					home = united.size();
					const Ring& first = taken.rings.front();
					for (uint64 i = 0; i < united.size() && home == united.size(); ++i)
					{
						const auto covered = [&](const Vec2& v) { return bg::covered_by(v, united[i]); };
						if (holds(i) && std::all_of(first.begin(), first.end(), covered)) home = i;
					}
				}
				if (home == united.size())
				{
					// Not expected: then the operands are united whole, so that no hole is lost.
					for (Aside& back : aside)
					{
						for (Ring& ring : back.rings)
						{
							back.owner->inners().push_back(std::move(ring));
						}
					}
					united.clear();
					bg::union_(a, b, united);
					return united;
				}
				homes.push_back(home);
			}
			for (uint64 k = 0; k < aside.size(); ++k)
			{
				for (Ring& ring : aside[k].rings)
				{
					united[homes[k]].inners().push_back(std::move(ring));
				}
			}
			return united;
		}

		// Pairwise, level by level: every ring takes part in about log n unions instead of one per later part.
		[[nodiscard]] MultiPolygon UniteAll(Array<MultiPolygon> parts)
		{
			while (parts.size() > 1)
			{
				Array<MultiPolygon> next;
				next.reserve((parts.size() + 1) / 2);
				for (uint64 i = 0; i + 1 < parts.size(); i += 2)
				{
					next.push_back(UniteTwo(std::move(parts[i]), std::move(parts[i + 1])));
				}
				if (parts.size() % 2 != 0) next.push_back(std::move(parts.back()));
				parts = std::move(next);
			}
			return parts.isEmpty() ? MultiPolygon{} : std::move(parts.front());
		}

		// Interleaved bits of the two coordinates: neighbours along this order are mostly neighbours in the plane.
		[[nodiscard]] uint32 ZOrder(const uint32 x, const uint32 y) noexcept
		{
			const auto spread = [](uint32 v)
			{
				v &= 0xFFFF;
				v = (v | (v << 8)) & 0x00FF00FF;
				v = (v | (v << 4)) & 0x0F0F0F0F;
				v = (v | (v << 2)) & 0x33333333;
				return (v | (v << 1)) & 0x55555555;
			};
			return spread(x) | (spread(y) << 1);
		}

		// Parts sorted by their boxes' centres along a Z curve, so that each level of UniteAll unites compact
		// patches: Boost tests every ring of one operand that no edge of the other crosses against all of the
		// other's exterior, which costs least when both are small and near.
		void SortAlongZCurve(Array<uint64>& parts, const Array<Bounds>& boxes)
		{
			Bounds all;
			for (const uint64 k : parts)
			{
				all.add(Vec2{boxes[k].minX, boxes[k].minY});
				all.add(Vec2{boxes[k].maxX, boxes[k].maxY});
			}
			const double sx = 65535 / std::max(all.maxX - all.minX, 1e-300);
			const double sy = 65535 / std::max(all.maxY - all.minY, 1e-300);
			Array<std::pair<uint32, uint64>> keyed;
			keyed.reserve(parts.size());
			for (const uint64 k : parts)
			{
				const double cx = (boxes[k].minX + boxes[k].maxX) * 0.5 - all.minX;
				const double cy = (boxes[k].minY + boxes[k].maxY) * 0.5 - all.minY;
				keyed.emplace_back(
				    ZOrder(uint32(std::clamp(cx * sx, 0.0, 65535.0)), uint32(std::clamp(cy * sy, 0.0, 65535.0))), k);
			}
			std::stable_sort(keyed.begin(), keyed.end(),
			                 [](const auto& a, const auto& b) { return a.first < b.first; });
			for (uint64 i = 0; i < parts.size(); ++i)
			{
				parts[i] = keyed[i].second;
			}
		}

		[[nodiscard]] bool SamePolygon(const GeometryPolygon& a, const GeometryPolygon& b)
		{
			const auto sameRing = [](const auto& r, const auto& q)
			{ return std::equal(r.begin(), r.end(), q.begin(), q.end()); };
			return sameRing(a.outer(), b.outer()) &&
			       std::equal(a.inners().begin(), a.inners().end(), b.inners().begin(), b.inners().end(), sameRing);
		}

		// Groups of up to this many holes whose boxes meet are united one hole at a time, as they come; larger
		// groups pairwise, which costs n log n instead of n^2 but gives the rings other starting points.
		constexpr uint64 SmallGroup = 32;

		// The holes' area. Holes whose boxes meet (a sweep over x) are grouped and each group is united on its
		// own, so the cost grows near-linearly with the number of holes. A hole that meets no other keeps its
		// place and its rings; a group takes the place of its first hole.
		[[nodiscard]] MultiPolygon UnitedHoles(Array<MultiPolygon> holes)
		{
			const uint64 n = holes.size();
			Array<Bounds> boxes(n);
			for (uint64 i = 0; i < n; ++i)
			{
				boxes[i].add(holes[i]);
			}
			Array<uint64> order(n);
			std::iota(order.begin(), order.end(), uint64{0});
			std::sort(order.begin(), order.end(),
			          [&](const uint64 a, const uint64 b) { return boxes[a].minX < boxes[b].minX; });

			Array<uint64> group(n);
			std::iota(group.begin(), group.end(), uint64{0});
			const auto root = [&](uint64 i)
			{
				while (group[i] != i)
				{
					i = group[i] = group[group[i]];
				}
				return i;
			};
			Array<uint64> active;
			for (const uint64 i : order)
			{
				uint64 kept = 0;
				for (const uint64 k : active)
				{
					if (boxes[k].maxX >= boxes[i].minX) active[kept++] = k;
				}
				active.resize(kept);
				for (const uint64 k : active)
				{
					// The smaller index becomes the root, so a group is found at its first hole.
					if (boxes[k].meets(boxes[i]))
					{
						const uint64 a = root(k), b = root(i);
						group[std::max(a, b)] = std::min(a, b);
					}
				}
				active.push_back(i);
			}

			Array<Array<uint64>> members(n);
			for (uint64 i = 0; i < n; ++i)
			{
				members[root(i)].push_back(i);
			}

			// The area as a list in which a polygon that a later union takes in is left dead in its place.
			struct Entry
			{
				GeometryPolygon polygon;
				bool alive;
			};
			Array<Entry> list;
			Array<Array<uint64>> entriesOf(n);
			const auto append = [&](GeometryPolygon polygon, const uint64 g)
			{
				entriesOf[g].push_back(list.size());
				list.push_back({std::move(polygon), true});
			};
			for (uint64 i = 0; i < n; ++i)
			{
				const uint64 g = root(i);
				const Array<uint64>& group = members[g];
				if (group.size() > SmallGroup)
				{
					if (g != i) continue;
					Array<uint64> order = group;
					SortAlongZCurve(order, boxes);
					Array<MultiPolygon> parts;
					parts.reserve(order.size());
					for (const uint64 k : order)
					{
						parts.push_back(std::move(holes[k]));
					}
					for (GeometryPolygon& p : UniteAll(std::move(parts)))
					{
						append(std::move(p), g);
					}
					continue;
				}
				// One hole at a time, as it comes: each union sees the group's polygons so far, in their order.
				// Those it leaves untouched come back unchanged and stay in place; what it merges moves to the end.
				MultiPolygon sofar;
				Array<uint64> at;
				for (const uint64 k : entriesOf[g])
				{
					if (!list[k].alive) continue;
					sofar.push_back(list[k].polygon);
					at.push_back(k);
				}
				if (sofar.empty())
				{
					for (GeometryPolygon& p : holes[i])
					{
						append(std::move(p), g);
					}
					continue;
				}
				MultiPolygon united;
				bg::union_(sofar, holes[i], united);
				Array<bool> copied(united.size(), false);
				for (const uint64 k : at)
				{
					uint64 j = 0;
					while (j < united.size() && (copied[j] || !SamePolygon(united[j], list[k].polygon)))
					{
						++j;
					}
					if (j < united.size())
						copied[j] = true;
					else
						list[k].alive = false;
				}
				for (uint64 j = 0; j < united.size(); ++j)
				{
					if (!copied[j]) append(std::move(united[j]), g);
				}
			}
			MultiPolygon area;
			for (Entry& e : list)
			{
				if (e.alive) area.push_back(std::move(e.polygon));
			}
			return area;
		}
	} // namespace

	Array<Polygon> Polygon::MakeValid(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes)
	{
		// Ring by ring: holes outside the outer ring are repaired (IsValid refuses them before Boost sees them).
		detail::GeometryExtent extent;
		extent.add(outer);
		for (const Array<Vec2>& hole : holes)
		{
			extent.add(hole);
		}
		if (!extent.fits()) return {};
		try
		{
			if (IsValid(outer, holes))
			{
				Array<Polygon> one;
				one.push_back(Polygon{outer, holes});
				return one;
			}

			const MultiPolygon outerArea = Dissolved(outer);
			Array<MultiPolygon> holePieces;
			holePieces.reserve(holes.size());
			for (const Array<Vec2>& hole : holes)
			{
				MultiPolygon piece = Dissolved(hole);
				if (!piece.empty()) holePieces.push_back(std::move(piece));
			}
			const MultiPolygon holeArea = UnitedHoles(std::move(holePieces));

			// Covered by exactly one of the two: the outer area minus the holes, and holes that lie outside it.
			MultiPolygon result;
			if (holeArea.empty())
			{
				result = outerArea;
			}
			else
			{
				MultiPolygon outerOnly, holesOnly;
				bg::difference(outerArea, holeArea, outerOnly);
				bg::difference(holeArea, outerArea, holesOnly);
				bg::union_(outerOnly, holesOnly, result);
			}

			Array<Polygon> valid;
			valid.reserve(result.size());
			for (const GeometryPolygon& p : result)
			{
				Array<Vec2> ring = detail::OpenRing(p.outer());
				Array<Array<Vec2>> rings;
				rings.reserve(p.inners().size());
				for (const Array<Vec2>& inner : p.inners())
				{
					rings.push_back(detail::OpenRing(inner));
				}
				if (IsValid(ring, rings)) valid.push_back(Polygon{std::move(ring), std::move(rings)});
			}
			return valid;
		}
		catch (const bg::exception&)
		{
			return {};
		}
		catch (const boost::numeric::bad_numeric_cast&)
		{
			// The repair unites pieces of the rings, and Boost's scale for two pieces spanning under about 10^-12
			// does not fit its integers (the whole input's extent was checked, each piece's cannot be beforehand).
			return {};
		}
	}
} // namespace orb
