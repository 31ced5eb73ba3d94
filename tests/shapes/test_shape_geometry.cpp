#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <vector>
#include "shapes/Shapes.hpp"

using namespace orb;

namespace
{
	constexpr double Pi = std::numbers::pi;

	double RingArea(const Array<Vec2>& r)
	{
		double s = 0;
		for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
			s += r[j].x * r[i].y - r[i].x * r[j].y;
		return s * 0.5;
	}

	void ExpectNear(Vec2 got, Vec2 want, double tolerance = 1e-9)
	{
		EXPECT_NEAR(got.x, want.x, tolerance);
		EXPECT_NEAR(got.y, want.y, tolerance);
	}
} // namespace

TEST(ShapeGeometry, CornerPointCount)
{
	const struct
	{
		double r;
		uint16 points;
	} cases[] = {{-5, 3}, {1, 3}, {1.01, 5}, {6, 5}, {12, 8}, {12.5, 8}, {20, 10}, {300, 64}, {NAN, 64}, {INFINITY, 64}};
	for (const auto& c : cases)
		EXPECT_EQ(CornerPointCount(c.r), c.points) << c.r;
}

TEST(ShapeGeometry, RectangleRotationsAndShears)
{
	const RectF r{0, 0, 20, 10};
	const Quad q = r.rotated(Pi / 2);
	ExpectNear(q.p0, {15, -5});
	ExpectNear(q.p1, {15, 15});
	ExpectNear(q.p2, {5, 15});
	ExpectNear(q.p3, {5, -5});
	const Quad at = Rect{0, 0, 20, 10}.rotatedAt(0, 0, Pi);
	ExpectNear(at.p0, {0, 0});
	ExpectNear(at.p1, {-20, 0});
	ExpectNear(at.p2, {-20, -10});
	const auto points = [](const Quad& q) { return std::vector<Vec2>{q.p0, q.p1, q.p2, q.p3}; };
	EXPECT_EQ(points(r.shearedX(3)), points({3, 0, 23, 0, 17, 10, -3, 10}));
	EXPECT_EQ(points(r.shearedY(3)), points({0, -3, 20, 3, 20, 13, 0, 7}));
	EXPECT_EQ(points(Rect(0, 0, 20, 10).shearedX(-2)), points(r.shearedX(-2)));
}

TEST(ShapeGeometry, TrianglesAndQuads)
{
	const Triangle cw{0, 0, 10, 0, 0, 10};
	const Triangle ccw{0, 0, 0, 10, 10, 0};
	EXPECT_EQ(cw.area(), 50);
	EXPECT_DOUBLE_EQ(cw.perimeter(), 20 + std::sqrt(200.0));
	// The offset moves edges outward for clockwise points and inward otherwise.
	EXPECT_GT(cw.stretched(1).area(), cw.area());
	EXPECT_LT(ccw.stretched(1).area(), ccw.area());
	const Triangle grown = cw.stretched(1);
	ExpectNear(grown.p0, {-1, -1});
	ExpectNear(grown.p1, {10 + 1 + std::sqrt(2.0), -1});

	const Triangle turned = cw.rotated(Pi);
	ExpectNear(turned.centroid(), cw.centroid());
	ExpectNear(turned.p1, {-10 + 2 * 10.0 / 3, 2 * 10.0 / 3});
	ExpectNear(cw.rotatedAt(Vec2{0, 0}, Pi / 2).p1, {0, 10});

	const Quad q{0, 0, 10, 0, 10, 10, 0, 10};
	EXPECT_EQ(q.area(), 100);
	EXPECT_EQ(q.perimeter(), 40);
	const Quad big = q.stretched(2);
	ExpectNear(big.p0, {-2, -2});
	ExpectNear(big.p2, {12, 12});
	ExpectNear(q.rotatedAt(5, 5, Pi).p0, {10, 10});
	// Parallel neighbouring edges have no crossing point.
	const Quad flat = Quad{0, 0, 5, 0, 10, 0, 5, 5}.stretched(1);
	EXPECT_FALSE(std::isfinite(flat.p1.x) && std::isfinite(flat.p1.y));
}

