// Whether two shapes share a point, and whether a rectangle covers a shape. Each rule is one function below;
// the member table at the end gives every pairing to both of its types. Rectangle overlap is open, containment
// closed, the rest closed; nothing here allocates but the curve tests.
#include <algorithm>
#include <cmath>
#include "Circle.hpp"
#include "Ellipse.hpp"
#include "Intersection.hpp"
#include "Line.hpp"
#include "LineString.hpp"
#include "Polygon.hpp"
#include "PolygonTriangles.hpp"
#include "Quad.hpp"
#include "Rect.hpp"
#include "RectF.hpp"
#include "RoundRect.hpp"
#include "Triangle.hpp"

namespace orb
{
	namespace
	{
		// ---------------------------------------------------------------- rectangles and circles

		// Open: rectangles that only touch do not overlap. A Rect converts exactly, and its sums in double are
		// the exact integer sums, so no int32 sum can overflow.
		[[nodiscard]] bool RectsOverlap(const RectF& a, const RectF& b) noexcept
		{
			return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
		}

		// Closed: every rectangle contains itself.
		[[nodiscard]] bool RectCovers(const RectF& a, const RectF& b) noexcept
		{
			return a.x <= b.x && a.y <= b.y && a.x + a.w >= b.x + b.w && a.y + a.h >= b.y + b.h;
		}

		[[nodiscard]] bool RectMeetsCircle(const RectF& rect, const Circle& c) noexcept
		{
			// The test works from the rectangle's centre. hw and hh are its half extents, and dx
			// and dy fold the circle's centre into one quadrant by taking absolute offsets.
			const double hw = rect.w / 2, hh = rect.h / 2;
			const double dx = std::abs(c.x - rect.x - hw), dy = std::abs(c.y - rect.y - hh);
			// The centre lies farther than radius plus half extent on one axis, so nothing can
			// reach.
			if (dx > c.r + hw || dy > c.r + hh) return false;
			// The centre lies within the rectangle's span on one axis and passed the test above,
			// so the circle reaches a side straight on.
			if (hw >= dx || hh >= dy) return true;
			// Only the corner (hw, hh) is left as the nearest point. For rect (0,0,10,10) and
			// circle (13,13) the corner offset is (3,3) and its squared distance is 18, so r = 4
			// misses (16) and r = 5 meets (25).
			return c.r * c.r >= (dx - hw) * (dx - hw) + (dy - hh) * (dy - hh);
		}

