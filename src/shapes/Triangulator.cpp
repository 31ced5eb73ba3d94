#include "Triangulator.hpp"
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// Holes are joined to the outer ring by bridges (Eberly's visible-vertex search), which leaves one weakly simple
// ring whose bridge ends appear twice with the same vertex index. Where rings touch, the ring is then split into
// loops that meet only at those points, and ears are clipped around each loop; only reflex and straight vertices
// can lie inside an ear, so only they sit in a uniform grid and only the grid cells under an ear's bounds are
// searched.

namespace orb::detail
{
	namespace
	{
		constexpr uint32 None = std::numeric_limits<uint32>::max();

		// 32 bytes: the clipping reads nodes all over the ring, so two share a cache line.
		struct Node
		{
			double x, y;
			uint16 index;
			bool removed = false;
			bool shared = false; // another node has the same place (bridge ends, touching rings)
			uint32 prev = None, next = None;
			uint32 slot = None; // position in its grid cell while the node is reflex or straight
		};
		static_assert(sizeof(Node) == 32);

		[[nodiscard]] double Cross(const double ax, const double ay, const double bx, const double by) noexcept
		{
			return ax * by - ay * bx;
		}

		// hi + lo is exactly a - b, or a * b.
		struct Exact
		{
			double hi, lo;
		};

		[[nodiscard]] Exact TwoDiff(const double a, const double b) noexcept
		{
			const double x = a - b, bv = a - x, av = x + bv;
			return {x, (a - av) + (bv - b)};
		}

		[[nodiscard]] Exact TwoProduct(const double a, const double b) noexcept
		{
			const double x = a * b;
			return {x, std::fma(a, b, -x)};
		}

		// The sign of (bx - ax)(cy - ay) - (by - ay)(cx - ax) computed without rounding: the sixteen exact partial
		// products are summed into a non-overlapping expansion, whose largest part carries the sign.
		[[gnu::noinline]] double ExactOrientation(const double ax, const double ay, const double bx, const double by,
		                                          const double cx, const double cy) noexcept
		{
			const Exact d[4] = {TwoDiff(bx, ax), TwoDiff(cy, ay), TwoDiff(by, ay), TwoDiff(cx, ax)};
			double expansion[16];
			int size = 0;
			const auto add = [&](double b) {
				// Grows the expansion by b; each step keeps the rounding error of the sum as a smaller part.
				for (int i = 0; i < size; ++i)
				{
					const double sum = b + expansion[i], bv = sum - b, av = sum - bv;
					const double error = (b - av) + (expansion[i] - bv);
					expansion[i] = error;
					b = sum;
				}
				expansion[size++] = b;
			};
			for (const int k : {0, 2})
			{
				const double sign = k == 0 ? 1.0 : -1.0;
				for (const double u : {d[k].hi, d[k].lo})
				{
					for (const double v : {d[k + 1].hi, d[k + 1].lo})
					{
						const Exact p = TwoProduct(u, v);
						add(sign * p.hi);
						add(sign * p.lo);
					}
				}
			}
			for (int i = size - 1; i >= 0; --i)
			{
				if (expansion[i] != 0)
				{
					return expansion[i];
				}
			}
			return 0;
		}

		// Twice the signed area of (a, b, c), positive when clockwise on the screen, with an exact sign: rounding
		// must not tell two tests on nearly straight or touching corners different stories.
		[[nodiscard]] inline double Orientation(const double ax, const double ay, const double bx, const double by,
		                                        const double cx, const double cy) noexcept
		{
			const double left = (bx - ax) * (cy - ay), right = (by - ay) * (cx - ax);
			const double det = left - right;
			// The error bound of the rounded determinant (differences and products included).
			constexpr double Epsilon = std::numeric_limits<double>::epsilon() / 2;
			const double bound = (3 + 16 * Epsilon) * Epsilon * (std::abs(left) + std::abs(right));
			if (det > bound || -det > bound || bound == 0)
			{
				return det;
			}
			return ExactOrientation(ax, ay, bx, by, cx, cy);
		}

		[[nodiscard]] double Area(const Node& a, const Node& b, const Node& c) noexcept
		{
			return Orientation(a.x, a.y, b.x, b.y, c.x, c.y);
		}

		[[nodiscard]] bool SamePlace(const Node& a, const Node& b) noexcept { return a.x == b.x && a.y == b.y; }

