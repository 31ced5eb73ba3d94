// The 2D renderer inside the graphics component on llvmpipe: record a frame, flush it, read the scene back.
#include "Renderer2DGpuTest.hpp"
#include "graphics/IOrbakTexture.hpp"
#include "graphics/RenderTexture.hpp"
#include "runtime/IOrbakProfiler.hpp"

using namespace orb;

namespace
{
	using test::ExpectNear;
	using test::Pixel;

	// The fixture adds a one-pixel read. The using-declaration keeps the base's scene() reachable,
	// because declaring the overload would otherwise hide it.
	class Renderer2DTest : public test::Renderer2DGpuTest
	{
	protected:
		using Renderer2DGpuTest::scene;
		Pixel scene(int x, int y) { return scene().at(x, y); }
	};

	using test::Red, test::Blue;
} // namespace

TEST_F(Renderer2DTest, InitialisesAndLogs)
{
	EXPECT_TRUE(m_engine.logged("CRenderer2D_D3D11::init()"));
	EXPECT_TRUE(m_engine.logged("ℹ️ CRenderer2D_D3D11 initialized"));
	// A fresh renderer starts with no custom pixel shader.
	EXPECT_FALSE(m_renderer->getCustomPS().has_value());
}

TEST_F(Renderer2DTest, ShapesAndTexturedQuadLandInTheScene)
{
	// Left half green, right half yellow: tells the texture's orientation apart.
	Image image{8, 8, Color{0, 255, 0}};
	// Columns 4 to 7 become yellow, so texels 0 to 3 stay green.
	for (uint32 y = 0; y < 8; ++y)
	{
		for (uint32 x = 4; x < 8; ++x)
		{
			image(x, y) = Color{255, 255, 0};
		}
	}
	const Texture texture{image};
	ASSERT_FALSE(texture.isEmpty());

	m_renderer->addRect(FloatRect{10, 10, 50, 40}, Red);
	// Radius 8 around (50, 25) spans x 42 to 58, which is why (47, 25) and (56, 25) both read
	// blue.
	m_renderer->addCircle(Float2{50, 25}, 8, Blue, Blue); // over the rectangle's right edge
	// Half white over red: red stays 255 and green becomes 255 × 0.5, about 128, hence the
	// tolerance of 1 at (25, 34).
	m_renderer->addRect(FloatRect{20, 30, 30, 38}, Float4{1, 1, 1, 0.5f});
	// UVs from 0 to 1 map texel column 0 to x 10 and column 8 to x 50, so x 14 samples green and x
	// 46 samples yellow.
	m_renderer->addTexturedQuad(texture, FloatQuad{{10, 45}, {50, 45}, {50, 58}, {10, 58}}, FloatRect{0, 0, 1, 1},
	                            Float4{1, 1, 1, 1});
	m_graphics->flush();

	const struct
	{
		int x, y;
		Pixel expected;
		int tolerance;
		const char* where;
	} cases[] = {
	    {15, 15, {255, 0, 0, 255}, 0, "rectangle interior"},
	    {5, 5, {0, 0, 0, 255}, 0, "background"},
	    {47, 25, {0, 0, 255, 255}, 0, "circle drawn after the rectangle covers it"},
	    {56, 25, {0, 0, 255, 255}, 0, "circle outside the rectangle"},
	    {50, 36, {0, 0, 0, 255}, 0, "outside both"},
	    {25, 34, {255, 128, 128, 255}, 1, "half-transparent white over red"},
	    {14, 51, {0, 255, 0, 255}, 0, "left texel half"},
	    {46, 51, {255, 255, 0, 255}, 0, "right texel half"},
	};
	for (const auto& c : cases)
	{
		ExpectNear(scene(c.x, c.y), c.expected, c.tolerance, c.where);
	}
}

