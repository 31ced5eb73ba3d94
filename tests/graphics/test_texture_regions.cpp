// Texture placement, regions and textured shapes against a recording renderer: which rectangles, uv rectangles,
// quads, circles and meshes reach the 2D renderer.
#include <gtest/gtest.h>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>
#include "FakeDrawComponents.hpp"
#include "graphics/MeshBuffer2D.hpp"
#include "graphics/TextureRegion.hpp"
#include "graphics/TexturedCircle.hpp"
#include "graphics/TexturedQuad.hpp"
#include "graphics/TexturedRoundRect.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Quad.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/RoundRect.hpp"

using namespace orb;
using Kind = test::TexturedDraw::Kind;

namespace
{
	// Checks, through a fake engine whose renderer records every textured draw, what textures,
	// texture regions and textured shapes compute and what they hand to the 2D renderer. A fixture
	// owns the engine and a 64x32 texture made by it. Tests call draw methods, often while
	// building a table of cases, and then read the record back in call order, comparing
	// rectangles, uv rectangles, quads, circles, colours and mesh data. The later tests call
	// detail::BuildTexturedRoundRectMesh directly to check vertex counts, winding, uv mapping and
	// empty results.
	constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
	// The uv rectangle covering the whole texture, given as left, top, right, bottom.
	constexpr FloatRect Whole{0, 0, 1, 1};
	const ColorF Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1}, Tint{0.5, 0.25, 1, 0.75};

	// FloatRect compares as edges (left, top, right, bottom) with float tolerance; where names the
	// failing case in the message.
	void ExpectFloatRect(const FloatRect& actual, const FloatRect& expected, const std::string& where)
	{
		EXPECT_FLOAT_EQ(actual.left, expected.left) << where;
		EXPECT_FLOAT_EQ(actual.top, expected.top) << where;
		EXPECT_FLOAT_EQ(actual.right, expected.right) << where;
		EXPECT_FLOAT_EQ(actual.bottom, expected.bottom) << where;
	}

	// RectF compares as position and size (x, y, w, h) with double tolerance.
	void ExpectRectF(const RectF& actual, const RectF& expected, const std::string& where)
	{
		EXPECT_DOUBLE_EQ(actual.x, expected.x) << where;
		EXPECT_DOUBLE_EQ(actual.y, expected.y) << where;
		EXPECT_DOUBLE_EQ(actual.w, expected.w) << where;
		EXPECT_DOUBLE_EQ(actual.h, expected.h) << where;
	}

	// Rotated corners carry cos and sin rounding, so vectors get an absolute tolerance instead of
	// exact equality.
	void ExpectVec(const Vec2& actual, const Vec2& expected, const std::string& where)
	{
		EXPECT_NEAR(actual.x, expected.x, 1e-9) << where;
		EXPECT_NEAR(actual.y, expected.y, 1e-9) << where;
	}

	class TextureRegionTest : public ::testing::Test
	{
	protected:
		// The record lives in the fake renderer owned by m_engine, so it starts empty in each test
		// and grows by one entry per recorded draw.
		[[nodiscard]] std::vector<test::TexturedDraw>& draws() { return m_engine.renderer().draws; }
		// Precondition: at least one draw is recorded, since back() on an empty vector is
		// undefined.
		[[nodiscard]] const test::TexturedDraw& last() { return draws().back(); }

		test::FakeDrawEngine m_engine;
		// At 64x32 one pixel is 1/64 of u and 1/32 of v, so every uv below is a pixel edge divided
		// by these.
		const Texture m_texture = test::FakeDrawEngine::MakeTexture(64, 32);
	};
} // namespace