		[[nodiscard]] bool CirclesMeet(const Circle& a, const Circle& b) noexcept
		{
			// Squared distances avoid a square root, and >= makes touching count. For example,
			// (0,0,1) and (2,0,1) give 4 >= 4.
			return (a.r + b.r) * (a.r + b.r) >= (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
		}

		// ---------------------------------------------------------------- segments

		struct SegmentContact
		{
			enum Kind
			{
				// None also covers parallel segments on different lines, and collinear ones where
				// neither begin point lies on the other segment.
				None,
				Crossing,
				// Parallel within 1e-10 and on one line, and one segment's begin lies on the other.
				CollinearOverlap,
			} kind;
			// Parameter of the crossing on the first segment.
			double t;
		};

		// The one segment rule of both Line::intersects and Line::intersectsAt. End points count; the collinear
		// case looks only at the two begin points.
		[[nodiscard]] SegmentContact ContactOf(const Line& a, const Line& b) noexcept
		{
			// r and s run along the two segments and qp goes from a.begin to b.begin. Contact
			// means solving a.begin + t·r = b.begin + u·s with both t and u in [0, 1].
			const Vec2 r = a.end - a.begin, s = b.end - b.begin, qp = b.begin - a.begin;
			// This is the 2D cross product of the two directions, and it is zero exactly when they
			// are parallel. The 1e-10 bound below is absolute, so it does not scale with the
			// segment lengths.
			const double rxs = r.x * s.y - r.y * s.x;
			// This cross product is zero when b.begin lies on the infinite line through a. It is
			// also the numerator of u once the lines are known to cross.
			const double qpxr = qp.x * r.y - qp.y * r.x;
			if (std::abs(rxs) < 1e-10)
			{
				if (std::abs(qpxr) < 1e-10)
				{
					// onA projects b.begin onto r, and a value in [0, r·r] puts it within a; onB
					// does the same for a.begin on b. For example, a = (0,0)-(4,0) and b =
					// (2,0)-(6,0) give qp = (2,0), onA = 8 and r·r = 16, so they overlap.
					const double onA = qp.dot(r), onB = (a.begin - b.begin).dot(s);
					if ((0 <= onA && onA <= r.dot(r)) || (0 <= onB && onB <= s.dot(s)))
					{
						// t is left at 0 here because intersectsAt reports no point for this kind.
						return {SegmentContact::CollinearOverlap, 0};
					}
				}
				return {SegmentContact::None, 0};
			}
			// Take a = (0,0)-(2,2) and b = (0,2)-(2,0): r = (2,2), s = (2,-2) and qp = (0,2), so
			// rxs = -8, qpxr = -4, t = -4 / -8 = 0.5 and u = 0.5, which is the point (1,1).
			const double t = (qp.x * s.y - qp.y * s.x) / rxs, u = qpxr / rxs;
			// Both ranges are closed, so segments that only share an end point still make a
			// Crossing.
			if (0 <= t && t <= 1 && 0 <= u && u <= 1) return {SegmentContact::Crossing, t};
			return {SegmentContact::None, 0};
		}

		[[nodiscard]] bool SegmentsMeet(const Line& a, const Line& b) noexcept
		{
			// A collinear overlap counts as meeting, just like a crossing.
			return ContactOf(a, b).kind != SegmentContact::None;
		}

		[[nodiscard]] bool SegmentMeetsRect(const Line& s, const RectF& rect) noexcept
		{
			// An end point inside the rectangle catches a segment that lies wholly inside, which
			// crosses no edge.
			if (detail::PointIn(rect, s.begin) || detail::PointIn(rect, s.end)) return true;
			// Otherwise the segment has to meet one of the four edges. The first edge that meets
			// it ends the test.
			return SegmentsMeet(s, rect.top()) || SegmentsMeet(s, rect.right()) || SegmentsMeet(s, rect.bottom()) ||
			       SegmentsMeet(s, rect.left());
		}

		[[nodiscard]] bool SegmentMeetsCircle(const Line& s, const Circle& c) noexcept
		{
			// w runs from the segment's begin to the centre and d along the segment. e is the
			// projection of the centre onto d, scaled by |d|².
			const Vec2 w = c.center - s.begin, d = s.end - s.begin;
			const double e = w.dot(d);
			double distanceSq;
			// The foot of the perpendicular lies before begin, so begin is the nearest point. A
			// zero-length segment gives e = 0 and lands here, so it never divides by d·d.
			if (e <= 0)
			{
				distanceSq = w.lengthSq();
			}
			else if (e >= d.dot(d))
			{
				distanceSq = (c.center - s.end).lengthSq();
			}
			else
			{
				// This is Pythagoras on the perpendicular. For the segment (0,0)-(10,0) and a
				// centre at (5,3): w = (5,3), e = 50, d·d = 100 and distanceSq = 34 − 25 = 9, so r
				// = 3 touches.
				distanceSq = w.lengthSq() - e * e / d.dot(d);
			}
			return c.r * c.r >= distanceSq;
		}

		[[nodiscard]] bool SegmentMeetsEllipse(const Line& s, const Ellipse& el) noexcept
		{
			const Vec2 d = s.end - s.begin, p = s.begin;
			const double aa = el.a * el.a, bb = el.b * el.b;
			// Putting p + t·d into the ellipse equation gives A·t² + 2B·t + C = 0. disc is a
			// quarter of the usual discriminant, so the roots are (−B ± √disc) / A.
			const double A = (d.y / bb) * d.y + (d.x / aa) * d.x;
			const double B = ((p.y - el.y) / bb) * d.y + ((p.x - el.x) / aa) * d.x;
			const double C = ((p.y - el.y) / bb) * (p.y - el.y) + ((p.x - el.x) / aa) * (p.x - el.x) - 1;
			const double disc = B * B - C * A;
			// m is the largest coefficient. It scales the tangent tolerance so that the test
			// follows the size of the numbers and not just a fixed bound.
			const double m = std::max({std::abs(A), std::abs(B), std::abs(C)});

			// Tangent. A zero-length segment lands here with t = 0 / 0 and never meets.
			if (std::abs(disc) < (m * 10) * 1e-15 || disc == 0 || std::isnan(disc))
			{
				// The double root −B / A is where the line grazes the rim. Contact counts only if
				// that point lies on the segment.
				const double t = -B / A;
				return 0 <= t && t <= 1;
			}
			if (disc < 0) return false;

			const double root = std::sqrt(disc);
			// A root that lands a hair outside [0, 1] is moved 1e-15 toward the range. This lets
			// an end point lying on the rim survive rounding.
			const auto nudged = [](double t) {
				if (t > 1) return t - 1e-15;
				if (t < 0) return t + 1e-15;
				return t;
			};
			// Take the ellipse at (0,0) with a = 2, b = 1 and the segment (-3,0)-(3,0): A = 9, B =
			// -4.5, C = 1.25, disc = 9 and the root is 3. That gives t1 ≈ 0.833 and t2 ≈ 0.167,
			// the points x = 2 and x = −2.
			const double t1 = nudged((root - B) / A), t2 = nudged((-B - root) / A);
			if (0 <= t2 && t2 <= 1) return true;
			if (0 <= t1 && t1 <= 1) return true;
			// Both ends beyond the rim on opposite sides: the segment runs through the ellipse.
			return (t1 < 0 && t2 > 1) || (t2 < 0 && t1 > 1);
		}

		[[nodiscard]] bool SegmentMeetsTriangle(const Line& s, const Triangle& t) noexcept
		{
			// As with rectangles, an end point inside catches a segment that lies wholly within
			// the triangle.
			if (detail::PointIn(t, s.begin) || detail::PointIn(t, s.end)) return true;
			return SegmentsMeet(s, {t.p0, t.p1}) || SegmentsMeet(s, {t.p1, t.p2}) || SegmentsMeet(s, {t.p2, t.p0});
		}

		[[nodiscard]] bool SegmentMeetsQuad(const Line& s, const Quad& q) noexcept
		{
			if (detail::PointIn(q, s.begin) || detail::PointIn(q, s.end)) return true;
			// The four edges are tested in order p0-p1, p1-p2, p2-p3, p3-p0, and the last one
			// closes the outline.
			return SegmentsMeet(s, {q.p0, q.p1}) || SegmentsMeet(s, {q.p1, q.p2}) || SegmentsMeet(s, {q.p2, q.p3}) ||
			       SegmentsMeet(s, {q.p3, q.p0});
		}

		// ---------------------------------------------------------------- triangles and quads

		// Separating axes, in single precision. An edge's own triangle spans the interval between its opposite
		// vertex and the edge; the ends are ordered so that the result does not depend on the winding. A zero-
		// length edge gives a NaN axis, which separates: a degenerate triangle meets nothing here.
		[[nodiscard]] bool TrianglesMeet(const Triangle& a, const Triangle& b) noexcept
		{
			const Vec2 pa[3] = {a.p0, a.p1, a.p2};
			const Vec2 pb[3] = {b.p0, b.p1, b.p2};
			// The axes are built from the double vertices, but the projections use these float
			// copies. Both triangles are therefore measured in the same precision.
			const Float2 fa[3] = {Float2{a.p0}, Float2{a.p1}, Float2{a.p2}};
			const Float2 fb[3] = {Float2{b.p0}, Float2{b.p1}, Float2{b.p2}};
			const auto separates = [](const Vec2 (&own)[3], const Float2 (&ownF)[3], const Float2 (&otherF)[3],
			                          const int k) {
				// This is the edge opposite vertex k, from vertex k+1 to vertex k+2. The axis is
				// its unit normal.
				const Vec2 e = own[(k + 2) % 3] - own[(k + 1) % 3];
				const double length = std::sqrt(e.dot(e));
				const Float2 axis{static_cast<float>(e.y / length), static_cast<float>(-e.x / length)};
				// For a = (0,0),(4,0),(0,4) and k = 0, the axis is about (0.707, 0.707), a0 = 0
				// and a1 ≈ 2.83. A triangle at (3,3),(5,3),(3,5) projects from about 4.24 upward,
				// so this axis separates the two.
				float a0 = axis.dot(ownF[k]), a1 = axis.dot(ownF[(k + 1) % 3]);
				if (a1 < a0) std::swap(a0, a1);
				const float q0 = axis.dot(otherF[0]), q1 = axis.dot(otherF[1]), q2 = axis.dot(otherF[2]);
				const float b0 = std::min({q0, q1, q2}), b1 = std::max({q0, q1, q2});
				// The interval check is closed, so triangles that share only a point or an edge
				// still meet.
				const bool overlap = (b0 <= a0 && a0 <= b1) || (b0 <= a1 && a1 <= b1) || (a0 <= b0 && b0 <= a1) ||
				                     (a0 <= b1 && b1 <= a1);
				return !overlap;
			};
			// Six axes are tested, three from each triangle. The first one that separates the
			// triangles ends the test with false.
			for (int k = 0; k < 3; ++k)
			{
				if (separates(pa, fa, fb, k)) return false;
			}
			for (int k = 0; k < 3; ++k)
			{
				if (separates(pb, fb, fa, k)) return false;
			}
			return true;
		}

		// The triangles the area tests split a quad into; the point tests use the other diagonal.
		[[nodiscard]] Triangle QuadAreaFirst(const Quad& q) noexcept
		{
			// Together with QuadAreaSecond this splits the quad along the diagonal p0-p2. The two
			// triangles share that edge.
			return {q.p0, q.p1, q.p2};
		}

		[[nodiscard]] Triangle QuadAreaSecond(const Quad& q) noexcept
		{
			return {q.p0, q.p2, q.p3};
		}

		[[nodiscard]] bool TriangleMeetsQuad(const Triangle& t, const Quad& q) noexcept
		{
			return TrianglesMeet(t, QuadAreaFirst(q)) || TrianglesMeet(t, QuadAreaSecond(q));
		}

		[[nodiscard]] bool QuadsMeet(const Quad& a, const Quad& b) noexcept
		{
			// This makes up to four triangle-pair tests, and the first hit returns.
			return TriangleMeetsQuad(QuadAreaFirst(a), b) || TriangleMeetsQuad(QuadAreaSecond(a), b);
		}

		[[nodiscard]] bool CircleMeetsTriangle(const Circle& circle, const Triangle& t) noexcept
		{
			const Vec2 c = circle.center;
			const double rr = circle.r * circle.r;
			// Each value is a vertex's squared distance to the centre minus r². Zero or less puts
			// that vertex on or inside the circle.
			const double c0 = (c - t.p0).lengthSq() - rr, c1 = (c - t.p1).lengthSq() - rr,
			             c2 = (c - t.p2).lengthSq() - rr;
			if (c0 <= 0 || c1 <= 0 || c2 <= 0) return true;

			const Vec2 e0 = t.p1 - t.p0, e1 = t.p2 - t.p1, e2 = t.p0 - t.p2;
			// The centre inside a triangle whose vertices run counter-clockwise on screen; the point test at the
			// end catches the other winding.
			if (e0.y * (c.x - t.p0.x) >= e0.x * (c.y - t.p0.y) && e1.y * (c.x - t.p1.x) >= e1.x * (c.y - t.p1.y) &&
			    e2.y * (c.x - t.p2.x) >= e2.x * (c.y - t.p2.y))
			{
				return true;
			}

			// k projects the centre onto the edge. 0 < k < e·e means the foot of the perpendicular
			// lies inside the edge. k² >= e·e·cornerDistance rearranges to perpendicular distance²
			// <= r², so no division is needed.
			const auto edgeWithin = [&](const Vec2& e, const Vec2& start, const double cornerDistance) {
				const double k = e.dot(c - start);
				return k > 0 && k < e.dot(e) && k * k >= e.dot(e) * cornerDistance;
			};
			// For the edge (0,0)-(10,0) with centre (5,3) and r = 3: c0 = 25, k = 50 and 2500 >=
			// 100·25, so the circle touches that edge.
			if (edgeWithin(e0, t.p0, c0) || edgeWithin(e1, t.p1, c1) || edgeWithin(e2, t.p2, c2)) return true;
			// When no vertex, edge or counter-clockwise test hit, the only case left is a centre
			// inside a clockwise triangle.
			return detail::PointIn(t, c);
		}

		[[nodiscard]] bool CircleMeetsQuad(const Circle& c, const Quad& q) noexcept
		{
			// This splits along the diagonal p1-p3, not along the p0-p2 split that the area tests
			// use.
			return CircleMeetsTriangle(c, {q.p0, q.p1, q.p3}) || CircleMeetsTriangle(c, {q.p1, q.p2, q.p3});
		}

		[[nodiscard]] bool RectMeetsTriangle(const RectF& r, const Triangle& t) noexcept
		{
			// The rectangle is cut along the diagonal from its top-right corner to its bottom-left
			// corner. Both triangles share those two points.
			const Triangle first{{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}};
			const Triangle second{{r.x, r.y + r.h}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}};
			return TrianglesMeet(first, t) || TrianglesMeet(second, t);
		}

