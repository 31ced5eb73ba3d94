// Render textures as targets of the 2D renderer on llvmpipe: drawn into, then drawn onto the scene and read back.
#include <algorithm>
#include <string>
#include "Renderer2DGpuTest.hpp"
#include "foundation/Grid.hpp"
#include "graphics/IOrbakTexture.hpp"
#include "graphics/RenderTexture.hpp"

using namespace orb;
using test::ExpectNear;
using test::Pixel;

namespace
{
	using RenderTextureTest = test::Renderer2DGpuTest;
	using T = Renderer2DCommandType;

	using test::Red, test::Green, test::White;
	// A UV rectangle covering the whole texture, 0 to 1 on both axes.
	constexpr FloatRect WholeTexture{0, 0, 1, 1};
	using test::RedPixel, test::GreenPixel, test::BluePixel, test::BlackPixel;

	// Every test here needs the engine's texture component, and the returned pointer is
	// dereferenced as is.
	IOrbakTexture& Textures()
	{
		return *detail::Engine<IOrbakTexture>();
	}
} // namespace

TEST_F(RenderTextureTest, ShapesDrawnIntoItShowOnTheSceneAndInItsReadBack)
{
	const RenderTexture rt{Point{32, 32}};
	ASSERT_FALSE(rt.isEmpty());
	EXPECT_EQ(rt.size(), (Point{32, 32}));
	// Clearing to blue makes every texel that no draw reaches read back as blue.
	Textures().clearRT(rt.id(), ColorF{0, 0, 1, 1});

	// Left half red and a green square on the blue right half; the scene's viewport spans the smaller target.
	m_renderer->setRenderTarget(rt);
	ASSERT_TRUE(m_renderer->getRenderTarget().has_value());
	EXPECT_EQ(m_renderer->getRenderTarget()->id(), rt.id());
	m_renderer->addRect(FloatRect{0, 0, 16, 32}, Red);
	m_renderer->addRect(FloatRect{20, 20, 28, 28}, Green);
	m_renderer->setRenderTarget(none);
	EXPECT_FALSE(m_renderer->getRenderTarget().has_value());
	// The 32 x 32 target is drawn one to one at (40, 10), so texel (x, y) lands on scene pixel (40
	// + x, 10 + y), which is the mapping the loop below checks.
	m_renderer->addTextureRegion(rt, FloatRect{40, 10, 72, 42}, WholeTexture, White);
	m_graphics->flush();

	const test::PixelCase inTexture[] = {
	    {8, 16, RedPixel, "left half"},
	    {24, 8, BluePixel, "cleared part"},
	    {24, 24, GreenPixel, "green square"},
	    {30, 30, BluePixel, "beyond the green square"},
	};
	const auto pixels = scene();
	for (const auto& c : inTexture)
	{
		ExpectNear(pixels.at(40 + c.x, 10 + c.y), c.expected, 0, std::string{"scene, "} + c.where);
	}
	// This is where the red half would be if the two rectangles had gone to the scene instead of
	// the target.
	ExpectNear(pixels.at(8, 16), BlackPixel, 0, "the scene's own corner got none of the target's drawing");
	ExpectNear(pixels.at(36, 26), BlackPixel, 0, "left of the drawn texture");

	Image image;
	// Reads the target's own texels, so the same cases are checked at texture coordinates without
	// the scene offset.
	Textures().readRT(rt.id(), image);
	ASSERT_EQ(image.size(), (Point{32, 32}));
	for (const auto& c : inTexture)
	{
		const Color p = image(c.x, c.y);
		ExpectNear({p.r, p.g, p.b, p.a}, c.expected, 0, std::string{"read back, "} + c.where);
	}
}

