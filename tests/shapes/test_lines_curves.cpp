/*
 * Checks Line length, bounds, nearest point, stretching and segment intersection, then Bezier2 and
 * Bezier3 points and unit tangents. The last test uses the recording draw engine to see that
 * over-large sampling requests log once at Fail and return empty strings, while large but sane
 * ones are sampled in full.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "ShapeCallRecorder.hpp"
#include "shapes/Shapes.hpp"

using namespace orb;

TEST(LineOperations, LengthBoundsAndClosest)
{
	const Line line{10, 20, 4, 12};
	// The ends differ by (6, 8), so the length is 10 and the bounds start at the smaller corner
	// (4, 12).
	EXPECT_DOUBLE_EQ(line.length(), 10);
	EXPECT_EQ(line.boundingRect(), RectF(4, 12, 6, 8));

	const Line axis{0, 0, 10, 0};
	EXPECT_EQ(axis.closest({5, 7}), Vec2(5, 0));
	// Points beyond either end clamp to that end; a zero-length line has only its one point to
	// give.
	EXPECT_EQ(axis.closest({-3, 2}), Vec2(0, 0));
	EXPECT_EQ(axis.closest({13, -2}), Vec2(10, 0));
	EXPECT_EQ(Line(3, 4, 3, 4).closest({100, 100}), Vec2(3, 4));
}

TEST(LineOperations, Stretched)
{
	const Line line{0, 0, 3, 4};
	// The direction is (0.6, 0.8), so 5 at each end adds (3, 4) both ways: (-3, -4) to (6, 8).
	const Line both = line.stretched(5);
	EXPECT_NEAR(both.begin.x, -3, 1e-12);
	EXPECT_NEAR(both.begin.y, -4, 1e-12);
	EXPECT_NEAR(both.end.x, 6, 1e-12);
	EXPECT_NEAR(both.end.y, 8, 1e-12);

	// Only the end moves: (3, 4) + 10 x (0.6, 0.8) = (9, 12).
	const Line ends = line.stretched(0, 10);
	EXPECT_EQ(ends.begin, Vec2(0, 0));
	EXPECT_NEAR(ends.end.x, 9, 1e-12);
	EXPECT_NEAR(ends.end.y, 12, 1e-12);

	// Shortening past the other end turns the line round.
	const Line shortened = line.stretched(-5, 0);
	// Pulling the begin in by 5 moves it along the whole length to (3, 4).
	EXPECT_NEAR(shortened.begin.x, 3, 1e-12);
	EXPECT_NEAR(shortened.begin.y, 4, 1e-12);

	// A zero-length line has no direction and comes back unchanged for any amounts.
	EXPECT_EQ(Line(2, 2, 2, 2).stretched(5), Line(2, 2, 2, 2));
	EXPECT_EQ(Line(2, 2, 2, 2).stretched(1, 3), Line(2, 2, 2, 2));
}

TEST(LineOperations, IntersectsAt)
{
	const Optional<Vec2> cross = Line(0, 0, 10, 10).intersectsAt({0, 10, 10, 0});
	ASSERT_TRUE(cross.has_value());
	EXPECT_NEAR(cross->x, 5, 1e-12);
	EXPECT_NEAR(cross->y, 5, 1e-12);

	const Optional<Vec2> sharedEnd = Line(0, 0, 10, 0).intersectsAt({10, 0, 20, 5});
	ASSERT_TRUE(sharedEnd.has_value());
	EXPECT_EQ(*sharedEnd, Vec2(10, 0));

	const Optional<Vec2> overlap = Line(0, 0, 10, 0).intersectsAt({5, 0, 20, 0});
	ASSERT_TRUE(overlap.has_value());
	// Collinear overlap is told apart from a miss: a value is returned, but both of its
	// coordinates are NaN.
	EXPECT_TRUE(std::isnan(overlap->x) && std::isnan(overlap->y));

	// Collinear, overlapping from 5 to 10, but neither begin lies on the other segment.
	EXPECT_FALSE(Line(0, 0, 10, 0).intersectsAt({20, 0, 5, 0}).has_value());
	EXPECT_FALSE(Line(0, 0, 10, 0).intersectsAt({12, 0, 20, 0}).has_value());
	EXPECT_FALSE(Line(0, 0, 10, 0).intersectsAt({0, 1, 10, 1}).has_value());
	// The second segment stops at (4, 6), short of the crossing at (5, 5).
	EXPECT_FALSE(Line(0, 0, 10, 10).intersectsAt({0, 10, 4, 6}).has_value());
}

TEST(BezierCurves, PointsAndTangents)
{
	const Bezier2 q{{0, 0}, {50, 100}, {100, 0}};
	EXPECT_EQ(q.getPos(0), Vec2(0, 0));
	EXPECT_EQ(q.getPos(1), Vec2(100, 0));
	// At t = 0.5 the weights are 1/4, 1/2, 1/4: (0.5 x 50 + 0.25 x 100, 0.5 x 100) = (50, 50).
	EXPECT_EQ(q.getPos(0.5), Vec2(50, 50));
	const Vec2 top = q.getTangent(0.5);
	EXPECT_NEAR(top.x, 1, 1e-12);
	EXPECT_NEAR(top.y, 0, 1e-12);
	const Vec2 start = q.getTangent(0);
	// The derivative at 0 is 2 x (p1 - p0) = (100, 200); normalized it is (1, 2) / sqrt(5).
	EXPECT_NEAR(start.x, 1 / std::sqrt(5.0), 1e-12);
	EXPECT_NEAR(start.y, 2 / std::sqrt(5.0), 1e-12);

	const Bezier3 c{{0, 0}, {0, 30}, {30, 30}, {30, 0}};
	EXPECT_EQ(c.getPos(0), Vec2(0, 0));
	EXPECT_EQ(c.getPos(1), Vec2(30, 0));
	// Cubic weights at 0.5 are 1/8, 3/8, 3/8, 1/8: y = 3/8 x 30 + 3/8 x 30 = 22.5.
	EXPECT_EQ(c.getPos(0.5), Vec2(15, 22.5));
	const Vec2 down = c.getTangent(0);
	EXPECT_NEAR(down.x, 0, 1e-12);
	EXPECT_NEAR(down.y, 1, 1e-12);
	EXPECT_NEAR(c.getTangent(0.5).x, 1, 1e-12);

	// Where the derivative vanishes the tangent is not finite.
	const Vec2 none = Bezier2{{1, 1}, {1, 1}, {1, 1}}.getTangent(0.3);
	EXPECT_FALSE(std::isfinite(none.x));
	EXPECT_FALSE(std::isfinite(Bezier3({2, 2}, {2, 2}, {2, 2}, {2, 2}).getTangent(0.5).y));
}

TEST(BezierCurves, AbsurdSamplingIsRefusedBeforeAllocating)
{
	test::ShapeDrawEngine engine;
	const Bezier2 q{{0, 0}, {50, 100}, {100, 0}};
	const Bezier3 c{{0, 0}, {0, 30}, {30, 30}, {30, 0}};
	const LineString two{{0, 0}, {10, 0}}, three{{0, 0}, {10, 0}, {5, 5}};
	const uint32 overLimit = (uint32{1} << 24) - 1; // 2^24 + 1 points
	const struct
	{
		const char* what;
		std::function<LineString()> make;
	} refused[] = {
	    {"quadratic, quality 2^32 - 1", [&] { return q.getLineString(0xFFFFFFFF); }},
	    {"cubic over a range, quality 2^32 - 2", [&] { return c.getLineString(0.25, 0.5, 0xFFFFFFFE); }},
	    {"quadratic one point past the limit", [&] { return q.getLineString(overLimit); }},
	    {"open Catmull-Rom of 2^31 points", [&] { return two.catmullRom(0x7FFFFFFF); }},
	    {"closed Catmull-Rom of 3 x 2^30 points", [&] { return three.catmullRomClosed(1 << 30); }},
	};
	for (const auto& r : refused)
	{
		SCOPED_TRACE(r.what);
		engine.log().lines.clear();
		// Each refused request gives an empty string and exactly one log line at Fail.
		EXPECT_TRUE(r.make().isEmpty());
		ASSERT_EQ(engine.log().lines.size(), 1u);
		EXPECT_EQ(engine.log().lines[0].first, LogLevel::Fail);
	}

	// Large but sane requests are still sampled in full.
	engine.log().lines.clear();
	const LineString fine = q.getLineString(100'000);
	// A full-range quality n gives n + 2 points, and an open Catmull-Rom of two points gives n +
	// 1.
	ASSERT_EQ(fine.size(), 100'002u);
	EXPECT_EQ(fine.back(), q.p2);
	EXPECT_EQ(two.catmullRom(100'000).size(), 100'001u);
	EXPECT_TRUE(engine.log().lines.empty());

	// Drawing a refused curve draws nothing and reports it once.
	engine.calls().clear();
	q.draw(2.0, Palette::White, 0xFFFFFFFF);
	EXPECT_TRUE(engine.calls().empty());
	EXPECT_EQ(engine.log().lines.size(), 1u);
}