// Each row draws once while the table is built; the renderer's record is read back in the same order.
TEST_F(TextureRegionTest, DrawsHandTheRectangleAndUvToTheRenderer)
{
	// Pixels 16..48 across and 8..24 down: 16/64 = 0.25, 8/32 = 0.25, 48/64 = 0.75, 24/32 = 0.75.
	const TextureRegion middle = m_texture(16, 8, 32, 16);
	const FloatRect middleUV{0.25f, 0.25f, 0.75f, 0.75f};
	// result is what the draw call returned as x, y, w, h; drawn is the rectangle the renderer got
	// as edges. For example, drawAt(10, 20) gives x = 10 - 64/2 = -22, y = 20 - 32/2 = 4 and right
	// = -22 + 64 = 42.
	const struct
	{
		const char* name;
		RectF result, expected;
		FloatRect drawn, uv;
	} cases[] = {
	    {"texture at (10, 20)", m_texture.draw(10, 20), {10, 20, 64, 32}, {10, 20, 74, 52}, Whole},
	    {"texture at the origin", m_texture.draw(), {0, 0, 64, 32}, {0, 0, 64, 32}, Whole},
	    {"texture at a vector", m_texture.draw(Vec2{1.5, 2.5}), {1.5, 2.5, 64, 32}, {1.5, 2.5, 65.5, 34.5}, Whole},
	    {"texture centred on (10, 20)", m_texture.drawAt(10, 20), {-22, 4, 64, 32}, {-22, 4, 42, 36}, Whole},
	    {"region at (100, 50)", middle.draw(100, 50), {100, 50, 32, 16}, {100, 50, 132, 66}, middleUV},
	    {"region centred on the origin", middle.drawAt(Vec2{0, 0}), {-16, -8, 32, 16}, {-16, -8, 16, 8}, middleUV},
	    {"mirrored texture", m_texture.mirrored().draw(), {0, 0, 64, 32}, {0, 0, 64, 32}, {1, 0, 0, 1}},
	};
	// A mismatch means some row drew zero or several times, which would shift every later pairing,
	// so the test stops rather than compare the wrong entries.
	ASSERT_EQ(draws().size(), std::size(cases));
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		const auto& c = cases[i];
		const test::TexturedDraw& d = draws()[i];
		ExpectRectF(c.result, c.expected, c.name);
		EXPECT_EQ(d.kind, Kind::Region) << c.name;
		EXPECT_EQ(d.texture, m_texture.id()) << c.name;
		ExpectFloatRect(d.rect, c.drawn, c.name);
		ExpectFloatRect(d.uv, c.uv, c.name);
		EXPECT_EQ(d.colors.at(0), (Float4{1, 1, 1, 1})) << c.name << ": white by default";
	}

	// A single tint colour must reach the first colour slot as its Float4.
	m_texture.draw(0, 0, Tint);
	EXPECT_EQ(last().colors.at(0), Tint.toFloat4());
}

TEST_F(TextureRegionTest, FourColourDrawsKeepTheCornerOrder)
{
	// The four colours are expected in the order they were passed, for each of the three
	// overloads.
	const std::vector<Float4> expected{Red.toFloat4(), Green.toFloat4(), Blue.toFloat4(), Tint.toFloat4()};
	ExpectRectF(m_texture.draw(5, 6, Red, Green, Blue, Tint), {5, 6, 64, 32}, "texture at a point");
	// Centring on (32, 16) puts the 64x32 texture back at the origin.
	ExpectRectF(m_texture.drawAt(Vec2{32, 16}, Red, Green, Blue, Tint), {0, 0, 64, 32}, "texture centred");
	ExpectRectF(m_texture(0, 0, 8, 8).draw(Red, Green, Blue, Tint), {0, 0, 8, 8}, "region at the origin");
	ASSERT_EQ(draws().size(), 3u);
	for (const auto& d : draws())
	{
		EXPECT_EQ(d.kind, Kind::Region4);
		EXPECT_EQ(d.colors, expected);
	}
	// An 8x8 region at the origin gives 8/64 = 0.125 across and 8/32 = 0.25 down.
	ExpectFloatRect(draws()[2].uv, {0, 0, 0.125f, 0.25f}, "region uv");
}

TEST_F(TextureRegionTest, PlacementQueriesDrawNothing)
{
	// Integer arguments give an integer Rect and double arguments give a RectF; both carry the
	// full texture size.
	EXPECT_EQ(m_texture.region(3, 4), (Rect{3, 4, 64, 32}));
	EXPECT_EQ(m_texture.region(), (Rect{0, 0, 64, 32}));
	ExpectRectF(m_texture.region(1.5, 2.0), {1.5, 2, 64, 32}, "texture region");
	// regionAt centres the rectangle: 10 - 32 = -22 and 20 - 16 = 4.
	ExpectRectF(m_texture.regionAt(Vec2{10, 20}), {-22, 4, 64, 32}, "texture regionAt");
	const TextureRegion quarter = m_texture(0, 0, 32, 16);
	ExpectRectF(quarter.region(), {0, 0, 32, 16}, "region at the origin");
	// For the 32x16 quarter: 10 - 16 = -6 and 10 - 8 = 2.
	ExpectRectF(quarter.regionAt(10, 10), {-6, 2, 32, 16}, "region centred");
	// None of the placement queries above may record a draw.
	EXPECT_TRUE(draws().empty());
}

