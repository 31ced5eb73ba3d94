/*
 * Checks LineString as an array of Vec2 points with line queries, moves and a text form, then its
 * Catmull-Rom resampling. The curve checks fix how many points an interpolation gives, that the
 * source points keep their places, and that the smallest interpolations give the source points
 * back.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "foundation/Format.hpp"
#include "shapes/Shapes.hpp"

using namespace orb;

TEST(LineString, ArrayOperationsAndLines)
{
	LineString s;
	EXPECT_EQ(s.num_lines(), 0u);
	EXPECT_EQ(s.calculateBoundingRect(), RectF(0, 0, 0, 0));
	s << Vec2{3, 4};
	EXPECT_EQ(s.num_lines(), 0u);
	EXPECT_EQ(s.calculateBoundingRect(), RectF(3, 4, 0, 0));
	(s << Vec2{-1, 10}) << Vec2{5, 6};
	EXPECT_EQ(s.size(), 3u);
	EXPECT_EQ(s.num_lines(), 2u);
	EXPECT_EQ(s.line(1), Line(-1, 10, 5, 6));
	// x runs from -1 to 5 and y from 4 to 10, so the rectangle starts at (-1, 4) with size 6 x 6.
	EXPECT_EQ(s.calculateBoundingRect(), RectF(-1, 4, 6, 6));

	const LineString moved = s.movedBy(1, 2);
	EXPECT_EQ(moved[0], Vec2(4, 6));
	EXPECT_EQ(s[0], Vec2(3, 4));
	// moveBy returns the string itself, so pop_front drops the moved (0, 0) and (-1, 10) - (3, 4)
	// = (-4, 6) comes first.
	s.moveBy(Vec2{-3, -4}).pop_front();
	EXPECT_EQ(s.front(), Vec2(-4, 6));
	EXPECT_EQ(Format(LineString{Vec2{1, 2}, Vec2{0.5, -1.0 / 3}}), U"((1, 2), (0.5, -0.33333))");
	EXPECT_EQ(Format(LineString{}), U"()");
	s.clear();
	EXPECT_TRUE(s.isEmpty());
}

TEST(LineString, CatmullRom)
{
	const LineString two{Vec2{0, 0}, Vec2{24, 48}};
	const LineString open = two.catmullRom();
	// The default gives 24 points per segment plus the last: 24 + 1 = 25.
	ASSERT_EQ(open.size(), 25u);
	for (size_t i = 0; i < open.size(); ++i)
	{
		// Doubled ends keep the tangents along the segment: every point lies on it, in order.
		EXPECT_NEAR(open[i].y, open[i].x * 2, 1e-9) << i;
		if (i)
			EXPECT_GT(open[i].x, open[i - 1].x) << i;
	}
	EXPECT_EQ(open.front(), Vec2(0, 0));
	EXPECT_EQ(open.back(), Vec2(24, 48));

	const LineString three{Vec2{0, 0}, Vec2{100, 0}, Vec2{50, 80}};
	const LineString closed = three.catmullRomClosed();
	// Closed, the three points make three segments: 3 x 24 + 1 = 73, with a source point every 24
	// points.
	ASSERT_EQ(closed.size(), 73u);
	EXPECT_EQ(closed.front(), Vec2(0, 0));
	EXPECT_EQ(closed.back(), Vec2(0, 0));
	EXPECT_EQ(closed[24], Vec2(100, 0));
	EXPECT_EQ(closed[48], Vec2(50, 80));
	// Interpolation 5: open 2 x 5 + 1 = 11, closed 3 x 5 + 1 = 16.
	EXPECT_EQ(three.catmullRom(5).size(), 11u);
	EXPECT_EQ(three.catmullRomClosed(5).size(), 16u);

	const struct
	{
		LineString result;
		LineString source;
	} copies[] = {
	    {three.catmullRom(1), three},       {three.catmullRom(0), three},
	    {three.catmullRomClosed(-3), three}, {LineString{Vec2{1, 1}}.catmullRom(), LineString{Vec2{1, 1}}},
	};
	for (const auto& c : copies)
	{
		ASSERT_EQ(c.result.size(), c.source.size());
		for (size_t i = 0; i < c.source.size(); ++i)
			EXPECT_EQ(c.result[i], c.source[i]);
	}
	// The closed form with interpolation 1 also comes back to the start.
	const LineString ring = three.catmullRomClosed(1);
	// 3 x 1 + 1 = 4 points, where the negative interpolation above gives the source's 3.
	ASSERT_EQ(ring.size(), 4u);
	EXPECT_EQ(ring[2], three[2]);
	EXPECT_EQ(ring[3], three[0]);
}