		// Closed triangle (a, b, c) of positive area.
		[[nodiscard]] bool InTriangle(const Node& a, const Node& b, const Node& c, const Node& p) noexcept
		{
			return Area(a, b, p) >= 0 && Area(b, c, p) >= 0 && Area(c, a, p) >= 0;
		}

		// From corner, the direction to d lies strictly between those to u and v, turning positively from u.
		[[nodiscard]] bool Between(const Node& corner, const Node& u, const Node& d, const Node& v) noexcept
		{
			return Area(corner, u, d) > 0 && Area(corner, d, v) > 0;
		}

		class Triangulator
		{
		public:
			Array<uint16> run(const Vec2* points, const uint64* ringSizes, const uint64 ringCount)
			{
				const uint32 outer = join(points, ringSizes, ringCount);
				if (outer != None)
				{
					clip(outer);
				}
				return std::move(m_out);
			}

			Array<uint32> joined(const Vec2* points, const uint64* ringSizes, const uint64 ringCount)
			{
				Array<uint32> ring;
				const uint32 outer = join(points, ringSizes, ringCount);
				if (outer != None)
				{
					uint32 n = outer;
					do
					{
						ring.push_back(m_nodes[n].index);
						n = m_nodes[n].next;
					} while (n != outer);
				}
				return ring;
			}

		private:
			// Links the rings and bridges every hole into the outer ring; None when nothing can be triangulated.
			uint32 join(const Vec2* points, const uint64* ringSizes, const uint64 ringCount)
			{
				uint64 total = 0;
				for (uint64 r = 0; r < ringCount; ++r)
				{
					total += ringSizes[r];
				}
				if (ringCount == 0 || total > MaxTriangulatedVertices || ringSizes[0] < 3)
				{
					return None;
				}
				m_nodes.reserve(static_cast<size_t>(total + 2 * ringCount));
				m_ring.reserve(m_nodes.capacity());

				const uint32 outer = makeRing(points, 0, ringSizes[0], true, 0);
				if (outer == None)
				{
					return None;
				}
				std::vector<uint32> holes;
				uint64 first = ringSizes[0];
				for (uint64 r = 1; r < ringCount; ++r)
				{
					if (ringSizes[r] >= 3)
					{
						if (const uint32 h = makeRing(points, first, ringSizes[r], false, static_cast<uint32>(r));
						    h != None)
						{
							holes.push_back(rightmost(h));
						}
					}
					first += ringSizes[r];
				}
				markShared();
				if (!holes.empty())
				{
					buildEdgeBuckets(ringCount);
				}
				std::sort(holes.begin(), holes.end(), [&](uint32 a, uint32 b) {
					return m_nodes[a].x != m_nodes[b].x ? m_nodes[a].x > m_nodes[b].x : m_nodes[a].y < m_nodes[b].y;
				});
				for (const uint32 h : holes)
				{
					if (const uint32 p = findBridge(h, outer); p != None)
					{
						splice(p, h);
						addEdge(p, h);
						m_merged[m_ring[h]] = true;
					}
				}
				return outer;
			}

			std::vector<Node> m_nodes;
			std::vector<uint32> m_ring; // of each node: 0 for the outer ring, 1 + k for hole k
			Array<uint16> m_out;
			uint32 m_live = 0;

			double m_minX = 0, m_minY = 0, m_cellW = 1, m_cellH = 1, m_perCellW = 1, m_perCellH = 1;
			uint32 m_cols = 1, m_rows = 1;
			// The place is kept beside the node so that most candidates are dismissed without touching the node.
			struct Entry
			{
				double x, y;
				uint32 node;
			};
			std::vector<std::vector<Entry>> m_cells;
			std::vector<uint32> m_stack;