TEST_F(TextureRegionTest, RegionsGetTheirUvAndSize)
{
	// These two textures have other proportions for the fitting rows: 200x50 is four times wider
	// than tall, and 20x10 is smaller than the 100x100 box.
	const Texture wide = test::FakeDrawEngine::MakeTexture(200, 50);
	const Texture small = test::FakeDrawEngine::MakeTexture(20, 10);
	const TextureRegion leftHalf = m_texture(0, 0, 32, 32);
	// uv sizes are the uv extent times 64x32, and repeated(2, 3) gives uv 0..2 by 0..3 and size
	// 128x96. The fitted sizes match the smaller of the two ratios: wide.fitted(100, 10) uses
	// 10/50 = 0.2 over 100/200 = 0.5 and gives 40x10. small.fitted(100, 100) uses 5 and gives
	// 100x50 unless scaling up is off. A zero-width leftHalf fitted to 50x40 keeps width 0 and
	// gets height 40.
	const struct
	{
		const char* name;
		TextureRegion region;
		FloatRect uv;
		Float2 size;
	} cases[] = {
	    {"texture converted to a region", m_texture, Whole, {64, 32}},
	    {"left half in pixels", leftHalf, {0, 0, 0.5f, 1}, {32, 32}},
	    {"left half in uv", m_texture.uv(0, 0, 0.5, 1), {0, 0, 0.5f, 1}, {32, 32}},
	    {"uv from a rectangle", m_texture.uv(RectF{0.25, 0.5, 0.5, 0.5}), {0.25f, 0.5f, 0.75f, 1}, {32, 16}},
	    {"pixels from a position and size", m_texture(Vec2{16, 8}, 32, 16), {0.25f, 0.25f, 0.75f, 0.75f}, {32, 16}},
	    {"pixels from a rectangle", m_texture(RectF{16, 8, 32, 16}), {0.25f, 0.25f, 0.75f, 0.75f}, {32, 16}},
	    {"square in pixels", m_texture(8, 8, 16), {0.125f, 0.25f, 0.375f, 0.75f}, {16, 16}},
	    {"pixels from two vectors", m_texture(Vec2{0, 0}, Vec2{64, 8}), {0, 0, 1, 0.25f}, {64, 8}},
	    {"mirrored texture", m_texture.mirrored(), {1, 0, 0, 1}, {64, 32}},
	    {"flipped texture", m_texture.flipped(), {0, 1, 1, 0}, {64, 32}},
	    {"not mirrored", m_texture.mirrored(false), Whole, {64, 32}},
	    {"scaled unevenly", m_texture.scaled(2, 0.5), Whole, {128, 16}},
	    {"resized by the longer side", wide.resized(100), Whole, {100, 25}},
	    {"resized to a size", m_texture.resized(Vec2{10, 20}), Whole, {10, 20}},
	    {"repeated", m_texture.repeated(2, 3), {0, 0, 2, 3}, {128, 96}},
	    {"mapped", m_texture.mapped(16, 8), {0, 0, 0.25f, 0.25f}, {16, 8}},
	    {"fitted into a square", wide.fitted(100, 100), Whole, {100, 25}},
	    {"fitted by height", wide.fitted(100, 10), Whole, {40, 10}},
	    {"fitted and scaled up", small.fitted(100, 100), Whole, {100, 50}},
	    {"fitted without scaling up", small.fitted(Vec2{100, 100}, false), Whole, {20, 10}},
	    {"region resized", leftHalf.resized(100), {0, 0, 0.5f, 1}, {100, 100}},
	    {"region scaled", leftHalf.scaled(3), {0, 0, 0.5f, 1}, {96, 96}},
	    {"region mirrored", leftHalf.mirrored(), {0.5f, 0, 0, 1}, {32, 32}},
	    {"region mirrored twice", leftHalf.mirrored().mirrored(), {0, 0, 0.5f, 1}, {32, 32}},
	    {"region flipped", leftHalf.flipped(), {0, 1, 0.5f, 0}, {32, 32}},
	    {"region not flipped", leftHalf.flipped(false), {0, 0, 0.5f, 1}, {32, 32}},
	    {"region fitted", leftHalf.fitted(64, 16), {0, 0, 0.5f, 1}, {16, 16}},
	    {"zero-width region fitted", leftHalf.scaled(0, 1).fitted(50, 40), {0, 0, 0.5f, 1}, {0, 40}},
	    {"zero-size region fitted", leftHalf.scaled(0).fitted(50, 40), {0, 0, 0.5f, 1}, {0, 0}},
	};
	for (const auto& c : cases)
	{
		// Mirroring swaps uv left and right and flipping swaps top and bottom, so the mirrored
		// left half reads {0.5, 0, 0, 1} and a second mirror restores it.
		ExpectFloatRect(c.region.uvRect, c.uv, c.name);
		EXPECT_FLOAT_EQ(c.region.size.x, c.size.x) << c.name;
		EXPECT_FLOAT_EQ(c.region.size.y, c.size.y) << c.name;
		// Every derived region keeps its source texture.
		EXPECT_FALSE(c.region.texture.isEmpty()) << c.name;
	}
	// Building regions only computes values; no row may record a draw.
	EXPECT_TRUE(draws().empty());
}

