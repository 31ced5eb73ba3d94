// States of the 2D renderer reaching llvmpipe: blend presets, scissoring, local and camera transforms, and a frame
// whose geometry outgrows one sprite batch.
#include <cmath>
#include <string>
#include "Renderer2DGpuTest.hpp"
#include "runtime/IOrbakProfiler.hpp"

using namespace orb;
using test::ExpectNear;
using test::Pixel;

namespace
{
	using RenderStatesTest = test::Renderer2DGpuTest;

	using test::Red, test::Green, test::Blue, test::BlackPixel;

	int Byte(double v)
	{
		return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
	}
} // namespace

TEST_F(RenderStatesTest, BlendPresetsCombineWithTheScene)
{
	// Source (0.6, 0.2, 1, alpha 0.25) over a destination of 0.4 grey. Blending keeps the scene's alpha;
	// without blending the source's alpha is written too.
	const struct
	{
		BlendState::Preset preset;
		double r, g, b, a;
		const char* name;
	} cases[] = {
	    {BlendState::Alpha, 0.45, 0.35, 0.55, 1, "alpha"},
	    {BlendState::Premultiplied, 0.9, 0.5, 1.3, 1, "premultiplied"},
	    {BlendState::Opaque, 0.6, 0.2, 1.0, 0.25, "opaque"},
	    {BlendState::Additive, 0.55, 0.45, 0.65, 1, "additive"},
	    {BlendState::Subtractive, 0.25, 0.35, 0.15, 1, "subtractive"},
	    {BlendState::Multiply, 0.24, 0.08, 0.4, 1, "multiply"},
	    {BlendState::Multiply2X, 0.48, 0.16, 0.8, 1, "multiply 2x"},
	};
	m_renderer->addRect(FloatRect{0, 0, 80, 10}, Float4{0.4f, 0.4f, 0.4f, 1});
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		const float left = 11.0f * i;
		m_renderer->setBlendState(BlendState::GetPreset(cases[i].preset));
		m_renderer->addRect(FloatRect{left, 0, left + 10, 10}, Float4{0.6f, 0.2f, 1.0f, 0.25f});
	}
	m_renderer->setBlendState(BlendState::GetPreset(BlendState::Alpha));
	m_graphics->flush();

	const auto pixels = scene();
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		const auto& c = cases[i];
		ExpectNear(pixels.at(11 * int(i) + 5, 5), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, 1, c.name);
	}
	ExpectNear(pixels.at(78, 5), {102, 102, 102, 255}, 0, "destination alone");
}

TEST_F(RenderStatesTest, ScissorClipsOnlyWithAScissoringRasterizerState)
{
	m_renderer->setRasterizerState(RasterizerState::GetPreset(RasterizerState::SolidCullNoneScissor));
	m_renderer->setScissorRect(Rect{30, 30, 20, 10});
	m_renderer->addRect(FloatRect{0, 0, 80, 60}, Green);
	m_renderer->setRasterizerState(RasterizerState::GetPreset(RasterizerState::SolidCullNone));
	m_renderer->addRect(FloatRect{0, 50, 80, 60}, Blue);
	m_graphics->flush();

	const test::PixelCase cases[] = {
	    {30, 30, {0, 255, 0, 255}, "scissor's first pixel"},
	    {49, 39, {0, 255, 0, 255}, "scissor's last pixel"},
	    // In the 4x multisampled scene llvmpipe lets half the samples of the pixel column and row just before
	    // the scissor pass (single-sample targets are exact), so the probes keep a pixel away.
	    {28, 35, BlackPixel, "left of the scissor"},
	    {50, 35, BlackPixel, "right of the scissor"},
	    {40, 40, BlackPixel, "below the scissor"},
	    {40, 28, BlackPixel, "above the scissor"},
	    {70, 55, {0, 0, 255, 255}, "outside the scissor, drawn without scissoring"},
	};
	test::ExpectPixels(scene(), cases);
	EXPECT_EQ(m_renderer->getScissorRect(), (Rect{30, 30, 20, 10}));
}

TEST_F(RenderStatesTest, LocalTransformAppliesBeforeTheCamera)
{
	m_renderer->setCameraTransform(Mat3x2::Translate(10, 20));
	m_renderer->setLocalTransform(Mat3x2::Scale(2.0));
	EXPECT_FLOAT_EQ(m_renderer->getMaxScaling(), 2.0f);
	// Scaled to 0..10, then moved to (10, 20); the other order would put it at (20, 40).
	m_renderer->addRect(FloatRect{0, 0, 5, 5}, Red);
	m_renderer->setLocalTransform(Mat3x2::Identity());
	m_renderer->setCameraTransform(Mat3x2::Identity());
	m_graphics->flush();

	const auto pixels = scene();
	ExpectNear(pixels.at(11, 21), {255, 0, 0, 255}, 0, "first corner");
	ExpectNear(pixels.at(19, 29), {255, 0, 0, 255}, 0, "last corner");
	ExpectNear(pixels.at(21, 25), BlackPixel, 0, "right of it");
	ExpectNear(pixels.at(15, 31), BlackPixel, 0, "below it");
	ExpectNear(pixels.at(25, 45), BlackPixel, 0, "where the other order would draw");
}

TEST_F(RenderStatesTest, FrameLargerThanOneBatchDrawsEveryShape)
{
	auto* profiler = detail::Engine<IOrbakProfiler>();
	ASSERT_NE(profiler, nullptr);
	(void)profiler->endFrame();

	// 17000 one-pixel rectangles paint the 80 x 60 scene over and over, red, green, blue, then white up to
	// pixel 2599. Their 68000 vertices need a second batch from rectangle 16384 (pixel 1984) on.
	constexpr int Count = 17000, Pixels = 80 * 60;
	const Float4 colors[4] = {Red, Green, Blue, Float4{1, 1, 1, 1}};
	for (int i = 0; i < Count; ++i)
	{
		const float x = float(i % 80), y = float((i / 80) % 60);
		m_renderer->addRect(FloatRect{x, y, x + 1, y + 1}, colors[i / Pixels]);
	}
	m_graphics->flush();
	(void)profiler->endFrame();
	EXPECT_EQ(profiler->getStatistics().drawCalls, 2u); // colours are vertex data: one draw per batch
	EXPECT_EQ(profiler->getStatistics().triangleCount, 2u * Count);

	const auto pixels = scene();
	const Pixel white{255, 255, 255, 255}, blue{0, 0, 255, 255};
	for (const int p : {0, 1983, 1984, 1985, 2599})
	{
		ExpectNear(pixels.at(p % 80, p / 80), white, 0, "last pass, pixel " + std::to_string(p));
	}
	for (const int p : {2600, Pixels - 1})
	{
		ExpectNear(pixels.at(p % 80, p / 80), blue, 0, "blue pass, pixel " + std::to_string(p));
	}
}