		[[nodiscard]] bool RectMeetsQuad(const RectF& r, const Quad& q) noexcept
		{
			return RectMeetsTriangle(r, QuadAreaFirst(q)) || RectMeetsTriangle(r, QuadAreaSecond(q));
		}

		// ---------------------------------------------------------------- rounded rectangles

		// The bounds decide first; then the bands and the corners in the order topLeft, topRight, bottomRight,
		// bottomLeft.
		template <class Shape, class BandTest, class CornerTest>
		[[nodiscard]] bool RoundRectMeets(const RoundRect& rr, const Shape& shape, BandTest band,
		                                  CornerTest corner) noexcept
		{
			// The parts are built once per call. Each call with a new shape rebuilds them.
			const RoundRectParts parts = MakeRoundRectParts(rr);
			// The whole bounds come first as a cheap rejection, so the bands and corners are only
			// tested for shapes near the rounded rectangle.
			if (!band(parts.rect, shape)) return false;
			return band(parts.innerH, shape) || band(parts.innerV, shape) || corner(parts.topLeft, shape) ||
			       corner(parts.topRight, shape) || corner(parts.bottomRight, shape) ||
			       corner(parts.bottomLeft, shape);
		}

		[[nodiscard]] bool RoundRectMeetsRect(const RoundRect& rr, const RectF& r) noexcept
		{
			// The corner test receives (Circle, shape), so this lambda swaps the order to match
			// RectMeetsCircle(rect, circle).
			return RoundRectMeets(rr, r, RectsOverlap,
			                      [](const Circle& c, const RectF& rect) { return RectMeetsCircle(rect, c); });
		}

