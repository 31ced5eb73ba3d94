/*
 * Tests Polygon built from an outer ring and holes: area, bounds, triangulation, ring access,
 * construction guards, validity rules, transforms, copies, moves and text form. Spotlight supplies
 * a shared polygon, a large rectangle with a square hole, and Disc supplies a ring of many points
 * to probe the vertex cap.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "foundation/Format.hpp"
#include "shapes/Shapes.hpp"

using namespace orb;

namespace
{
	// The outer ring is 2400 x 1800 and turns clockwise on screen with y down; the 100 x 100 hole
	// turns the other way.
	const Array<Vec2> SpotlightOuter{{-800, -600}, {1600, -600}, {1600, 1200}, {-800, 1200}};
	const Array<Vec2> SpotlightHole{{450, 250}, {350, 250}, {350, 350}, {450, 350}};

	Polygon Spotlight()
	{
		return Polygon{SpotlightOuter, {SpotlightHole}};
	}

	// n points on a circle of radius 1000, starting at (0, -1000) and turning clockwise on screen.
	Array<Vec2> Disc(int n)
	{
		Array<Vec2> ring;
		for (int i = 0; i < n; ++i)
		{
			const double a = 2 * std::numbers::pi * i / n;
			ring.push_back({std::sin(a) * 1000, -std::cos(a) * 1000});
		}
		return ring;
	}
} // namespace

TEST(Polygon, Spotlight)
{
	const Polygon p = Spotlight();
	// 2400 x 1800 = 4320000, less the 100 x 100 hole, gives 4310000.
	EXPECT_EQ(p.area(), 4310000);
	EXPECT_EQ(p.boundingRect(), RectF(-800, -600, 2400, 1800));
	EXPECT_EQ(p.vertices().size(), 8u);
	// Eight points in two rings give 8 + 2 x 1 - 2 = 8 triangles.
	EXPECT_EQ(p.num_triangles(), 8u);
	EXPECT_TRUE(p.hasHoles());
	EXPECT_EQ(p.num_holes(), 1u);
	ASSERT_EQ(p.holes().size(), 1u);
	EXPECT_EQ(p.holes()[0][1], Vec2(350, 250));
	EXPECT_EQ(p.inners()[0][3], Vec2(450, 350));
	// The hole's 4 x 100 = 400 adds to the outer perimeter.
	EXPECT_EQ(p.perimeter(), 2 * (2400 + 1800) + 400);
	// The vertices are the rings in order, as floats.
	EXPECT_EQ(p.vertices()[4], Float2(450, 250));
	for (uint32 t = 0; t < p.num_triangles(); ++t)
	{
		const Triangle tri = p.triangle(t);
		// A positive cross product with y down means every triangle winds clockwise on screen.
		EXPECT_GT((tri.p1.x - tri.p0.x) * (tri.p2.y - tri.p0.y) - (tri.p1.y - tri.p0.y) * (tri.p2.x - tri.p0.x), 0);
	}
}

TEST(Polygon, ConstructionGuards)
{
	const Array<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
	const Array<Vec2> smallHole{{2, 2}, {2, 4}, {4, 4}, {4, 2}};
	// A validated polygon that fails any check comes out empty, while an unvalidated one drops a
	// hole of under 3 points on its own. The cap counts all rings: 65536 points are kept, but
	// 65534 outer points plus 3 in a hole, like 65537 in one ring, empty the polygon.
	const struct
	{
		const char* name;
		Polygon polygon;
		bool empty;
		uint32 holes;
	} cases[] = {
	    {"two points", Polygon{Array<Vec2>{{0, 0}, {1, 1}}}, true, 0},
	    {"three equal points, not validated", Polygon{Array<Vec2>{{1, 1}, {1, 1}, {1, 1}}}, false, 0},
	    {"three equal points, validated", Polygon{Array<Vec2>{{1, 1}, {1, 1}, {1, 1}}, {}, true}, true, 0},
	    {"2-point hole dropped", Polygon{square, {Array<Vec2>{{2, 2}, {3, 3}}, smallHole}}, false, 1},
	    {"2-point hole, validated", Polygon{square, {Array<Vec2>{{2, 2}, {3, 3}}}, true}, true, 0},
	    {"valid with a hole", Polygon{square, {smallHole}, true}, false, 1},
	    {"bowtie, validated", Polygon{Array<Vec2>{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}, true}, true, 0},
	    {"counter-clockwise outer, validated", Polygon{Array<Vec2>{{0, 10}, {10, 10}, {10, 0}, {0, 0}}, {}, true},
	     true, 0},
	    {"65536 vertices", Polygon{Disc(65536)}, false, 0},
	    {"65537 vertices", Polygon{Disc(65537)}, true, 0},
	    {"65534 outer and a 3-point hole", Polygon{Disc(65534), {Array<Vec2>{{0, 0}, {0, 10}, {10, 0}}}}, true, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.polygon.isEmpty(), c.empty);
		EXPECT_EQ(c.polygon.num_holes(), c.holes);
		// An empty polygon has no vertices, no indices, zero bounds and zero area.
		if (c.empty)
		{
			EXPECT_TRUE(c.polygon.vertices().isEmpty());
			EXPECT_TRUE(c.polygon.indices().isEmpty());
			EXPECT_EQ(c.polygon.boundingRect(), RectF(0, 0, 0, 0));
			EXPECT_EQ(c.polygon.area(), 0);
		}
	}
	const Polygon big{Disc(65536)};
	// 65536 + 2 x 0 - 2 = 65534 triangles.
	EXPECT_EQ(big.num_triangles(), 65534u);
	// Float products: each triangle's area is off by a few hundredths.
	EXPECT_NEAR(big.area(), 1000 * 1000 * std::numbers::pi, 50.0);
}

TEST(Polygon, Validity)
{
	const Array<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
	EXPECT_TRUE(Polygon::IsValid(square));
	EXPECT_TRUE(Polygon::IsValid(Array<Float2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
	EXPECT_FALSE(Polygon::IsValid(Array<Vec2>{{0, 10}, {10, 10}, {10, 0}, {0, 0}}));
	// Going out to (10, 10) and back over (10, 0) revisits a point, which fails the check.
	EXPECT_FALSE(Polygon::IsValid(Array<Vec2>{{0, 0}, {10, 0}, {10, 10}, {10, 0}, {0, 10}}));
	// A hole runs the other way; it may touch the outer ring in one point.
	EXPECT_TRUE(Polygon::IsValid(square, {Array<Vec2>{{2, 2}, {2, 4}, {4, 4}, {4, 2}}}));
	EXPECT_FALSE(Polygon::IsValid(square, {Array<Vec2>{{2, 2}, {4, 2}, {4, 4}, {2, 4}}}));
	EXPECT_TRUE(Polygon::IsValid(square, {Array<Vec2>{{0, 0}, {2, 4}, {4, 2}}}));
	// A hole lying outside the outer ring is refused.
	EXPECT_FALSE(Polygon::IsValid(square, {Array<Vec2>{{20, 20}, {20, 24}, {24, 24}, {24, 20}}}));
}

TEST(Polygon, Transforms)
{
	const Polygon p = Spotlight();

	const Polygon moved = p.movedBy(10, -20);
	EXPECT_EQ(moved.boundingRect(), RectF(-790, -620, 2400, 1800));
	EXPECT_EQ(moved.outer()[0], Vec2(-790, -620));
	EXPECT_EQ(moved.holes()[0][0], Vec2(460, 230));
	EXPECT_EQ(moved.inners()[0][0], Vec2(460, 230));
	EXPECT_EQ(moved.vertices()[0], Float2(-790, -620));
	EXPECT_EQ(p.outer()[0], Vec2(-800, -600)); // the copy moved, not the source

	// Scaling by -1 about the origin mirrors both axes, so x now runs from -1600 to 800.
	const Polygon flipped = p.scaled(-1);
	EXPECT_EQ(flipped.boundingRect(), RectF(-1600, -1200, 2400, 1800));
	EXPECT_EQ(flipped.holes()[0][0], Vec2(-450, -250));
	// Scale (2, 0.5): x runs from -1600 to 3200 and y from -300 to 600, so the size is 4800 x 900.
	EXPECT_EQ(p.scaled(Vec2{2, 0.5}).boundingRect(), RectF(-1600, -300, 4800, 900));

	// Bounds come back from the float vertices, so a turn by 0 rounds them to float.
	const Polygon fine{Array<Vec2>{{0.1, 0.2}, {10.3, 0.2}, {10.3, 10.7}}};
	const RectF r = fine.rotated(0).boundingRect();
	EXPECT_EQ(r.x, static_cast<double>(0.1f));
	EXPECT_EQ(r.w, static_cast<double>(10.3f) - static_cast<double>(0.1f));
	EXPECT_EQ(fine.rotated(0).outer()[0], Vec2(0.1, 0.2));

	// A quarter turn about (400, 300) takes the offset (-1200, -900) of (-800, -600) to (900,
	// -1200), giving (1300, -900).
	const Polygon quarter = p.rotatedAt(Vec2{400, 300}, std::numbers::pi / 2);
	EXPECT_NEAR(quarter.outer()[0].x, 1300, 1e-9);
	EXPECT_NEAR(quarter.outer()[0].y, -900, 1e-9);
	EXPECT_NEAR(quarter.boundingRect().w, 1800, 1e-3);
	EXPECT_NEAR(quarter.holes()[0][0].x, 450, 1e-9);
	EXPECT_NEAR(quarter.holes()[0][0].y, 350, 1e-9);
	EXPECT_NEAR(quarter.area(), 4310000, 1);

	// transform: (x c - y s, x s + y c) + pos, s and c used as given.
	const Polygon t = p.transformed(0, 2, Vec2{1, 1});
	// With s = 0 and c = 2 this is a doubling then + (1, 1): (1600, -600) becomes (3201, -1199).
	EXPECT_EQ(t.outer()[1], Vec2(3201, -1199));
	EXPECT_EQ(t.boundingRect(), RectF(-1599, -1199, 4800, 3600));

	EXPECT_TRUE(Polygon{}.movedBy(1, 1).rotated(1).scaled(2).isEmpty());
}

TEST(Polygon, CopyAndMove)
{
	Polygon a = Spotlight();
	Polygon b{a};
	b.moveBy(1, 0);
	EXPECT_EQ(a.outer()[0], Vec2(-800, -600));
	Polygon c{std::move(b)};
	// The moved-from source is left empty, with no vertices and zero bounds.
	EXPECT_TRUE(b.isEmpty());
	EXPECT_TRUE(b.vertices().isEmpty());
	EXPECT_EQ(b.boundingRect(), RectF(0, 0, 0, 0));
	EXPECT_EQ(c.outer()[0], Vec2(-799, -600));
	b = c; // a moved-from polygon is usable
	EXPECT_EQ(b.num_triangles(), 8u);
	a = std::move(c);
	EXPECT_TRUE(c.isEmpty());
	EXPECT_FALSE(c.hasHoles());
	EXPECT_EQ(a.outer()[0], Vec2(-799, -600));
}

TEST(Polygon, TextForm)
{
	EXPECT_EQ(Format(Spotlight()), U"(((-800, -600),(1600, -600),(1600, 1200),(-800, 1200)),((450, 250),(350, 250),"
	                               U"(350, 350),(450, 350)))");
	// Polygon numbers show six significant digits, so 1e6 prints as 1e+06 and 1/3 as 0.333333; an
	// empty polygon prints one empty ring.
	EXPECT_EQ(Format(Polygon{Array<Vec2>{{0.5, 1e6}, {999999, 0}, {1.0 / 3, 2}}}),
	          U"(((0.5, 1e+06),(999999, 0),(0.333333, 2)))");
	EXPECT_EQ(Format(Polygon{}), U"(())");
}