// As above, the rows draw while the table is built; rows that draw nothing leave no record.
TEST_F(TextureRegionTest, ClippedDrawsCutRectangleAndUvAlike)
{
	// This clip is far larger than anything drawn, so the overlap is the drawn rectangle itself.
	const RectF everything{-1000, -1000, 3000, 3000};
	const RectF rightOfCentre{32, 0, 100, 100};
	// drawn says whether the row must reach the renderer, and rect and uv are then the recorded
	// edges. For an empty overlap the expected result keeps the larger left and top of texture and
	// clip with zero size: a clip at (100, 100) gives (100, 100), and a clip at (0, 0) gives the
	// texture's (10, 20). The uv is cut in proportion: a clip from x = 32 starts u at 32/64 = 0.5,
	// and on the mirrored texture u runs from 0.5 down to 0.
	const struct
	{
		const char* name;
		RectF result, expected;
		bool drawn;
		FloatRect rect, uv;
	} cases[] = {
	    {"clip beside the texture", m_texture.drawClipped(10, 20, RectF{100, 100, 10, 10}), {100, 100, 0, 0}, false},
	    {"clip left of the texture", m_texture.drawClipped(10, 20, RectF{0, 0, 5, 50}), {10, 20, 0, 0}, false},
	    {"right half",
	     m_texture.drawClipped(0, 0, rightOfCentre),
	     {32, 0, 32, 32},
	     true,
	     {32, 0, 64, 32},
	     {0.5, 0, 1, 1}},
	    {"clip around everything",
	     m_texture.drawClipped(Vec2{5, 5}, everything),
	     {5, 5, 64, 32},
	     true,
	     {5, 5, 69, 37},
	     Whole},
	    {"top-left quarter",
	     m_texture.drawClipped(0, 0, RectF{0, 0, 32, 16}),
	     {0, 0, 32, 16},
	     true,
	     {0, 0, 32, 16},
	     {0, 0, 0.5, 0.5}},
	    {"centred, right half",
	     m_texture.drawAtClipped(32, 16, rightOfCentre),
	     {32, 0, 32, 32},
	     true,
	     {32, 0, 64, 32},
	     {0.5, 0, 1, 1}},
	    {"region's left half",
	     m_texture(32, 0, 32, 32).drawClipped(0, 0, RectF{0, 0, 16, 100}),
	     {0, 0, 16, 32},
	     true,
	     {0, 0, 16, 32},
	     {0.5, 0, 0.75, 1}},
	    {"mirrored, right half",
	     m_texture.mirrored().drawAtClipped(Vec2{32, 16}, rightOfCentre),
	     {32, 0, 32, 32},
	     true,
	     {32, 0, 64, 32},
	     {0.5, 0, 0, 1}},
	    // Both would divide 0 by 0 for the uv.
	    {"zero-size region", m_texture.scaled(0).drawClipped(10, 10, everything), {10, 10, 0, 0}, false},
	    {"position not a number", m_texture.drawClipped(Nan, 0, everything), {Nan, 0, 0, 0}, false},
	};
	// Index of the next recorded draw; only rows that draw advance it, because the others leave no
	// record.
	size_t next = 0;
	for (const auto& c : cases)
	{
		// NaN never compares equal, so a NaN row checks only that the returned size is zero.
		if (std::isnan(c.expected.x))
		{
			EXPECT_EQ(c.result.size, (Vec2{0, 0})) << c.name;
		}
		else
		{
			ExpectRectF(c.result, c.expected, c.name);
		}
		if (c.drawn)
		{
			// Stops the test if there are fewer records than drawing rows, instead of indexing
			// past the end.
			ASSERT_LT(next, draws().size()) << c.name;
			ExpectFloatRect(draws()[next].rect, c.rect, c.name);
			ExpectFloatRect(draws()[next].uv, c.uv, c.name);
			++next;
		}
	}
	EXPECT_EQ(draws().size(), next) << "draws without a row";
}