		[[nodiscard]] bool RoundRectMeetsCircle(const RoundRect& rr, const Circle& c) noexcept
		{
			return RoundRectMeets(rr, c, RectMeetsCircle, CirclesMeet);
		}

		[[nodiscard]] bool RoundRectMeetsTriangle(const RoundRect& rr, const Triangle& t) noexcept
		{
			return RoundRectMeets(rr, t, RectMeetsTriangle, CircleMeetsTriangle);
		}

		[[nodiscard]] bool RoundRectMeetsQuad(const RoundRect& rr, const Quad& q) noexcept
		{
			return RoundRectMeets(rr, q, RectMeetsQuad, CircleMeetsQuad);
		}

		[[nodiscard]] bool RoundRectMeetsSegment(const RoundRect& rr, const Line& s) noexcept
		{
			// Both lambdas only reorder their arguments so that the segment comes first, as the
			// segment tests expect.
			return RoundRectMeets(
			    rr, s, [](const RectF& r, const Line& line) { return SegmentMeetsRect(line, r); },
			    [](const Circle& c, const Line& line) { return SegmentMeetsCircle(line, c); });
		}

		[[nodiscard]] bool RoundRectsMeet(const RoundRect& a, const RoundRect& b) noexcept
		{
			// The bounds reject early. After that, only b is split into parts, and each part is
			// tested against the whole of a.
			if (!RectsOverlap(a.rect, b.rect)) return false;
			const RoundRectParts parts = MakeRoundRectParts(b);
			return RoundRectMeetsRect(a, parts.innerH) || RoundRectMeetsRect(a, parts.innerV) ||
			       RoundRectMeetsCircle(a, parts.topLeft) || RoundRectMeetsCircle(a, parts.topRight) ||
			       RoundRectMeetsCircle(a, parts.bottomRight) || RoundRectMeetsCircle(a, parts.bottomLeft);
		}

