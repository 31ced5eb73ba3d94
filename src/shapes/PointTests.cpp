// Whether a point lies on a shape. Each rule is one function of detail::PointIn; the members of the point types
// and of the shapes forward to it.
#include <algorithm>
#include "Circle.hpp"
#include "Ellipse.hpp"
#include "Intersection.hpp"
#include "Line.hpp"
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
		// Half-open: x <= p.x < x + w. A NaN coordinate fails every comparison and is outside.
		[[nodiscard]] bool InHalfOpen(const RectF& r, const Vec2& p) noexcept
		{
			return r.x <= p.x && p.x < r.x + r.w && r.y <= p.y && p.y < r.y + r.h;
		}

		[[nodiscard]] bool InClosedCircle(const Circle& c, const Vec2& p) noexcept
		{
			return c.r * c.r >= (c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y);
		}

		[[nodiscard]] double SideSign(const Vec2& p, const Vec2& a, const Vec2& b) noexcept
		{
			return (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
		}

		// Edges count as inside for a clockwise triangle (on screen) and as outside for a counter-clockwise one.
		[[nodiscard]] bool InTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p) noexcept
		{
			const bool n0 = SideSign(p, a, b) < 0;
			if (n0 != (SideSign(p, b, c) < 0)) return false;
			return n0 == (SideSign(p, c, a) < 0);
		}

		// The same answer, with most triangles of a polygon turned away by their bounds: outside them only a
		// triangle of three points on one line, whose sign test takes in its whole line, can hold the point.
		[[nodiscard]] bool InPolygonTriangle(const Triangle& t, const Vec2& p) noexcept
		{
			const bool outsideX = (p.x < t.p0.x && p.x < t.p1.x && p.x < t.p2.x) ||
			                      (p.x > t.p0.x && p.x > t.p1.x && p.x > t.p2.x);
			const bool outsideY = (p.y < t.p0.y && p.y < t.p1.y && p.y < t.p2.y) ||
			                      (p.y > t.p0.y && p.y > t.p1.y && p.y > t.p2.y);
			if ((outsideX || outsideY) && (t.p1 - t.p0).cross(t.p2 - t.p0) != 0) return false;
			return InTriangle(t.p0, t.p1, t.p2, p);
		}
	} // namespace

	RoundRectParts MakeRoundRectParts(const RoundRect& s) noexcept
	{
		const double k = std::min(std::min(s.w / 2, s.h / 2), s.r);
		return {
		    .rect = {s.x, s.y, s.w, s.h},
		    .innerH = {s.x, s.y + k, s.w, (s.y + s.h - k) - (s.y + k)},
		    .innerV = {s.x + k, s.y, (s.x + s.w - k) - (s.x + k), s.h},
		    .topLeft = {s.x + k, s.y + k, k},
		    .topRight = {s.x + s.w - k, s.y + k, k},
		    .bottomRight = {s.x + s.w - k, s.y + s.h - k, k},
		    .bottomLeft = {s.x + k, s.y + s.h - k, k},
		};
	}

	double SegmentDistanceSq(const Line& segment, const Vec2& p) noexcept
	{
		const Vec2 b = segment.begin, e = segment.end;
		const double lengthSq = (b - e).lengthSq();
		if (lengthSq == 0) return (b - p).lengthSq();
		double t = (p - b).dot(e - b) / lengthSq;
		// Written so that a NaN becomes 1, then stays within [0, 1].
		t = t < 1 ? t : 1;
		t = t > 0 ? t : 0;
		const Vec2 q = (e - b) * t + b;
		return (p - q).lengthSq();
	}

	namespace detail
	{
		bool PointMeets(const Vec2& p, const Vec2& q) noexcept
		{
			return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < 1.0;
		}

		bool PointIn(const Line& s, const Vec2& p) noexcept
		{
			return SegmentDistanceSq(s, p) < 1.0;
		}

		bool PointIn(const Rect& s, const Vec2& p) noexcept
		{
			return InHalfOpen(s, p);
		}

		bool PointIn(const RectF& s, const Vec2& p) noexcept
		{
			return InHalfOpen(s, p);
		}

		bool PointIn(const Circle& s, const Vec2& p) noexcept
		{
			return InClosedCircle(s, p);
		}

		bool PointIn(const Ellipse& s, const Vec2& p) noexcept
		{
			// Exact: the centre of a flat ellipse is outside too.
			if (s.a == 0 || s.b == 0) return false;
			return (s.y - p.y) * (s.y - p.y) / (s.b * s.b) + (s.x - p.x) * (s.x - p.x) / (s.a * s.a) <= 1;
		}

		bool PointIn(const Triangle& s, const Vec2& p) noexcept
		{
			return InTriangle(s.p0, s.p1, s.p2, p);
		}

		bool PointIn(const Quad& s, const Vec2& p) noexcept
		{
			return InTriangle(s.p0, s.p1, s.p3, p) || InTriangle(s.p1, s.p2, s.p3, p);
		}

		bool PointIn(const RoundRect& s, const Vec2& p) noexcept
		{
			const RoundRectParts parts = MakeRoundRectParts(s);
			if (!InHalfOpen(parts.rect, p)) return false;
			return InHalfOpen(parts.innerH, p) || InHalfOpen(parts.innerV, p) || InClosedCircle(parts.topLeft, p) ||
			       InClosedCircle(parts.topRight, p) || InClosedCircle(parts.bottomRight, p) ||
			       InClosedCircle(parts.bottomLeft, p);
		}

		bool PointIn(const Polygon& s, const Vec2& p) noexcept
		{
			if (s.isEmpty() || !InHalfOpen(s.boundingRect(), p)) return false;
			return AnyTriangle(s, [&](const Triangle& t) { return InPolygonTriangle(t, p); });
		}
	} // namespace detail

	bool Point::intersects(const Vec2& p) const noexcept
	{
		return detail::PointMeets(Vec2{*this}, p);
	}

#define ORB_POINT_TESTS(Shape)                                                                                         \
	bool Point::intersects(const Shape& shape) const noexcept { return detail::PointIn(shape, Vec2{*this}); }          \
	bool Shape::intersects(const Vec2& p) const noexcept { return detail::PointIn(*this, p); }                         \
	bool Shape::intersects(const Point& p) const noexcept { return detail::PointIn(*this, Vec2{p}); }

	ORB_POINT_TESTS(Line)
	ORB_POINT_TESTS(Rect)
	ORB_POINT_TESTS(RectF)
	ORB_POINT_TESTS(Circle)
	ORB_POINT_TESTS(Ellipse)
	ORB_POINT_TESTS(Triangle)
	ORB_POINT_TESTS(Quad)
	ORB_POINT_TESTS(RoundRect)
	ORB_POINT_TESTS(Polygon)
#undef ORB_POINT_TESTS

	bool Rect::contains(const Vec2& p) const noexcept
	{
		return intersects(p);
	}

	bool Rect::contains(const Point& p) const noexcept
	{
		return intersects(p);
	}

	bool RectF::contains(const Vec2& p) const noexcept
	{
		return intersects(p);
	}

	bool RectF::contains(const Point& p) const noexcept
	{
		return intersects(p);
	}
} // namespace orb