TEST_F(TextureRegionTest, RotationTurnsCornersClockwiseAboutThePivot)
{
	// A quarter turn with y pointing down on screen, so (x, y) relative to the pivot becomes (-y,
	// x).
	const double quarter = std::numbers::pi / 2;
	// The pivot is the texture centre (32, 16). p0 at (0, 0) is (-32, -16) from it, turns to (16,
	// -32) and lands at (48, -16).
	const TexturedQuad aboutCentre = m_texture.rotated(quarter);
	// The top-left corner moves to the top right of the turned picture.
	ExpectVec(aboutCentre.quad.p0, {48, -16}, "p0");
	ExpectVec(aboutCentre.quad.p1, {48, 48}, "p1");
	ExpectVec(aboutCentre.quad.p2, {16, 48}, "p2");
	ExpectVec(aboutCentre.quad.p3, {16, -16}, "p3");
	EXPECT_EQ(aboutCentre.center, (Float2{32, 16}));
	ExpectFloatRect(aboutCentre.uvRect, Whole, "texture uv");

	const TexturedQuad aboutCorner = m_texture.rotatedAt(Vec2{0, 0}, quarter);
	// About (0, 0), p1 at (64, 0) goes to (0, 64) and p2 at (64, 32) goes to (-32, 64).
	ExpectVec(aboutCorner.quad.p1, {0, 64}, "p1 about the corner");
	ExpectVec(aboutCorner.quad.p2, {-32, 64}, "p2 about the corner");
	EXPECT_EQ(aboutCorner.center, (Float2{0, 0}));

	// A zero angle leaves the corners of the 32x32 region where they were.
	const TexturedQuad region = m_texture(0, 0, 32, 32).rotatedAt(16, 16, 0);
	ExpectVec(region.quad.p2, {32, 32}, "region unturned");
	ExpectFloatRect(region.uvRect, {0, 0, 0.5f, 1}, "region uv");

	// drawAt places the centre; draw moves by the offset.
	const Quad placed = aboutCentre.drawAt(100, 100);
	// drawAt moves the centre (32, 16) to (100, 100), an offset of (68, 84): (48, -16) becomes
	// (116, 68), and p2 at (16, 48) becomes (84, 132).
	ExpectVec(placed.p0, {116, 68}, "placed p0");
	// rotated and rotatedAt record nothing; only drawAt did.
	ASSERT_EQ(draws().size(), 1u);
	EXPECT_EQ(last().kind, Kind::Quad);
	EXPECT_EQ(last().quad.p0, (Float2{116, 68}));
	EXPECT_EQ(last().quad.p2, (Float2{84, 132}));
	ExpectFloatRect(last().uv, Whole, "drawn uv");
	const Quad moved = region.draw(Vec2{1, 2}, Tint);
	// draw adds the offset to the unturned region, so p0 at (0, 0) lands on (1, 2).
	ExpectVec(moved.p0, {1, 2}, "moved p0");
	EXPECT_EQ(last().colors.at(0), Tint.toFloat4());
}