		// ---------------------------------------------------------------- polygons and line strings

		// Emptiness and the bounding rectangle first, then the triangles in index order.
		template <class BoundsTest, class TriangleTest>
		[[nodiscard]] bool PolygonMeets(const Polygon& polygon, BoundsTest bounds, TriangleTest test) noexcept
		{
			// An empty polygon never meets anything. A miss on the bounding rectangle skips its
			// triangles entirely.
			if (polygon.isEmpty() || !bounds(polygon.boundingRect())) return false;
			return detail::AnyTriangle(polygon, test);
		}

		[[nodiscard]] bool PolygonMeetsRect(const Polygon& p, const RectF& r) noexcept
		{
			return PolygonMeets(
			    p, [&](const RectF& bounds) { return RectsOverlap(bounds, r); },
			    [&](const Triangle& t) { return RectMeetsTriangle(r, t); });
		}

		[[nodiscard]] bool PolygonMeetsCircle(const Polygon& p, const Circle& c) noexcept
		{
			return PolygonMeets(
			    p, [&](const RectF& bounds) { return RectMeetsCircle(bounds, c); },
			    [&](const Triangle& t) { return CircleMeetsTriangle(c, t); });
		}

		[[nodiscard]] bool PolygonMeetsSegment(const Polygon& p, const Line& s) noexcept
		{
			return PolygonMeets(
			    p, [&](const RectF& bounds) { return SegmentMeetsRect(s, bounds); },
			    [&](const Triangle& t) { return SegmentMeetsTriangle(s, t); });
		}

