/*
 * Checks the Shape2D generators through the vertices and triangle indices they return. One table
 * runs every generator through the same checks: vertex and index counts, indices in range, each
 * triangle wound like the outline, and triangle areas that add up to the outline's shoelace area.
 * Each shape is then converted to a Polygon and compared again. Further tests pin exact vertex
 * positions, find the inputs that must give an empty shape, and read back the calls that drawing
 * records on a ShapeDrawEngine.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <string>
#include "ShapeCallRecorder.hpp"
#include "shapes/Shapes.hpp"

using namespace orb;

namespace
{
	// Shoelace sum over the closed outline. j trails i by one and starts at the last vertex, so
	// the closing edge from the last vertex back to the first is counted. The sign follows the
	// winding, and the table compares it with its clockwise flag. For an empty array the loop test
	// fails at once, so nothing is read.
	double OutlineArea(const Array<Float2>& v)
	{
		double s = 0;
		for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
			s += double(v[j].x) * v[i].y - double(v[i].x) * v[j].y;
		// Each cross term is twice a signed triangle area, hence the halving.
		return s * 0.5;
	}

	// Compares each coordinate on its own; the 1e-4 default absorbs float rounding in generated
	// vertices.
	void ExpectNear(Float2 got, Vec2 want, double tolerance = 1e-4)
	{
		EXPECT_NEAR(got.x, want.x, tolerance);
		EXPECT_NEAR(got.y, want.y, tolerance);
	}
} // namespace

TEST(Shape2D, EveryGeneratorTilesItsOutline)
{
	const struct
	{
		std::string name;
		Shape2D shape;
		size_t vertices;
		size_t triangles;
		// Only "Stairs down" sets this to false; its outline and triangles run the other way
		// round.
		bool clockwise = true;
	} cases[] = {
	    {"Arrow", Shape2D::Arrow({0, 0}, {100, 0}, 10, {20, 30}), 7, 3},
	    {"Arrow, short", Shape2D::Arrow(Line{0, 0, 20, 0}, 10, {20, 30}), 7, 3},
	    {"Plus", Shape2D::Plus(10, 4, {3, 4}), 12, 6},
	    {"Cross", Shape2D::Cross(10, 4, {3, 4}, 0.3), 12, 6},
	    {"Ngon 3", Shape2D::Ngon(3, 10, {5, 5}), 3, 1},
	    {"Ngon 7", Shape2D::Ngon(7, 10, {5, 5}, 1.0), 7, 5},
	    {"Pentagon", Shape2D::Pentagon(10), 5, 3},
	    {"Hexagon", Shape2D::Hexagon(10, {1, 1}, 0.5), 6, 4},
	    {"NStar 7", Shape2D::NStar(7, 50, 20, {0, 0}, 0.2), 14, 12},
	    {"Star", Shape2D::Star(100), 10, 8},
	    {"Rhombus", Shape2D::Rhombus(40, 20, {10, 10}, 0.4), 4, 2},
	    {"RectBalloon, right", Shape2D::RectBalloon({0, 0, 200, 100}, {400, 60}), 7, 3},
	    {"RectBalloon, below left", Shape2D::RectBalloon({0, 0, 200, 100}, {20, 300}, 0.8), 7, 3},
	    {"RectBalloon, above", Shape2D::RectBalloon({0, 0, 200, 100}, {150, -200}), 7, 3},
	    {"RectBalloon, left", Shape2D::RectBalloon({0, 0, 200, 100}, {-300, 10}), 7, 3},
	    {"Stairs", Shape2D::Stairs({100, 100}, 60, 30, 3), 8, 6},
	    {"Stairs down", Shape2D::Stairs({100, 100}, 60, 30, 3, false), 8, 6, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const Array<Float2>& v = c.shape.vertices();
		const Array<uint16> idx = c.shape.indices();
		ASSERT_EQ(v.size(), c.vertices);
		ASSERT_EQ(idx.size(), c.triangles * 3);
		double sum = 0;
		for (size_t i = 0; i < idx.size(); i += 3)
		{
			// Checked before indexing so that a bad index stops this case instead of reading past
			// the vertices.
			ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size());
			const Float2 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
			// (b - a) x (d - a), twice the triangle's signed area, in double to keep float
			// rounding out of the sums.
			const double cross = (double(b.x) - a.x) * (double(d.y) - a.y) - (double(b.y) - a.y) * (double(d.x) - a.x);
			// A head as long as the arrow leaves the shaft with no area.
			EXPECT_GE(c.clockwise ? cross : -cross, 0) << "triangle " << i / 3;
			sum += cross * 0.5;
		}
		// The triangles cover the outline once: their areas add up to the outline's.
		EXPECT_NEAR(sum, OutlineArea(v), std::abs(OutlineArea(v)) * 1e-5);
		EXPECT_EQ(OutlineArea(v) > 0, c.clockwise);

		// The conversion must keep every outline vertex in the outer ring and carry the triangle
		// count over unchanged.
		const Polygon p = c.shape;
		EXPECT_EQ(p.outer().size(), v.size());
		EXPECT_EQ(p.num_triangles(), c.triangles);
		EXPECT_NEAR(p.area(), std::abs(sum), std::abs(sum) * 1e-5);
	}
}

TEST(Shape2D, GeneratorNumbers)
{
	// The first vertex sits straight above the centre: (5, 5) moved by radius 10 in -y gives (5,
	// -5).
	const Shape2D tri = Shape2D::Ngon(3, 10, {5, 5});
	EXPECT_EQ(tri.vertices()[0], Float2(5, -5));
	EXPECT_EQ(tri.indices(), (Array<uint16>{0, 1, 2}));

	const Shape2D star = Shape2D::Star(100);
	// Odd vertices lie on the inner radius and even ones on the outer, starting from the top at
	// (0, -100).
	EXPECT_NEAR(star.vertices()[1].length(), 100 * 0.38196601125010515, 1e-4);
	EXPECT_NEAR(star.vertices()[2].length(), 100, 1e-4);
	ExpectNear(star.vertices()[0], {0, -100});

	const Shape2D plus = Shape2D::Plus(10, 4);
	// Arm length 10 and width 4: the first vertex is at x 10, half the width (2) off the axis.
	EXPECT_EQ(plus.vertices()[0], Float2(10, 2));
	EXPECT_EQ(plus.vertices()[2], Float2(2, 10));
	const Shape2D cross = Shape2D::Cross(10, 4);
	const double q = std::numbers::pi / 4;
	// Cross is Plus turned by pi / 4: (10, 2) rotated by 45 degrees gives these coordinates.
	ExpectNear(cross.vertices()[0], {10 * std::cos(q) - 2 * std::sin(q), 10 * std::sin(q) + 2 * std::cos(q)});

	const Shape2D arrow = Shape2D::Arrow({0, 0}, {100, 0}, 10, {20, 30});
	// Shaft half width 10 / 2 = 5; the head is 30 long, so it starts at x 100 - 30 = 70, and its
	// barbs reach 20 / 2 = 10 past each shaft edge, to y = -15 and 15. The tip is the end point.
	const Vec2 want[7] = {{0, -5}, {70, -5}, {70, -15}, {100, 0}, {70, 15}, {70, 5}, {0, 5}};
	for (int i = 0; i < 7; ++i)
		ExpectNear(arrow.vertices()[i], want[i]);
	// A head longer than the arrow shrinks by length / head length in both directions.
	const Shape2D shortArrow = Shape2D::Arrow({0, 0}, {20, 0}, 10, {20, 30});
	ExpectNear(shortArrow.vertices()[1], {0, -5});
	// Scale 20 / 30 = 2/3: the head starts at x 0, and the barb reaches 20 * 2/3 / 2, about 6.67,
	// past the shaft edge, to y of about -11.67.
	ExpectNear(shortArrow.vertices()[2], {0, -5 - 20.0 * 2 / 3 / 2});

	const Shape2D balloon = Shape2D::RectBalloon({0, 0, 200, 100}, {400, 60});
	// The target lies right of the rectangle, so the pointer's base sits on the right edge x = 200
	// and its tip at the target.
	EXPECT_EQ(balloon.vertices()[0], Float2(200, 62.5f));
	EXPECT_EQ(balloon.vertices()[1], Float2(400, 60));
	EXPECT_EQ(balloon.vertices()[2], Float2(200, 87.5f));
	EXPECT_EQ(balloon.vertices()[3], Float2(200, 100));
	// The pointer triangle comes first, then a fan from vertex 3 over the rest of the outline.
	EXPECT_EQ(balloon.indices(), (Array<uint16>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
	// The target at the centre still gets a pointer, from sector 0.
	EXPECT_EQ(Shape2D::RectBalloon({0, 0, 200, 100}, {100, 50}).vertices()[1], Float2(100, 50));

	const Shape2D step = Shape2D::Stairs({100, 100}, 60, 30, 1);
	// With one step the outline is the whole 60 by 30 block, running left and up from the base
	// point.
	EXPECT_EQ(step.vertices(), (Array<Float2>{{100, 100}, {40, 100}, {40, 70}, {100, 70}}));
	EXPECT_EQ(step.indices().size(), 6u);
	const Shape2D down = Shape2D::Stairs({100, 100}, 60, 30, 3, false);
	// Passing false mirrors the run to the right of the base point; the last vertex still ends 30
	// above it.
	EXPECT_EQ(down.vertices()[1], Float2(160, 100));
	EXPECT_EQ(down.vertices().back(), Float2(100, 70));
}

TEST(Shape2D, GuardsGiveTheEmptyShape)
{
	// The limits follow from uint16 indices: Ngon(65536) has vertex indices 0..65535. NStar(n) has
	// 2n vertices, so 32768 gives 65536. Stairs(n) has 2n + 2 vertices (1 step gives 4, 3 give 8),
	// so 32767 steps give 65536 and 32768 give 65538.
	const struct
	{
		const char* what;
		Shape2D shape;
		bool empty;
	} cases[] = {
	    {"Ngon 2", Shape2D::Ngon(2, 10), true},
	    {"Ngon 65536", Shape2D::Ngon(65536, 10), false},
	    {"Ngon 65537", Shape2D::Ngon(65537, 10), true},
	    {"NStar 1", Shape2D::NStar(1, 10, 5), true},
	    {"NStar 32768", Shape2D::NStar(32768, 10, 5), false},
	    {"NStar 32769", Shape2D::NStar(32769, 10, 5), true},
	    {"Arrow of no length", Shape2D::Arrow({3, 3}, {3, 3}, 2, {5, 5}), true},
	    {"Arrow of width 0", Shape2D::Arrow({0, 0}, {9, 9}, 0, {5, 5}), true},
	    {"Arrow without a head", Shape2D::Arrow({0, 0}, {9, 9}, 2, {0, 5}), true},
	    {"Arrow with a flat head", Shape2D::Arrow({0, 0}, {9, 9}, 2, {5, 0}), true},
	    {"Stairs, 0 steps", Shape2D::Stairs({0, 0}, 10, 10, 0), true},
	    {"Stairs, negative steps", Shape2D::Stairs({0, 0}, 10, 10, -4), true},
	    {"Stairs, 32767 steps", Shape2D::Stairs({0, 0}, 10, 10, 32767), false},
	    {"Stairs, 32768 steps", Shape2D::Stairs({0, 0}, 10, 10, 32768), true},
	    {"RectBalloon, NaN target", Shape2D::RectBalloon({0, 0, 10, 10}, {NAN, 0}), true},
	    {"RectBalloon, infinite target", Shape2D::RectBalloon({0, 0, 10, 10}, {INFINITY, INFINITY}), true},
	    {"RectBalloon, NaN size", Shape2D::RectBalloon({0, 0, NAN, 10}, {20, 0}), true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(c.shape.vertices().isEmpty(), c.empty);
		EXPECT_EQ(c.shape.indices().isEmpty(), c.empty);
		// Even a non-empty result must index only its own vertices.
		for (const uint16 i : c.shape.indices())
			ASSERT_LT(i, c.shape.vertices().size());
	}
	EXPECT_TRUE(Polygon{Shape2D{}}.isEmpty());
}

TEST(Shape2D, Drawing)
{
	// Draw calls made while the engine exists are recorded in engine.calls(), in order.
	test::ShapeDrawEngine engine;
	const ColorF color{0.2, 0.4, 0.6, 0.8};
	const Shape2D hex = Shape2D::Hexagon(10, {50, 50});
	hex.draw(color);
	hex.drawFrame(3, color);
	Line{0, 0, 100, 0}.drawArrow(10, {20, 30}, color);
	Shape2D{}.draw();
	const auto& calls = engine.calls();
	ASSERT_EQ(calls.size(), 4u);
	EXPECT_EQ(calls[0].name, "addPolygon");
	EXPECT_EQ(calls[0].vertices, std::vector<Float2>(hex.vertices().begin(), hex.vertices().end()));
	// A hexagon fans into 4 triangles, 12 indices.
	EXPECT_EQ(calls[0].indices.size(), 12u);
	EXPECT_FALSE(calls[0].offset.has_value());
	EXPECT_EQ(calls[0].colors[0], color.toFloat4());
	EXPECT_EQ(calls[1].name, "addPolygonFrame");
	EXPECT_EQ(calls[1].vertices.size(), 6u);
	EXPECT_EQ(calls[1].numbers, std::vector<float>{3});
	const Shape2D arrow = Shape2D::Arrow({0, 0}, {100, 0}, 10, {20, 30});
	EXPECT_EQ(calls[2].name, "addPolygon");
	// Line::drawArrow must produce the same outline as Shape2D::Arrow given the same arguments.
	EXPECT_EQ(calls[2].vertices, std::vector<Float2>(arrow.vertices().begin(), arrow.vertices().end()));
	// Drawing an empty shape still records a call, with no vertices.
	EXPECT_TRUE(calls[3].vertices.empty());
}