TEST_F(TextureRegionTest, ShapesCalledWithATextureBecomeTexturedShapes)
{
	// The right half of the texture: u runs from 32/64 = 0.5 to 1.
	const TextureRegion region = m_texture(32, 0, 32, 32);
	const FloatRect regionUV{0.5f, 0, 1, 1};

	// A shape called with a texture keeps its own geometry and takes the texture's whole uv; the
	// corners run clockwise from the top-left.
	const TexturedQuad fromRect = Rect{10, 20, 30, 40}(m_texture);
	ExpectVec(fromRect.quad.p0, {10, 20}, "rect p0");
	ExpectVec(fromRect.quad.p1, {40, 20}, "rect p1");
	ExpectVec(fromRect.quad.p2, {40, 60}, "rect p2");
	ExpectVec(fromRect.quad.p3, {10, 60}, "rect p3");
	// The centre is the middle of the rect: 10 + 30/2 and 20 + 40/2.
	EXPECT_EQ(fromRect.center, (Float2{25, 40}));
	ExpectFloatRect(fromRect.uvRect, Whole, "rect uv");
	EXPECT_EQ(fromRect.texture, m_texture);

	const TexturedQuad fromRectF = RectF{0.5, 0.5, 2, 4}(region);
	EXPECT_EQ(fromRectF.center, (Float2{1.5f, 2.5f}));
	ExpectFloatRect(fromRectF.uvRect, regionUV, "rectF uv");

	const TexturedQuad fromQuad = Quad{0, 0, 4, 0, 4, 2, 0, 2}(region);
	EXPECT_EQ(fromQuad.center, (Float2{2, 1}));
	ExpectFloatRect(fromQuad.uvRect, regionUV, "quad uv");
	// The quad's centre (2, 1) moves to (10, 10), so p0 at (0, 0) goes to (8, 9).
	fromQuad.drawAt(10, 10);
	EXPECT_EQ(last().quad.p0, (Float2{8, 9}));

	// A textured circle's draw returns the circle it drew; given a position, it replaces the
	// centre and keeps the radius.
	EXPECT_EQ((Circle{5, 6, 7}(region).draw()), (Circle{5, 6, 7}));
	EXPECT_EQ(last().kind, Kind::Circle);
	EXPECT_EQ(last().circle, (Circle{5, 6, 7}));
	ExpectFloatRect(last().uv, regionUV, "circle uv");
	EXPECT_EQ((Circle{5, 6, 7}(m_texture).draw(Vec2{1, 2}, Tint)), (Circle{1, 2, 7}));
	EXPECT_EQ(last().circle, (Circle{1, 2, 7}));
	ExpectFloatRect(last().uv, Whole, "circle whole uv");
	EXPECT_EQ(last().colors.at(0), Tint.toFloat4());

	// Round rectangles reach the renderer as a triangle mesh, not as a region.
	const TexturedRoundRect fromRoundRect = RoundRect{0, 0, 40, 20, 5}(region);
	ExpectFloatRect(fromRoundRect.uvRect, regionUV, "round rect uv");
	// drawAt centres the 40x20 shape on (100, 50): 100 - 20 = 80 and 50 - 10 = 40.
	const RoundRect placed = fromRoundRect.drawAt(100, 50);
	EXPECT_EQ(placed.x, 80);
	EXPECT_EQ(placed.y, 40);
	EXPECT_EQ(last().kind, Kind::Mesh);
	EXPECT_EQ(last().texture, m_texture.id());
	EXPECT_EQ(last().startIndex, 0);
	// The whole mesh is drawn in one call, starting from index 0.
	EXPECT_EQ(last().indexCount, last().mesh.indices.size());
	// The bounding box of the vertices must equal the placed rectangle, 80..120 by 40..60, so the
	// mesh is built at the drawn position.
	float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
	for (const Vertex2D& v : last().mesh.vertices)
	{
		minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
		minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
	}
	EXPECT_EQ(minX, 80);
	EXPECT_EQ(maxX, 120);
	EXPECT_EQ(minY, 40);
	EXPECT_EQ(maxY, 60);
	EXPECT_EQ((RoundRect{0, 0, 40, 20, 5}(m_texture).uvRect), Whole);
}

TEST_F(TextureRegionTest, RoundRectWithoutAreaDrawsNothing)
{
	// Zero width yields no mesh, yet draw still returns the shape unchanged.
	EXPECT_EQ((RoundRect{0, 0, 0, 20, 5}(m_texture).draw().h), 20);
	// A NaN height records nothing either.
	RoundRect{0, 0, 20, Nan, 5}(m_texture).draw();
	EXPECT_TRUE(draws().empty());
}

TEST_F(TextureRegionTest, MeshBufferDrawsAllItsIndicesUpToTheLimit)
{
	// 4 vertices and 6 indices, as the counts read back below confirm.
	const MeshBuffer2D small{4, 6};
	small.draw(m_texture);
	ASSERT_EQ(draws().size(), 1u);
	EXPECT_EQ(last().texture, m_texture.id());
	EXPECT_EQ(last().startIndex, 0);
	EXPECT_EQ(last().indexCount, 6);
	EXPECT_EQ(last().mesh.vertices.size(), 4u);

	// A count that does not fit 16 bits is capped instead of wrapping to 70000 - 65536.
	const MeshBuffer2D large{3, 70000};
	large.draw(m_texture);
	EXPECT_EQ(last().indexCount, 65535);
}

