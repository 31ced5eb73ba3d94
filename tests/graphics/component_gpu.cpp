// The graphics component with its shader component on llvmpipe, inside an engine context.
#include <gtest/gtest.h>
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/CShader_D3D11.hpp"
#include "graphics/ConstantBuffer.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/Graphics.hpp"
#include "GraphicsTestSupport.hpp"

using namespace orb;

namespace
{
	// Members are initialised in declaration order, so the logging engine exists and captures
	// messages before the window and the graphics initialisation.
	class GraphicsComponentTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
			ASSERT_NE(m_graphics, nullptr);
			// The 80 x 60 scene matches the window, and the callback reports the whole window as
			// the client rect.
			m_graphics->initWithWindow({m_window.hwnd, Point{80, 60}, [] { return Rect{0, 0, 80, 60}; }});
		}
		// The context goes before the members, and so before GLWindow's destructor tears down the
		// GL context.
		void TearDown() override { m_engine.reset(); }
		bool logged(const std::string& text) const { return m_engine.logged(text); }

		test::LoggedEngine m_engine;
		test::GLWindow m_window{80, 60};
		CGraphics_D3D11* m_graphics = nullptr;
	};
} // namespace

TEST_F(GraphicsComponentTest, InitialisesShadersAndRunsFrames)
{
	EXPECT_TRUE(logged("`d3dcompiler_47.dll` not found. HLSL compiler is not available"));
	EXPECT_TRUE(logged("💠 Created VertexShader[0(null)]"));
	EXPECT_TRUE(logged("💠 Created PixelShader[1]"));
	EXPECT_TRUE(logged("💠 Created PixelShader[2]"));
	EXPECT_TRUE(logged("ℹ️ CShader_D3D11 initialized"));
	EXPECT_TRUE(logged("ℹ️ CGraphics_D3D11 initialized"));
	EXPECT_EQ(m_graphics->getSceneSize(), (Point{80, 60}));
	EXPECT_TRUE(m_graphics->getSceneResolveFiltered());

	Graphics::SetTargetFrameRateHz(240.0);
	EXPECT_EQ(Graphics::GetTargetFrameRateHz(), Optional<double>{240.0});
	// Three full frames of flush, present and clear, paced at the 240 Hz target.
	for (int frame = 0; frame < 3; ++frame)
	{
		m_graphics->flush();
		EXPECT_TRUE(m_graphics->present());
		m_graphics->clear();
	}
	Graphics::SetTargetFrameRateHz(none);
	EXPECT_FALSE(Graphics::GetTargetFrameRateHz().has_value());
	EXPECT_GT(Graphics::GetDisplayRefreshRateHz(), 0.0);
	EXPECT_EQ(Graphics::GetDPIScaling(), 1.0);
}

TEST_F(GraphicsComponentTest, ShaderHandlesReleaseOnceAndNullBindsNothing)
{
	auto* shader = dynamic_cast<CShader_D3D11*>(detail::Engine<IOrbakShader>());
	ASSERT_NE(shader, nullptr);
	{
		// The copy shares the handle. Clearing the log before the scope ends leaves only the
		// release messages, and the count below expects exactly one for both handles.
		PixelShader ps{U"/engine/shader/shape.ps", {{U"PSConstants2D", 0}}};
		ASSERT_FALSE(ps.isEmpty());
		EXPECT_GT(shader->getBinaryPS(ps.id()).size, 4u);
		PixelShader copy = ps;
		m_engine.lines.clear();
	}
	EXPECT_EQ(m_engine.count("♻️ Released PixelShader[3]"), 1);
	// Id 0 binds nothing, and its vertex shader binary is empty.
	shader->setPS(0);
	EXPECT_EQ(shader->getBinaryVS(0).size, 0u);

	// 48 bytes are 12 floats; the data sets the first four and leaves the rest zero.
	ConstantBufferBase buffer{48};
	const float data[12] = {1, 2, 3, 4};
	EXPECT_TRUE(buffer._update(data, sizeof(data)));
	EXPECT_NE(*buffer.getPtr(), nullptr);
}

TEST_F(GraphicsComponentTest, SkipClearScreenAffectsOneFrameStart)
{
	auto* target = m_graphics->getRenderTarget();
	m_graphics->setBackgroundColor(ColorF{1.0, 0.0, 0.0, 1.0});
	// The first clear paints red. The skipped clear keeps red even though the background is now
	// green, and the clear after that paints green.
	m_graphics->clear();
	m_graphics->setBackgroundColor(ColorF{0.0, 1.0, 0.0, 1.0});
	m_graphics->skipClearScreen();
	m_graphics->clear();
	const auto read = [&]
	{
		const auto p =
		    test::ReadPixel(m_graphics->getDevice(), m_graphics->getContext(), target->getCaptureSource().first, 0, 0);
		return std::array<int, 3>{p[0], p[1], p[2]};
	};
	EXPECT_EQ(read(), (std::array<int, 3>{255, 0, 0}));
	m_graphics->clear();
	EXPECT_EQ(read(), (std::array<int, 3>{0, 255, 0}));
}