			// Links one ring with the wanted orientation (outer: clockwise on the screen); None for zero area.
			uint32 makeRing(const Vec2* points, const uint64 first, const uint64 count, const bool clockwise,
			                const uint32 ringId)
			{
				double area = 0;
				for (uint64 i = 0, j = count - 1; i < count; j = i++)
				{
					const Vec2 a = points[first + j], b = points[first + i];
					area += Cross(a.x, a.y, b.x, b.y);
				}
				if (!(area != 0) || !std::isfinite(area))
				{
					return None;
				}
				const bool reverse = (area > 0) != clockwise;
				const uint32 start = static_cast<uint32>(m_nodes.size());
				for (uint64 k = 0; k < count; ++k)
				{
					const uint64 i = first + (reverse ? count - 1 - k : k);
					m_nodes.push_back(Node{points[i].x, points[i].y, static_cast<uint16>(i)});
					m_ring.push_back(ringId);
				}
				const uint32 end = static_cast<uint32>(m_nodes.size());
				for (uint32 n = start; n < end; ++n)
				{
					m_nodes[n].prev = n == start ? end - 1 : n - 1;
					m_nodes[n].next = n + 1 == end ? start : n + 1;
				}
				return start;
			}

			uint32 rightmost(const uint32 start) const
			{
				uint32 best = start;
				for (uint32 n = m_nodes[start].next; n != start; n = m_nodes[n].next)
				{
					const Node &a = m_nodes[n], &b = m_nodes[best];
					if (a.x > b.x || (a.x == b.x && a.y < b.y))
					{
						best = n;
					}
				}
				return best;
			}

			// Direction (dx, dy) from node n points into the polygon right beside n.
			bool locallyInside(const uint32 n, const double dx, const double dy) const
			{
				const Node &a = m_nodes[m_nodes[n].prev], &q = m_nodes[n], &b = m_nodes[m_nodes[n].next];
				const bool leftOfIn = Cross(q.x - a.x, q.y - a.y, dx, dy) > 0;
				const bool leftOfOut = Cross(b.x - q.x, b.y - q.y, dx, dy) > 0;
				return Area(a, q, b) >= 0 ? leftOfIn && leftOfOut : leftOfIn || leftOfOut;
			}

			// Of the ring's nodes at the place of `pick`, the one from which (dx, dy) leads inside.
			uint32 bestTwin(const uint32 ring, const uint32 pick, const double dx, const double dy) const
			{
				if (!m_nodes[pick].shared)
				{
					return pick;
				}
				uint32 n = ring;
				do
				{
					if (SamePlace(m_nodes[n], m_nodes[pick]) && locallyInside(n, dx, dy))
					{
						return n;
					}
					n = m_nodes[n].next;
				} while (n != ring);
				return pick;
			}

			// Edges by the horizontal bands they cross, so that a hole's bridge search reads only the edges near its
			// ray. Edges of holes not joined yet are skipped by their ring.
			struct Edge
			{
				uint32 a, b;
			};
			std::vector<std::vector<Edge>> m_bands;
			std::vector<bool> m_merged;
			double m_bandTop = 0, m_bandHeight = 1;

			uint32 band(const double y) const
			{
				const double k = (y - m_bandTop) / m_bandHeight;
				const double last = static_cast<double>(m_bands.size() - 1);
				return k <= 0 ? 0 : k >= last ? static_cast<uint32>(last) : static_cast<uint32>(k);
			}

			void addEdge(const uint32 a, const uint32 b)
			{
				const uint32 b0 = band(std::min(m_nodes[a].y, m_nodes[b].y));
				const uint32 b1 = band(std::max(m_nodes[a].y, m_nodes[b].y));
				for (uint32 k = b0; k <= b1; ++k)
				{
					m_bands[k].push_back({a, b});
				}
			}

			void buildEdgeBuckets(const uint64 ringCount)
			{
				double top = m_nodes[0].y, bottom = top;
				for (const Node& q : m_nodes)
				{
					top = std::min(top, q.y), bottom = std::max(bottom, q.y);
				}
				const size_t count = std::clamp<size_t>(static_cast<size_t>(std::sqrt(double(m_nodes.size()))), 1, 4096);
				m_bandTop = top;
				m_bandHeight = bottom > top ? (bottom - top) / count : 1.0;
				m_bands.assign(bottom > top ? count : 1, {});
				for (uint32 n = 0; n < m_nodes.size(); ++n)
				{
					addEdge(n, m_nodes[n].next);
				}
				m_merged.assign(ringCount, false);
				m_merged[0] = true;
			}

			// A node of the working ring that sees hole vertex m, or None when the hole lies outside.
			uint32 findBridge(const uint32 m, const uint32 ring) const
			{
				const Node& M = m_nodes[m];
				const Node &hp = m_nodes[M.prev], &hn = m_nodes[M.next];
				// Touching rings: join at the shared point, inside the wedge that takes the hole's corner.
				const double ax = hp.x - M.x, ay = hp.y - M.y, bx = hn.x - M.x, by = hn.y - M.y;
				const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);