		[[nodiscard]] bool PolygonMeetsTriangle(const Polygon& p, const Triangle& triangle) noexcept
		{
			return PolygonMeets(
			    p, [&](const RectF& bounds) { return RectMeetsTriangle(bounds, triangle); },
			    [&](const Triangle& t) { return TrianglesMeet(t, triangle); });
		}

		[[nodiscard]] bool PolygonMeetsQuad(const Polygon& p, const Quad& q) noexcept
		{
			return PolygonMeets(
			    p, [&](const RectF& bounds) { return RectMeetsQuad(bounds, q); },
			    [&](const Triangle& t) { return TrianglesMeet(t, QuadAreaFirst(q)) || TrianglesMeet(t, QuadAreaSecond(q)); });
		}

		[[nodiscard]] bool PolygonMeetsRoundRect(const Polygon& p, const RoundRect& rr) noexcept
		{
			// The parts are computed once here instead of per triangle, which calling
			// RoundRectMeetsTriangle would do.
			const RoundRectParts parts = MakeRoundRectParts(rr);
			return PolygonMeets(
			    p, [&](const RectF& bounds) { return RoundRectMeetsRect(rr, bounds); },
			    [&](const Triangle& t) {
				    // This runs the same steps as RoundRectMeets: the bounds first, then the
				    // bands, then the corners in the same order.
				    return RectMeetsTriangle(parts.rect, t) &&
				           (RectMeetsTriangle(parts.innerH, t) || RectMeetsTriangle(parts.innerV, t) ||
				            CircleMeetsTriangle(parts.topLeft, t) || CircleMeetsTriangle(parts.topRight, t) ||
				            CircleMeetsTriangle(parts.bottomRight, t) || CircleMeetsTriangle(parts.bottomLeft, t));
			    });
		}

		[[nodiscard]] bool LineStringMeetsCircle(const LineString& points, const Circle& c) noexcept
		{
			// i + 1 < size() keeps an unsigned size() − 1 from wrapping, so a list of zero or one
			// point has no segments and returns false.
			for (uint64 i = 0; i + 1 < points.size(); ++i)
			{
				if (SegmentMeetsCircle({points[i], points[i + 1]}, c)) return true;
			}
			return false;
		}

		// ---------------------------------------------------------------- containment in a rectangle

		[[nodiscard]] bool RectContainsCircle(const RectF& r, const Circle& c) noexcept
		{
			// Half-open like the point test: a circle touching the right or bottom edge is not inside.
			return r.x + c.r <= c.x && c.x < (r.x + c.r) + (r.w - 2 * c.r) && r.y + c.r <= c.y &&
			       c.y < (r.y + c.r) + (r.h - 2 * c.r);
		}

		[[nodiscard]] bool RectContainsEllipse(const RectF& r, const Ellipse& e) noexcept
		{
			// The ellipse's bounding box runs from x − a to x + a and from y − b to y + b, and the
			// sides are compared inclusively. For example, rect (0,0,10,10) contains the ellipse
			// (5,5,5,3) because 10 >= 10 and 10 >= 8.
			return r.x <= e.x - e.a && r.y <= e.y - e.b && r.x + r.w >= (e.x - e.a) + 2 * e.a &&
			       r.y + r.h >= 2 * e.b + (e.y - e.b);
		}

		[[nodiscard]] bool RectContainsLineString(const RectF& r, const LineString& points) noexcept
		{
			// std::all_of is true on an empty range, so an empty line string counts as contained.
			return std::all_of(points.begin(), points.end(), [&](const Vec2& p) { return detail::PointIn(r, p); });
		}

		[[nodiscard]] bool RectContainsPolygon(const RectF& r, const Polygon& p) noexcept
		{
			// An empty polygon is never contained.
			if (p.isEmpty() || !RectsOverlap(p.boundingRect(), r)) return false;
			// Bounds that are fully covered settle the test without visiting any vertex.
			if (RectCovers(r, p.boundingRect())) return true;
			// Only the vertices of the outer ring go through the point test.
			return std::all_of(p.outer().begin(), p.outer().end(), [&](const Vec2& v) { return detail::PointIn(r, v); });
		}

