/*
 * Checks Vertex2DBuilder's multi-point builders: capped, uncapped and dotted line strings, polygon
 * frames and fills, mesh buffers, indexed vertices, textured shapes, particles and the 16-bit size
 * limit. The anonymous-namespace helpers fix the arguments no test varies (colour Red, no offset
 * unless given, scaling 1), so each case states only points, thickness and flags.
 * ExpectSameGeometry compares two FakeBatch recordings position by position and index by index.
 * That lets tests show equivalences, such as a two-point string matching a single line, or a ring
 * with a repeated closing point matching one without it. For degenerate input the tests rely on
 * FakeBatch's anyNaN, indicesInRange and guardIntact instead of exact positions.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "BuilderTestSupport.hpp"
#include "GraphicsTestSupport.hpp"
#include "graphics/Vertex2DBuilder.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	// The point count is narrowed to uint16, which keeps only the low 16 bits, so every caller
	// here stays below 65536 points.
	uint16 Capped(FakeBatch& batch, const std::vector<Vec2>& points, float thickness, bool closed,
	              bool keepSharpCorners = false, const Optional<Float2>& offset = none, float maxScaling = 1)
	{
		return Vertex2DBuilder::BuildCappedLineString(batch.callback(), points.data(),
		                                              static_cast<uint16>(points.size()), offset, thickness,
		                                              keepSharpCorners, Red, closed, maxScaling);
	}

	// start and end receive the begin and end cap angles that the uncapped string reports.
	uint16 Uncapped(FakeBatch& batch, const std::vector<Vec2>& points, float thickness, float& start, float& end,
	                bool keepSharpCorners = false)
	{
		return Vertex2DBuilder::BuildUncappedLineString(batch.callback(), points.data(),
		                                                static_cast<uint16>(points.size()), none, thickness,
		                                                keepSharpCorners, Red, 1, start, end);
	}

	// The argument order after colour is closed, squareDots, dotOffset, align and then scaling 1.
	uint16 Dotted(FakeBatch& batch, const std::vector<Vec2>& points, float thickness, bool closed, bool squareDots,
	              bool align, float dotOffset = 0)
	{
		return Vertex2DBuilder::BuildDottedLineString(batch.callback(), points.data(),
		                                              static_cast<uint16>(points.size()), none, thickness, Red, closed,
		                                              squareDots, dotOffset, align, 1);
	}

	// Vertex counts are asserted first so the loop cannot read past the shorter recording.
	void ExpectSameGeometry(const FakeBatch& a, const FakeBatch& b)
	{
		ASSERT_EQ(a.requestedVertices, b.requestedVertices);
		for (uint32 i = 0; i < a.requestedVertices; ++i)
		{
			EXPECT_EQ(a.v(i).pos, b.v(i).pos) << i;
		}
		EXPECT_EQ(a.writtenIndices(), b.writtenIndices());
	}

	const Float4 BothRed[2] = {Red, Red};
} // namespace

TEST(Vertex2DBuilderPath, TwoPointStringsMatchTheSingleLines)
{
	FakeBatch line, string;
	ASSERT_EQ(Vertex2DBuilder::BuildSquareCapLine(line.callback(), {1, 2}, {7, 10}, 3, BothRed), 6);
	// A two-point open capped string gives the same 6 indices and square-capped corners as
	// BuildSquareCapLine.
	ASSERT_EQ(Capped(string, {{1, 2}, {7, 10}}, 3, false), 6);
	ExpectSameGeometry(line, string);

	FakeBatch uncappedLine, uncappedString;
	float start = 0, end = 0;
	ASSERT_EQ(Vertex2DBuilder::BuildUncappedLine(uncappedLine.callback(), {1, 2}, {7, 10}, 3, BothRed), 6);
	ASSERT_EQ(Uncapped(uncappedString, {{1, 2}, {7, 10}}, 3, start, end), 6);
	ExpectSameGeometry(uncappedLine, uncappedString);
}

TEST(Vertex2DBuilderPath, CapAnglesFaceAwayFromTheLine)
{
	FakeBatch batch;
	float start = 0, end = 0;
	// Two segments give 12 indices. The begin value -pi matches what a single rightward line
	// reports, and the downward last segment's end cap reports pi/2.
	ASSERT_EQ(Uncapped(batch, {{0, 0}, {10, 0}, {10, 10}}, 2, start, end), 12);
	EXPECT_NEAR(start, -3.1415927f, 1e-6f);
	EXPECT_NEAR(end, 1.5707964f, 1e-6f);
}

TEST(Vertex2DBuilderPath, PointFilter)
{
	{
		// (0.05, 0) is within 0.1 of the first point and dropped.
		FakeBatch filtered, plain;
		ASSERT_EQ(Capped(filtered, {{0, 0}, {0.05, 0}, {10, 0}}, 2, false), 6);
		ASSERT_EQ(Capped(plain, {{0, 0}, {10, 0}}, 2, false), 6);
		ExpectSameGeometry(filtered, plain);
	}
	{
		// At scaling 0.01 the threshold grows to 1 (distance 1 squared).
		FakeBatch batch;
		// Here (0.5, 0) falls inside the enlarged threshold, which leaves one point. That produces
		// nothing and makes no request.
		EXPECT_EQ(Capped(batch, {{0, 0}, {0.5, 0}}, 2, false, false, none, 0.01f), 0);
		EXPECT_EQ(batch.requests, 0);
	}
	{
		FakeBatch batch;
		// Collapsed points, a single point, zero thickness and a null point array with a count of
		// 5 each return 0 without requesting.
		EXPECT_EQ(Capped(batch, {{3, 3}, {3, 3}, {3, 3}}, 2, false), 0);
		EXPECT_EQ(Capped(batch, {{3, 3}}, 2, false), 0);
		EXPECT_EQ(Capped(batch, {{0, 0}, {9, 9}}, 0, false), 0);
		EXPECT_EQ(Vertex2DBuilder::BuildCappedLineString(batch.callback(), nullptr, 5, none, 2, false, Red, false, 1),
		          0);
		EXPECT_EQ(batch.requests, 0);
	}
}

TEST(Vertex2DBuilderPath, ClosedRingWithRepeatedClosingPoint)
{
	const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
	std::vector<Vec2> repeated = square;
	repeated.push_back({0, 0});
	FakeBatch a, b;
	// Four points in a ring give four segments of 6 indices. The appended (0, 0) duplicates the
	// first point and is filtered out.
	ASSERT_EQ(Capped(a, square, 2, true), 24);
	ASSERT_EQ(Capped(b, repeated, 2, true), 24);
	ExpectSameGeometry(a, b);
	// Miter corners of a square ring of thickness 2: one unit inside and outside each corner.
	ExpectPos(a.v(0), 1, 1, 1e-5f);
	ExpectPos(a.v(1), -1, -1, 1e-5f);
	// The last quad joins the last pair to the first.
	const auto indices = a.writtenIndices();
	// The ring adds no vertices to close: pair 3 (vertices 6 and 7) is joined back to pair 0
	// (vertices 0 and 1).
	EXPECT_EQ((std::vector<uint16>(indices.end() - 6, indices.end())), (std::vector<uint16>{6, 7, 0, 0, 7, 1}));
}

TEST(Vertex2DBuilderPath, SharpTurnSplit)
{
	// The third point lies 10 units from the corner at 30 degrees to the first segment, so the
	// path turns back by 150 degrees.
	const double c30 = std::cos(3.14159265358979 / 6), s30 = std::sin(3.14159265358979 / 6);
	struct Case
	{
		const char* name;
		std::vector<Vec2> points;
		bool keepSharpCorners;
		uint16 indices;
	};
	// A turn this sharp gets one extra quad (18 rather than 12 indices) unless keepSharpCorners
	// asks for a plain miter.
	const Case cases[] = {
	    {"right angle", {{0, 0}, {10, 0}, {10, 10}}, false, 12},
	    {"30 degrees", {{0, 0}, {10, 0}, {10 - 10 * c30, 10 * s30}}, false, 18},
	    {"30 degrees kept sharp", {{0, 0}, {10, 0}, {10 - 10 * c30, 10 * s30}}, true, 12},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		FakeBatch batch;
		EXPECT_EQ(Capped(batch, c.points, 2, false, c.keepSharpCorners), c.indices);
		EXPECT_FALSE(batch.anyNaN());
		EXPECT_TRUE(batch.indicesInRange());
	}
	// Right-angle miter: the corner pair sits half a thickness off both segments.
	FakeBatch corner;
	ASSERT_EQ(Capped(corner, {{0, 0}, {10, 0}, {10, 10}}, 2, false), 12);
	// The corner pair sits at (10, 0) plus and minus (-1, 1), a miter reaching sqrt 2 for half
	// thickness 1.
	ExpectPos(corner.v(2), 9, 1, 1e-5f);
	ExpectPos(corner.v(3), 11, -1, 1e-5f);
	// The second segment's end is extended by the half thickness: (10, 10) becomes y = 11, with x
	// = 10 - 1 on the + side.
	ExpectPos(corner.v(4), 9, 11, 1e-5f);
}

TEST(Vertex2DBuilderPath, DegeneratePolylinesStayFinite)
{
	struct Case
	{
		const char* name;
		std::vector<Vec2> points;
		bool closed, keepSharpCorners;
	};
	const Case cases[] = {
	    {"exact reversal", {{0, 0}, {10, 0}, {0, 0}}, false, false},
	    {"exact reversal kept sharp", {{0, 0}, {10, 0}, {0, 0}}, false, true},
	    // Each point is within 0.1 of the one before, yet the fourth lands back on the first kept one.
	    {"creeping back", {{0, 0}, {0.09, 0}, {0.18, 0}, {0, 0}, {5, 5}}, false, true},
	    {"two-point ring", {{0, 0}, {10, 0}}, true, false},
	    {"two-point ring kept sharp", {{0, 0}, {10, 0}}, true, true},
	    {"collinear ring", {{0, 0}, {5, 0}, {10, 0}}, true, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		FakeBatch batch;
		EXPECT_GT(Capped(batch, c.points, 2, c.closed, c.keepSharpCorners), 0);
		EXPECT_FALSE(batch.anyNaN());
		EXPECT_TRUE(batch.indicesInRange());
		EXPECT_TRUE(batch.guardIntact());

		FakeBatch dotted;
		// The dotted count is not checked, only that its output has no NaN.
		Dotted(dotted, c.points, 2, c.closed, false, true);
		EXPECT_FALSE(dotted.anyNaN());
	}
	// A huge scaling makes the split offset vanish in float: still no NaN.
	FakeBatch tiny;
	EXPECT_GT(Capped(tiny, {{0, 0}, {10, 0}, {0, 0.5}}, 2, false, false, none, 1e30f), 0);
	EXPECT_FALSE(tiny.anyNaN());
}

TEST(Vertex2DBuilderPath, OffsetMovesEveryVertex)
{
	FakeBatch plain, moved;
	ASSERT_EQ(Capped(plain, {{0, 0}, {10, 0}, {10, 10}}, 2, false), 12);
	// Every vertex moves by the same (100, -50). Two segments share three pairs, so the loop
	// covers all six vertices.
	ASSERT_EQ(Capped(moved, {{0, 0}, {10, 0}, {10, 10}}, 2, false, false, Float2{100, -50}), 12);
	for (uint32 i = 0; i < 6; ++i)
	{
		EXPECT_EQ(moved.v(i).pos, plain.v(i).pos + Float2(100, -50));
	}
}

TEST(Vertex2DBuilderPath, DottedStringTextureCoordinates)
{
	const std::vector<Vec2> points{{0, 0}, {10, 0}, {20, 0}};
	// Pair distances along the + side: 12 (segment plus caps), 2 (back over the caps), 12.
	struct Case
	{
		const char* name;
		bool squareDots, align;
		float u[4];
		float v;
	};
	const Case cases[] = {
	    {"round", false, false, {2.5f, 8.5f, 9.5f, 15.5f}, 1},
	    {"round aligned", false, true, {0.5f, 11.5f, 13.5f, 21.5f}, 1},
	    {"square", true, false, {3, 9, 10, 16}, 0.5f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		FakeBatch batch;
		// Dotted segments are not joined: 2 segments give 4 vertex pairs (8 vertices) and 12
		// indices.
		ASSERT_EQ(Dotted(batch, points, 2, false, c.squareDots, c.align), 12);
		ASSERT_EQ(batch.requestedVertices, 8);
		// Each segment is capped on its own: the first starts at x = -1, and the second starts at
		// x = 9, one unit before its point (10, 0).
		ExpectPos(batch.v(0), -1, 1);
		ExpectPos(batch.v(4), 9, 1);
		for (uint32 p = 0; p < 4; ++p)
		{
			// Unaligned, u moves by each pair distance over thickness 2 (+6, +1, +6). Square dots
			// use v = 0.5 on both sides, while round dots use +1 and -1.
			ExpectTex(batch.v(2 * p), c.u[p], c.v);
			ExpectTex(batch.v(2 * p + 1), c.u[p], c.squareDots ? c.v : -c.v);
		}
	}
	// A ring closes with a segment back to the first point.
	FakeBatch ring;
	// Three points closed give three segments and 18 indices.
	EXPECT_EQ(Dotted(ring, {{0, 0}, {10, 0}, {10, 10}}, 2, true, true, false), 18);
	// Vertex 8 starts the closing segment (10, 10) -> (0, 0). It is pushed back by (1, 1) / sqrt 2
	// and out along the normal by (1, -1) / sqrt 2, giving (10 + sqrt 2, 10).
	ExpectPos(ring.v(8), 10 + 1.4142135f, 10, 1e-5f);
}

TEST(Vertex2DBuilderPath, PolygonFrameIsAClosedSplitRing)
{
	const Float2 triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
	FakeBatch batch;
	const uint16 count = Vertex2DBuilder::BuildPolygonFrame(batch.callback(), triangle, 3, 2, Red, 1);
	// Its two 45-degree corners are sharp and split; the right angle is not.
	EXPECT_EQ(count, 6 * 5);
	EXPECT_FALSE(batch.anyNaN());
	EXPECT_TRUE(batch.indicesInRange());
}

TEST(Vertex2DBuilderPath, PolygonFills)
{
	Array<Float2> vertices{{0, 0}, {1, 0}, {0, 1}};
	Array<uint16> indices{0, 1, 2};
	FakeBatch batch{20};
	// The offset (5, 5) moves (1, 0) to (6, 5). Indices start at the base 20.
	ASSERT_EQ(Vertex2DBuilder::BuildPolygon(batch.callback(), vertices, indices, Float2{5, 5}, Blue), 3);
	ExpectPos(batch.v(1), 6, 5);
	EXPECT_EQ(batch.v(1).color, Blue);
	EXPECT_EQ(batch.writtenIndices(), (std::vector<uint16>{20, 21, 22}));

	// A quarter turn (s = 1, c = 0) maps (1, 0) to (0, 1) before moving.
	FakeBatch turned;
	ASSERT_EQ(Vertex2DBuilder::BuildPolygonTransformed(turned.callback(), vertices, indices, 1, 0, {5, 5}, Blue), 3);
	// Turning (1, 0) gives (0, 1) and turning (0, 1) gives (-1, 0), each then moved by (5, 5).
	ExpectPos(turned.v(1), 5, 6);
	ExpectPos(turned.v(2), 4, 5);

	FakeBatch empty;
	// An empty vertex or index array returns 0 before any request.
	EXPECT_EQ(Vertex2DBuilder::BuildPolygon(empty.callback(), Array<Float2>{}, indices, none, Blue), 0);
	EXPECT_EQ(Vertex2DBuilder::BuildPolygon(empty.callback(), vertices, Array<uint16>{}, none, Blue), 0);
	EXPECT_EQ(empty.requests, 0);
}

TEST(Vertex2DBuilderPath, MeshBufferAndIndexedVertices)
{
	// A new MeshBuffer2D holds zeroed vertices and indices of the given counts.
	MeshBuffer2D zero{4, 6};
	ASSERT_EQ(zero.vertices.size(), 4u);
	EXPECT_EQ(zero.vertices[3].pos, Float2(0, 0));
	EXPECT_EQ(zero.indices[5], 0);
	// Drawn unfilled, it is a degenerate pair of triangles of six indices.
	FakeBatch unfilled{9};
	EXPECT_EQ(Vertex2DBuilder::BuildMeshBuffer(unfilled.callback(), zero, 0, 6), 6);
	// All six indices are 0, so with base 9 every written index is 9.
	EXPECT_EQ(unfilled.writtenIndices(), (std::vector<uint16>(6, 9)));

	MeshBuffer2D mesh{12, 10};
	for (uint16 i = 0; i < 10; ++i)
	{
		mesh.indices[i] = i;
	}
	mesh.vertices[11].pos = {7, 8};
	struct Case
	{
		uint16 start, count, expected;
	};
	// Mesh indices are 0..9. From start, the remaining indices are clamped and rounded down to
	// whole triangles: start 2 leaves 8 and gives 6, start 0 leaves 10 and gives 9, count 4 gives
	// 3. One remaining index, a start at the end, or a count of 2 gives 0.
	for (const Case c : {Case{2, 100, 6}, {0, 100, 9}, {0, 4, 3}, {9, 10, 0}, {10, 3, 0}, {0, 2, 0}})
	{
		FakeBatch batch{1};
		EXPECT_EQ(Vertex2DBuilder::BuildMeshBuffer(batch.callback(), mesh, c.start, c.count), c.expected)
		    << c.start << " " << c.count;
		if (c.expected)
		{
			// The whole vertex array is requested whatever index range is drawn.
			EXPECT_EQ(batch.requestedVertices, 12);
			EXPECT_EQ(batch.v(11).pos, Float2(7, 8));
			// Index i equals i here, so the first written index is start plus the base 1.
			EXPECT_EQ(batch.writtenIndices().front(), c.start + 1);
		}
		else
		{
			EXPECT_EQ(batch.requests, 0);
		}
	}

	const Vertex2D raw[3] = {{{1, 2}, {0.5f, 0.5f}, Red}, {{3, 4}, {0, 0}, Red}, {{5, 6}, {1, 1}, Red}};
	const uint16 rawIndices[4] = {0, 1, 2, 0};
	FakeBatch batch{3};
	// Four indices round down to one triangle of 3. Texture coordinates are passed through
	// unchanged.
	ASSERT_EQ(Vertex2DBuilder::BuildIndexedVertices(batch.callback(), raw, 3, rawIndices, 4), 3);
	EXPECT_EQ(batch.v(0).tex, Float2(0.5f, 0.5f));
	EXPECT_EQ(batch.writtenIndices(), (std::vector<uint16>{3, 4, 5}));
	// A null vertex array, or fewer than three indices, returns 0.
	EXPECT_EQ(Vertex2DBuilder::BuildIndexedVertices(batch.callback(), nullptr, 3, rawIndices, 3), 0);
	EXPECT_EQ(Vertex2DBuilder::BuildIndexedVertices(batch.callback(), raw, 3, rawIndices, 2), 0);
}

TEST(Vertex2DBuilderPath, TexturedShapes)
{
	const FloatRect uv{0.25f, 0.5f, 0.75f, 1.0f};
	FakeBatch region;
	ASSERT_EQ(Vertex2DBuilder::BuildTextureRegion(region.callback(), FloatRect{0, 0, 8, 4}, uv, Green), 6);
	// The uv rectangle maps corner to corner: top-right gets (0.75, 0.5) and bottom-left gets
	// (0.25, 1.0).
	ExpectTex(region.v(1), 0.75f, 0.5f);
	ExpectTex(region.v(2), 0.25f, 1.0f);
	ExpectPos(region.v(3), 8, 4);

	FakeBatch quad;
	ASSERT_EQ(Vertex2DBuilder::BuildTexturedQuad(quad.callback(), FloatQuad{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, uv, Green),
	          6);
	// Textured quads use the same corner order as BuildQuad, so the fourth point (0, 4) lands in
	// vertex 2.
	ExpectPos(quad.v(2), 0, 4);
	ExpectTex(quad.v(3), 0.75f, 1.0f);

	FakeBatch circle;
	const uint16 count = Vertex2DBuilder::BuildTexturedCircle(circle.callback(), Circle{10, 10, 4}, uv, Green, 1);
	ASSERT_EQ(count, 3 * 18);
	ExpectPos(circle.v(0), 10, 10);
	// The centre vertex takes the middle of the uv rectangle, (0.5, 0.75). The rim at (14, 10)
	// takes its right edge, 0.25 across.
	ExpectTex(circle.v(0), 0.5f, 0.75f);
	ExpectPos(circle.v(1), 14, 10);
	ExpectTex(circle.v(1), 0.75f, 0.75f);
	// Every rim uv lies on the ellipse inscribed in the uv rectangle.
	for (uint32 i = 1; i <= 18; ++i)
	{
		const float du = (circle.v(i).tex.x - 0.5f) / 0.25f, dv = (circle.v(i).tex.y - 0.75f) / 0.25f;
		EXPECT_NEAR(du * du + dv * dv, 1.0f, 1e-5f);
	}
	const auto indices = circle.writtenIndices();
	// The closing fan triangle runs from the last rim vertex 18 through the centre 0 back to rim
	// vertex 1.
	EXPECT_EQ((std::vector<uint16>(indices.end() - 3, indices.end())), (std::vector<uint16>{18, 0, 1}));
}

TEST(Vertex2DBuilderPath, ParticlesAreSquaresTurnedClockwise)
{
	Array<Particle2D> particles(2, Particle2D{});
	particles[0].pos = {10, 10};
	particles[0].startSize = 4;
	particles[0].startColor = Red;
	particles[1].pos = {0, 0};
	particles[1].startSize = 2;
	particles[1].rotation = 1.5707964f;
	FakeBatch batch{8};
	// Size 4 doubled by the size function gives half-size 4, so the corners are (6, 6) and (14,
	// 14). The colour function replaces Red with Blue.
	ASSERT_EQ(Vertex2DBuilder::BuildTexturedParticles(
	              batch.callback(), particles, [](float size, float, float) { return size * 2; },
	              [](const Float4&, float, float) { return Blue; }),
	          12);
	ExpectPos(batch.v(0), 6, 6);
	ExpectPos(batch.v(3), 14, 14);
	ExpectTex(batch.v(1), 1, 0);
	EXPECT_EQ(batch.v(0).color, Blue);
	// A quarter turn clockwise brings the top-left corner to the top-right.
	ExpectPos(batch.v(4), 2, -2, 1e-5f);
	// Two particles of 4 vertices and 6 indices each: the last index is base 8 plus vertex 7.
	EXPECT_EQ(batch.writtenIndices().back(), 8 + 7);
}

TEST(Vertex2DBuilderPath, OversizeShapesAreRefusedWithoutRequest)
{
	// 40000 points need 80000 vertices: more than one request can describe.
	std::vector<Vec2> many(40000);
	for (size_t i = 0; i < many.size(); ++i)
	{
		// The y values alternate between 0 and 1, so consecutive points are at least 1 apart and
		// none are filtered.
		many[i] = {static_cast<double>(i), static_cast<double>(i % 2)};
	}
	FakeBatch batch;
	float start = 0, end = 0;
	{
		test::LoggedEngine engine;
		EXPECT_EQ(Capped(batch, many, 2, false), 0);
		// 239994 indices is 6 times 39999 segments. LoggedEngine captures the failure log, and the
		// last captured line is printed if the match fails.
		EXPECT_TRUE(
		    engine.logged("[fail] Vertex2DBuilder: a shape of 80000 vertices and 239994 indices exceeds the 65535"))
		    << (engine.lines.empty() ? "" : engine.lines.back());
	}
	EXPECT_EQ(Uncapped(batch, many, 2, start, end), 0);
	// 20000 points as separate dotted segments need 4 vertices each: 79996 vertices.
	EXPECT_EQ(Dotted(batch, std::vector<Vec2>(many.begin(), many.begin() + 20000), 2, false, true, false), 0);

	Array<Float2> vertices(70000, Float2{0, 0});
	Array<uint16> indices(30, uint16{0});
	EXPECT_EQ(Vertex2DBuilder::BuildPolygon(batch.callback(), vertices, indices, none, Red), 0);
	Array<Float2> few(3, Float2{0, 0});
	Array<uint16> manyIndices(70002, uint16{0});
	EXPECT_EQ(Vertex2DBuilder::BuildPolygon(batch.callback(), few, manyIndices, none, Red), 0);

	Array<Particle2D> particles(20000, Particle2D{});
	// 20000 particles need 80000 vertices. The callables are left empty because no request is
	// expected.
	EXPECT_EQ(Vertex2DBuilder::BuildTexturedParticles(batch.callback(), particles, {}, {}), 0);

	std::vector<Vertex2D> raw(70000);
	const uint16 rawIndices[3] = {0, 1, 2};
	EXPECT_EQ(Vertex2DBuilder::BuildIndexedVertices(batch.callback(), raw.data(), raw.size(), rawIndices, 3), 0);
	EXPECT_EQ(batch.requests, 0);

	// Indices run out first: 10923 points need 65532 indices and fit, one more point does not.
	many.resize(10924);
	// With keepSharpCorners no split quads are added: 10923 segments times 6 is 65538, just over
	// the limit, while 21848 vertices would still fit.
	EXPECT_EQ(Capped(batch, many, 2, false, true), 0);
	EXPECT_EQ(batch.requests, 0);
	many.resize(10923);
	// 10922 segments times 6 gives 65532 indices, which fits.
	EXPECT_EQ(Capped(batch, many, 2, false, true), 65532);
	EXPECT_TRUE(batch.guardIntact());
}