				// Cast a ray to the right; the nearest crossing gives a candidate.
				double hitX = std::numeric_limits<double>::infinity();
				uint32 hit = None;
				bool atVertex = false;
				for (const Edge& e : m_bands[band(M.y)])
				{
					const Node &a = m_nodes[e.a], &b = m_nodes[e.b];
					if (!m_merged[m_ring[e.a]])
					{
						continue;
					}
					if (a.y == M.y)
					{
						if (a.x == M.x)
						{
							return bestTwin(ring, e.a, ax / la + bx / lb, ay / la + by / lb);
						}
						if (a.x > M.x && a.x < hitX)
						{
							hitX = a.x, hit = e.a, atVertex = true;
						}
					}
					else if (b.y != M.y && (a.y < M.y) != (b.y < M.y))
					{
						const double x = a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
						if (x >= M.x && x < hitX)
						{
							hitX = x, hit = a.x > b.x ? e.a : e.b, atVertex = false;
						}
					}
				}
				if (hit == None)
				{
					return None;
				}
				uint32 best = hit;
				if (!atVertex)
				{
					// Vertices inside (M, hit point, candidate) may hide the candidate; the one nearest the ray in
					// angle, then in distance, cannot be hidden.
					const Node I{hitX, M.y, 0};
					const Node& P = m_nodes[hit];
					const bool positive = Area(M, I, P) > 0;
					const uint32 b0 = band(std::min(M.y, P.y)), b1 = band(std::max(M.y, P.y));
					for (uint32 k = b0; k <= b1; ++k)
					{
						for (const Edge& e : m_bands[k])
						{
							const uint32 n = e.a;
							const Node& q = m_nodes[n];
							if (!m_merged[m_ring[n]])
							{
								continue;
							}
							const bool inside = positive ? InTriangle(M, I, P, q) : InTriangle(M, P, I, q);
							if (n != hit && inside && q.x > M.x)
							{
								const Node& b = m_nodes[best];
								const double t = std::abs(q.y - M.y) * (b.x - M.x),
								             u = std::abs(b.y - M.y) * (q.x - M.x);
								if (t < u || (t == u && q.x < b.x))
								{
									best = n;
								}
							}
						}
					}
				}
				return bestTwin(ring, best, M.x - m_nodes[best].x, M.y - m_nodes[best].y);
			}

			uint32 clone(const uint32 n)
			{
				Node copy = m_nodes[n];
				m_nodes.push_back(copy);
				m_ring.push_back(m_ring[n]);
				return static_cast<uint32>(m_nodes.size() - 1);
			}

			// p -> m -> around the hole -> m' -> p' -> p's old next.
			void splice(const uint32 p, const uint32 m)
			{
				const uint32 m2 = clone(m), p2 = clone(p);
				const uint32 mPrev = m_nodes[m].prev, pNext = m_nodes[p].next;
				m_nodes[p].next = m, m_nodes[m].prev = p;
				m_nodes[mPrev].next = m2, m_nodes[m2].prev = mPrev;
				m_nodes[m2].next = p2, m_nodes[p2].prev = m2;
				m_nodes[p2].next = pNext, m_nodes[pNext].prev = p2;
				m_nodes[p].shared = m_nodes[p2].shared = m_nodes[m].shared = m_nodes[m2].shared = true;
			}

			// Marks the nodes whose place another node has too, through one open-addressing table.
			void markShared()
			{
				size_t size = 16;
				while (size < m_nodes.size() * 2)
				{
					size *= 2;
				}
				std::vector<uint32> table(size, None);
				for (uint32 n = 0; n < m_nodes.size(); ++n)
				{
					const Node& q = m_nodes[n];
					const uint64 hash = std::hash<double>{}(q.x) * 0x9E3779B97F4A7C15ULL ^ std::hash<double>{}(q.y);
					for (size_t slot = hash & (size - 1);; slot = (slot + 1) & (size - 1))
					{
						if (table[slot] == None)
						{
							table[slot] = n;
							break;
						}
						if (SamePlace(m_nodes[table[slot]], q))
						{
							m_nodes[table[slot]].shared = m_nodes[n].shared = true;
							break;
						}
					}
				}
			}

