/*
 * Tests point hits against every shape with each point form: Vec2, Point and Float2. Each table
 * row pairs a shape held in a variant with a point and the expected answer, and CheckEveryForm
 * asks that question through each receiver and argument, adding the Point and Float2 forms only
 * where the point converts to them unchanged. Further tests pin Float2 and Point distances, how a
 * RoundRect splits into rectangles and corner circles, and the clamped segment distance.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include "shapes/Shapes.hpp"

using namespace orb;

namespace
{
	using PointTarget = std::variant<Vec2, Point, Line, Rect, RectF, Circle, Ellipse, Triangle, Quad, RoundRect, Polygon>;

	// One table row: its label feeds SCOPED_TRACE, and expected must hold for every form
	// CheckEveryForm tries.
	struct PointCase
	{
		const char* what;
		PointTarget shape;
		Vec2 p;
		bool expected;
	};

	constexpr int32 Int32Max = std::numeric_limits<int32>::max();

	// A 100 x 100 square with a 20 x 20 hole in the middle.
	const Polygon Framed{Array<Vec2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
	                     Array<Array<Vec2>>{{{40, 40}, {40, 60}, {60, 60}, {60, 40}}}};

	// Points and segments hit only at a distance below 1; rectangles take the left and top edges
	// but not the right and bottom; circles take the rim; triangles and quads listed clockwise on
	// screen take their edges, counter-clockwise ones only their interior; ellipses and rectangles
	// with a zero or negative size take nothing.
	const PointCase PointCases[] = {
	    {"points closer than 1 meet", Vec2{0, 0}, {0.99, 0}, true},
	    {"points exactly 1 apart do not", Vec2{0, 0}, {1, 0}, false},
	    {"an integer point meets itself", Point{3, 4}, {3, 4}, true},
	    {"an integer point one off", Point{3, 4}, {3, 5}, false},
	    {"a point half off an integer point", Point{3, 4}, {3.5, 4.5}, true},
	    {"segment: beside, closer than 1", Line{0, 0, 10, 0}, {5, 0.99}, true},
	    {"segment: beside, exactly 1", Line{0, 0, 10, 0}, {5, 1}, false},
	    {"segment: beyond the begin", Line{0, 0, 10, 0}, {-0.5, 0}, true},
	    {"segment: 1 beyond the end", Line{0, 0, 10, 0}, {11, 0}, false},
	    {"zero-length segment, squared distance 0.5", Line{3, 3, 3, 3}, {3.5, 3.5}, true},
	    {"zero-length segment, distance 1", Line{3, 3, 3, 3}, {4, 3}, false},
	    {"RectF: top-left corner", RectF{0, 0, 10, 10}, {0, 0}, true},
	    {"RectF: just left of the right edge", RectF{0, 0, 10, 10}, {9.999, 5}, true},
	    {"RectF: right edge", RectF{0, 0, 10, 10}, {10, 5}, false},
	    {"RectF: bottom edge", RectF{0, 0, 10, 10}, {5, 10}, false},
	    {"RectF: left of it", RectF{0, 0, 10, 10}, {-0.001, 5}, false},
	    {"RectF of width 0", RectF{0, 0, 0, 10}, {0, 5}, false},
	    {"RectF: NaN point", RectF{0, 0, 10, 10}, {std::nan(""), 5}, false},
	    {"Rect: top-left corner", Rect{0, 0, 10, 10}, {0, 0}, true},
	    {"Rect: right edge", Rect{0, 0, 10, 10}, {10, 5}, false},
	    {"Rect: bottom edge", Rect{0, 0, 10, 10}, {5, 10}, false},
	    {"Rect: inside, fractional", Rect{0, 0, 10, 10}, {9.5, 9.5}, true},
	    {"Rect of negative width", Rect{10, 0, -10, 10}, {5, 5}, false},
	    // x + w is past INT32_MAX: summed in int32 it would wrap and lose the point.
	    {"Rect whose right edge is past INT32_MAX", Rect{Int32Max - 5, 0, 10, 10}, {Int32Max - 1.0, 5}, true},
	    {"Rect whose bottom edge is past INT32_MAX", Rect{0, Int32Max - 5, 10, 10}, {5, Int32Max - 1.0}, true},
	    {"circle: centre", Circle{0, 0, 5}, {0, 0}, true},
	    {"circle: on the rim", Circle{0, 0, 5}, {3, 4}, true},
	    {"circle: just outside", Circle{0, 0, 5}, {3, 4.001}, false},
	    {"ellipse: on the rim", Ellipse{0, 0, 4, 2}, {4, 0}, true},
	    {"ellipse: inside", Ellipse{0, 0, 4, 2}, {2, 1}, true},
	    {"ellipse: outside a diagonal", Ellipse{0, 0, 4, 2}, {3, 1.5}, false},
	    {"ellipse with a = 0: its centre", Ellipse{0, 0, 0, 5}, {0, 0}, false},
	    {"ellipse with b = 0: its centre", Ellipse{1, 1, 5, 0}, {1, 1}, false},
	    {"clockwise triangle: on an edge", Triangle{0, 0, 10, 0, 0, 10}, {5, 0}, true},
	    {"clockwise triangle: a vertex", Triangle{0, 0, 10, 0, 0, 10}, {0, 0}, true},
	    {"clockwise triangle: inside", Triangle{0, 0, 10, 0, 0, 10}, {1, 1}, true},
	    {"clockwise triangle: outside", Triangle{0, 0, 10, 0, 0, 10}, {6, 6}, false},
	    {"counter-clockwise triangle: on an edge", Triangle{0, 0, 0, 10, 10, 0}, {5, 0}, false},
	    {"counter-clockwise triangle: a vertex", Triangle{0, 0, 0, 10, 10, 0}, {0, 0}, false},
	    {"counter-clockwise triangle: inside", Triangle{0, 0, 0, 10, 10, 0}, {1, 1}, true},
	    {"clockwise quad: centre", Quad{0, 0, 10, 0, 10, 10, 0, 10}, {5, 5}, true},
	    {"clockwise quad: left edge", Quad{0, 0, 10, 0, 10, 10, 0, 10}, {0, 5}, true},
	    {"clockwise quad: beside it", Quad{0, 0, 10, 0, 10, 10, 0, 10}, {10.5, 5}, false},
	    {"counter-clockwise quad: inside", Quad{0, 0, 0, 10, 10, 10, 10, 0}, {2, 3}, true},
	    {"counter-clockwise quad: left edge", Quad{0, 0, 0, 10, 10, 10, 10, 0}, {0, 5}, false},
	    {"round rect: in the cut-off corner", RoundRect{0, 0, 100, 50, 40}, {2, 2}, false},
	    {"round rect: right edge, half-open", RoundRect{0, 0, 100, 50, 40}, {100, 25}, false},
	    {"round rect: centre", RoundRect{0, 0, 100, 50, 40}, {50, 25}, true},
	    {"round rect: inside the corner circle", RoundRect{0, 0, 100, 50, 40}, {10, 10}, true},
	    {"round rect: on the corner circle's rim", RoundRect{0, 0, 100, 50, 40}, {0, 25}, true},
	    {"round rect: inside the bottom-right corner", RoundRect{0, 0, 100, 50, 40}, {95, 45}, false},
	    {"polygon: inside", Framed, {10, 10}, true},
	    {"polygon: a vertex", Framed, {0, 0}, true},
	    {"polygon: in the hole", Framed, {50, 50}, false},
	    {"polygon: on the hole's edge", Framed, {40, 50}, true},
	    {"polygon: right edge of the bounds", Framed, {100, 50}, false},
	    {"polygon: just left of the right edge", Framed, {99.5, 50}, true},
	    {"polygon: bottom edge of the bounds", Framed, {50, 100}, false},
	    {"empty polygon", Polygon{}, {0, 0}, false},
	    // The sign test takes in the whole line of a triangle whose points lie on one line, beyond its ends too.
	    {"polygon of one flat triangle: on its line", Polygon{Array<Vec2>{{0, 0}, {1, 0}, {2, 0}}, Array<TriangleIndex>{{0, 1, 2}}, RectF{0, -5, 10, 10}}, {5, 0}, true},
	    {"polygon of one flat triangle: off its line", Polygon{Array<Vec2>{{0, 0}, {1, 0}, {2, 0}}, Array<TriangleIndex>{{0, 1, 2}}, RectF{0, -5, 10, 10}}, {5, 1}, false},
	};

	// Whole-valued coordinates within int32 range can be tried as a Point too; NaN fails the first
	// comparison, since floor(NaN) is NaN and NaN never equals itself.
	[[nodiscard]] bool IsIntegral(const Vec2& p)
	{
		return p.x == std::floor(p.x) && p.y == std::floor(p.y) && std::abs(p.x) <= Int32Max &&
		       std::abs(p.y) <= Int32Max;
	}

	// Each comparison is labelled by its form, so a failure names which receiver or argument
	// disagreed.
	template <class S> void CheckEveryForm(const S& shape, const PointCase& c)
	{
		const Vec2 p = c.p;
		EXPECT_EQ(p.intersects(shape), c.expected) << "Vec2 receiver";
		EXPECT_EQ(shape.intersects(p), c.expected) << "shape receiver, Vec2";
		// The requires-expression keeps contains only for shape types that have it; the others
		// compile without that check.
		if constexpr (requires { shape.contains(p); })
		{
			EXPECT_EQ(shape.contains(p), c.expected) << "contains, Vec2";
		}
		if (IsIntegral(p))
		{
			// The casts are exact here, since IsIntegral has checked that both values are whole
			// and in range.
			const Point ip{static_cast<int32>(p.x), static_cast<int32>(p.y)};
			EXPECT_EQ(ip.intersects(shape), c.expected) << "Point receiver";
			EXPECT_EQ(shape.intersects(ip), c.expected) << "shape receiver, Point";
			if constexpr (requires { shape.contains(ip); })
			{
				EXPECT_EQ(shape.contains(ip), c.expected) << "contains, Point";
			}
		}
		const Float2 f{p};
		// Float2 is tried only where rounding to float leaves the point unchanged, or for NaN,
		// which stays NaN: 0.99 or Int32Max - 1.0 round in float and could move across an edge, so
		// those rows skip it.
		if (Vec2{f} == p || std::isnan(p.x))
		{
			EXPECT_EQ(f.intersects(shape), c.expected) << "Float2 receiver";
		}
	}
} // namespace

TEST(PointHits, EveryShapeByEveryPointForm)
{
	for (const PointCase& c : PointCases)
	{
		SCOPED_TRACE(c.what);
		// std::visit instantiates CheckEveryForm for whichever type the row's variant holds.
		std::visit([&](const auto& shape) { CheckEveryForm(shape, c); }, c.shape);
	}
}

TEST(PointHits, Float2AgainstFloat2AndPointDistance)
{
	// (0.5, 0.5) lies about 0.71 away, under 1; (1, 0) lies exactly 1 away and misses.
	EXPECT_TRUE(Float2(0, 0).intersects(Float2(0.5f, 0.5f)));
	EXPECT_FALSE(Float2(0, 0).intersects(Float2(1, 0)));
	EXPECT_TRUE(Float2(2, 3).intersects(Point{2, 3}));
	// Offsets 3 and 4 give a distance of 5.
	EXPECT_DOUBLE_EQ(Point(1, 2).distanceFrom(Vec2{4, 6}), 5.0);
}

TEST(PointHits, RoundRectPartsTakeTheSmallestRadius)
{
	// Radius 40 is more than half the height, so 25 is used: innerH gets height 50 - 2 x 25 = 0,
	// innerV width 100 - 50 = 50, and each corner circle sits 25 in from its two sides, so the
	// bottom circles share the top circles' centres.
	const RoundRectParts parts = MakeRoundRectParts({0, 0, 100, 50, 40});
	EXPECT_EQ(parts.rect, RectF(0, 0, 100, 50));
	EXPECT_EQ(parts.innerH, RectF(0, 25, 100, 0));
	EXPECT_EQ(parts.innerV, RectF(25, 0, 50, 50));
	EXPECT_EQ(parts.topLeft, Circle(25, 25, 25));
	EXPECT_EQ(parts.topRight, Circle(75, 25, 25));
	EXPECT_EQ(parts.bottomRight, Circle(75, 25, 25));
	EXPECT_EQ(parts.bottomLeft, Circle(25, 25, 25));

	// Radius 5 fits: innerH is inset 5 top and bottom (y 25, height 40), innerV 5 left and right
	// (x 15, width 90), and the bottom-left circle sits at (10 + 5, 20 + 50 - 5).
	const RoundRectParts small = MakeRoundRectParts({10, 20, 100, 50, 5});
	EXPECT_EQ(small.innerH, RectF(10, 25, 100, 40));
	EXPECT_EQ(small.innerV, RectF(15, 20, 90, 50));
	EXPECT_EQ(small.bottomLeft, Circle(15, 65, 5));
}

TEST(PointHits, SegmentDistanceClampsToTheEnds)
{
	const Line s{0, 0, 10, 0};
	// (5, 3) projects inside the segment, giving 3^2 = 9; (-3, 4) and (13, 4) clamp to the nearer
	// end, each 3^2 + 4^2 = 25.
	EXPECT_DOUBLE_EQ(SegmentDistanceSq(s, {5, 3}), 9);
	EXPECT_DOUBLE_EQ(SegmentDistanceSq(s, {-3, 4}), 25);
	EXPECT_DOUBLE_EQ(SegmentDistanceSq(s, {13, 4}), 25);
	// A zero-length segment measures to its one point: 3^2 + 4^2 = 25.
	EXPECT_DOUBLE_EQ(SegmentDistanceSq({2, 2, 2, 2}, {5, 6}), 25);
}
