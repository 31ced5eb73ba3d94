#include "Triangulator.hpp"
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// Holes are joined to the outer ring by bridges (Eberly's visible-vertex search), which leaves one weakly simple
// ring whose bridge ends appear twice with the same vertex index. Ears are then clipped around that ring; only
// reflex and straight vertices can lie inside an ear, so only they sit in a uniform grid and only the grid cells
// under an ear's bounds are searched.

namespace orb::detail
{
	namespace
	{
		constexpr uint32 None = std::numeric_limits<uint32>::max();

		struct Node
		{
			double x, y;
			uint32 index;
			uint32 prev = None, next = None;
			uint32 cell = None; // grid cell while the node is reflex or straight
			uint32 slot = 0;    // position inside that cell
			bool removed = false;
			bool shared = false; // another node has the same place (bridge ends, touching rings)
		};

		[[nodiscard]] double Cross(const double ax, const double ay, const double bx, const double by) noexcept
		{
			return ax * by - ay * bx;
		}

		// Twice the signed area of (a, b, c); positive when clockwise on the screen.
		[[nodiscard]] double Area(const Node& a, const Node& b, const Node& c) noexcept
		{
			return Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
		}

		[[nodiscard]] bool SamePlace(const Node& a, const Node& b) noexcept { return a.x == b.x && a.y == b.y; }

		// Closed triangle (a, b, c) of positive area.
		[[nodiscard]] bool InTriangle(const Node& a, const Node& b, const Node& c, const Node& p) noexcept
		{
			return Area(a, b, p) >= 0 && Area(b, c, p) >= 0 && Area(c, a, p) >= 0;
		}

