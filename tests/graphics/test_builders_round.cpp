/*
 * Checks the precomputed unit circle table and Vertex2DBuilder's round shapes: segment-count
 * functions, circles, ellipses, frames, pies, arcs and rounded rectangles. The table stores one
 * group of rim points for each segment count from 6 to 40, laid end to end. A circle fan takes its
 * rim from the group for its count, and above 40 segments from computed angles that the tests
 * expect to follow the same cos, -sin rule. Each builder's returned index count is tied to the
 * matching quality function. Tests also check the wrap-around indices, and that degenerate radii
 * or scales still give positive, finite, in-range output.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "BuilderTestSupport.hpp"
#include "graphics/UnitCircle.hpp"
#include "graphics/Vertex2DBuilder.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	constexpr float Pi = 3.1415927f;
}

TEST(UnitCircleTable, GroupsAndPoints)
{
	// Groups are laid out in order, so group n starts after groups 6..n-1. Group 7 starts at 6,
	// and group 40 at 6 + 7 + ... + 39 = 765.
	EXPECT_EQ(UnitCircleTable::GroupOffset(6), 0u);
	EXPECT_EQ(UnitCircleTable::GroupOffset(7), 6u);
	EXPECT_EQ(UnitCircleTable::GroupOffset(40), 765u);
	EXPECT_EQ(UnitCircleTable::GroupOffset(40) + 40, UnitCircleTable::PointCount);
	for (uint32 n = 6; n <= 40; ++n)
	{
		const Float2* group = UnitCircleTable::Group(n);
		EXPECT_EQ(group[0], Float2(1, 0)) << n;
		// Counter-clockwise on screen: the second point lies above (smaller y).
		EXPECT_LT(group[1].y, 0.0f) << n;
	}
	// Point 1 of the 8 group is 45 degrees: (cos, -sin), with y negative for up.
	EXPECT_EQ(UnitCircleTable::Group(8)[1], Float2(0.70710677f, -0.70710677f));
	// Point 10 of 40 is a quarter turn, compared exactly with cos computed in float.
	EXPECT_EQ(UnitCircleTable::Group(4 * 10)[10].x, std::cos(10.0f * (6.2831855f / 40.0f)));
}

TEST(Vertex2DBuilderRound, SegmentCounts)
{
	struct Case
	{
		float x;
		uint16 n;
	};
	// The count is clamped between 6 and 255: radius 0 gives 6 and radius 1000 gives 255.
	for (const Case c : {Case{0, 6}, {1, 8}, {5, 16}, {5.5f, 18}, {10, 20}, {100, 61}, {1000, 255}})
	{
		EXPECT_EQ(Vertex2DBuilder::CircleQuality(c.x), c.n) << c.x;
	}
	for (const Case c : {Case{1, 6}, {1.5f, 8}, {4.5f, 9}, {8, 16}, {20, 21}, {600, 255}})
	{
		EXPECT_EQ(Vertex2DBuilder::CircleFrameQuality(c.x), c.n) << c.x;
	}
	for (const Case c : {Case{10, 20}, {100, 40}, {2000, 255}})
	{
		EXPECT_EQ(Vertex2DBuilder::EllipseQuality(c.x), c.n) << c.x;
	}
	for (const Case c : {Case{0.5f, 3}, {3, 5}, {10, 8}, {20, 10}, {100, 26}, {300, 64}})
	{
		EXPECT_EQ(Vertex2DBuilder::RoundRectQuality(c.x), c.n) << c.x;
	}
	struct ArcCase
	{
		float x, angle;
		uint16 n;
	};
	// A tiny angle still gets the minimum of 3 segments.
	for (const ArcCase c : {ArcCase{10, Pi, 20}, {10, 2 * Pi, 20}, {10, Pi / 2, 10}, {100, Pi / 2, 20}, {10, 1e-6f, 3}})
	{
		EXPECT_EQ(Vertex2DBuilder::CircleArcQuality(c.x, c.angle), c.n) << c.x << " " << c.angle;
	}
	// Non-finite input still gives a bounded count.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_LE(Vertex2DBuilder::CircleQuality(nan), 255);
	EXPECT_EQ(Vertex2DBuilder::CircleQuality(std::numeric_limits<float>::infinity()), 255);
	EXPECT_GE(Vertex2DBuilder::CircleArcQuality(nan, nan), 3);
}

TEST(Vertex2DBuilderRound, CircleFanFromTheTable)
{
	FakeBatch batch{5};
	// r = 1 at s = 1 gives 8 segments.
	ASSERT_EQ(Vertex2DBuilder::BuildCircle(batch.callback(), {10, 20}, 1, Red, Blue, 1), 24);
	EXPECT_EQ(batch.requestedVertices, 9);
	ExpectPos(batch.v(0), 10, 20);
	EXPECT_EQ(batch.v(0).color, Red);
	const Float2* table = UnitCircleTable::Group(8);
	for (uint32 j = 0; j < 8; ++j)
	{
		ExpectPos(batch.v(1 + j), 10 + table[j].x, 20 + table[j].y);
		EXPECT_EQ(batch.v(1 + j).color, Blue);
	}
	const auto indices = batch.writtenIndices();
	// Each fan triangle is (rim j, centre, rim j + 1), with base 5 as the centre and 6 as the
	// first rim vertex.
	EXPECT_EQ((std::vector<uint16>(indices.begin(), indices.begin() + 6)), (std::vector<uint16>{6, 5, 7, 7, 5, 8}));
	// The last triangle wraps from rim vertex 13 back to the first rim vertex 6.
	EXPECT_EQ((std::vector<uint16>(indices.end() - 3, indices.end())), (std::vector<uint16>{13, 5, 6}));
	EXPECT_TRUE(batch.guardIntact());
}

TEST(Vertex2DBuilderRound, CircleAbove40SegmentsAgreesWithTheTableRule)
{
	struct Case
	{
		float r;
		uint16 n;
	};
	// 53.5 still uses the 40-point table group, while 55.7 needs 41 computed points. Both must
	// land on (r cos a, -r sin a).
	for (const Case c : {Case{53.5f, 40}, {55.7f, 41}})
	{
		FakeBatch batch;
		ASSERT_EQ(Vertex2DBuilder::BuildCircle(batch.callback(), {0, 0}, c.r, Red, Red, 1), 3 * c.n);
		const float step = 6.2831855f / c.n;
		for (uint32 j = 0; j < c.n; ++j)
		{
			const float a = j * step;
			ExpectPos(batch.v(1 + j), c.r * std::cos(a), c.r * -std::sin(a));
		}
	}
}

TEST(Vertex2DBuilderRound, FramesWrapTheirLastQuad)
{
	FakeBatch batch{100};
	// (r + thickness) * s = 1: 6 segments.
	ASSERT_EQ(Vertex2DBuilder::BuildCircleFrame(batch.callback(), {0, 0}, 0.5f, 0.5f, Red, Blue, 1), 36);
	// 6 segments give 6 outer and inner pairs, and 6 quads of 6 indices.
	EXPECT_EQ(batch.requestedVertices, 12);
	ExpectPos(batch.v(0), 1, 0);
	ExpectPos(batch.v(1), 0.5f, 0);
	// The outer vertex (1, 0) takes the outer colour Blue, and the inner (0.5, 0) takes Red.
	EXPECT_EQ(batch.v(0).color, Blue);
	EXPECT_EQ(batch.v(1).color, Red);
	const auto indices = batch.writtenIndices();
	// The last quad joins pair 5 (110, 111) back to pair 0 (100, 101).
	EXPECT_EQ((std::vector<uint16>(indices.end() - 6, indices.end())),
	          (std::vector<uint16>{110, 111, 100, 100, 111, 101}));

	FakeBatch ellipse;
	// The segment count comes from the larger radius plus thickness, 10 + 2 = 12.
	ASSERT_EQ(Vertex2DBuilder::BuildEllipseFrame(ellipse.callback(), {0, 0}, 10, 5, 2, Red, Blue, 1),
	          6 * Vertex2DBuilder::CircleFrameQuality(12));
	ExpectPos(ellipse.v(0), 12, 0);
	ExpectPos(ellipse.v(1), 10, 0);
	EXPECT_TRUE(ellipse.indicesInRange());
}

TEST(Vertex2DBuilderRound, EllipseScalesTheRimPerAxis)
{
	FakeBatch batch;
	// A radius of 10 gives 20 segments. The table rim is scaled by 10 in x and 5 in y.
	ASSERT_EQ(Vertex2DBuilder::BuildEllipse(batch.callback(), {0, 0}, 10, 5, Red, Blue, 1), 60);
	const Float2* table = UnitCircleTable::Group(20);
	for (uint32 j = 0; j < 20; ++j)
	{
		ExpectPos(batch.v(1 + j), 10 * table[j].x, 5 * table[j].y);
	}
}

TEST(Vertex2DBuilderRound, PieRunsFromTheEndAngleBackToTheStart)
{
	FakeBatch batch{1};
	// x = 10, a quarter turn: 10 rim points from clock angle pi/2 (right) back to 0 (up).
	ASSERT_EQ(Vertex2DBuilder::BuildCirclePie(batch.callback(), {0, 0}, 10, 0, Pi / 2, Red, Blue, 1), 27);
	// The rim is not closed: 10 points and a centre make 11 vertices and 9 triangles (27 indices).
	EXPECT_EQ(batch.requestedVertices, 11);
	ExpectPos(batch.v(0), 0, 0);
	// The first rim point is at the end angle (right, (10, 0)) and the last at the start angle
	// (up, (0, -10)).
	ExpectPos(batch.v(1), 10, 0, 1e-5f);
	ExpectPos(batch.v(10), 0, -10, 1e-5f);
	const auto indices = batch.writtenIndices();
	EXPECT_EQ((std::vector<uint16>(indices.end() - 3, indices.end())), (std::vector<uint16>{10, 1, 11}));

	FakeBatch none;
	// A zero sweep, or a NaN end angle, requests nothing.
	EXPECT_EQ(Vertex2DBuilder::BuildCirclePie(none.callback(), {0, 0}, 10, 0, 0, Red, Blue, 1), 0);
	EXPECT_EQ(Vertex2DBuilder::BuildCircleArc(none.callback(), {0, 0}, 10, 0, 0, 1, Red, 1), 0);
	EXPECT_EQ(Vertex2DBuilder::BuildCirclePie(none.callback(), {0, 0}, 10, 0, std::nanf(""), Red, Blue, 1), 0);
	EXPECT_EQ(none.requests, 0);

	// Ten radians is drawn as one full turn.
	FakeBatch full, clamped;
	const uint16 fullCount =
	    Vertex2DBuilder::BuildCirclePie(full.callback(), {0, 0}, 10, 0.3f, 6.2831855f, Red, Blue, 1);
	EXPECT_EQ(Vertex2DBuilder::BuildCirclePie(clamped.callback(), {0, 0}, 10, 0.3f, 10, Red, Blue, 1), fullCount);
	for (uint32 i = 0; i < full.requestedVertices; ++i)
	{
		EXPECT_EQ(full.v(i).pos, clamped.v(i).pos);
	}
}

TEST(Vertex2DBuilderRound, ArcBandWithoutWrap)
{
	FakeBatch batch{4};
	// R * s = 10 and half a turn: 20 segments, 19 quads.
	ASSERT_EQ(Vertex2DBuilder::BuildCircleArc(batch.callback(), {0, 0}, 8, 0, Pi, 2, Red, Blue, 1), 6 * 20 - 6);
	// Outer radius 8 + 2 = 10 over half a turn gives 20 pairs (40 vertices) and 19 quads. The arc
	// also runs from the end angle (down, (0, 10)) back to the start (up, (0, -10)).
	EXPECT_EQ(batch.requestedVertices, 40);
	ExpectPos(batch.v(0), 0, 10, 1e-5f);
	ExpectPos(batch.v(1), 0, 8, 1e-5f);
	EXPECT_EQ(batch.v(0).color, Blue);
	EXPECT_EQ(batch.v(1).color, Red);
	ExpectPos(batch.v(38), 0, -10, 1e-5f);
	const auto indices = batch.writtenIndices();
	// The last quad joins pairs 18 and 19 (base 4 plus 36) and does not wrap to pair 0.
	EXPECT_EQ((std::vector<uint16>(indices.end() - 6, indices.end())), (std::vector<uint16>{40, 41, 42, 42, 41, 43}));
	EXPECT_TRUE(batch.indicesInRange());
}

TEST(Vertex2DBuilderRound, RoundRectWithoutStraightSidesRepeatsNoPoint)
{
	FakeBatch batch{2};
	// 40 x 20 with r = 10: rEff = h / 2, corners of 8 points, the left and right sides are half circles.
	ASSERT_EQ(Vertex2DBuilder::BuildRoundRect(batch.callback(), FloatRect{0, 0, 40, 20}, 40, 20, 10, Red, 1),
	          3 * 30 - 6);
	ASSERT_EQ(batch.requestedVertices, 30);
	ExpectPos(batch.v(0), 30, 0);
	for (uint32 i = 0; i < 30; ++i)
	{
		const Float2 a = batch.v(i).pos, b = batch.v((i + 1) % 30).pos;
		EXPECT_FALSE(a == b) << i;
	}
	// The rightmost point of the outline is the middle of the right side.
	ExpectPos(batch.v(7), 40, 10, 1e-5f);
	const auto indices = batch.writtenIndices();
	EXPECT_EQ((std::vector<uint16>(indices.begin(), indices.begin() + 3)), (std::vector<uint16>{2, 3, 4}));
	// The fill is a fan from vertex 0 (index 2) across the outline, ending at vertices 29 and 30
	// (indices 30 and 31).
	EXPECT_EQ((std::vector<uint16>(indices.end() - 3, indices.end())), (std::vector<uint16>{2, 30, 31}));

	// With straight sides on all four edges nothing is dropped.
	FakeBatch square;
	const uint16 n = Vertex2DBuilder::RoundRectQuality(5);
	ASSERT_EQ(Vertex2DBuilder::BuildRoundRect(square.callback(), FloatRect{0, 0, 100, 100}, 100, 100, 5, Red, 1),
	          3 * 4 * n - 6);
	ExpectPos(square.v(0), 95, 0);
	// With straight sides, corner 0 ends at (100, 5) and corner 1 begins at (100, 95), so all 4
	// times n points stay.
	ExpectPos(square.v(n - 1), 100, 5, 1e-5f);
	ExpectPos(square.v(n), 100, 95, 1e-5f);
}

TEST(Vertex2DBuilderRound, DegenerateRoundShapesStayFinite)
{
	struct Shape
	{
		const char* name;
		// The lambdas capture nothing, so they convert to this plain function pointer.
		uint16 (*build)(BufferRequestCallback);
	};
	const Shape shapes[] = {
	    {"circle r 0",
	     [](BufferRequestCallback cb) {
		     return Vertex2DBuilder::BuildCircle(cb, {1, 1}, 0, Red, Red, 1);
	     }},
	    {"circle s 0",
	     [](BufferRequestCallback cb) {
		     return Vertex2DBuilder::BuildCircle(cb, {1, 1}, 5, Red, Red, 0);
	     }},
	    {"ellipse 0",
	     [](BufferRequestCallback cb) {
		     return Vertex2DBuilder::BuildEllipse(cb, {1, 1}, 0, 0, Red, Red, 1);
	     }},
	    {"frame 0",
	     [](BufferRequestCallback cb) {
		     return Vertex2DBuilder::BuildCircleFrame(cb, {1, 1}, 0, 0, Red, Red, 1);
	     }},
	    {"arc 0",
	     [](BufferRequestCallback cb) {
		     return Vertex2DBuilder::BuildCircleArc(cb, {1, 1}, 0, 0, 1, 0, Red, 1);
	     }},
	    {"roundrect 0",
	     [](BufferRequestCallback cb) {
		     return Vertex2DBuilder::BuildRoundRect(cb, FloatRect{1, 1, 1, 1}, 0, 0, 5, Red, 1);
	     }},
	    {"roundrect negative",
	     [](BufferRequestCallback cb) {
		     return Vertex2DBuilder::BuildRoundRect(cb, FloatRect{1, 1, -9, -9}, -10, -10, -5, Red, 1);
	     }},
	};
	for (const Shape& shape : shapes)
	{
		SCOPED_TRACE(shape.name);
		FakeBatch batch;
		// Zero radius, zero scale and negative sizes still produce output rather than 0.
		EXPECT_GT(shape.build(batch.callback()), 0);
		EXPECT_FALSE(batch.anyNaN());
		EXPECT_TRUE(batch.indicesInRange());
		EXPECT_TRUE(batch.guardIntact());
	}
}
