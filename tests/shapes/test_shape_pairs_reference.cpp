// The area pairings against Boost.Geometry on random shapes (fixed seed). Each shape has two polygon forms: one
// inside it and one around it (circles and rounded corners as polygons on or around the arc, grown by the chord
// error); pairs whose outer forms lie clearly apart must not meet, pairs whose inner forms clearly share area
// must. Pairs in between are skipped.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <gtest/gtest.h>
#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/distance.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <variant>
#include "foundation/Format.hpp"
#include "shapes/Shapes.hpp"

namespace bg = boost::geometry;
using namespace orb;

namespace
{
	using P = bg::model::d2::point_xy<double>;
	using Ring = bg::model::polygon<P>;

	// The two polygon forms of one shape: inner lies on or inside the shape and outer on or around
	// it. The straight-edged shapes give the same ring for both.
	struct Forms
	{
		Ring inner, outer;
	};

	// Points go in as given, and bg::correct then orients and closes the ring. Callers may
	// therefore list points either way round, which the two orientations of quad() rely on.
	Ring RingOf(const Array<Vec2>& points)
	{
		Ring ring;
		for (const Vec2& p : points)
		{
			bg::append(ring.outer(), P{p.x, p.y});
		}
		bg::correct(ring);
		return ring;
	}

	// Points of an arc of radius r about c from angle a0 to a1 (radians, y down), n segments; `around` puts the
	// points where the polygon's edges touch the arc from outside.
	void AddArc(Array<Vec2>& points, const Vec2 c, const double r, const double a0, const double a1, const int n,
	            const bool around)
	{
		// With `around`, the radius grows by 1/cos(step/2), which puts each chord's midpoint
		// exactly r from c. For the 256-segment circle, step ≈ 0.0245 and the radius grows by
		// about 0.0075%.
		const double step = (a1 - a0) / n;
		const double radius = around ? r / std::cos(step / 2) : r;
		// The loop runs to i <= n, so both ends are included and n segments give n + 1 points.
		for (int i = 0; i <= n; ++i)
		{
			const double a = a0 + step * i;
			points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
		}
	}

