// Device selection, swap chain and scene composition on Mesa llvmpipe, read back through staging copies.
#include <gtest/gtest.h>
#include <epoxy/gl.h>
#include <functional>
#include <memory>
#include <string>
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
			// The base SetUp has already initialised the component and cleared the scene black.
			Renderer2DGpuTest::SetUp();
			m_renderTarget = m_graphics->getRenderTarget();
			m_swapChain = m_graphics->getSwapChain();
		}

		bool logged(const std::string& text) const { return m_engine.logged(text); }

		Pixel read(ID3D11Texture2D* texture, int x, int y)
		{
			return test::ReadPixel(m_graphics->getDevice(), m_graphics->getContext(), texture, x, y);
		}

		// Reads buffer 0 of the swap chain, the back buffer that present shows.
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

	// Colour channels may differ by 1, but alpha must be fully opaque.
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
	// Filtered and unfiltered resolves must give the same bars and scene pixels.
	for (const bool filtered : {true, false})
	{
		m_renderTarget->setSceneResolveFiltered(filtered);
		m_renderTarget->clear(false);
		m_renderTarget->resolve();
		// Columns 5 and 74 lie in the bars, columns 0-19 and 60-79, which hold the letterbox
		// colour 1, 2, 3; columns 40 and 21 lie in the scene at 20-59.
		ExpectPixel(back(5, 30), 1, 2, 3);
		ExpectPixel(back(74, 30), 1, 2, 3);
		ExpectPixel(back(40, 1), 255, 0, 0);
		ExpectPixel(back(21, 58), 255, 0, 0);
	}
}

TEST_F(CompositionTest, SkipClearScreenKeepsTheSceneForOneFrame)
{
	m_renderTarget->setBackgroundColor(ColorF{1.0, 0.0, 0.0, 1.0});
	// The first clear paints red and the skipped one keeps it. The third clear paints blue.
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
	// A 32 x 32 scene in a 64 x 32 back buffer has scale 1 and 16-pixel bars, so x 2 falls in a
	// bar and x 32 in the scene.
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
	// No target, a very high one, zero and a negative value must all present.
	for (const Optional<double> target :
	     {Optional<double>{}, Optional<double>{1000.0}, Optional<double>{0.0}, Optional<double>{-1.0}})
	{
		m_swapChain->setTargetFrameRateHz(target);
		EXPECT_TRUE(m_swapChain->present());
	}
}

// What present leaves in the window, row 0 at the top: it must be the back buffer's picture, which for a scene of
// the back buffer's size is the resolved scene. The offscreen driver's swap keeps the window's buffer readable.
TEST_F(CompositionTest, TheWindowShowsTheBackBufferPixelForPixel)
{
	// Fractional positions and translucent colours give anti-aliased edges and blended in-between
	// values, which any resampling in the window would alter.
	const auto shapes = [](IOrbakRenderer2D& r)
	{
		r.addCircle(Float2{30.3f, 25.7f}, 17.2f, Float4{1, 0.5f, 0.25f, 1}, Float4{0.1f, 0.9f, 0.3f, 0.6f});
		const Float2 points[3] = {{2.5f, 58.0f}, {77.2f, 3.1f}, {70.0f, 55.5f}};
		const Float4 colours[3] = {{0.9f, 0.1f, 0.7f, 0.8f}, {0.2f, 0.3f, 1, 1}, {1, 1, 0.1f, 0.5f}};
		r.addTriangle(points, colours);
	};
	struct Case
	{
		const char* what;
		Point scene;
		std::function<void(IOrbakRenderer2D&)> draw;
	};
	const Case cases[] = {
	    {"cleared scene of the window's size", Point{80, 60}, [](IOrbakRenderer2D&) {}},
	    {"anti-aliased shapes in a scene of the window's size", Point{80, 60}, shapes},
	    {"anti-aliased shapes in a letterboxed scene", Point{40, 60}, shapes},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		m_renderTarget->resizeScene(c.scene);
		m_renderTarget->setBackgroundColor(ColorF{0.2, 0.4, 0.6, 1.0});
		m_graphics->clear();
		c.draw(*m_renderer);
		m_graphics->flush();
		// Read without touching the back buffer, whose reading would make present copy it.
		ComPtr<ID3D11Texture2D> back;
		m_swapChain->getSwapChain1()->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf()));
		// With a scene of the window's size the resolved scene is the expected picture; otherwise
		// the letterboxed back buffer is.
		const test::TexturePixels expected{m_graphics->getDevice(), m_graphics->getContext(),
		                                   (c.scene == m_size) ? m_renderTarget->getCaptureSource().first : back.Get()};
		// The back buffer reference is dropped before present.
		back.Reset();
		ASSERT_TRUE(m_graphics->present());

		std::vector<uint8> window(size_t(m_size.x) * m_size.y * 4);
		glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
		// An alignment of 1 packs rows tightly, matching the index arithmetic below.
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(0, 0, m_size.x, m_size.y, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
		int differing = 0;
		std::string first;
		for (int y = 0; y < m_size.y; ++y)
		{
			for (int x = 0; x < m_size.x; ++x)
			{
				// GL row 0 is the bottom, so row y from the top is GL row m_size.y - 1 - y; with
				// 60 rows, y 0 reads GL row 59.
				const uint8* w = window.data() + (size_t(m_size.y - 1 - y) * m_size.x + x) * 4;
				const Pixel e = expected.at(x, y);
				// Alpha is not compared.
				if (w[0] != e[0] || w[1] != e[1] || w[2] != e[2])
				{
					// Every differing pixel is counted, but only the first is described.
					if (differing++ == 0)
					{
						first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): window " + std::to_string(w[0]) +
						        " " + std::to_string(w[1]) + " " + std::to_string(w[2]) + ", expected " +
						        std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]);
					}
				}
			}
		}
		EXPECT_EQ(differing, 0) << "first at " << first;
	}
}

TEST(DeviceSelection, HardwareAdapterWithTheMostMemoryIsChosen)
{
	test::LoggedEngine engine;
	// The third adapter is flagged and skipped, leaving 2; of the other two, the one with 8 GiB is
	// chosen, at index 1.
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
	// With no GLWindow in this test, the GL context is destroyed here directly.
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
