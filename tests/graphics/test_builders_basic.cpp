/*
 * Checks Vertex2DBuilder's single-shape builders (rectangles, frames, quads, triangles and the
 * straight, capped and dotted lines) against a FakeBatch. The FakeBatch records each buffer
 * request made through its callback and exposes the vertices and indices written. The number given
 * to FakeBatch becomes the index of the first vertex, so every expected index list is offset by
 * it. Each test compares the returned index count, positions, colours and texture coordinates with
 * worked values. The last tests show that bad thickness, zero length, a refused request or an
 * unbound callback all make a builder return 0.
 */
#include <gtest/gtest.h>
#include <limits>
#include "BuilderTestSupport.hpp"
#include "graphics/Vertex2DBuilder.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	// Line builders take a begin and an end colour: the two vertices at the begin point get Red
	// and the two at the end get Blue.
	const Float4 Colors2[2] = {Red, Blue};
}

TEST(Vertex2DBuilderBasic, RectWritesCornersColoursAndOffsetIndices)
{
	// A base of 10 makes the rectangle's four vertices 10 to 13.
	FakeBatch batch{10};
	const Float4 colors[4] = {Red, Green, Blue, White};
	// FloatRect is read here as left, top, right, bottom, so {1, 2, 3, 4} gives corners (1, 2),
	// (3, 2), (1, 4) and (3, 4) in top-left, top-right, bottom-left, bottom-right order.
	ASSERT_EQ(Vertex2DBuilder::BuildRect(batch.callback(), FloatRect{1, 2, 3, 4}, colors), 6);
	EXPECT_EQ(batch.requests, 1);
	EXPECT_EQ(batch.requestedVertices, 4);
	ExpectPos(batch.v(0), 1, 2);
	ExpectPos(batch.v(1), 3, 2);
	ExpectPos(batch.v(2), 1, 4);
	ExpectPos(batch.v(3), 3, 4);
	// Bottom-left takes the fourth colour, bottom-right the third.
	EXPECT_EQ(batch.v(0).color, Red);
	EXPECT_EQ(batch.v(1).color, Green);
	EXPECT_EQ(batch.v(2).color, White);
	EXPECT_EQ(batch.v(3).color, Blue);
	// Two triangles share the 11-12 diagonal: (tl, tr, bl) and (bl, tr, br).
	EXPECT_EQ(batch.writtenIndices(), (std::vector<uint16>{10, 11, 12, 12, 11, 13}));
	// Untextured shapes leave the texture coordinate as the batch memory held it.
	EXPECT_EQ(batch.v(0).tex.x, FakeBatch::SentinelTex);
	EXPECT_TRUE(batch.guardIntact());
}

TEST(Vertex2DBuilderBasic, RectFrameLiesOutsideTheRectangle)
{
	FakeBatch batch{3};
	// With thickness 2 the outer edge moves out from 10..20 to 8..22. The inner colour (Red) and
	// the outer colour (Blue) alternate, giving 8 vertices and 4 sides of 6 indices each.
	ASSERT_EQ(Vertex2DBuilder::BuildRectFrame(batch.callback(), FloatRect{10, 10, 20, 20}, 2, Red, Blue), 24);
	const float expected[8][2] = {{8, 8}, {10, 10}, {8, 22}, {10, 20}, {22, 8}, {20, 10}, {22, 22}, {20, 20}};
	for (uint32 i = 0; i < 8; ++i)
	{
		SCOPED_TRACE(i);
		ExpectPos(batch.v(i), expected[i][0], expected[i][1]);
		EXPECT_EQ(batch.v(i).color, (i % 2) ? Red : Blue);
	}
	const auto indices = batch.writtenIndices();
	for (uint32 i = 0; i < 24; ++i)
	{
		// The written indices are the builder's own RectFrameIndices table shifted by the base
		// vertex 3.
		EXPECT_EQ(indices[i], Vertex2DBuilder::RectFrameIndices[i] + 3);
	}
	EXPECT_TRUE(batch.guardIntact());
}

