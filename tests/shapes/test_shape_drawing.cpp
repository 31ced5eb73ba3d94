/*
 * Drives the draw methods of the shape types against a ShapeDrawEngine recorder and checks the
 * renderer calls they make: call name, packed numbers, colours, points, style, offset and mesh
 * data. The ShapeDrawing fixture clears the log, runs one draw and returns its single call, so
 * each check sees only the call under test. Later tests build shadow meshes for rectangles,
 * circles and rounded rectangles and check their vertex grids, index patterns and coverage by
 * area. The last tests check that long line strings and large triangulations are split into
 * several calls that fit 16-bit indices, meet end to end and together rebuild the whole.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <tuple>
#include "ShapeCallRecorder.hpp"
#include "graphics/Transformer2D.hpp"
#include "shapes/Shapes.hpp"

using namespace orb;
using test::ShapeCall;

namespace
{
	// Four distinct colours, so that a colour passed into the wrong slot shows up as a mismatch.
	const ColorF A{0.1, 0.2, 0.3, 0.4};
	const ColorF B{0.5, 0.6, 0.7, 0.8};
	const ColorF C{0.9, 1.0, 0.0, 0.25};
	const ColorF D{0.0, 0.5, 1.0, 0.75};
	const Float4 FA = A.toFloat4(), FB = B.toFloat4(), FC = C.toFloat4(), FD = D.toFloat4();
	// What the draws record when no colour is given.
	const Float4 FW = ColorF{Palette::White}.toFloat4();

	class ShapeDrawing : public ::testing::Test
	{
	protected:
		test::ShapeDrawEngine engine;

		// A reference to the engine's own log, so clearing it here clears what later draws append
		// to.
		std::vector<ShapeCall>& calls() { return engine.calls(); }

		// The one call a draw makes.
		const ShapeCall& only(const std::function<void()>& draw)
		{
			calls().clear();
			draw();
			EXPECT_EQ(calls().size(), 1u);
			static const ShapeCall none{"(no call)"};
			return calls().empty() ? none : calls().back();
		}

		// The size check returns from this helper only, so one bad case does not end the test. The
		// default tolerance of 0 makes the comparison exact.
		static void ExpectFloats(const std::vector<float>& got, const std::vector<float>& want, float tolerance = 0)
		{
			ASSERT_EQ(got.size(), want.size());
			for (size_t i = 0; i < got.size(); ++i)
				EXPECT_NEAR(got[i], want[i], tolerance) << "number " << i;
		}
	};

	// Packs points into x, y pairs of floats, the same layout as a call's numbers.
	std::vector<float> Flat(std::initializer_list<Vec2> points)
	{
		std::vector<float> out;
		for (const Vec2& p : points)
			out.push_back(static_cast<float>(p.x)), out.push_back(static_cast<float>(p.y));
		return out;
	}

	// Twice the summed absolute triangle areas and twice the area of the outline through the given vertices.
	double MeshArea(const MeshBuffer2D& mesh)
	{
		double sum = 0;
		// i + 2 < size skips a trailing partial triple.
		for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
		{
			const Float2 a = mesh.vertices[mesh.indices[i]].pos, b = mesh.vertices[mesh.indices[i + 1]].pos,
			             c = mesh.vertices[mesh.indices[i + 2]].pos;
			// The absolute value makes the sum independent of winding; no halving, so it stays at
			// twice the area.
			sum += std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
		}
		return sum;
	}

	double OutlineArea(const MeshBuffer2D& mesh, size_t first, size_t count)
	{
		double sum = 0;
		for (size_t i = 0; i < count; ++i)
		{
			// The modulo joins the last vertex back to the first, closing the outline.
			const Float2 a = mesh.vertices[first + i].pos, b = mesh.vertices[first + (i + 1) % count].pos;
			sum += double(a.x) * b.y - double(b.x) * a.y;
		}
		return std::abs(sum);
	}
} // namespace

TEST_F(ShapeDrawing, EachShapeMakesItsRendererCall)
{
	// The same rectangle as RectF and as Rect must record identical numbers: left, top, right and
	// bottom, 10, 10, 110, 60.
	const RectF rf{10, 10, 100, 50};
	const Rect ri{10, 10, 100, 50};
	const Circle circle{5, 6, 20};
	const Ellipse ellipse{5, 6, 20, 10};
	const Triangle tri{0, 0, 10, 0, 0, 10};
	const Quad quad{0, 0, 10, 0, 10, 10, 0, 10};
	const RoundRect rr{10, 10, 100, 50, 8};
	const Line line{1, 2, 3, 4};
	const float pie = static_cast<float>(0.5), sweep = static_cast<float>(1.5);
	const struct
	{
		const char* what;
		std::function<void()> draw;
		const char* call;
		std::vector<float> numbers;
		std::vector<Float4> colors;
	} cases[] = {
	    {"RectF::draw", [&] { rf.draw(A); }, "addRect", {10, 10, 110, 60}, {FA}},
	    {"Rect::draw", [&] { ri.draw(A); }, "addRect", {10, 10, 110, 60}, {FA}},
	    {"Rect::draw, default colour", [&] { ri.draw(); }, "addRect", {10, 10, 110, 60}, {FW}},
	    {"RectF::drawFrame(2)", [&] { rf.drawFrame(2, A); }, "addRectFrame", {11, 11, 109, 59, 2}, {FA}},
	    {"Rect::drawFrame(2)", [&] { ri.drawFrame(2, A); }, "addRectFrame", {11, 11, 109, 59, 2}, {FA}},
	    {"RectF::drawFrame(1, 3)", [&] { rf.drawFrame(1, 3, A); }, "addRectFrame", {11, 11, 109, 59, 4}, {FA}},
	    {"Rect::drawFrame(2, two colours)", [&] { ri.drawFrame(2, A, B); }, "addRectFrame", {11, 11, 109, 59, 2},
	     {FA, FB}},
	    {"Rect::drawFrame(1, 3, two colours)", [&] { ri.drawFrame(1, 3, A, B); }, "addRectFrame",
	     {11, 11, 109, 59, 4}, {FA, FB}},
	    {"Circle::draw", [&] { circle.draw(A); }, "addCircle", {5, 6, 20}, {FA, FA}},
	    {"Circle::draw, two colours", [&] { circle.draw(A, B); }, "addCircle", {5, 6, 20}, {FA, FB}},
	    {"Circle::drawFrame(2)", [&] { circle.drawFrame(2, A); }, "addCircleFrame", {5, 6, 19, 2}, {FA, FA}},
	    {"Circle::drawFrame(2, two colours)", [&] { circle.drawFrame(2, A, B); }, "addCircleFrame", {5, 6, 19, 2},
	     {FA, FB}},
	    {"Circle::drawFrame(1, 3)", [&] { circle.drawFrame(1, 3, A); }, "addCircleFrame", {5, 6, 19, 4}, {FA, FA}},
	    {"Circle::drawFrame(1, 3, two colours)", [&] { circle.drawFrame(1, 3, A, B); }, "addCircleFrame",
	     {5, 6, 19, 4}, {FA, FB}},
	    {"Circle::drawPie", [&] { circle.drawPie(0.5, 1.5, A); }, "addCirclePie", {5, 6, 20, pie, sweep}, {FA}},
	    {"Circle::drawPie, two colours", [&] { circle.drawPie(0.5, 1.5, A, B); }, "addCirclePie",
	     {5, 6, 20, pie, sweep}, {FA, FB}},
	    // The default arc is a band 1 wide inside the circle.
	    {"Circle::drawArc, defaults", [&] { circle.drawArc(0.5, 1.5); }, "addCircleArc", {5, 6, 19, pie, sweep, 1},
	     {FW}},
	    {"Circle::drawArc, two colours", [&] { circle.drawArc(0.5, 1.5, 2, 3, A, B); }, "addCircleArc",
	     {5, 6, 18, pie, sweep, 5}, {FA, FB}},
	    {"Ellipse::draw", [&] { ellipse.draw(A); }, "addEllipse", {5, 6, 20, 10}, {FA, FA}},
	    {"Ellipse::draw, two colours", [&] { ellipse.draw(A, B); }, "addEllipse", {5, 6, 20, 10}, {FA, FB}},
	    {"Ellipse::drawFrame(1, 3)", [&] { ellipse.drawFrame(1, 3, A); }, "addEllipseFrame", {5, 6, 19, 9, 4},
	     {FA, FA}},
	    {"Ellipse::drawFrame(2)", [&] { ellipse.drawFrame(2, A); }, "addEllipseFrame", {5, 6, 19, 9, 2}, {FA, FA}},
	    {"Triangle::draw", [&] { tri.draw(A); }, "addTriangle", {0, 0, 10, 0, 0, 10}, {FA}},
	    {"Triangle::draw, per point", [&] { tri.draw(A, B, C); }, "addTriangle", {0, 0, 10, 0, 0, 10}, {FA, FB, FC}},
	    {"Quad::draw", [&] { quad.draw(A); }, "addQuad", {0, 0, 10, 0, 10, 10, 0, 10}, {FA}},
	    {"Quad::draw, per point", [&] { quad.draw(A, B, C, D); }, "addQuad", {0, 0, 10, 0, 10, 10, 0, 10},
	     {FA, FB, FC, FD}},
	    {"RoundRect::draw", [&] { rr.draw(A); }, "addRoundRect", {10, 10, 110, 60, 100, 50, 8}, {FA}},
	    {"Line::draw", [&] { line.draw(A); }, "addLine", {1, 2, 3, 4, 1}, {FA, FA}},
	    {"Line::draw, two colours", [&] { line.draw(A, B); }, "addLine", {1, 2, 3, 4, 1}, {FA, FB}},
	    {"Line::draw(thickness)", [&] { line.draw(3, A); }, "addLine", {1, 2, 3, 4, 3}, {FA, FA}},
	    {"Line::draw(thickness, two colours)", [&] { line.draw(3, A, B); }, "addLine", {1, 2, 3, 4, 3}, {FA, FB}},
	    {"Line::draw(style)", [&] { line.draw(LineStyle::RoundDot, 3, A); }, "addLine", {1, 2, 3, 4, 3}, {FA, FA}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const ShapeCall& call = only(c.draw);
		EXPECT_EQ(call.name, c.call);
		ExpectFloats(call.numbers, c.numbers);
		EXPECT_EQ(call.colors, c.colors);
	}
	// The table does not compare styles, so these two check that a style survives the two-colour
	// overload and that a plain draw records Default.
	EXPECT_EQ(only([&] { line.draw(LineStyle::RoundDot, 3, A, B); }).style, LineStyle{LineStyle::RoundDot});
	EXPECT_EQ(only([&] { line.draw(A); }).style, LineStyle{LineStyle::Default});
}

TEST_F(ShapeDrawing, FramesThroughTheLineString)
{
	// Triangle and quad frames go through a closed addLineString along the middle of the band.
	// Quad::drawFrame(1, 3) puts the band from 3 outside to 1 inside the 0..30 by 0..20 quad, so
	// its centre line is 1 outside, at (-1, -1) to (31, 21). Quad::drawFrame(4, 0) puts it 2
	// inside. In these cases cornerFlag is set exactly where the second thickness is 0.
	const Triangle tri{0, 0, 30, 0, 0, 30};
	const Quad quad{0, 0, 30, 0, 30, 20, 0, 20};
	const struct
	{
		const char* what;
		std::function<void()> draw;
		std::vector<Vec2> points;
		float thickness;
		bool cornerFlag;
	} cases[] = {
	    {"Triangle::drawFrame(2)", [&] { tri.drawFrame(2, A); }, {tri.p0, tri.p1, tri.p2}, 2, false},
	    {"Triangle::drawFrame(1, 0)", [&] { tri.drawFrame(1, 0, A); },
	     {tri.stretched(-0.5).p0, tri.stretched(-0.5).p1, tri.stretched(-0.5).p2}, 1, true},
	    {"Quad::drawFrame(2)", [&] { quad.drawFrame(2, A); }, {quad.p0, quad.p1, quad.p2, quad.p3}, 2, false},
	    {"Quad::drawFrame(1, 3)", [&] { quad.drawFrame(1, 3, A); }, {{-1, -1}, {31, -1}, {31, 21}, {-1, 21}}, 4, false},
	    {"Quad::drawFrame(4, 0)", [&] { quad.drawFrame(4, 0, A); }, {{2, 2}, {28, 2}, {28, 18}, {2, 18}}, 4, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const ShapeCall& call = only(c.draw);
		ASSERT_EQ(call.name, "addLineString");
		ASSERT_EQ(call.points.size(), c.points.size());
		for (size_t i = 0; i < c.points.size(); ++i)
		{
			// A tolerance of 1e-12 because the expected points come from the same double
			// arithmetic.
			EXPECT_NEAR(call.points[i].x, c.points[i].x, 1e-12) << i;
			EXPECT_NEAR(call.points[i].y, c.points[i].y, 1e-12) << i;
		}
		EXPECT_EQ(call.numbers, std::vector<float>{c.thickness});
		EXPECT_EQ(call.cornerFlag, c.cornerFlag);
		EXPECT_TRUE(call.closed);
		EXPECT_FALSE(call.offset.has_value());
		EXPECT_EQ(call.style, LineStyle{LineStyle::Default});
		EXPECT_EQ(call.colors, std::vector<Float4>{FA});
	}

	// Rounded rectangles: the outline moved by half the difference; nothing for 0 x 0, a frame for 0 x 10.
	const RoundRect rr{0, 0, 100, 40, 10};
	// drawFrame(1, 3) moves the outline by (3 - 1) / 2 = 1 and draws it 4 thick.
	const ShapeCall& frame = only([&] { rr.drawFrame(1, 3, A); });
	const Array<Vec2> outline = RoundRectOutline(rr, 1);
	EXPECT_EQ(frame.points, std::vector<Vec2>(outline.begin(), outline.end()));
	EXPECT_EQ(frame.numbers, std::vector<float>{4});
	EXPECT_FALSE(frame.cornerFlag);
	calls().clear();
	RoundRect{5, 5, 0, 0, 3}.drawFrame(2, A);
	EXPECT_TRUE(calls().empty());
	// A zero width with a non-zero height still makes a frame.
	EXPECT_EQ(only([&] { RoundRect(5, 5, 0, 10, 3).drawFrame(2, A); }).name, "addLineString");
}

TEST_F(ShapeDrawing, RectangleShadow)
{
	// Offset (4, 6), blur 10, spread 2 and colour A; one mesh call whose indices run from 0 to its
	// end.
	const ShapeCall& call = only([&] { RectF(0, 0, 100, 50).drawShadow({4, 6}, 10, 2, A); });
	ASSERT_EQ(call.name, "addMeshBuffer(box shadow)");
	ASSERT_EQ(call.mesh.vertices.size(), 16u);
	ASSERT_EQ(call.mesh.indices.size(), 54u);
	EXPECT_EQ(call.startIndex, 0);
	EXPECT_EQ(call.indexCount, 54);
	// e = 10 / 2 + 2: the box (-3, -1, 114, 64); corner size min(57, 32, 10).
	const float xs[4] = {-3, 7, 101, 111}, ys[4] = {-1, 9, 53, 63}, uv[4] = {0, 0.5f, 0.5f, 1};
	// A 4 by 4 grid stored row by row: the columns are -3, -3 + 10 = 7, 111 - 10 = 101 and 111.
	// The texture coordinates are 0, 0.5, 0.5 and 1, so every vertex of the middle cell samples
	// the centre of the texture.
	for (int row = 0; row < 4; ++row)
		for (int col = 0; col < 4; ++col)
		{
			const Vertex2D& v = call.mesh.vertices[row * 4 + col];
			EXPECT_EQ(v.pos, Float2(xs[col], ys[row])) << row << "," << col;
			EXPECT_EQ(v.tex, Float2(uv[col], uv[row])) << row << "," << col;
			EXPECT_EQ(v.color, FA);
		}
	// Nine cells of two triangles each give 54 indices. The cell whose top-left vertex is k uses
	// k, k + 1, k + 4 and k + 5, so the first cell starts at 0 and the last at 10.
	const std::vector<uint16> firstCell{0, 1, 4, 4, 1, 5}, lastCell{10, 11, 14, 14, 11, 15};
	EXPECT_EQ(std::vector<uint16>(call.mesh.indices.begin(), call.mesh.indices.begin() + 6), firstCell);
	EXPECT_EQ(std::vector<uint16>(call.mesh.indices.end() - 6, call.mesh.indices.end()), lastCell);
	// The cells tile the box exactly once, so twice the mesh area equals twice 114 * 64.
	EXPECT_DOUBLE_EQ(MeshArea(call.mesh), 2.0 * 114 * 64);

	// No blur still draws the mesh, its inner grid lines on the outer ones; a negative blur draws nothing.
	const ShapeCall& sharp = only([&] { Rect(10, 10, 20, 20).drawShadow({0, 0}, 0); });
	// Vertex 5, row 1 and column 1, lies on the rectangle's own corner.
	EXPECT_EQ(sharp.mesh.vertices[5].pos, Float2(10, 10));
	// Without a colour argument the mesh is coloured ColorF(0.0, 0.5).
	EXPECT_EQ(sharp.mesh.vertices[0].color, ColorF(0.0, 0.5).toFloat4());
	calls().clear();
	RectF(0, 0, 10, 10).drawShadow({0, 0}, -1);
	EXPECT_TRUE(calls().empty());
}

TEST_F(ShapeDrawing, CircleShadow)
{
	// Blur 20 and spread 0 give outer radius 40 + 10 = 50 and inner radius 40 - 10 = 30 around the
	// shifted centre (102, 53).
	const ShapeCall& call = only([&] { Circle(100, 50, 40).drawShadow({2, 3}, 20, 0, A); });
	ASSERT_EQ(call.name, "addMeshBuffer(box shadow)");
	const uint16 n = 29; // outer 50: 50 * 0.225 + 18
	// The layout is n outer ring vertices, then n inner ring vertices, then the centre: 2n + 1.
	// The ring takes 6n indices and the inner fan 3n.
	ASSERT_EQ(call.mesh.vertices.size(), 2u * n + 1);
	ASSERT_EQ(call.mesh.indices.size(), 9u * n);
	EXPECT_EQ(call.mesh.vertices[0].pos, Float2(152, 53));
	// The outer ring samples the texture edge, the inner ring and the centre its middle.
	EXPECT_EQ(call.mesh.vertices[0].tex, Float2(0.5f, 0));
	EXPECT_EQ(call.mesh.vertices[n].pos, Float2(132, 53));
	EXPECT_EQ(call.mesh.vertices[n].tex, Float2(0.5f, 0.5f));
	EXPECT_EQ(call.mesh.vertices[2 * n].pos, Float2(102, 53));
	EXPECT_EQ(call.mesh.vertices[2 * n].tex, Float2(0.5f, 0.5f));
	const std::vector<uint16> ringStart{0, 1, n, n, 1, n + 1}, fanStart{n, 2 * n, n + 1},
	    fanEnd{2 * n - 1, 2 * n, n};
	EXPECT_EQ(std::vector<uint16>(call.mesh.indices.begin(), call.mesh.indices.begin() + 6), ringStart);
	// The fan starts right after the ring's 6n indices; its last triangle wraps back to inner
	// vertex n.
	EXPECT_EQ(std::vector<uint16>(call.mesh.indices.begin() + 6 * n, call.mesh.indices.begin() + 6 * n + 3),
	          fanStart);
	EXPECT_EQ(std::vector<uint16>(call.mesh.indices.end() - 3, call.mesh.indices.end()), fanEnd);
	// The mesh covers the outer n-gon once, and both helpers return twice its area.
	EXPECT_NEAR(MeshArea(call.mesh), OutlineArea(call.mesh, 0, n), 1e-2);

	// A blur beyond twice the radius is limited to it: the inner radius becomes 0.
	const ShapeCall& wide = only([&] { Circle(0, 0, 10).drawShadow({0, 0}, 100); });
	EXPECT_EQ(wide.mesh.vertices[0].pos, Float2(20, 0));
	// Half of 2m + 1 rounds down to m, the first inner-ring vertex, which sits on the centre.
	const uint16 m = static_cast<uint16>(wide.mesh.vertices.size() / 2);
	EXPECT_EQ(wide.mesh.vertices[m].pos, Float2(0, 0));

	// Non-finite radii or blurs never reach the segment count.
	const struct
	{
		Circle circle;
		double blur;
	} nothing[] = {{{0, 0, NAN}, 10}, {{0, 0, 10}, NAN}, {{0, 0, INFINITY}, 10}, {{0, 0, 10}, -1}};
	for (const auto& c : nothing)
	{
		calls().clear();
		c.circle.drawShadow({0, 0}, c.blur);
		EXPECT_TRUE(calls().empty()) << c.circle.r << " blur " << c.blur;
	}
}

TEST_F(ShapeDrawing, RoundRectShadow)
{
	// Radius 20 with blur 10 gives inner corner radius 20 - 5 = 15 and outer 20 + 5 = 25.
	const ShapeCall& call = only([&] { RoundRect(0, 0, 200, 100, 20).drawShadow({0, 0}, 10, 0, A); });
	ASSERT_EQ(call.name, "addMeshBuffer(box shadow)");
	const uint32 n = 11; // CornerPointCount(25)
	// The layout is the 4 corner centres, then 4 inner arcs of n points each, then 4 outer arcs of
	// n points each: 8n + 4.
	ASSERT_EQ(call.mesh.vertices.size(), 8 * n + 4);
	ASSERT_EQ(call.mesh.indices.size(), 36 * n + 18);
	// Corner centres (20, 20)-(180, 80); inner radius 15, outer 25.
	const std::vector<Float2> box{{180, 20}, {180, 80}, {20, 80}, {20, 20}};
	// The corners are ordered top-right, bottom-right, bottom-left, top-left.
	for (uint32 k = 0; k < 4; ++k)
		EXPECT_EQ(call.mesh.vertices[k].pos, box[k]);
	// The top-right inner arc starts straight above its centre, at 20 - 15 = 5; the outer arc
	// starts at 20 - 25 = -5.
	EXPECT_EQ(call.mesh.vertices[4].pos, Float2(180, 5));
	EXPECT_EQ(call.mesh.vertices[4].tex, Float2(0.5f, 0.5f));
	EXPECT_EQ(call.mesh.vertices[4 + 4 * n].pos, Float2(180, -5));
	EXPECT_EQ(call.mesh.vertices[4 + 4 * n].tex, Float2(0.5f, 0));
	// The bottom-right arc runs from its right end down to its bottom.
	EXPECT_NEAR(call.mesh.vertices[4 + n].pos.x, 195, 1e-4);
	EXPECT_NEAR(call.mesh.vertices[4 + n].pos.y, 80, 1e-4);
	EXPECT_NEAR(call.mesh.vertices[4 + 2 * n - 1].pos.x, 180, 1e-4);
	EXPECT_NEAR(call.mesh.vertices[4 + 2 * n - 1].pos.y, 95, 1e-4);
	// Two triangles between the corner centres fill the middle, then the fan of corner 0 over its
	// inner arc begins.
	const std::vector<uint16> head{3, 0, 2, 2, 0, 1, 0, 4, 5};
	EXPECT_EQ(std::vector<uint16>(call.mesh.indices.begin(), call.mesh.indices.begin() + 9), head);
	for (const uint16 i : call.mesh.indices)
		ASSERT_LT(i, call.mesh.vertices.size());
	// The triangles tile the outer outline without overlap.
	EXPECT_NEAR(MeshArea(call.mesh), OutlineArea(call.mesh, 4 + 4 * n, 4 * n), 0.5);

	const struct
	{
		RoundRect rect;
		double blur;
	} nothing[] = {{{0, 0, 10, 10, 2}, -0.5}, {{0, 0, 10, 10, 2}, NAN}, {{0, 0, 10, 10, NAN}, 4},
	               {{0, 0, INFINITY, 10, 2}, 4}};
	for (const auto& c : nothing)
	{
		calls().clear();
		c.rect.drawShadow({0, 0}, c.blur);
		EXPECT_TRUE(calls().empty()) << c.rect.w << " r " << c.rect.r << " blur " << c.blur;
	}
}

TEST_F(ShapeDrawing, PolygonsAndTheirFrames)
{
	// A large square with one square hole.
	const Polygon spot{Array<Vec2>{{-800, -600}, {1600, -600}, {1600, 1200}, {-800, 1200}},
	                   {Array<Vec2>{{450, 250}, {350, 250}, {350, 350}, {450, 350}}}};
	const ShapeCall& fill = only([&] { spot.draw(A); });
	ASSERT_EQ(fill.name, "addPolygon");
	EXPECT_EQ(fill.vertices, std::vector<Float2>(spot.vertices().begin(), spot.vertices().end()));
	EXPECT_EQ(fill.indices, std::vector<uint16>(spot.indices().begin(), spot.indices().end()));
	EXPECT_FALSE(fill.offset.has_value());
	EXPECT_EQ(fill.colors, std::vector<Float4>{FA});
	// The offset overload records the offset, not moved vertices.
	EXPECT_EQ(only([&] { spot.draw(Vec2{3, 4}, A); }).offset, Optional<Float2>(Float2(3, 4)));

	const ShapeCall& turned = only([&] { spot.drawTransformed(0.5, 0.25, {7, 8}, B); });
	EXPECT_EQ(turned.name, "addPolygonTransformed");
	// The four transform arguments are recorded as floats in the order given.
	EXPECT_EQ(turned.numbers, (std::vector<float>{0.5f, 0.25f, 7, 8}));

	// An empty polygon still makes its fill call, with nothing in it, and draws no frames.
	EXPECT_TRUE(only([] { Polygon{}.draw(); }).indices.empty());
	calls().clear();
	Polygon{}.drawFrame(2);
	Polygon{}.drawWireframe(2);
	EXPECT_TRUE(calls().empty());

	// One closed addLineString per ring, outer first and then each hole, each carrying the offset.
	spot.drawFrame(Vec2{1, 2}, 3, A);
	ASSERT_EQ(calls().size(), 2u);
	EXPECT_EQ(calls()[0].points, std::vector<Vec2>(spot.outer().begin(), spot.outer().end()));
	EXPECT_EQ(calls()[1].points, std::vector<Vec2>(spot.inners()[0].begin(), spot.inners()[0].end()));
	for (const ShapeCall& c : calls())
	{
		EXPECT_EQ(c.offset, Optional<Float2>(Float2(1, 2)));
		EXPECT_TRUE(c.closed);
		EXPECT_FALSE(c.cornerFlag);
		EXPECT_EQ(c.numbers, std::vector<float>{3});
	}

	calls().clear();
	spot.drawWireframe(10, 20, 2, B);
	// The wireframe draws one closed string per triangle, the triangle moved by the offset.
	ASSERT_EQ(calls().size(), spot.num_triangles());
	for (uint32 t = 0; t < spot.num_triangles(); ++t)
	{
		const Triangle tri = spot.triangle(t).movedBy(10, 20);
		EXPECT_EQ(calls()[t].points, (std::vector<Vec2>{tri.p0, tri.p1, tri.p2}));
		EXPECT_EQ(calls()[t].numbers, std::vector<float>{2});
		EXPECT_TRUE(calls()[t].closed);
	}
}

TEST_F(ShapeDrawing, LineStringsAndSplines)
{
	// A single point draws nothing, whether open or closed, and an empty string draws no
	// Catmull-Rom curve.
	const LineString one{Vec2{1, 1}};
	const LineString two{Vec2{0, 0}, Vec2{10, 0}};
	const LineString three{Vec2{0, 0}, Vec2{10, 0}, Vec2{5, 8}};
	calls().clear();
	one.drawClosed(A);
	one.draw(2, A);
	LineString{}.drawCatmullRom();
	EXPECT_TRUE(calls().empty());

	const struct
	{
		const char* what;
		std::function<void()> draw;
		size_t points;
		bool closed;
		float thickness;
		LineStyle style;
	} cases[] = {
	    {"drawClosed of 2 points", [&] { two.drawClosed(A); }, 2, true, 1, LineStyle::Default},
	    {"draw", [&] { three.draw(A); }, 3, false, 1, LineStyle::Default},
	    {"draw(thickness)", [&] { three.draw(4, A); }, 3, false, 4, LineStyle::Default},
	    {"draw(style)", [&] { three.draw(LineStyle::RoundCap, 4, A); }, 3, false, 4, LineStyle::RoundCap},
	    {"drawClosed(style)", [&] { three.drawClosed(LineStyle::SquareDot, 4, A); }, 3, true, 4,
	     LineStyle::SquareDot},
	    {"Catmull-Rom of 2 points", [&] { two.drawCatmullRom(A); }, 25, false, 1, LineStyle::Default},
	    {"closed Catmull-Rom of 3 points", [&] { three.drawCatmullRomClosed(A); }, 73, true, 1, LineStyle::Default},
	    {"Catmull-Rom, 4 per segment", [&] { three.drawCatmullRom(2, A, 4); }, 9, false, 2, LineStyle::Default},
	    {"closed Catmull-Rom, style", [&] { three.drawCatmullRomClosed(LineStyle::RoundCap, 3, A, 2); }, 7, true, 3,
	     LineStyle::RoundCap},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const ShapeCall& call = only(c.draw);
		ASSERT_EQ(call.name, "addLineString");
		EXPECT_EQ(call.points.size(), c.points);
		EXPECT_EQ(call.closed, c.closed);
		EXPECT_EQ(call.numbers, std::vector<float>{c.thickness});
		EXPECT_EQ(call.style, c.style);
		EXPECT_FALSE(call.cornerFlag);
		EXPECT_FALSE(call.offset.has_value());
	}
}

TEST_F(ShapeDrawing, LongLineStringsAreDrawnInPiecesThatMeet)
{
	// 3000 points 10 px apart closed at 24 per segment: 72001 points, more than one call takes.
	LineString many;
	for (int i = 0; i < 3000; ++i)
		many << Vec2{std::sin(i * 0.01) * 1000, -std::cos(i * 0.01) * 1000};
	const LineString line = many.catmullRom(24);
	const LineString ring = many.catmullRomClosed(24);
	Array<Vec2> disc;
	// 65536 points on a circle, more than uint16 indices can address in one piece.
	for (int i = 0; i < 65536; ++i)
		disc.push_back({std::sin(i * 9.587e-5) * 10000, -std::cos(i * 9.587e-5) * 10000});
	const Polygon big{disc};
	ASSERT_FALSE(big.isEmpty());

	// The style every piece should carry when the whole string is not dotted: no cap, not round,
	// not dotted.
	constexpr LineStyle Plain{LineStyleParameters{0.0, false, false, false, false}};
	const struct
	{
		const char* what;
		std::function<void()> draw;
		const Array<Vec2>& points;
		LineStyle pieceStyle;
		bool closed;
		// Round caps add two addCirclePie calls, one for each end, after the pieces.
		uint64 pies;
	} cases[] = {
	    {"closed Catmull-Rom", [&] { many.drawCatmullRomClosed(A); }, ring, Plain, true, 0},
	    {"square caps", [&] { line.draw(2, A); }, line, Plain, false, 0},
	    {"round caps", [&] { line.draw(LineStyle::RoundCap, 2, A); }, line, Plain, false, 2},
	    {"square dots", [&] { line.draw(LineStyle::SquareDot, 2, A); }, line, LineStyle::SquareDot, false, 0},
	    {"polygon frame", [&] { big.drawFrame(1, A); }, disc, Plain, true, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		calls().clear();
		// A long string must be split without writing to the engine's line log.
		engine.log().lines.clear();
		c.draw();
		EXPECT_TRUE(engine.log().lines.empty());
		// At least three pieces plus any pies, so the split really happened.
		ASSERT_GT(calls().size(), 2u + c.pies);
		const size_t pieces = calls().size() - c.pies;
		for (size_t i = 0; i < calls().size(); ++i)
		{
			const ShapeCall& call = calls()[i];
			// Pies come last, after all line pieces.
			if (i >= pieces)
			{
				EXPECT_EQ(call.name, "addCirclePie");
				continue;
			}
			ASSERT_EQ(call.name, "addLineString");
			// What the builder asks the batch for stays within one request: a dotted segment takes 6 indices,
			// a stroke point up to two points after the sharp-turn split, 6 indices each.
			EXPECT_LE(c.pieceStyle.isDotted ? (call.points.size() - 1) * 6 : call.points.size() * 12, 65535u);
			// Pieces are always open; a closed string is closed by its last piece returning to the
			// start.
			EXPECT_FALSE(call.closed);
			EXPECT_EQ(call.style.hasCap, c.pieceStyle.hasCap);
			EXPECT_EQ(call.style.isRound, c.pieceStyle.isRound);
			EXPECT_EQ(call.style.isDotted, c.pieceStyle.isDotted);
			EXPECT_EQ(call.colors, std::vector<Float4>{FA});
			if (i > 0)
			{
				// Each piece starts where the previous one ended, so the pieces join without gaps.
				EXPECT_EQ(call.points.front(), calls()[i - 1].points.back()) << "piece " << i;
			}
		}
		// From the first point to the last, or round the ring back to where it opened.
		const std::vector<Vec2>& first = calls().front().points;
		const std::vector<Vec2>& last = calls()[pieces - 1].points;
		if (c.closed)
		{
			EXPECT_EQ(last.back(), first.front());
		}
		else if (c.pieceStyle.isDotted || c.pies)
		{
			EXPECT_EQ(first.front(), c.points.front());
			EXPECT_EQ(last.back(), c.points.back());
		}
		else
		{
			// Square caps: the ends moved out by half the thickness along the end segments.
			EXPECT_NEAR(first.front().distanceFrom(c.points.front()), 1.0, 1e-4);
			EXPECT_NEAR(last.back().distanceFrom(c.points.back()), 1.0, 1e-4);
		}
	}

	// A straight string of 10000 points needs no more than one request: it stays one call, as given.
	LineString straight;
	for (int i = 0; i < 10000; ++i)
		straight << Vec2{i * 0.5, 3.0};
	const ShapeCall& one = only([&] { straight.drawClosed(LineStyle::RoundCap, 2, A); });
	EXPECT_EQ(one.points.size(), 10000u);
	EXPECT_TRUE(one.closed);
	EXPECT_EQ(one.style, LineStyle::RoundCap);
}

TEST_F(ShapeDrawing, LargeTriangulationsAreDrawnInParts)
{
	Array<Vec2> disc;
	for (int i = 0; i < 65536; ++i)
		disc.push_back({std::sin(i * 9.587e-5) * 1000, -std::cos(i * 9.587e-5) * 1000});
	const Polygon big{disc};
	const Shape2D ngon = Shape2D::Ngon(65536, 500);
	const Array<uint16> ngonIndices = ngon.indices();

	using Tri = std::tuple<float, float, float, float, float, float>;
	// Triangles keyed by their coordinates, so that re-indexing within each part and the order of
	// the parts do not matter. A multiset keeps duplicates, so a triangle drawn twice or dropped
	// is caught.
	const auto triangles = [](const std::vector<Float2>& v, const std::vector<uint16>& idx) {
		std::multiset<Tri> out;
		for (size_t i = 0; i + 2 < idx.size(); i += 3)
			out.insert({v[idx[i]].x, v[idx[i]].y, v[idx[i + 1]].x, v[idx[i + 1]].y, v[idx[i + 2]].x, v[idx[i + 2]].y});
		return out;
	};
	const struct
	{
		const char* what;
		std::function<void()> draw;
		std::vector<Float2> vertices;
		std::vector<uint16> indices;
		const char* call;
	} cases[] = {
	    {"Polygon::draw", [&] { big.draw(A); }, {big.vertices().begin(), big.vertices().end()},
	     {big.indices().begin(), big.indices().end()}, "addPolygon"},
	    {"Polygon::draw at an offset", [&] { big.draw(5, 5, A); }, {big.vertices().begin(), big.vertices().end()},
	     {big.indices().begin(), big.indices().end()}, "addPolygon"},
	    {"Polygon::drawTransformed", [&] { big.drawTransformed(0, 1, {0, 0}, A); },
	     {big.vertices().begin(), big.vertices().end()}, {big.indices().begin(), big.indices().end()},
	     "addPolygonTransformed"},
	    {"Shape2D::draw", [&] { ngon.draw(A); }, {ngon.vertices().begin(), ngon.vertices().end()},
	     {ngonIndices.begin(), ngonIndices.end()}, "addPolygon"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		calls().clear();
		c.draw();
		EXPECT_GT(calls().size(), 1u);
		std::multiset<Tri> drawn;
		for (const ShapeCall& call : calls())
		{
			EXPECT_EQ(call.name, c.call);
			EXPECT_LE(call.vertices.size(), 65535u);
			EXPECT_LE(call.indices.size(), 65535u);
			// Each part must index only its own vertices.
			for (const uint16 i : call.indices)
				ASSERT_LT(i, call.vertices.size());
			const auto part = triangles(call.vertices, call.indices);
			drawn.insert(part.begin(), part.end());
		}
		// Together the parts rebuild exactly the full set of triangles.
		EXPECT_TRUE(drawn == triangles(c.vertices, c.indices));
	}
}

TEST_F(ShapeDrawing, RoundedOutlinesFollowTheScaling)
{
	// A radius of 50 on a 40-high rectangle gives a pill whose outline has 38 points, the same as
	// its polygon's outer ring.
	const RoundRect pill{0, 0, 100, 40, 50};
	EXPECT_EQ(RoundRectOutline(pill, 0).size(), 38u);
	EXPECT_EQ(pill.asPolygon().outer().size(), 38u);
	{
		// Under a 2x scale the outline gets more points, 54, and the frame drawn then uses the
		// same count.
		const Transformer2D zoom{Mat3x2::Scale(2)};
		EXPECT_EQ(RoundRectOutline(pill, 0).size(), 54u);
		const ShapeCall& frame = only([&] { pill.drawFrame(2); });
		EXPECT_EQ(frame.points.size(), 54u);
	}
	// Once the transformer's scope ends, the count returns to 38.
	EXPECT_EQ(RoundRectOutline(pill, 0).size(), 38u);
}