	Forms FormsOf(const RectF& r)
	{
		const Ring ring = RingOf({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
		return {ring, ring};
	}

	Forms FormsOf(const Circle& c)
	{
		Forms f;
		// The inner ring is built first, then the outer; both use the same angles, so only the
		// radius differs.
		for (const bool around : {false, true})
		{
			Array<Vec2> points;
			AddArc(points, c.center, c.r, 0, 2 * std::numbers::pi, 256, around);
			// The point at 2π repeats the point at 0, so it is dropped before the ring is built.
			points.pop_back();
			(around ? f.outer : f.inner) = RingOf(points);
		}
		return f;
	}

	Forms FormsOf(const Triangle& t)
	{
		const Ring ring = RingOf({t.p0, t.p1, t.p2});
		return {ring, ring};
	}

	Forms FormsOf(const Quad& q)
	{
		const Ring ring = RingOf({q.p0, q.p1, q.p2, q.p3});
		return {ring, ring};
	}

	Forms FormsOf(const RoundRect& rr)
	{
		// The corner radius is capped at half the width and half the height. For example, w = 10,
		// h = 4, r = 5 gives k = 2. roundRect() can draw r up to 25, beyond either half.
		const double k = std::min({rr.w / 2, rr.h / 2, rr.r});
		const double pi = std::numbers::pi;
		Forms f;
		for (const bool around : {false, true})
		{
			Array<Vec2> points;
			// Four quarter arcs, clockwise on screen from the top-right corner. Each straight side
			// is the edge that joins one arc's last point to the next arc's first.
			AddArc(points, {rr.x + rr.w - k, rr.y + k}, k, -pi / 2, 0, 64, around);
			AddArc(points, {rr.x + rr.w - k, rr.y + rr.h - k}, k, 0, pi / 2, 64, around);
			AddArc(points, {rr.x + k, rr.y + rr.h - k}, k, pi / 2, pi, 64, around);
			AddArc(points, {rr.x + k, rr.y + k}, k, pi, 3 * pi / 2, 64, around);
			(around ? f.outer : f.inner) = RingOf(points);
		}
		return f;
	}

	Forms FormsOf(const Polygon& p)
	{
		const Ring ring = RingOf(p.outer());
		return {ring, ring};
	}

	class Generator
	{
	public:
		// The caller passes the seed, so every run draws the same shapes.
		explicit Generator(const uint32 seed) : m_rng{seed} {}

		// A fresh distribution is made per call; each value is drawn from [lo, hi).
		double uniform(const double lo, const double hi) { return std::uniform_real_distribution<double>{lo, hi}(m_rng); }

		// Anchors fall in a 60 × 60 square, so shapes up to 40 across often overlap and often lie
		// apart.
		Vec2 point() { return {uniform(0, 60), uniform(0, 60)}; }

		RectF rectF() { return {point(), uniform(1, 40), uniform(1, 40)}; }
		Circle circle() { return {point(), uniform(1, 25)}; }
		Triangle triangle()
		{
			const Vec2 c = point();
			// The three offsets are independent, so the triangle may have either orientation or be
			// nearly flat.
			return {c + offset(20), c + offset(20), c + offset(20)};
		}
		// Convex, listed either way round.
		Quad quad()
		{
			const Vec2 c = point();
			// a and b are the semi-axes of an ellipse. Four points on it, taken in angle order,
			// form a convex quad.
			const double a = uniform(5, 25), b = uniform(5, 25);
			double angles[4];
			for (double& angle : angles)
			{
				angle = uniform(0, 2 * std::numbers::pi);
			}
			std::sort(std::begin(angles), std::end(angles));
			if (uniform(0, 1) < 0.5) std::reverse(std::begin(angles), std::end(angles));
			Vec2 p[4];
			for (int i = 0; i < 4; ++i)
			{
				p[i] = {c.x + a * std::cos(angles[i]), c.y + b * std::sin(angles[i])};
			}
			return {p[0], p[1], p[2], p[3]};
		}
		// The radius may exceed half of w or h; FormsOf caps it when building the rings.
		RoundRect roundRect() { return {point(), uniform(2, 40), uniform(2, 40), uniform(0, 25)}; }
		// A star-shaped ring of 12 points, clockwise on screen.
		Polygon polygon()
		{
			const Vec2 c = point();
			Array<Vec2> ring;
			for (int i = 0; i < 12; ++i)
			{
				const double a = 2 * std::numbers::pi * i / 12, r = uniform(5, 25);
				// Angle 0 points up (y is down) and the angle grows to the right, so the points
				// run clockwise on screen.
				ring.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
			}
			return Polygon{ring};
		}

	private:
		Vec2 offset(const double size) { return {uniform(-size, size), uniform(-size, size)}; }
		std::mt19937 m_rng;
	};

	struct Tally
	{
		// apart and overlapping count the decided pairs; wrong counts the pairs where intersects()
		// disagrees.
		int apart = 0, overlapping = 0, wrong = 0;
	};

	template <class A, class B> void Check(const A& a, const B& b, Tally& tally)
	{
		const Forms fa = FormsOf(a), fb = FormsOf(b);
		bool expected;
		// The outer forms hold the shapes, so outer forms more than 0.01 apart mean the shapes
		// cannot meet.
		if (bg::distance(fa.outer, fb.outer) > 0.01)
		{
			++tally.apart;
			expected = false;
		}
		else
		{
			bg::model::multi_polygon<Ring> shared;
			bg::intersection(fa.inner, fb.inner, shared);
			// When the inner forms share 0.01 or less of area, the pair is in between: it returns
			// uncounted.
			if (bg::area(shared) <= 0.01) return;
			++tally.overlapping;
			expected = true;
		}
		// Both call orders must agree, so a one-sided result in either direction counts as wrong.
		if (a.intersects(b) == expected && b.intersects(a) == expected) return;
		// The first few disagreements are shown.
		if (++tally.wrong <= 3)
		{
			ADD_FAILURE() << (expected ? "sharing area, yet they do not meet: " : "apart, yet they meet: ")
			              << Format(a).toUTF8() << " and " << Format(b).toUTF8();
		}
	}

	template <class MakeA, class MakeB> void CrossCheck(const char* pairing, MakeA makeA, MakeB makeB)
	{
		SCOPED_TRACE(pairing);
		// Every pairing restarts from this seed.
		Generator gen{20261214};
		Tally tally;
		// makeA draws before makeB in each round, so the two shapes' draws interleave on one
		// generator.
		for (int i = 0; i < 2000; ++i)
		{
			const auto a = makeA(gen);
			const auto b = makeB(gen);
			Check(a, b, tally);
		}
		// Both kinds must really be exercised.
		EXPECT_EQ(tally.wrong, 0) << pairing;
		// Apart pairs must reach past 200, or the tally shows that kind was barely tested.
		EXPECT_GT(tally.apart, 200) << pairing;
		EXPECT_GT(tally.overlapping, 200) << pairing;
	}
} // namespace

TEST(ShapePairsReference, AreaPairingsAgreeWithBoostGeometry)
{
	const auto rectF = [](Generator& g) { return g.rectF(); };
	// Converting to Rect truncates toward zero. Widths drawn from [1, 40) therefore stay at least
	// 1.
	const auto rect = [](Generator& g) { return Rect{g.rectF()}; };
	const auto circle = [](Generator& g) { return g.circle(); };
	const auto triangle = [](Generator& g) { return g.triangle(); };
	const auto quad = [](Generator& g) { return g.quad(); };
	const auto roundRect = [](Generator& g) { return g.roundRect(); };
	const auto polygon = [](Generator& g) { return g.polygon(); };

	CrossCheck("RectF/RectF", rectF, rectF);
	CrossCheck("Rect/Circle", rect, circle);
	CrossCheck("RectF/Circle", rectF, circle);
	CrossCheck("RectF/Triangle", rectF, triangle);
	CrossCheck("RectF/Quad", rectF, quad);
	CrossCheck("RectF/RoundRect", rectF, roundRect);
	CrossCheck("RectF/Polygon", rectF, polygon);
	CrossCheck("Circle/Circle", circle, circle);
	CrossCheck("Circle/Triangle", circle, triangle);
	CrossCheck("Circle/Quad", circle, quad);
	CrossCheck("Circle/RoundRect", circle, roundRect);
	CrossCheck("Circle/Polygon", circle, polygon);
	CrossCheck("Triangle/Triangle", triangle, triangle);
	CrossCheck("Triangle/Quad", triangle, quad);
	CrossCheck("Triangle/RoundRect", triangle, roundRect);
	CrossCheck("Triangle/Polygon", triangle, polygon);
	CrossCheck("Quad/Quad", quad, quad);
	CrossCheck("Quad/RoundRect", quad, roundRect);
	CrossCheck("Quad/Polygon", quad, polygon);
	CrossCheck("RoundRect/RoundRect", roundRect, roundRect);
	CrossCheck("RoundRect/Polygon", roundRect, polygon);
	CrossCheck("Polygon/Polygon", polygon, polygon);
}