TEST_F(Renderer2DTest, StatesCarryIntoDrawsAndFramesStartClean)
{
	m_renderer->setColorMul(Float4{1, 1, 1, 1});
	const size_t commands = m_renderer->getCommands().getList().size();
	// Setting the same colour multiply a second time must add no command.
	m_renderer->setColorMul(Float4{1, 1, 1, 1});
	EXPECT_EQ(m_renderer->getCommands().getList().size(), commands);
	m_renderer->setColorAdd(Float4{0.5f, 0, 0, 0});
	EXPECT_EQ(m_renderer->getColorAdd(), (ColorF{0.5, 0, 0, 0}));
	// Resetting to zero means the draws below get no added colour.
	m_renderer->setColorAdd(Float4{0, 0, 0, 0});

	// Colour multiply and a translation apply to the next draw only from where they are set.
	m_renderer->addRect(FloatRect{0, 0, 10, 10}, Red);
	m_renderer->setColorMul(Float4{0, 1, 1, 1});
	// This is an identity matrix with a (30, 20) translation, so the 0 to 10 rectangle lands on 30
	// to 40 by 20 to 30. The multiply (0, 1, 1, 1) removes red from white, which leaves cyan.
	m_renderer->setLocalTransform(Mat3x2{1, 0, 0, 1, 30, 20});
	m_renderer->addRect(FloatRect{0, 0, 10, 10}, Float4{1, 1, 1, 1});
	m_graphics->flush();
	ExpectNear(scene(5, 5), {255, 0, 0, 255}, 0, "first rectangle, untransformed");
	ExpectNear(scene(35, 25), {0, 255, 255, 255}, 0, "second rectangle, moved and tinted");
	// Pixel (15, 5) lies just right of the first rectangle.
	ExpectNear(scene(5 + 10, 5), {0, 0, 0, 255}, 0, "nothing between");

	// The next frame keeps the carried-over states; an empty frame draws nothing new.
	m_graphics->clear();
	m_graphics->flush();
	ExpectNear(scene(35, 25), {0, 0, 0, 255}, 0, "cleared, nothing redrawn");
	// The local transform set in the earlier frame is still in effect after clear and flush.
	EXPECT_EQ(m_renderer->getLocalTransform()._31, 30.0f);
}

TEST_F(Renderer2DTest, ViewportMapsScenePointsToItsCorner)
{
	// A viewport at (40, 30), 40 x 30 in size. The 0 to 4 rectangle maps to 40 to 44 by 30 to 34.
	m_renderer->setViewport(Rect{40, 30, 40, 30});
	m_renderer->addRect(FloatRect{0, 0, 4, 4}, Red);
	m_graphics->flush();
	ExpectNear(scene(42, 32), {255, 0, 0, 255}, 0, "inside the viewport's corner");
	ExpectNear(scene(2, 2), {0, 0, 0, 255}, 0, "scene origin untouched");
}

TEST_F(Renderer2DTest, CustomShaderLastsOneFrame)
{
	// An empty shader leaves no custom shader set.
	m_renderer->setCustomPS(PixelShader{});
	EXPECT_FALSE(m_renderer->getCustomPS().has_value());
	m_renderer->setCustomPS(PixelShader{U"/engine/shader/shape.ps", {{U"PSConstants2D", 0}}});
	EXPECT_TRUE(m_renderer->getCustomPS().has_value());
	m_renderer->addRect(FloatRect{0, 0, 10, 10}, Red);
	m_graphics->flush();
	// Flushing drops the custom shader, so it lasts only the frame it was set in.
	EXPECT_FALSE(m_renderer->getCustomPS().has_value());
	ExpectNear(scene(5, 5), {255, 0, 0, 255}, 0, "drawn with the custom shader");
}

TEST_F(Renderer2DTest, LineStylesChooseTheirCaps)
{
	// Horizontal lines 10 px thick from x 20 to 60; x 17 is inside a cap of radius 5 but outside the body.
	const struct
	{
		LineStyle style;
		int y;
		bool body, cap;
		const char* name;
	} cases[] = {
	    {LineStyle::SquareCap, 8, true, true, "square cap"},
	    {LineStyle::RoundCap, 22, true, true, "round cap"},
	    {LineStyle::NoCap, 36, true, false, "no cap"},
	    {LineStyleParameters{0.0, false, true, false, false}, 50, false, false, "uncapped round draws nothing"},
	};
	const Float4 colors[2] = {Red, Red};
	for (const auto& c : cases)
	{
		m_renderer->addLine(c.style, Float2{20, float(c.y)}, Float2{60, float(c.y)}, 10, colors);
	}
	m_graphics->flush();
	for (const auto& c : cases)
	{
		ExpectNear(scene(40, c.y), {c.body ? 255 : 0, 0, 0, 255}, 0, c.name);
		ExpectNear(scene(17, c.y), {c.cap ? 255 : 0, 0, 0, 255}, 0, c.name);
	}
}

TEST_F(Renderer2DTest, InternalConstantsOnlyForThePixelStageAndBoxShadowExists)
{
	const size_t commands = m_renderer->getCommands().getList().size();
	// Constants for the vertex stage are ignored and record no command.
	m_renderer->setInternalPSConstants(ShaderStage::Vertex, Float4{1, 2, 3, 4});
	EXPECT_EQ(m_renderer->getCommands().getList().size(), commands);
	m_renderer->setInternalPSConstants(ShaderStage::Pixel, Float4{1, 2, 3, 4});
	// Constants for the pixel stage are kept as the current ones, so z reads back 3.
	EXPECT_EQ(m_renderer->getCommands().getCurrentInternalPSConstants().z, 3.0f);
	EXPECT_FALSE(m_renderer->getBoxShadowTexture().isEmpty());
}