		// Direction (dx, dy) strictly between (ux, uy) and (vx, vy), turning positively from u.
		[[nodiscard]] bool Between(const double ux, const double uy, const double dx, const double dy, const double vx,
		                           const double vy) noexcept
		{
			return Cross(ux, uy, dx, dy) > 0 && Cross(dx, dy, vx, vy) > 0;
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

				const uint32 outer = makeRing(points, 0, ringSizes[0], true);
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
						if (const uint32 h = makeRing(points, first, ringSizes[r], false); h != None)
						{
							holes.push_back(rightmost(h));
						}
					}
					first += ringSizes[r];
				}
				if (!holes.empty())
				{
					markShared();
				}
				std::sort(holes.begin(), holes.end(), [&](uint32 a, uint32 b) {
					return m_nodes[a].x != m_nodes[b].x ? m_nodes[a].x > m_nodes[b].x : m_nodes[a].y < m_nodes[b].y;
				});
				for (const uint32 h : holes)
				{
					if (const uint32 p = findBridge(h, outer); p != None)
					{
						splice(p, h);
					}
				}
				return outer;
			}

			std::vector<Node> m_nodes;
			Array<uint16> m_out;
			uint32 m_live = 0;

			double m_minX = 0, m_minY = 0, m_cellW = 1, m_cellH = 1;
			uint32 m_cols = 1, m_rows = 1;
			std::vector<std::vector<uint32>> m_cells;
			std::vector<uint32> m_stack;

			// Links one ring with the wanted orientation (outer: clockwise on the screen); None for zero area.
			uint32 makeRing(const Vec2* points, const uint64 first, const uint64 count, const bool clockwise)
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
					m_nodes.push_back(Node{points[i].x, points[i].y, static_cast<uint32>(i)});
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
				uint32 n = ring;
				do
				{
					const Node &a = m_nodes[n], &b = m_nodes[a.next];
					if (a.y == M.y)
					{
						if (a.x == M.x)
						{
							return bestTwin(ring, n, ax / la + bx / lb, ay / la + by / lb);
						}
						if (a.x > M.x && a.x < hitX)
						{
							hitX = a.x, hit = n, atVertex = true;
						}
					}
					else if (b.y != M.y && (a.y < M.y) != (b.y < M.y))
					{
						const double x = a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
						if (x >= M.x && x < hitX)
						{
							hitX = x, hit = a.x > b.x ? n : a.next, atVertex = false;
						}
					}
					n = a.next;
				} while (n != ring);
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
					n = ring;
					do
					{
						const Node& q = m_nodes[n];
						const bool inside = positive ? InTriangle(M, I, P, q) : InTriangle(M, P, I, q);
						if (n != hit && inside && q.x > M.x)
						{
							const Node& b = m_nodes[best];
							const double t = std::abs(q.y - M.y) * (b.x - M.x), u = std::abs(b.y - M.y) * (q.x - M.x);
							if (t < u || (t == u && q.x < b.x))
							{
								best = n;
							}
						}
						n = m_nodes[n].next;
					} while (n != ring);
				}
				return bestTwin(ring, best, M.x - m_nodes[best].x, M.y - m_nodes[best].y);
			}

			uint32 clone(const uint32 n)
			{
				Node copy = m_nodes[n];
				m_nodes.push_back(copy);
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
				const double target = std::clamp(m_live / 1.0, 1.0, 1048576.0);
				const double aspect = w > 0 && h > 0 ? w / h : 1.0;
				m_cols = static_cast<uint32>(std::clamp(std::sqrt(target * aspect), 1.0, 4096.0));
				m_rows = static_cast<uint32>(std::clamp(target / m_cols, 1.0, 4096.0));
				m_cellW = w > 0 ? w / m_cols : 1.0;
				m_cellH = h > 0 ? h / m_rows : 1.0;
				m_cells.assign(static_cast<size_t>(m_cols) * m_rows, {});
			}

			uint32 column(const double x) const
			{
				const double c = (x - m_minX) / m_cellW;
				return c <= 0 ? 0 : c >= m_cols - 1 ? m_cols - 1 : static_cast<uint32>(c);
			}
			uint32 row(const double y) const
			{
				const double r = (y - m_minY) / m_cellH;
				return r <= 0 ? 0 : r >= m_rows - 1 ? m_rows - 1 : static_cast<uint32>(r);
			}

			void gridInsert(const uint32 n)
			{
				Node& q = m_nodes[n];
				if (q.cell == None)
				{
					q.cell = row(q.y) * m_cols + column(q.x);
					auto& cell = m_cells[q.cell];
					q.slot = static_cast<uint32>(cell.size());
					cell.push_back(n);
				}
			}

			void gridErase(const uint32 n)
			{
				Node& q = m_nodes[n];
				if (q.cell != None)
				{
					auto& cell = m_cells[q.cell];
					const uint32 last = cell.back();
					cell[q.slot] = last;
					m_nodes[last].slot = q.slot;
					cell.pop_back();
					q.cell = None;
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
				--m_live;
				return m_live >= 3 ? q.prev : None;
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
				const Node &qp = m_nodes[q.prev], &qn = m_nodes[q.next];
				const double ux = y.x - corner.x, uy = y.y - corner.y, vx = z.x - corner.x, vy = z.y - corner.y;
				return Between(ux, uy, qp.x - corner.x, qp.y - corner.y, vx, vy) ||
				       Between(ux, uy, qn.x - corner.x, qn.y - corner.y, vx, vy);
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
				const uint32 r0 = row(minY), r1 = row(maxY);
				for (uint32 r = r0; r <= r1; ++r)
				{
					// Only the cells the triangle crosses in this row: a long thin ear has a large bounding box but
					// crosses few cells.
					const double y0 = r == r0 ? minY : m_minY + r * m_cellH;
					const double y1 = r == r1 ? maxY : m_minY + (r + 1) * m_cellH;
					double spanMin = maxX, spanMax = minX;
					const auto clipEdge = [&](const Node& p, const Node& q) {
						const double lo = std::max(y0, std::min(p.y, q.y)), hi = std::min(y1, std::max(p.y, q.y));
						if (lo > hi)
						{
							return;
						}
						for (const double y : {lo, hi})
						{
							const double x = p.y == q.y ? (y == lo ? p.x : q.x) : p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
							spanMin = std::min(spanMin, x), spanMax = std::max(spanMax, x);
						}
					};
					clipEdge(a, b);
					clipEdge(b, c);
					clipEdge(c, a);
					if (spanMin > spanMax)
					{
						continue;
					}
					const uint32 c0 = column(std::max(spanMin, minX)), c1 = column(std::min(spanMax, maxX));
					for (uint32 col = c0; col <= c1; ++col)
					{
						for (const uint32 k : m_cells[static_cast<size_t>(r) * m_cols + col])
						{
							if (k == b.prev || k == n || k == b.next)
							{
								continue;
							}
							const Node& q = m_nodes[k];
							if (q.x < minX || q.x > maxX || q.y < minY || q.y > maxY)
							{
								continue;
							}
							if (SamePlace(q, a) || SamePlace(q, b) || SamePlace(q, c))
							{
								// A repeated point (bridge end, touching rings) blocks only when its edges
								// lead into the ear.
								if (!strict && ((SamePlace(q, a) && cornerEntered(a, b, c, q)) ||
								                (SamePlace(q, b) && cornerEntered(b, c, a, q)) ||
								                (SamePlace(q, c) && cornerEntered(c, a, b, q))))
								{
									return false;
								}
								continue;
							}
							if (strict ? Area(a, b, q) > 0 && Area(b, c, q) > 0 && Area(c, a, q) > 0
							           : InTriangle(a, b, c, q))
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
				uint32 alive = ring;
				for (const uint32 n : all)
				{
					if (!m_nodes[n].removed)
					{
						alive = settle(n);
						if (alive == None)
						{
							return;
						}
					}
				}
				uint32 cur = liveNear(alive);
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
