// Device selection, swap chain and scene composition on Mesa llvmpipe, read back through staging copies.
#include <gtest/gtest.h>
#include <memory>
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/D3D11Device.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/D3D11StateCaches.hpp"
#include "graphics/D3D11SwapChain.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "Renderer2DGpuTest.hpp"

using namespace orb;

namespace
{
	using test::Pixel;

	// The whole graphics component (device, swap chain, scene target, the 2D renderer's full-screen draw).
	class CompositionTest : public test::Renderer2DGpuTest
	{
	protected:
		void SetUp() override
		{
			Renderer2DGpuTest::SetUp();
			m_renderTarget = m_graphics->getRenderTarget();
			m_swapChain = m_graphics->getSwapChain();
		}

		bool logged(const std::string& text) const { return m_engine.logged(text); }

		Pixel read(ID3D11Texture2D* texture, int x, int y)
		{
			return test::ReadPixel(m_graphics->getDevice(), m_graphics->getContext(), texture, x, y);
		}

		Pixel back(int x, int y)
		{
			ComPtr<ID3D11Texture2D> texture;
			m_swapChain->getSwapChain1()->GetBuffer(0, __uuidof(ID3D11Texture2D),
			                                        reinterpret_cast<void**>(texture.GetAddressOf()));
			return read(texture.Get(), x, y);
		}

		Pixel scenePixel(int x, int y) { return read(m_renderTarget->getCaptureSource().first, x, y); }

		D3D11RenderTarget* m_renderTarget = nullptr;
		D3D11SwapChain* m_swapChain = nullptr;
	};

	void ExpectPixel(const Pixel& p, int r, int g, int b)
	{
		EXPECT_NEAR(p[0], r, 1);
		EXPECT_NEAR(p[1], g, 1);
		EXPECT_NEAR(p[2], b, 1);
		EXPECT_EQ(p[3], 255);
	}
} // namespace

TEST_F(CompositionTest, SoftwareAdapterIsSkippedAndTheDeviceIsWarp)
{
	EXPECT_TRUE(logged("is Microsoft Basics Display Driver (skipped)"));
	EXPECT_TRUE(logged("ℹ️ 0 adapters available"));
	EXPECT_TRUE(logged("✅ D3D11 device created. Driver type: WARP (D3D_FEATURE_LEVEL_11_0)"));
	EXPECT_TRUE(logged("ℹ️ DXGIFactory5 is available"));
	// The display tells no refresh rate here; 60 Hz stands in, so pacing never divides by 0.
	EXPECT_GT(m_swapChain->getDisplayRefreshRateHz(), 0.0);
}

TEST_F(CompositionTest, RedBackgroundFillsTheSceneAndTheBackBuffer)
{
	m_renderTarget->setBackgroundColor(ColorF{1.0, 0.0, 0.0, 1.0});
	m_renderTarget->clear(false);
	m_renderTarget->resolve();
	ExpectPixel(back(0, 0), 255, 0, 0);
	ExpectPixel(back(79, 59), 255, 0, 0);
	ExpectPixel(scenePixel(40, 30), 255, 0, 0);
	EXPECT_TRUE(m_swapChain->present());
}

TEST_F(CompositionTest, ScaledSceneIsLetterboxedInTheLetterboxColour)
{
	// Scene 40 x 60 in an 80 x 60 back buffer: scale 1, bars of 20 pixels left and right.
	m_renderTarget->resizeScene(Point{40, 60});
	m_renderTarget->setBackgroundColor(ColorF{1.0, 0.0, 0.0, 1.0});
	for (const bool filtered : {true, false})
	{
		m_renderTarget->setSceneResolveFiltered(filtered);
		m_renderTarget->clear(false);
		m_renderTarget->resolve();
		ExpectPixel(back(5, 30), 1, 2, 3);
		ExpectPixel(back(74, 30), 1, 2, 3);
		ExpectPixel(back(40, 1), 255, 0, 0);
		ExpectPixel(back(21, 58), 255, 0, 0);
	}
}