			void buildGrid(const uint32 ring)
			{
				double maxX = m_nodes[ring].x, maxY = m_nodes[ring].y;
				m_minX = maxX, m_minY = maxY;
				uint32 n = ring;
				do
				{
					const Node& q = m_nodes[n];
					m_minX = std::min(m_minX, q.x), m_minY = std::min(m_minY, q.y);
					maxX = std::max(maxX, q.x), maxY = std::max(maxY, q.y);
					++m_live;
					n = q.next;
				} while (n != ring);
				const double w = maxX - m_minX, h = maxY - m_minY;
				const double target = std::clamp(m_live * 0.25, 1.0, 1048576.0);
				const double aspect = w > 0 && h > 0 ? w / h : 1.0;
				m_cols = static_cast<uint32>(std::clamp(std::sqrt(target * aspect), 1.0, 4096.0));
				m_rows = static_cast<uint32>(std::clamp(target / m_cols, 1.0, 4096.0));
				m_cellW = w > 0 ? w / m_cols : 1.0;
				m_cellH = h > 0 ? h / m_rows : 1.0;
				m_perCellW = 1 / m_cellW, m_perCellH = 1 / m_cellH;
				m_cells.assign(static_cast<size_t>(m_cols) * m_rows, {});
			}

			uint32 column(const double x) const
			{
				const double c = (x - m_minX) * m_perCellW;
				// Written so that a NaN lands in the first cell instead of reaching the cast.
				return !(c > 0) ? 0 : c >= m_cols - 1 ? m_cols - 1 : static_cast<uint32>(c);
			}
			uint32 row(const double y) const
			{
				const double r = (y - m_minY) * m_perCellH;
				return !(r > 0) ? 0 : r >= m_rows - 1 ? m_rows - 1 : static_cast<uint32>(r);
			}

			size_t cellOf(const Node& q) const { return static_cast<size_t>(row(q.y)) * m_cols + column(q.x); }

			void gridInsert(const uint32 n)
			{
				Node& q = m_nodes[n];
				if (q.slot == None)
				{
					auto& cell = m_cells[cellOf(q)];
					q.slot = static_cast<uint32>(cell.size());
					cell.push_back({q.x, q.y, n});
				}
			}

			void gridErase(const uint32 n)
			{
				Node& q = m_nodes[n];
				if (q.slot != None)
				{
					auto& cell = m_cells[cellOf(q)];
					const Entry last = cell.back();
					cell[q.slot] = last;
					m_nodes[last.node].slot = q.slot;
					cell.pop_back();
					q.slot = None;
				}
			}

			enum class Kind
			{
				Convex,
				Blocking, // reflex, or straight between its neighbours
				Degenerate,
			};

			Kind classify(const uint32 n) const
			{
				const Node &a = m_nodes[m_nodes[n].prev], &q = m_nodes[n], &b = m_nodes[m_nodes[n].next];
				const double area = Area(a, q, b);
				if (area > 0)
				{
					return Kind::Convex;
				}
				if (area < 0)
				{
					return Kind::Blocking;
				}
				// Zero area: a straight run keeps the vertex (it bounds other ears), a repeat or a spike goes.
				const double dot = (q.x - a.x) * (b.x - q.x) + (q.y - a.y) * (b.y - q.y);
				return dot > 0 ? Kind::Blocking : Kind::Degenerate;
			}

			// Unlinks n; returns a neighbour that is still in the ring, or None when fewer than 3 nodes remain.
			uint32 unlink(const uint32 n)
			{
				Node& q = m_nodes[n];
				gridErase(n);
				q.removed = true;
				m_nodes[q.prev].next = q.next;
				m_nodes[q.next].prev = q.prev;
				if (--m_live >= 3)
				{
					return q.prev;
				}
				retire(q.prev);
				m_live = 0;
				return None;
			}

			// Removes what is left of a finished loop through n: it bounds nothing and must not block other ears.
			void retire(const uint32 n)
			{
				for (uint32 k = n; !m_nodes[k].removed; k = m_nodes[k].next)
				{
					gridErase(k);
					m_nodes[k].removed = true;
				}
			}