TEST(ShapeGeometry, Polygons)
{
	const struct
	{
		const char* what;
		Polygon polygon;
		size_t points;
		uint32 triangles;
		RectF bounds;
		double area;
	} cases[] = {
	    {"RectF", RectF{1, 2, 30, 40}.asPolygon(), 4, 2, {1, 2, 30, 40}, 1200},
	    {"Rect", Rect{1, 2, 30, 40}.asPolygon(), 4, 2, {1, 2, 30, 40}, 1200},
	    {"Quad", Quad{0, 0, 10, -2, 12, 8, -1, 10}.asPolygon(), 4, 2, {-1, -2, 13, 12},
	     Quad{0, 0, 10, -2, 12, 8, -1, 10}.area()},
	    {"Triangle", Triangle{0, 0, 10, 0, 0, 10}.asPolygon(), 3, 1, {0, 0, 10, 10}, 50},
	    {"Circle, quality 0", Circle{10, 20, 5}.asPolygon(0), 3, 1, {10 - 5 * std::sin(2 * Pi / 3), 15,
	                                                                 10 * std::sin(2 * Pi / 3), 7.5},
	     0.75 * std::sqrt(3.0) * 25},
	    {"Circle, quality 4", Circle{10, 20, 5}.asPolygon(4), 4, 2, {5, 15, 10, 10}, 50},
	    {"Circle, default", Circle{0, 0, 100}.asPolygon(), 24, 22, {-100, -100, 200, 200},
	     12 * 100 * 100 * std::sin(2 * Pi / 24)},
	    {"Ellipse, quality 4", Ellipse{0, 0, 20, 10}.asPolygon(4), 4, 2, {-20, -10, 40, 20}, 400},
	    {"RoundRect, no radius", RoundRect{0, 0, 100, 40, 0}.asPolygon(), 0, 0, {0, 0, 0, 0}, 0},
	    // r = 50 is limited to 20; the vertical sides vanish: 2 (2 n - 1) points with n = 10.
	    {"RoundRect, pill", RoundRect{0, 0, 100, 40, 50}.asPolygon(), 38, 36, {0, 0, 100, 40}, 0},
	    {"Circle over the index range", Circle{0, 0, 1}.asPolygon(65537), 0, 0, {0, 0, 0, 0}, 0},
	    {"Circle at the index range", Circle{0, 0, 1}.asPolygon(65536), 65536, 65534, {-1, -1, 2, 2}, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(c.polygon.outer().size(), c.points);
		EXPECT_EQ(c.polygon.num_triangles(), c.triangles);
		EXPECT_NEAR(c.polygon.boundingRect().x, c.bounds.x, 1e-9);
		EXPECT_NEAR(c.polygon.boundingRect().y, c.bounds.y, 1e-9);
		EXPECT_NEAR(c.polygon.boundingRect().w, c.bounds.w, 1e-9);
		EXPECT_NEAR(c.polygon.boundingRect().h, c.bounds.h, 1e-9);
		if (c.points == 0)
			continue;
		// Outlines run clockwise on the screen and the triangles cover exactly the ring.
		EXPECT_GT(RingArea(c.polygon.outer()), 0);
		EXPECT_NEAR(c.polygon.area(), RingArea(c.polygon.outer()), RingArea(c.polygon.outer()) * 1e-5);
		if (c.area > 0)
			EXPECT_NEAR(c.polygon.area(), c.area, c.area * 1e-5);
	}
	// The first circle point is straight above the centre, the first ellipse point on the right.
	EXPECT_EQ(Circle(10, 20, 5).asPolygon(0).outer()[0], Vec2(10, 15));
	EXPECT_EQ(Ellipse(10, 20, 8, 5).asPolygon().outer()[0], Vec2(18, 20));
}

TEST(ShapeGeometry, FourRadiusRoundedRectangles)
{
	// 30 + 30 on a side of 40: both top radii become 20; the bottom corners are single points.
	const Polygon p = RectF{0, 0, 40, 40}.rounded(30, 30, 0, 0);
	const Array<Vec2>& ring = p.outer();
	ASSERT_EQ(ring.size(), 10u + 9u + 2u);
	ExpectNear(ring[0], {0, 20});
	ExpectNear(ring[9], {20, 0});
	ExpectNear(ring[18], {40, 20});
	EXPECT_EQ(ring[19], Vec2(40, 40));
	EXPECT_EQ(ring[20], Vec2(0, 40));
	EXPECT_EQ(p.boundingRect(), RectF(0, 0, 40, 40));
	// Each corner is a fan of 9 slices of 20 on the arc.
	EXPECT_NEAR(p.area(), 1600 - 2 * (400 - 9 * 200 * std::sin(Pi / 18)), 1e-3);

	// Negative radii count as 0: the plain rectangle.
	const Polygon square = Rect{0, 0, 10, 10}.rounded(-1, 0, -5, 0);
	EXPECT_EQ(square.outer().size(), 4u);
	EXPECT_EQ(square.area(), 100);

	// A negative side with no radius at all: nothing to scale, every point finite.
	const Polygon inverted = RectF{0, 0, -10, 10}.rounded(0, 0, 0, 0);
	for (const Vec2& v : inverted.outer())
		EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
	// Scaling runs in order: after the top pair fits, the right pair (tr + br) is tested on the new radii.
	const Polygon tall = RectF{0, 0, 20, 100}.rounded(20, 20, 80, 0);
	EXPECT_GT(tall.area(), 0);
	EXPECT_LT(tall.area(), 2000);
}