TEST(Vertex2DBuilderBasic, QuadAndTriangleVertexOrder)
{
	FakeBatch quadBatch;
	const Float4 colors[4] = {Red, Green, Blue, White};
	const FloatQuad quad{{0, 0}, {4, 0}, {5, 5}, {-1, 5}};
	// The quad's points go around its outline, but the vertices come out in the rectangle's corner
	// order, so the third point (5, 5) becomes vertex 3 and the fourth (-1, 5) becomes vertex 2,
	// each keeping its own colour.
	ASSERT_EQ(Vertex2DBuilder::BuildQuad(quadBatch.callback(), quad, colors), 6);
	ExpectPos(quadBatch.v(0), 0, 0);
	ExpectPos(quadBatch.v(1), 4, 0);
	ExpectPos(quadBatch.v(2), -1, 5);
	ExpectPos(quadBatch.v(3), 5, 5);
	EXPECT_EQ(quadBatch.v(2).color, White);
	EXPECT_EQ(quadBatch.v(3).color, Blue);

	FakeBatch triBatch{7};
	const Float2 points[3] = {{0, 0}, {1, 0}, {0, 1}};
	// A triangle needs no shared vertices: three indices from the base 7.
	ASSERT_EQ(Vertex2DBuilder::BuildTriangle(triBatch.callback(), points, Green), 3);
	EXPECT_EQ(triBatch.writtenIndices(), (std::vector<uint16>{7, 8, 9}));
	ExpectPos(triBatch.v(2), 0, 1);
	EXPECT_EQ(triBatch.v(1).color, Green);
}

TEST(Vertex2DBuilderBasic, LineOutlines)
{
	using Builder = uint16 (*)(BufferRequestCallback, const Float2&, const Float2&, float, const Float4(&)[2]);
	// Both line builders share one signature, so a single table can drive both through a function
	// pointer.
	struct Case
	{
		const char* name;
		Builder build;
		float corners[4][2];
	};
	// (0, 0) -> (10, 0), thickness 4: square caps extend by half the thickness.
	const Case cases[] = {
	    {"uncapped", &Vertex2DBuilder::BuildUncappedLine, {{0, 2}, {0, -2}, {10, 2}, {10, -2}}},
	    {"square", &Vertex2DBuilder::BuildSquareCapLine, {{-2, 2}, {-2, -2}, {12, 2}, {12, -2}}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		FakeBatch batch{2};
		// Vertices come in begin pair, end pair order, each pair being the +normal side and then
		// the -normal side, offset by half of thickness 4.
		ASSERT_EQ(c.build(batch.callback(), Float2{0, 0}, Float2{10, 0}, 4, Colors2), 6);
		for (uint32 i = 0; i < 4; ++i)
		{
			ExpectPos(batch.v(i), c.corners[i][0], c.corners[i][1]);
		}
		EXPECT_EQ(batch.v(1).color, Red);
		EXPECT_EQ(batch.v(2).color, Blue);
		EXPECT_EQ(batch.writtenIndices(), (std::vector<uint16>{2, 3, 4, 4, 3, 5}));
	}
}

TEST(Vertex2DBuilderBasic, RoundCapLineReportsTheBeginCapAngle)
{
	struct Case
	{
		Float2 begin, end;
		float angle;
	};
	// Clock angles (0 up, clockwise): the begin cap of a rightward line starts pointing down.
	const Case cases[] = {
	    {{0, 0}, {10, 0}, -3.1415927f},
	    {{0, 0}, {0, 10}, -1.5707964f},
	    {{0, 0}, {-10, 0}, 0.0f},
	};
	for (const Case& c : cases)
	{
		FakeBatch batch;
		// The 99 fills capAngle so that a builder which never wrote it would fail the near-check.
		float capAngle = 99;
		ASSERT_EQ(Vertex2DBuilder::BuildRoundCapLine(batch.callback(), c.begin, c.end, 2, Colors2, capAngle), 6);
		EXPECT_NEAR(capAngle, c.angle, 1e-6f);
		// v(0) is begin plus the unit normal (-dy, dx) times half of thickness 2. For (0, 0) ->
		// (0, 10) that is (-10, 0) / 10 = (-1, 0).
		ExpectPos(batch.v(0), c.begin.x - (c.end.y - c.begin.y) / 10, c.begin.y + (c.end.x - c.begin.x) / 10, 1e-6f);
	}
}

TEST(Vertex2DBuilderBasic, DottedLineTextureCoordinates)
{
	{
		// Square dots: u0 = 3 at offset 0, w = 1 / (thickness * scaling), L = 10 / 4.
		FakeBatch batch;
		// Square dots extend past the ends like square caps, so vertex 0 starts at (-2, 2) with
		// thickness 4.
		ASSERT_EQ(Vertex2DBuilder::BuildSquareDotLine(batch.callback(), {0, 0}, {10, 0}, 4, Colors2, 0, 1), 6);
		ExpectPos(batch.v(0), -2, 2);
		ExpectTex(batch.v(0), 3, 0.25f);
		ExpectTex(batch.v(1), 3, 0.25f);
		// u grows by length over thickness along the line: 3 + 10 / 4 = 5.5 at the end.
		ExpectTex(batch.v(3), 5.5f, 0.25f);
	}
	{
		// A dot offset of 1.5 with thickness 1 is half a phase of 3: u0 = (1 - 0.5) * 3.
		FakeBatch batch;
		ASSERT_EQ(Vertex2DBuilder::BuildSquareDotLine(batch.callback(), {0, 0}, {10, 0}, 1, Colors2, 1.5f, 0.5f), 6);
		ExpectTex(batch.v(0), 1.5f, 1.0f);
	}
	struct RoundCase
	{
		float dotOffset;
		bool align;
		float u0, uEnd;
	};
	// Thickness 2, length 10: L = 5; aligned, L becomes the odd whole number 7 and u0 0.5.
	const RoundCase roundCases[] = {{0, false, 2, 7}, {1, false, 1.5f, 6.5f}, {0, true, 0.5f, 7.5f}};
	for (const RoundCase& c : roundCases)
	{
		FakeBatch batch;
		ASSERT_EQ(
		    Vertex2DBuilder::BuildRoundDotLine(batch.callback(), {0, 0}, {10, 0}, 2, Colors2, c.dotOffset, c.align), 6);
		// Round dots put v = +1 on one side of the line and -1 on the other. u runs from u0 to u0
		// + L, e.g. 2 to 7 when unaligned.
		ExpectTex(batch.v(0), c.u0, 1);
		ExpectTex(batch.v(1), c.u0, -1);
		ExpectTex(batch.v(2), c.uEnd, 1);
		ExpectTex(batch.v(3), c.uEnd, -1);
	}
}

TEST(Vertex2DBuilderBasic, EmptyAndDegenerateLinesRequestNothing)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		Float2 begin, end;
		float thickness;
	};
	// Zero, negative and NaN thickness, and a zero-length line, must all be rejected before any
	// request.
	const Case cases[] = {
	    {{0, 0}, {10, 0}, 0},
	    {{0, 0}, {10, 0}, -1},
	    {{0, 0}, {10, 0}, nan},
	    {{5, 5}, {5, 5}, 3},
	};
	for (const Case& c : cases)
	{
		FakeBatch batch;
		float angle = 0;
		EXPECT_EQ(Vertex2DBuilder::BuildUncappedLine(batch.callback(), c.begin, c.end, c.thickness, Colors2), 0);
		EXPECT_EQ(Vertex2DBuilder::BuildSquareCapLine(batch.callback(), c.begin, c.end, c.thickness, Colors2), 0);
		EXPECT_EQ(Vertex2DBuilder::BuildRoundCapLine(batch.callback(), c.begin, c.end, c.thickness, Colors2, angle), 0);
		EXPECT_EQ(Vertex2DBuilder::BuildSquareDotLine(batch.callback(), c.begin, c.end, c.thickness, Colors2, 0, 1), 0);
		EXPECT_EQ(Vertex2DBuilder::BuildRoundDotLine(batch.callback(), c.begin, c.end, c.thickness, Colors2, 0, true),
		          0);
		// All five builders share this batch, so a count of zero proves that none of them
		// requested.
		EXPECT_EQ(batch.requests, 0);
	}
}