			// Re-sorts a node after its neighbours changed; degenerate nodes leave, and their neighbours are re-sorted
			// in turn. Returns a node still in the ring, or None when fewer than 3 remain.
			uint32 settle(const uint32 n)
			{
				m_stack.clear();
				m_stack.push_back(n);
				uint32 alive = n;
				while (!m_stack.empty())
				{
					const uint32 q = m_stack.back();
					m_stack.pop_back();
					if (m_nodes[q].removed)
					{
						continue;
					}
					switch (classify(q))
					{
					case Kind::Convex:
						gridErase(q);
						alive = q;
						break;
					case Kind::Blocking:
						gridInsert(q);
						alive = q;
						break;
					case Kind::Degenerate:
						m_stack.push_back(m_nodes[q].prev);
						m_stack.push_back(m_nodes[q].next);
						alive = m_nodes[q].prev;
						if (unlink(q) == None)
						{
							return None;
						}
						break;
					}
				}
				return liveNear(alive);
			}

			bool cornerEntered(const Node& corner, const Node& y, const Node& z, const Node& q) const
			{
				return Between(corner, y, m_nodes[q.prev], z) || Between(corner, y, m_nodes[q.next], z);
			}

			bool isEar(const uint32 n, const bool strict) const
			{
				const Node &a = m_nodes[m_nodes[n].prev], &b = m_nodes[n], &c = m_nodes[m_nodes[n].next];
				if (!(Area(a, b, c) > 0))
				{
					return false;
				}
				const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
				const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
				// Each edge as x = x0 + (y - y0) * slope over its y range; horizontal edges span their whole x range.
				struct Side
				{
					double x0, y0, slope, lo, hi, xLo, xHi;
				};
				const auto side = [](const Node& p, const Node& q) {
					const bool flat = p.y == q.y;
					const double slope = flat ? 0.0 : (q.x - p.x) / (q.y - p.y);
					return Side{p.x, p.y, slope, std::min(p.y, q.y), std::max(p.y, q.y),
					            std::min(p.x, q.x), std::max(p.x, q.x)};
				};
				const Side sides[3] = {side(a, b), side(b, c), side(c, a)};
				// Row bounds and spans are rounded; the margins keep every place on the closed triangle among the
				// candidates, which the exact tests then sort out.
				const double marginY = 1e-9 * m_cellH;
				const double marginX = 1e-9 * (maxX - minX) + 1e-12 * (std::abs(minX) + std::abs(maxX));
				const uint32 r0 = row(minY), r1 = row(maxY);
				for (uint32 r = r0; r <= r1; ++r)
				{
					// Only the cells the triangle crosses in this row, and in them only the places within its span
					// there: a long thin ear has a large bounding box but crosses few cells.
					const double y0 = r == r0 ? minY : std::max(minY, m_minY + r * m_cellH - marginY);
					const double y1 = r == r1 ? maxY : std::min(maxY, m_minY + (r + 1) * m_cellH + marginY);
					double spanMin = maxX, spanMax = minX;
					for (const Side& e : sides)
					{
						const double lo = std::max(y0, e.lo), hi = std::min(y1, e.hi);
						if (lo > hi)
						{
							continue;
						}
						if (e.slope == 0)
						{
							spanMin = std::min(spanMin, e.lo == e.hi ? e.xLo : e.x0);
							spanMax = std::max(spanMax, e.lo == e.hi ? e.xHi : e.x0);
							continue;
						}
						const double xa = e.x0 + (lo - e.y0) * e.slope, xb = e.x0 + (hi - e.y0) * e.slope;
						spanMin = std::min({spanMin, xa, xb}), spanMax = std::max({spanMax, xa, xb});
					}
					if (spanMin > spanMax)
					{
						continue;
					}
					spanMin = std::max(minX, spanMin - marginX), spanMax = std::min(maxX, spanMax + marginX);
					const uint32 c0 = column(spanMin), c1 = column(spanMax);
					for (uint32 col = c0; col <= c1; ++col)
					{
						for (const Entry& e : m_cells[static_cast<size_t>(r) * m_cols + col])
						{
							// The entry's own place decides most candidates without reading the node.
							if (e.x < spanMin || e.x > spanMax || e.y < minY || e.y > maxY)
							{
								continue;
							}
							const uint32 k = e.node;
							if (k == b.prev || k == n || k == b.next)
							{
								continue;
							}
							const bool atA = e.x == a.x && e.y == a.y, atB = e.x == b.x && e.y == b.y,
							           atC = e.x == c.x && e.y == c.y;
							if (atA || atB || atC)
							{
								// A repeated point (bridge end, touching rings) blocks only when its edges
								// lead into the ear.
								const Node& q = m_nodes[k];
								if (!strict && ((atA && cornerEntered(a, b, c, q)) ||
								                (atB && cornerEntered(b, c, a, q)) ||
								                (atC && cornerEntered(c, a, b, q))))
								{
									return false;
								}
								continue;
							}
							const double ab = Orientation(a.x, a.y, b.x, b.y, e.x, e.y);
							if (strict ? ab <= 0 : ab < 0)
							{
								continue;
							}
							const double bc = Orientation(b.x, b.y, c.x, c.y, e.x, e.y);
							if (strict ? bc <= 0 : bc < 0)
							{
								continue;
							}
							const double ca = Orientation(c.x, c.y, a.x, a.y, e.x, e.y);
							if (strict ? ca > 0 : ca >= 0)
							{
								return false;
							}
						}
					}
				}
				return true;
			}