		template <class... Points>
		[[nodiscard]] bool RectContainsAll(const RectF& r, const Points&... points) noexcept
		{
			// The fold stops at the first point outside the rectangle.
			return (detail::PointIn(r, points) && ...);
		}

		// ---------------------------------------------------------------- curves

		[[nodiscard]] Ellipse AsEllipse(const Circle& c) noexcept
		{
			return {c.x, c.y, c.r, c.r};
		}

		// This returns the same object, so the ellipse case builds nothing.
		[[nodiscard]] const Ellipse& AsEllipse(const Ellipse& e) noexcept
		{
			return e;
		}

		// Inside counts: an empty list of points means the curve lies in the ellipse.
		template <class Curve> [[nodiscard]] bool CurveMeets(const Curve& curve, const Ellipse& e)
		{
			return IntersectionPoints(curve, e).has_value();
		}
	} // namespace

	Optional<Vec2> Line::intersectsAt(const Line& other) const noexcept
	{
		const SegmentContact contact = ContactOf(*this, other);
		switch (contact.kind)
		{
		case SegmentContact::Crossing:
			// t is the parameter on *this. The earlier example with t = 0.5 gives (0,0) +
			// (2,2)·0.5 = (1,1).
			return begin + (end - begin) * contact.t;
		case SegmentContact::CollinearOverlap:
			// Overlapping collinear segments share no single point, so both coordinates are NaN.
			// That keeps this case apart from none.
			return Vec2{std::nan(""), std::nan("")};
		default:
			return none;
		}
	}

	// Each pairing once: `a` is of the first type and `b` of the second, whichever of them receives the call.
#define ORB_INTERSECTS(A, B, test)                                                                                     \
	bool A::intersects(const B& other) const noexcept                                                                  \
	{                                                                                                                  \
		const A& a = *this;                                                                                            \
		const B& b = other;                                                                                            \
		return test;                                                                                                   \
	}                                                                                                                  \
	bool B::intersects(const A& other) const noexcept                                                                  \
	{                                                                                                                  \
		const A& a = other;                                                                                            \
		const B& b = *this;                                                                                            \
		return test;                                                                                                   \
	}
// A separate macro is needed because ORB_INTERSECTS with A equal to B would define
// A::intersects(const A&) twice.
#define ORB_INTERSECTS_SELF(A, test)                                                                                   \
	bool A::intersects(const A& other) const noexcept                                                                  \
	{                                                                                                                  \
		const A& a = *this;                                                                                            \
		const A& b = other;                                                                                            \
		return test;                                                                                                   \
	}
// *this is converted to a RectF copy, so Rect and RectF share every containment test.
#define ORB_CONTAINS(A, B, test)                                                                                       \
	bool A::contains(const B& other) const noexcept                                                                    \
	{                                                                                                                  \
		const RectF a = *this;                                                                                         \
		const B& b = other;                                                                                            \
		return test;                                                                                                   \
	}