TEST(Vertex2DBuilderBasic, RefusedRequestWritesNothing)
{
	FakeBatch batch;
	// With refuse set, the callback declines each request. Every builder still counts one request
	// but writes nothing and returns 0.
	batch.refuse = true;
	const Float4 colors[4] = {Red, Green, Blue, White};
	EXPECT_EQ(Vertex2DBuilder::BuildRect(batch.callback(), FloatRect{0, 0, 1, 1}, colors), 0);
	EXPECT_EQ(Vertex2DBuilder::BuildRectFrame(batch.callback(), FloatRect{0, 0, 1, 1}, 1, Red, Red), 0);
	EXPECT_EQ(Vertex2DBuilder::BuildSquareCapLine(batch.callback(), {0, 0}, {1, 0}, 1, Colors2), 0);
	EXPECT_EQ(batch.requests, 3);
	EXPECT_TRUE(batch.guardIntact());
	// The first vertex still holds the fill value, which shows that no builder wrote into memory
	// after the refusal.
	EXPECT_EQ(batch.vertices[0].pos.x, FakeBatch::SentinelTex);

	// An unbound callback refuses too.
	EXPECT_EQ(Vertex2DBuilder::BuildRect(BufferRequestCallback{}, FloatRect{0, 0, 1, 1}, Red), 0);
}