TEST(Renderer2DLetterbox, FitsTheSceneWithBars)
{
	const struct
	{
		Point scene, back;
		LetterboxComposition expected;
	} cases[] = {
	    {{1280, 720}, {1920, 1200}, {1.5f, 0, 60, 1920, 1080}},
	    {{800, 600}, {1600, 600}, {1.0f, 400, 0, 800, 600}},
	    {{800, 600}, {1600, 1200}, {2.0f, 0, 0, 1600, 1200}},
	};
	for (const auto& c : cases)
	{
		// First case: the scale is the smaller of 1920/1280 = 1.5 and 1200/720 ≈ 1.67, so 1.5.
		// That gives a 1920 x 1080 image and bars of (1200 − 1080) / 2 = 60 at the top and bottom.
		// The second case scales by 1 with bars of 400 at the sides, and the third doubles with no
		// bars.
		const LetterboxComposition r = detail::FitScene(c.scene, c.back);
		EXPECT_FLOAT_EQ(r.scale, c.expected.scale);
		EXPECT_FLOAT_EQ(r.x, c.expected.x);
		EXPECT_FLOAT_EQ(r.y, c.expected.y);
		EXPECT_FLOAT_EQ(r.width, c.expected.width);
		EXPECT_FLOAT_EQ(r.height, c.expected.height);
	}
}

TEST_F(Renderer2DTest, LetterboxOfTheRunningScene)
{
	// The 80 x 60 scene is reported at scale 1.
	const LetterboxComposition r = m_renderer->getLetterboxComposition();
	EXPECT_FLOAT_EQ(r.scale, 1.0f);
	EXPECT_FLOAT_EQ(r.width, 80.0f);
	EXPECT_FLOAT_EQ(r.height, 60.0f);
}

TEST_F(Renderer2DTest, SameStateDrawsMergeAndEmptyFramesReportNothing)
{
	auto* profiler = detail::Engine<IOrbakProfiler>();
	ASSERT_NE(profiler, nullptr);
	(void)profiler->endFrame(); // drop what set-up reported

	m_renderer->addRect(FloatRect{0, 0, 10, 10}, Red);
	m_renderer->addRect(FloatRect{20, 0, 30, 10}, Red);
	m_graphics->flush();
	(void)profiler->endFrame();
	// Two rectangles with equal state merge into one draw call of two triangles each. The
	// statistics read here belong to the frame just ended.
	EXPECT_EQ(profiler->getStatistics().drawCalls, 1u);
	EXPECT_EQ(profiler->getStatistics().triangleCount, 4u);

	m_renderer->addRect(FloatRect{0, 0, 10, 10}, Red);
	// Changing the colour multiply between the two rectangles splits them into two draw calls.
	m_renderer->setColorMul(Float4{0, 1, 1, 1});
	m_renderer->addRect(FloatRect{20, 0, 30, 10}, Red);
	m_graphics->flush();
	(void)profiler->endFrame();
	EXPECT_EQ(profiler->getStatistics().drawCalls, 2u);

	// A flush with nothing recorded reports no draws and no triangles.
	m_graphics->flush();
	(void)profiler->endFrame();
	EXPECT_EQ(profiler->getStatistics().drawCalls, 0u);
	EXPECT_EQ(profiler->getStatistics().triangleCount, 0u);
}

