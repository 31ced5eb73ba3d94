// A custom pixel shader with constants of its own on llvmpipe: each draw sees the constants set before it, beside
// the renderer's own constants.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "Renderer2DGpuTest.hpp"
#include "foundation/Unicode.hpp"
#include "graphics/ConstantBuffer.hpp"
#include "graphics/Shader.hpp"

using namespace orb;
using test::ExpectNear;

namespace
{
	namespace fs = std::filesystem;

	// colour = tint + vertex colour x scale + the renderer's colour add.
	constexpr const char* TintSource = R"(OGSL#version 330 core
// cbuffer PSConstants2D : register(b0)
layout(std140) uniform PSConstants2D
{
	vec4 g_colorAdd;
	vec4 g_sdfParam;
	vec4 g_internal;
};
// cbuffer Tint : register(b1)
layout(std140) uniform Tint
{
	vec4 g_tint;
	vec4 g_scale;
};
in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main()
{
	o_color = g_tint + v_color * g_scale + g_colorAdd;
}
)";

	// Writes the shader source into a directory of its own in SetUp so PixelShader can load it by
	// path, and deletes that directory again in TearDown.
	class CustomShaderTest : public test::Renderer2DGpuTest
	{
	protected:
		void SetUp() override
		{
			Renderer2DGpuTest::SetUp();
			// The process id in the directory name keeps test processes that run at the same time
			// from writing into each other's directory.
			m_dir = fs::temp_directory_path() / ("orb_custom_shader_" + std::to_string(::getpid()));
			fs::create_directories(m_dir);
			// The stream is a temporary, so it is flushed and closed at the end of this statement.
			// The file is therefore complete before tintShader opens it. Binary mode writes the
			// source bytes unchanged.
			std::ofstream{m_dir / "tint.ps", std::ios::binary} << TintSource;
		}
		void TearDown() override
		{
			Renderer2DGpuTest::TearDown();
			fs::remove_all(m_dir);
		}

		[[nodiscard]] PixelShader tintShader() const
		{
			// Binds the block names in TintSource to slots: PSConstants2D, the renderer's own
			// block, to 0 and Tint to 1. Slot 1 is the one the test's setConstants calls write to.
			return PixelShader{Unicode::Widen((m_dir / "tint.ps").string()), {{U"PSConstants2D", 0}, {U"Tint", 1}}};
		}

		fs::path m_dir;
	};

	using test::Red, test::Green, test::Blue;
} // namespace

TEST_F(CustomShaderTest, DrawsSeeTheConstantsSetBeforeThem)
{
	const PixelShader ps = tintShader();
	ASSERT_FALSE(ps.isEmpty());
	m_renderer->setCustomPS(ps);
	{
		// The caller's buffer goes before the flush: the frame keeps it.
		const ConstantBufferBase tint{32};
		// With tint (1,0,0,1), scale 0 and no colour add, o_color = (1,0,0,1) + blue × 0 + 0 =
		// red.
		const Float4 onlyRed[2] = {{1, 0, 0, 1}, {0, 0, 0, 0}};
		m_renderer->setConstants(ShaderStage::Pixel, 1, tint, onlyRed, 2);
		m_renderer->addRect(FloatRect{0, 0, 10, 10}, Blue);
		const Float4 passThrough[2] = {{0, 0, 0, 0}, {1, 1, 1, 1}};
		// Tint 0 and scale 1 pass the vertex colour through, so the rectangle stays blue.
		m_renderer->setConstants(ShaderStage::Pixel, 1, tint, passThrough, 2);
		m_renderer->addRect(FloatRect{20, 0, 30, 10}, Blue);
		// For the red rectangle: (0,1,0,0) + (1,0,0,1) × (0.5,1,1,1) + (0,0,1,0) = (0.5,1,1,1).
		// That is 127.5 in red, which is why pixel (45, 5) allows a tolerance of 1.
		const Float4 greenHalfRed[2] = {{0, 1, 0, 0}, {0.5f, 1, 1, 1}};
		m_renderer->setConstants(ShaderStage::Pixel, 1, tint, greenHalfRed, 2);
		m_renderer->setColorAdd(Float4{0, 0, 1, 0});
		m_renderer->addRect(FloatRect{40, 0, 50, 10}, Red);
		// No data: the buffer keeps what it holds.
		m_renderer->setConstants(ShaderStage::Pixel, 1, tint, nullptr, 0);
		// The buffer still holds greenHalfRed and the colour add is still blue: (0,1,0,0) +
		// (0,1,0,1) × (0.5,1,1,1) + (0,0,1,0) = (0,2,1,1), which clamps to 0,255,255.
		m_renderer->addRect(FloatRect{60, 0, 70, 10}, Green);
	}
	// The draws already queued keep the colour add they were recorded with. The expected pixel at
	// (65, 5) still has its blue.
	m_renderer->setColorAdd(Float4{0, 0, 0, 0});
	m_graphics->flush();

	const auto pixels = scene();
	ExpectNear(pixels.at(5, 5), {255, 0, 0, 255}, 0, "tint alone");
	ExpectNear(pixels.at(25, 5), {0, 0, 255, 255}, 0, "vertex colour through");
	ExpectNear(pixels.at(45, 5), {128, 255, 255, 255}, 1, "tint, scaled vertex colour and colour add");
	ExpectNear(pixels.at(65, 5), {0, 255, 255, 255}, 0, "constants kept over an empty upload");
	// x = 15 lies between the first rectangle (0 to 10) and the second (20 to 30), so no draw
	// covers it.
	ExpectNear(pixels.at(15, 5), {0, 0, 0, 255}, 0, "between the rectangles");
	// After the flush the renderer must no longer report a custom pixel shader.
	EXPECT_FALSE(m_renderer->getCustomPS().has_value());
}