TEST_F(RenderTextureTest, FloatTargetKeepsValuesBeyondEightBits)
{
	const RenderTexture rt{Point{8, 8}, TextureFormat::R32G32B32A32_Float};
	ASSERT_FALSE(rt.isEmpty());
	EXPECT_EQ(Textures().getFormat(rt.id()), TextureFormat::R32G32B32A32_Float);
	Textures().clearRT(rt.id(), ColorF{0, 0, 0, 1});
	m_renderer->setRenderTarget(rt);
	// Opaque blending writes the colour as it is, alpha included; 2.5 survives in a float target.
	m_renderer->setBlendState(BlendState::GetPreset(BlendState::Opaque));
	// A green of 2.5 exceeds the 8-bit range, where it would clamp to 1, and opaque blending keeps
	// the 0.5 alpha instead of blending it away.
	m_renderer->addRect(FloatRect{0, 0, 4, 8}, Float4{0.125f, 2.5f, 0.75f, 0.5f});
	m_renderer->setRenderTarget(none);
	m_renderer->setBlendState(BlendState::GetPreset(BlendState::Alpha));
	m_graphics->flush();

	Grid<Float4> grid;
	Textures().readRT(rt.id(), grid);
	ASSERT_EQ(grid.width(), 8u);
	ASSERT_EQ(grid.height(), 8u);
	// Column 1 lies inside the drawn rectangle, which spans x 0 to 4; column 6 lies in the cleared
	// half.
	const Float4 drawn = grid(1, 4), cleared = grid(6, 4);
	EXPECT_FLOAT_EQ(drawn.x, 0.125f);
	EXPECT_FLOAT_EQ(drawn.y, 2.5f);
	EXPECT_FLOAT_EQ(drawn.z, 0.75f);
	EXPECT_FLOAT_EQ(drawn.w, 0.5f);
	EXPECT_FLOAT_EQ(cleared.x, 0.0f);
	EXPECT_FLOAT_EQ(cleared.w, 1.0f);
}

TEST_F(RenderTextureTest, TargetBoundAsTextureIsUnboundFirstAndDrawsKeepFrameOrder)
{
	// Held in an Optional so the caller's handle can be dropped before the flush while recorded
	// draws still refer to it.
	Optional<RenderTexture> rt{RenderTexture{Point{16, 16}}};
	ASSERT_FALSE(rt->isEmpty());
	const AssetID id = rt->id();
	Textures().clearRT(id, ColorF{0, 0, 1, 1});

	// Before: the texture as cleared. Then it becomes the target while it is still the bound texture.
	m_renderer->addTextureRegion(*rt, FloatRect{0, 0, 16, 16}, WholeTexture, White);
	ASSERT_EQ(m_renderer->getCommands().getCurrentPSTexture(0), id);
	m_renderer->setRenderTarget(rt);
	// Making the texture the target takes it out of pixel-shader slot 0, because one texture can't
	// be sampled and rendered into by the same draw.
	EXPECT_NE(m_renderer->getCommands().getCurrentPSTexture(0), id);

	// In the list, the unbinding of slot 0 comes before the target change.
	const auto& commands = m_renderer->getCommands();
	const auto& list = commands.getList();
	const auto boundAs = [&](bool bound)
	{
		// Matches slot-0 texture commands whose texture is this target (bound) or is anything else
		// (unbound).
		return [&, bound](const Renderer2DCommand& c)
		{ return c.type == T::PSTexture0 && (commands.getPSTexture(0, c.index) == id) == bound; };
	};
	const auto isTargetChange = [&](const Renderer2DCommand& c)
	{ return c.type == T::SetRT && commands.getRT(c.index) && commands.getRT(c.index)->id() == id; };
	// The draw turns the pending target change into a command, so the list can be searched for it.
	m_renderer->addRect(FloatRect{0, 0, 16, 16}, Red);
	const auto binding = std::find_if(list.begin(), list.end(), boundAs(true));
	ASSERT_NE(binding, list.end());
	// The search starts at the binding, so it finds an unbinding that comes after the target was
	// bound.
	const auto unbinding = std::find_if(binding, list.end(), boundAs(false));
	const auto targetChange = std::find_if(list.begin(), list.end(), isTargetChange);
	ASSERT_NE(unbinding, list.end());
	ASSERT_NE(targetChange, list.end());
	EXPECT_LT(unbinding, targetChange);
	// Exactly one target change to this texture has been recorded.
	EXPECT_EQ(std::count_if(list.begin(), list.end(), isTargetChange), 1);

	// After: the texture as drawn into. The frame keeps it alive without the caller's handle.
	m_renderer->setRenderTarget(none);
	m_renderer->addTextureRegion(*rt, FloatRect{20, 0, 36, 16}, WholeTexture, White);
	// Drops the caller's handle before the flush, so the draw at (20, 0) depends on the frame
	// alone to keep the texture alive.
	rt.reset();
	m_graphics->flush();

	const auto pixels = scene();
	ExpectNear(pixels.at(8, 8), BluePixel, 0, "drawn before the target changed");
	ExpectNear(pixels.at(28, 8), RedPixel, 0, "drawn after the target changed back");
	ExpectNear(pixels.at(18, 8), BlackPixel, 0, "between");
}