			uint32 emitAndRemove(const uint32 n)
			{
				const Node& b = m_nodes[n];
				m_out.push_back(static_cast<uint16>(m_nodes[b.prev].index));
				m_out.push_back(static_cast<uint16>(b.index));
				m_out.push_back(static_cast<uint16>(m_nodes[b.next].index));
				return drop(n);
			}

			uint32 drop(const uint32 n)
			{
				const uint32 prev = m_nodes[n].prev, next = m_nodes[n].next;
				if (unlink(n) == None || settle(prev) == None || settle(next) == None)
				{
					return None;
				}
				return liveNear(next);
			}

			uint32 liveNear(uint32 n) const
			{
				while (m_nodes[n].removed)
				{
					n = m_nodes[n].prev;
				}
				return n;
			}

			// No ear in a whole round: straight vertices go first, then an ear by the strict test, then any
			// convex corner, then any vertex. Valid input rarely gets here; crossing input always ends.
			uint32 unstick(const uint32 start)
			{
				uint32 n = start;
				do
				{
					if (Area(m_nodes[m_nodes[n].prev], m_nodes[n], m_nodes[m_nodes[n].next]) == 0)
					{
						return drop(n);
					}
					n = m_nodes[n].next;
				} while (n != start);
				do
				{
					if (isEar(n, true))
					{
						return emitAndRemove(n);
					}
					n = m_nodes[n].next;
				} while (n != start);
				do
				{
					if (classify(n) == Kind::Convex)
					{
						return emitAndRemove(n);
					}
					n = m_nodes[n].next;
				} while (n != start);
				return drop(start);
			}

			// One edge at a place the ring passes several times: towards the neighbour, leaving or arriving.
			struct Spoke
			{
				double dx, dy;
				uint32 node, neighbour;
				bool leaving;
			};
			std::vector<Spoke> m_spokes;

			// Turning positively from the direction (1, 0); an arriving edge before a leaving one of the same
			// direction, so that a bridge's two edges keep the zero-width gap between them outside.
			[[nodiscard]] bool spokeBefore(const Spoke& a, const Spoke& b) const noexcept
			{
				const bool lowerA = a.dy < 0 || (a.dy == 0 && a.dx < 0), lowerB = b.dy < 0 || (b.dy == 0 && b.dx < 0);
				if (lowerA != lowerB)
				{
					return lowerB;
				}
				const double turn = Area(m_nodes[a.node], m_nodes[a.neighbour], m_nodes[b.neighbour]);
				return turn != 0 ? turn > 0 : !a.leaving && b.leaving;
			}