	// The test functions take their arguments in their own order, so some entries pass (b, a).
	// Examples are SegmentMeetsRect(b, a) and the RoundRect and Polygon tests. In this table an
	// Ellipse meets only a Line, and the curves have their own table below.
	ORB_INTERSECTS_SELF(RectF, RectsOverlap(a, b))
	ORB_INTERSECTS_SELF(Rect, RectsOverlap(a, b))
	ORB_INTERSECTS(Rect, RectF, RectsOverlap(a, b))
	ORB_INTERSECTS(RectF, Circle, RectMeetsCircle(a, b))
	ORB_INTERSECTS(Rect, Circle, RectMeetsCircle(a, b))
	ORB_INTERSECTS(RectF, Line, SegmentMeetsRect(b, a))
	ORB_INTERSECTS(Rect, Line, SegmentMeetsRect(b, a))
	ORB_INTERSECTS(RectF, Triangle, RectMeetsTriangle(a, b))
	ORB_INTERSECTS(Rect, Triangle, RectMeetsTriangle(a, b))
	ORB_INTERSECTS(RectF, Quad, RectMeetsQuad(a, b))
	ORB_INTERSECTS(Rect, Quad, RectMeetsQuad(a, b))
	ORB_INTERSECTS(RectF, RoundRect, RoundRectMeetsRect(b, a))
	ORB_INTERSECTS(Rect, RoundRect, RoundRectMeetsRect(b, a))
	ORB_INTERSECTS_SELF(Circle, CirclesMeet(a, b))
	ORB_INTERSECTS(Circle, Line, SegmentMeetsCircle(b, a))
	ORB_INTERSECTS(Circle, Triangle, CircleMeetsTriangle(a, b))
	ORB_INTERSECTS(Circle, Quad, CircleMeetsQuad(a, b))
	ORB_INTERSECTS(Circle, RoundRect, RoundRectMeetsCircle(b, a))
	ORB_INTERSECTS(Ellipse, Line, SegmentMeetsEllipse(b, a))
	ORB_INTERSECTS_SELF(Line, SegmentsMeet(a, b))
	ORB_INTERSECTS(Line, Triangle, SegmentMeetsTriangle(a, b))
	ORB_INTERSECTS(Line, Quad, SegmentMeetsQuad(a, b))
	ORB_INTERSECTS(Line, RoundRect, RoundRectMeetsSegment(b, a))
	ORB_INTERSECTS_SELF(Triangle, TrianglesMeet(a, b))
	ORB_INTERSECTS(Triangle, Quad, TriangleMeetsQuad(a, b))
	ORB_INTERSECTS(Triangle, RoundRect, RoundRectMeetsTriangle(b, a))
	ORB_INTERSECTS_SELF(Quad, QuadsMeet(a, b))
	ORB_INTERSECTS(Quad, RoundRect, RoundRectMeetsQuad(b, a))
	ORB_INTERSECTS_SELF(RoundRect, RoundRectsMeet(a, b))
	ORB_INTERSECTS(RectF, Polygon, PolygonMeetsRect(b, a))
	ORB_INTERSECTS(Rect, Polygon, PolygonMeetsRect(b, a))
	ORB_INTERSECTS(Circle, Polygon, PolygonMeetsCircle(b, a))
	ORB_INTERSECTS(Line, Polygon, PolygonMeetsSegment(b, a))
	ORB_INTERSECTS(Triangle, Polygon, PolygonMeetsTriangle(b, a))
	ORB_INTERSECTS(Quad, Polygon, PolygonMeetsQuad(b, a))
	ORB_INTERSECTS(RoundRect, Polygon, PolygonMeetsRoundRect(b, a))
	ORB_INTERSECTS(Circle, LineString, LineStringMeetsCircle(b, a))

	// Containment is the same for both rectangle types.
#define ORB_RECT_CONTAINS(A)                                                                                           \
	ORB_CONTAINS(A, Rect, RectCovers(a, b))                                                                            \
	ORB_CONTAINS(A, RectF, RectCovers(a, b))                                                                           \
	ORB_CONTAINS(A, RoundRect, RectCovers(a, b.rect))                                                                  \
	ORB_CONTAINS(A, Circle, RectContainsCircle(a, b))                                                                  \
	ORB_CONTAINS(A, Ellipse, RectContainsEllipse(a, b))                                                                \
	ORB_CONTAINS(A, Line, RectContainsAll(a, b.begin, b.end))                                                          \
	ORB_CONTAINS(A, Triangle, RectContainsAll(a, b.p0, b.p1, b.p2))                                                    \
	ORB_CONTAINS(A, Quad, RectContainsAll(a, b.p0, b.p1, b.p2, b.p3))                                                 \
	ORB_CONTAINS(A, LineString, RectContainsLineString(a, b))                                                          \
	ORB_CONTAINS(A, Polygon, RectContainsPolygon(a, b))

	ORB_RECT_CONTAINS(RectF)
	ORB_RECT_CONTAINS(Rect)
#undef ORB_RECT_CONTAINS

	// The curve tests build the arrays of the root finder, so they may throw std::bad_alloc.
#define ORB_CURVE_INTERSECTS(Curve, Shape)                                                                             \
	bool Curve::intersects(const Shape& other) const { return CurveMeets(*this, AsEllipse(other)); }                  \
	bool Shape::intersects(const Curve& other) const { return CurveMeets(other, AsEllipse(*this)); }

	ORB_CURVE_INTERSECTS(Bezier2, Circle)
	ORB_CURVE_INTERSECTS(Bezier3, Circle)
	ORB_CURVE_INTERSECTS(Bezier2, Ellipse)
	ORB_CURVE_INTERSECTS(Bezier3, Ellipse)
#undef ORB_CURVE_INTERSECTS
#undef ORB_CONTAINS
#undef ORB_INTERSECTS_SELF
#undef ORB_INTERSECTS
} // namespace orb