TEST_F(RenderTextureTest, TargetLargerThanTheSceneIsReachedThroughItsViewport)
{
	const RenderTexture rt{Point{128, 96}};
	ASSERT_FALSE(rt.isEmpty());
	Textures().clearRT(rt.id(), ColorF{0, 0, 1, 1});
	m_renderer->setRenderTarget(rt);
	// The default viewport has the scene's size, which is smaller than this target. Widening it to
	// 128 x 96 makes the rectangle at (100, 70) reachable.
	m_renderer->setViewport(Rect{0, 0, 128, 96});
	m_renderer->addRect(FloatRect{100, 70, 120, 90}, Red);
	// Reset before leaving the target, so later draws use the scene's default viewport again.
	m_renderer->setViewport(none);
	m_renderer->setRenderTarget(none);
	m_graphics->flush();

	Image image;
	Textures().readRT(rt.id(), image);
	ASSERT_EQ(image.size(), (Point{128, 96}));
	const auto pixel = [&](int x, int y)
	{
		const Color c = image(x, y);
		return Pixel{c.r, c.g, c.b, c.a};
	};
	ExpectNear(pixel(101, 71), RedPixel, 0, "first pixel beyond the scene's size");
	ExpectNear(pixel(119, 89), RedPixel, 0, "last pixel");
	ExpectNear(pixel(99, 80), BluePixel, 0, "left of it");
	ExpectNear(pixel(40, 30), BluePixel, 0, "inside the scene's size, not drawn");
}

TEST_F(RenderTextureTest, SRGBTargetEncodesOnWriteAndDecodesOnSampling)
{
	const RenderTexture rt{Point{8, 8}, TextureFormat::R8G8B8A8_Unorm_SRGB};
	ASSERT_FALSE(rt.isEmpty());
	// Checks that an sRGB format yields the unmipped sRGB description.
	EXPECT_EQ(rt.getDesc(), TextureDesc::UnmippedSRGB);
	Textures().clearRT(rt.id(), ColorF{0, 0, 0, 1});
	m_renderer->setRenderTarget(rt);
	m_renderer->addRect(FloatRect{0, 0, 8, 8}, Float4{0.5f, 0.5f, 0.5f, 1});
	m_renderer->setRenderTarget(none);
	m_renderer->addTextureRegion(rt, FloatRect{10, 10, 18, 18}, WholeTexture, White);
	m_graphics->flush();

	// Linear 0.5 is stored as its sRGB code 188, and reads as 0.5 again through the texture.
	Image image;
	Textures().readRT(rt.id(), image);
	ASSERT_EQ(image.size(), (Point{8, 8}));
	const Color stored = image(4, 4);
	ExpectNear({stored.r, stored.g, stored.b, stored.a}, {188, 188, 188, 255}, 1, "stored");
	// Sampling decodes the stored sRGB code back to linear 0.5, which the 8-bit scene stores as
	// 128.
	ExpectNear(scene().at(14, 14), {128, 128, 128, 255}, 1, "sampled onto the scene");
}