namespace
{
	// One row of the vertex-count table: the shape, the scale that turns its radius into the
	// on-screen radius, and the expected vertex count.
	struct MeshCase
	{
		const char* name;
		RoundRect rect;
		float scale;
		uint32 vertices;
	};

	// Twice the signed area of the outline; positive when it runs clockwise on screen.
	double OutlineArea2(const MeshBuffer2D& mesh)
	{
		// Shoelace sum over consecutive vertex pairs, wrapping from the last vertex to the first,
		// with the products taken in double.
		double sum = 0;
		const size_t n = mesh.vertices.size();
		for (size_t i = 0; i < n; ++i)
		{
			const Float2 a = mesh.vertices[i].pos, b = mesh.vertices[(i + 1) % n].pos;
			sum += double(a.x) * b.y - double(b.x) * a.y;
		}
		return sum;
	}
} // namespace

TEST(TexturedRoundRectMesh, VertexCountsFollowTheOnScreenRadius)
{
	// Without vanishing edges each corner contributes n points: 4n vertices.
	const MeshCase cases[] = {
	    {"radius 0: coincident corner points", {0, 0, 100, 40, 0}, 1, 4 * 3},
	    {"on-screen radius 1", {0, 0, 100, 40, 1}, 1, 4 * 3},
	    {"on-screen radius 1.5", {0, 0, 100, 40, 1.5}, 1, 4 * 5},
	    {"on-screen radius 6", {0, 0, 100, 40, 3}, 2, 4 * 5},
	    {"on-screen radius 12", {0, 0, 100, 40, 6}, 2, 4 * 8},
	    {"on-screen radius 13", {0, 0, 100, 40, 13}, 1, 4 * 8},
	    {"on-screen radius 20", {0, 0, 100, 100, 20}, 1, 4 * 10},
	    {"on-screen radius 300", {0, 0, 1000, 1000, 150}, 2, 4 * 64},
	    {"huge on-screen radius", {0, 0, 1e6, 1e6, 1e5}, 1e3f, 4 * 64},
	    {"scale not a number", {0, 0, 100, 40, 10}, std::numeric_limits<float>::quiet_NaN(), 4 * 3},
	    {"capsule (r >= h/2)", {0, 0, 100, 40, 30}, 1, 4 * 10 - 2},
	    {"tall capsule (r >= w/2)", {0, 0, 40, 100, 30}, 1, 4 * 10 - 2},
	    {"circle (w = h = 2r)", {0, 0, 40, 40, 20}, 1, 4 * 10 - 4},
	};
	// Points per corner grow with radius times scale. The count is 3 up to 1, 5 at 1.5 and 6, 8 at
	// 12 and 13, and 10 at 20. It is 64 from 300 on, including the 1e8 of the huge row. A NaN
	// scale gives 3. The capsules lose 2 vertices and the circle loses 4, one per vanished edge;
	// their base of 4 x 10 matches the count for radius 20, half the shorter side.
	for (const auto& c : cases)
	{
		const MeshBuffer2D mesh = detail::BuildTexturedRoundRectMesh(c.rect, Whole, Float4{1, 1, 1, 1}, c.scale);
		ASSERT_EQ(mesh.vertices.size(), c.vertices) << c.name;
		// A fan over v vertices has v - 2 triangles of 3 indices each; for example, 12 vertices
		// give 30 indices.
		ASSERT_EQ(mesh.indices.size(), (c.vertices - 2) * 3) << c.name;
		// A fan from vertex 0 over the outline.
		for (uint32 i = 0; i + 2 < c.vertices; ++i)
		{
			EXPECT_EQ(mesh.indices[i * 3], 0) << c.name;
			EXPECT_EQ(mesh.indices[i * 3 + 1], i + 1) << c.name;
			EXPECT_EQ(mesh.indices[i * 3 + 2], i + 2) << c.name;
		}
		// With zero radius, each corner's points coincide (see the square below). Winding and
		// distinct neighbours are therefore checked only for a positive radius and a numeric
		// scale.
		if (c.rect.r > 0 && !std::isnan(c.scale))
		{
			EXPECT_GT(OutlineArea2(mesh), 0) << c.name << ": clockwise on screen";
			// Where edges vanish their end points are dropped instead of repeated.
			for (size_t i = 0; i < mesh.vertices.size(); ++i)
			{
				const Float2 a = mesh.vertices[i].pos, b = mesh.vertices[(i + 1) % mesh.vertices.size()].pos;
				EXPECT_FALSE(a == b) << c.name << " vertex " << i;
			}
		}
	}
	const MeshBuffer2D square = detail::BuildTexturedRoundRectMesh({0, 0, 100, 40, 0}, Whole, {1, 1, 1, 1}, 1);
	// With radius 0, the top-right corner's three points all sit at (100, 0), so vertex 0 equals
	// vertex 2.
	EXPECT_EQ(square.vertices[0].pos, (Float2{100, 0}));
	EXPECT_EQ(square.vertices[2].pos, (Float2{100, 0}));
}