TEST_F(Renderer2DTest, LineStringStylesChooseCapsAndClosing)
{
	// An L from (10, 10) over (40, 10) to (40, 40), 6 px thick. (8, 10) lies beyond the first point inside a
	// square or round cap; (25, 25) lies on the closing segment back to (10, 10).
	const Vec2 points[3] = {{10, 10}, {40, 10}, {40, 40}};
	const struct
	{
		LineStyle style;
		bool closed;
		int cap; // red expected at (8, 10); -1: not checked (a closed string has a join there)
		bool closing;
		const char* name;
	} cases[] = {
	    {LineStyle::NoCap, false, 0, false, "no cap, open"},
	    {LineStyle::NoCap, true, 0, false, "no cap is always drawn open"},
	    {LineStyle::SquareCap, false, 255, false, "square cap, open"},
	    {LineStyle::SquareCap, true, -1, true, "square cap, closed"},
	    {LineStyle::RoundCap, false, 255, false, "round cap, open: half discs at both ends"},
	    {LineStyle::RoundCap, true, -1, true, "round cap, closed: no caps"},
	};
	for (const auto& c : cases)
	{
		// Clearing per case keeps one case's pixels out of the next case's checks.
		m_graphics->clear();
		m_renderer->addLineString(c.style, points, 3, none, 6, false, Red, c.closed);
		m_graphics->flush();
		// (25, 10) lies on the first segment and (40, 25) on the second.
		ExpectNear(scene(25, 10), Pixel{255, 0, 0, 255}, 0, c.name);
		ExpectNear(scene(40, 25), Pixel{255, 0, 0, 255}, 0, c.name);
		if (c.cap >= 0)
		{
			ExpectNear(scene(8, 10), Pixel{c.cap, 0, 0, 255}, 0, c.name);
		}
		// (25, 25) is on the diagonal from (40, 40) back to (10, 10), which only a drawn closing
		// segment covers.
		ExpectNear(scene(25, 25), Pixel{c.closing ? 255 : 0, 0, 0, 255}, 0, c.name);
	}

	// The offset moves the body and the round caps alike; the end cap sits past (40, 40) + offset.
	m_graphics->clear();
	// The (20, 10) offset moves the end point to (60, 50). A round cap of radius 3 reaches y 53,
	// so (60, 51) lies in the cap and (60, 45) lies on the body.
	m_renderer->addLineString(LineStyle::RoundCap, points, 3, Float2{20, 10}, 6, false, Blue, false);
	m_graphics->flush();
	ExpectNear(scene(60, 51), Pixel{0, 0, 255, 255}, 0, "offset end cap");
	ExpectNear(scene(60, 45), Pixel{0, 0, 255, 255}, 0, "offset body");

	// Nothing to draw: no points, or an uncapped round or dotted style.
	const size_t commands = m_renderer->getCommands().getList().size();
	m_renderer->addLineString(LineStyle::RoundCap, points, 0, none, 6, false, Red, false);
	m_renderer->addLineString(LineStyleParameters{0.0, false, true, false, false}, points, 3, none, 6, false, Red,
	                          false);
	m_renderer->addLineString(LineStyleParameters{0.0, false, false, true, false}, points, 3, none, 6, false, Red,
	                          false);
	// None of the three calls above may have added a command, which the list size before and after
	// confirms.
	m_renderer->flush();
	EXPECT_EQ(m_renderer->getCommands().getList().size(), commands);
}

TEST_F(Renderer2DTest, DottedLineStringsDrawDots)
{
	const Vec2 points[2] = {{10, 20}, {70, 20}};
	m_renderer->addLineString(LineStyle::SquareDot, points, 2, none, 4, false, Red, false);
	// The same 60 px line, moved to y 40 by the offset.
	m_renderer->addLineString(LineStyle::RoundDot, points, 2, Float2{0, 20}, 4, false, Blue, false);
	m_graphics->flush();
	int red = 0, blue = 0;
	for (int x = 8; x < 72; ++x)
	{
		// Counts lit pixels over the 64 columns from x 8 to 71 on each row, so the bounds require
		// partial coverage.
		red += scene(x, 20)[0] == 255;
		blue += scene(x, 40)[2] > 200;
	}
	// Dots with gaps: some of the line is drawn, not all of it.
	EXPECT_GT(red, 10);
	EXPECT_LT(red, 60);
	EXPECT_GT(blue, 10);
	EXPECT_LT(blue, 60);
}