			// The inside at a place lies between each leaving edge and the next edge turning positively, which arrives.
			// Each corner there is relinked to bound one such sector alone: where holes touch each other or the outer
			// ring, the ring's own corners span the pinch, and relinking splits the ring into loops that meet only at
			// the pinch. Bridge ends already pair that way and stay as they are.
			void pairAround(const uint32* group, const size_t count)
			{
				m_spokes.clear();
				for (size_t k = 0; k < count; ++k)
				{
					const uint32 n = group[k];
					const Node &q = m_nodes[n], &prev = m_nodes[q.prev], &next = m_nodes[q.next];
					if (SamePlace(q, prev) || SamePlace(q, next))
					{
						return;
					}
					m_spokes.push_back({next.x - q.x, next.y - q.y, n, q.next, true});
					m_spokes.push_back({prev.x - q.x, prev.y - q.y, n, q.prev, false});
				}
				// Merge sort: nearly parallel edges cannot lead it out of bounds.
				std::stable_sort(m_spokes.begin(), m_spokes.end(),
				                 [this](const Spoke& a, const Spoke& b) { return spokeBefore(a, b); });
				const size_t size = m_spokes.size();
				for (size_t t = 0; t < size; ++t)
				{
					if (m_spokes[t].leaving == m_spokes[(t + 1) % size].leaving)
					{
						return; // the ring crosses itself here: left as it is
					}
				}
				for (size_t t = 0; t < size; ++t)
				{
					if (m_spokes[t].leaving)
					{
						const uint32 arriving = m_spokes[(t + 1) % size].node, to = m_spokes[t].neighbour;
						m_nodes[arriving].next = to;
						m_nodes[to].prev = arriving;
					}
				}
			}

			// Relinks the corners at every place the ring passes more than once; the nodes are re-sorted afterwards.
			void separatePinches(const std::vector<uint32>& nodes)
			{
				std::vector<uint32> shared;
				for (const uint32 n : nodes)
				{
					if (!m_nodes[n].removed && m_nodes[n].shared)
					{
						shared.push_back(n);
					}
				}
				std::sort(shared.begin(), shared.end(), [&](const uint32 a, const uint32 b) {
					const Node &p = m_nodes[a], &q = m_nodes[b];
					return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : a < b;
				});
				for (size_t first = 0, last = 0; first < shared.size(); first = last)
				{
					while (last < shared.size() && SamePlace(m_nodes[shared[first]], m_nodes[shared[last]]))
					{
						++last;
					}
					if (last - first >= 2)
					{
						pairAround(shared.data() + first, last - first);
					}
				}
				for (const uint32 n : shared)
				{
					if (!m_nodes[n].removed)
					{
						settle(n);
					}
				}
			}

			void clip(const uint32 ring)
			{
				buildGrid(ring);
				m_out.reserve(static_cast<uint64>(m_live) * 3);
				// Sort every node once; degenerate ones leave on the way.
				std::vector<uint32> all;
				all.reserve(m_live);
				for (uint32 n = m_nodes[ring].next;; n = m_nodes[n].next)
				{
					all.push_back(n);
					if (n == ring)
					{
						break;
					}
				}
				for (const uint32 n : all)
				{
					if (!m_nodes[n].removed && settle(n) == None)
					{
						return;
					}
				}
				separatePinches(all);
				std::vector<bool> seen(m_nodes.size(), false);
				for (const uint32 start : all)
				{
					if (m_nodes[start].removed || seen[start])
					{
						continue;
					}
					m_live = 0;
					uint32 n = start;
					do
					{
						seen[n] = true;
						++m_live;
						n = m_nodes[n].next;
					} while (n != start);
					if (m_live >= 3)
					{
						clipLoop(start);
					}
					else
					{
						retire(start);
					}
				}
			}

			// Clips one loop of m_live nodes down to nothing.
			void clipLoop(const uint32 start)
			{
				uint32 cur = start;
				uint32 misses = 0;
				while (m_live >= 3)
				{
					if (isEar(cur, false))
					{
						const uint32 next = m_nodes[cur].next;
						const uint32 alive2 = emitAndRemove(cur);
						if (alive2 == None)
						{
							return;
						}
						cur = m_nodes[next].removed ? alive2 : next;
						misses = 0;
						continue;
					}
					cur = m_nodes[cur].next;
					if (++misses >= m_live)
					{
						cur = unstick(cur);
						if (cur == None)
						{
							return;
						}
						misses = 0;
					}
				}
			}
		};
	} // namespace

	Array<uint16> Triangulate(const Vec2* points, const uint64* ringSizes, const uint64 ringCount)
	{
		return Triangulator{}.run(points, ringSizes, ringCount);
	}

	Array<uint32> JoinHoles(const Vec2* points, const uint64* ringSizes, const uint64 ringCount)
	{
		return Triangulator{}.joined(points, ringSizes, ringCount);
	}
} // namespace orb::detail