TEST(TexturedRoundRectMesh, OutlineStretchesTheUvOverTheBoundingRectangle)
{
	const Float4 color{0.25f, 0.5f, 0.75f, 1};
	const FloatRect uv{0.5f, 0, 1, 0.5f};
	// On-screen radius 10: eight points per corner.
	const MeshBuffer2D mesh = detail::BuildTexturedRoundRectMesh({10, 20, 100, 40, 10}, uv, color, 1);
	ASSERT_EQ(mesh.vertices.size(), 32u);
	// Starts at the top end of the top-right corner; its last point is the top of the right edge.
	EXPECT_EQ(mesh.vertices[0].pos, (Float2{100, 20}));
	// u maps x across the bounding rectangle into the uv rectangle: 0.5 + (100 - 10)/100 x 0.5 =
	// 0.95.
	EXPECT_FLOAT_EQ(mesh.vertices[0].tex.x, 0.95f);
	EXPECT_FLOAT_EQ(mesh.vertices[0].tex.y, 0.0f);
	EXPECT_FLOAT_EQ(mesh.vertices[7].pos.x, 110);
	EXPECT_FLOAT_EQ(mesh.vertices[7].pos.y, 30);
	// At (110, 30): u = 0.5 + 100/100 x 0.5 = 1, and v = (30 - 20)/40 x 0.5 = 0.125.
	EXPECT_FLOAT_EQ(mesh.vertices[7].tex.x, 1.0f);
	EXPECT_FLOAT_EQ(mesh.vertices[7].tex.y, 0.125f);
	// Then down the right edge to the bottom-right corner, clockwise round to the top-left corner.
	EXPECT_FLOAT_EQ(mesh.vertices[8].pos.y, 50);
	// The last vertex is the top end of the top-left corner, at left + r = 20, so the outline
	// closes toward vertex 0 along the top edge.
	EXPECT_EQ(mesh.vertices[31].pos, (Float2{20, 20}));
	for (const Vertex2D& v : mesh.vertices)
	{
		EXPECT_EQ(v.color, color);
		EXPECT_FLOAT_EQ(v.tex.x, uv.left + (v.pos.x - 10) / 100 * 0.5f);
		// uv.top is 0, so v needs no offset.
		EXPECT_FLOAT_EQ(v.tex.y, (v.pos.y - 20) / 40 * 0.5f);
	}
	// The corners cut away (4 - pi) r^2 less what the chords leave.
	EXPECT_NEAR(OutlineArea2(mesh) / 2, 100 * 40 - (4 - std::numbers::pi) * 100, 5.0);
}

TEST(TexturedRoundRectMesh, ShapesWithoutAreaOrWithNonFiniteValuesGiveNoMesh)
{
	// Sizes and positions count as the floats the vertices hold: 1e-60 is a zero width, 1e300 not finite.
	const RoundRect cases[] = {
	    {0, 0, 0, 40, 5},
	    {0, 0, 40, 0, 5},
	    {Nan, 0, 40, 40, 5},
	    {0, 0, 40, 40, Nan},
	    {0, 0, std::numeric_limits<double>::infinity(), 40, 5},
	    {0, 0, 1e-60, 40, 5},
	    {1e300, 0, 40, 40, 5},
	};
	// Each case must give no vertices and no indices at all, rather than a degenerate mesh.
	for (const auto& rect : cases)
	{
		const MeshBuffer2D mesh = detail::BuildTexturedRoundRectMesh(rect, Whole, {1, 1, 1, 1}, 1);
		EXPECT_TRUE(mesh.vertices.isEmpty());
		EXPECT_TRUE(mesh.indices.isEmpty());
	}
}