TEST_F(Renderer2DTest, RenderTargetUnbindsItselfAsATextureFirst)
{
	const RenderTexture target{Point{16, 16}};
	ASSERT_FALSE(target.isEmpty());
	EXPECT_EQ(target.size(), (Point{16, 16}));
	// Blending keeps the target's alpha, so it starts opaque.
	detail::Engine<IOrbakTexture>()->clearRT(target.id(), ColorF{0, 0, 0, 1});
	// Binds the target as a texture in slot 3, so setting it as the target must unbind it.
	m_renderer->setPSTexture(3, Texture{target});
	EXPECT_EQ(m_renderer->getCommands().getCurrentPSTexture(3), target.id());

	m_renderer->setRenderTarget(target);
	EXPECT_EQ(m_renderer->getCommands().getCurrentPSTexture(3), Texture{}.id()); // the empty texture
	ASSERT_TRUE(m_renderer->getRenderTarget().has_value());
	EXPECT_EQ(m_renderer->getRenderTarget()->id(), target.id());

	// The unbinding is in the list before the target change.
	const auto& list = m_renderer->getCommands().getList();
	// Scans from the end, so it returns the last command of that type, or −1 if there is none.
	const auto position = [&](Renderer2DCommandType type)
	{
		for (size_t i = list.size(); i-- > 0;)
		{
			if (list[i].type == type)
			{
				return static_cast<int>(i);
			}
		}
		return -1;
	};
	m_renderer->addRect(FloatRect{0, 0, 16, 16}, Red); // makes the pending target change a command
	// Slot 3's command type is formed as PSTexture0 plus 3.
	const int unbind =
	    position(static_cast<Renderer2DCommandType>(static_cast<uint32>(Renderer2DCommandType::PSTexture0) + 3));
	const int change = position(Renderer2DCommandType::SetRT);
	ASSERT_GE(unbind, 0);
	EXPECT_LT(unbind, change);

	// Drawn into the target, then the target drawn onto the scene.
	m_renderer->setRenderTarget(none);
	EXPECT_FALSE(m_renderer->getRenderTarget().has_value());
	// The target is drawn at (40, 20), 16 px wide, so scene pixel (48, 28) samples texel (8, 8),
	// which the red rectangle filled.
	m_renderer->addTextureRegion(target, FloatRect{40, 20, 56, 36}, FloatRect{0, 0, 1, 1}, Float4{1, 1, 1, 1});
	m_graphics->flush();
	ExpectNear(scene(48, 28), Pixel{255, 0, 0, 255}, 0, "render texture drawn onto the scene");
	ExpectNear(scene(8, 8), Pixel{0, 0, 0, 255}, 0, "nothing drawn into the scene directly");
}

TEST_F(Renderer2DTest, PolygonFrameOverTheCountLimitOfOnePointDrawsNothing)
{
	// Beyond one request the ring goes in pieces; all of its points coincide, so there is no ring to draw.
	Array<Float2> points(70000, Float2{1, 1});
	const size_t commands = m_renderer->getCommands().getList().size();
	// 70,000 points are more than a 16-bit count holds, and the call must not log an error from
	// addPolygonFrame.
	m_renderer->addPolygonFrame(points.data(), points.size(), 2, Red);
	EXPECT_FALSE(m_engine.logged("addPolygonFrame()"));
	m_renderer->flush();
	// No command was recorded, so the coincident points produce no ring to draw.
	EXPECT_EQ(m_renderer->getCommands().getList().size(), commands);
}

TEST_F(Renderer2DTest, SDFTexturesDrawWithTheirOwnShader)
{
	const Image image{4, 4, Color{255, 255, 255}};
	const Texture plain{image};
	const Texture sdf{image, TextureDesc::SDF};
	ASSERT_FALSE(sdf.isEmpty());
	const FloatRect rect{0, 0, 4, 4}, uv{0, 0, 1, 1};
	const Float4 white{1, 1, 1, 1};

	m_renderer->addRect(rect, Red);
	// After each draw, getCurrentPS records which pixel shader that draw selected.
	const uint32 shapePS = m_renderer->getCommands().getCurrentPS();
	m_renderer->addTextureRegion(plain, rect, uv, white);
	const uint32 texturePS = m_renderer->getCommands().getCurrentPS();
	m_renderer->addTextureRegion(sdf, rect, uv, white);
	const uint32 sdfPS = m_renderer->getCommands().getCurrentPS();
	m_renderer->addTexturedQuad(plain, FloatQuad{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, uv, white);
	// A plain texture brings back the plain texture shader, so the shader follows the texture, not
	// the kind of draw.
	EXPECT_EQ(m_renderer->getCommands().getCurrentPS(), texturePS);

	EXPECT_NE(shapePS, texturePS);
	EXPECT_NE(texturePS, sdfPS);
	EXPECT_NE(shapePS, sdfPS);
	// The textured quad leaves the plain texture bound in slot 0.
	EXPECT_EQ(m_renderer->getCommands().getCurrentPSTexture(0), plain.id());

	// A run of draws with one texture, and the same texture in the next frame, keep its shader.
	for (int frame = 0; frame < 2; ++frame)
	{
		for (int i = 0; i < 2; ++i)
		{
			// Repeated draws with the SDF texture keep its shader both within a frame and after
			// the flush.
			m_renderer->addTextureRegion(sdf, rect, uv, white);
			EXPECT_EQ(m_renderer->getCommands().getCurrentPS(), sdfPS) << "frame " << frame << ", draw " << i;
		}
		m_renderer->flush();
	}
}