TEST_F(CompositionTest, SkipClearScreenKeepsTheSceneForOneFrame)
{
	m_renderTarget->setBackgroundColor(ColorF{1.0, 0.0, 0.0, 1.0});
	m_renderTarget->clear(false);
	m_renderTarget->setBackgroundColor(ColorF{0.0, 0.0, 1.0, 1.0});
	m_renderTarget->skipClearScreen();
	m_renderTarget->clear(false);
	ExpectPixel(scenePixel(10, 10), 255, 0, 0);
	m_renderTarget->clear(false);
	ExpectPixel(scenePixel(10, 10), 0, 0, 255);
}

TEST_F(CompositionTest, ResizeBuffersAndScene)
{
	m_renderTarget->resizeBuffers(Point{64, 32}, Point{32, 32});
	EXPECT_EQ(m_renderTarget->getBackBufferSize(), (Point{64, 32}));
	EXPECT_EQ(m_renderTarget->getSceneSize(), (Point{32, 32}));
	m_renderTarget->resolve();
	ExpectPixel(back(2, 16), 1, 2, 3);
	ExpectPixel(back(32, 16), 0, 0, 0); // the fixture's black scene
	EXPECT_TRUE(m_swapChain->present());
	m_engine.lines.clear();
	m_renderTarget->resizeScene(Point{32, 32}); // the same size: nothing
	EXPECT_FALSE(logged("CreateRenderTarget2D"));
	EXPECT_TRUE(m_swapChain->getFullscreenRect().has_value());
}

TEST_F(CompositionTest, PresentWithTargetsOfEveryKind)
{
	for (const Optional<double> target :
	     {Optional<double>{}, Optional<double>{1000.0}, Optional<double>{0.0}, Optional<double>{-1.0}})
	{
		m_swapChain->setTargetFrameRateHz(target);
		EXPECT_TRUE(m_swapChain->present());
	}
}

TEST(DeviceSelection, HardwareAdapterWithTheMostMemoryIsChosen)
{
	test::LoggedEngine engine;
	const platform::FakeAdapter adapters[] = {{u"Small", 0x8086, size_t{2} << 30, false},
	                                          {u"Big", 0x10DE, size_t{8} << 30, false},
	                                          {u"Basic", 0x1414, 0, true}};
	platform::SetFakeAdapters(adapters, 3);
	{
		D3D11Device device;
		EXPECT_EQ(device.getDriverType(), D3D_DRIVER_TYPE_HARDWARE);
		EXPECT_EQ(device.adapters().size(), 2u);
	}
	platform::ClearFakeAdapters();
	platform::DestroyGLContext();
	EXPECT_TRUE(engine.logged("ℹ️ IDXGIAdapter [2] is Microsoft Basics Display Driver (skipped)"));
	EXPECT_TRUE(engine.logged("ℹ️ IDXGIAdapter [1]: Big (Dedicated GPU memory: 8GiB, System: 0B, Shared: 0B) "
	                          "(supports Direct3D 11.1 runtime)"));
	EXPECT_TRUE(engine.logged(
	    "ℹ️ - [D3D_DRIVER_TYPE_HARDWARE] selected: D3D_FEATURE_LEVEL_11_0 (max: D3D_FEATURE_LEVEL_11_0)"));
	EXPECT_TRUE(engine.logged("ℹ️ 2 adapters available"));
	EXPECT_TRUE(engine.logged("ℹ️ selectedAdapterIndex: 1 (Big)"));
	EXPECT_TRUE(engine.logged("✅ D3D11 device created. Driver type: Hardware (D3D_FEATURE_LEVEL_11_0)"));
	EXPECT_TRUE(engine.logged("ℹ️ [D3D_DRIVER_TYPE_REFERENCE] supports D3D_FEATURE_LEVEL_10_1"));
}
