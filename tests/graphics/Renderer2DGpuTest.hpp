#pragma once
// The 2D renderer inside the graphics component on llvmpipe: a fixture that records a frame, flushes it and reads
// the resolved scene back, pixel by pixel or as a whole.
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>
#include "GraphicsTestSupport.hpp"
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/CRenderer2D_D3D11.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"

namespace orb::test
{
	using Pixel = std::array<int, 4>;

	// Colours the tests draw with (shader constants) and read back (pixels), shared so that the test files, compiled
	// together, define them once.
	inline constexpr Float4 Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1}, White{1, 1, 1, 1};
	inline constexpr Pixel BlackPixel{0, 0, 0, 255}, RedPixel{255, 0, 0, 255}, GreenPixel{0, 255, 0, 255},
	    BluePixel{0, 0, 255, 255}, WhitePixel{255, 255, 255, 255};

	// Bytes of a whole 8-bit RGBA texture, row 0 at the top.
	class TexturePixels
	{
	public:
		TexturePixels(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Texture2D* texture)
		{
			D3D11_TEXTURE2D_DESC d{};
			texture->GetDesc(&d);
			m_width = static_cast<int>(d.Width);
			m_height = static_cast<int>(d.Height);
			d.Usage = D3D11_USAGE_STAGING;
			d.BindFlags = 0;
			d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
			d.SampleDesc = {1, 0};
			ComPtr<ID3D11Texture2D> staging;
			EXPECT_EQ(device->CreateTexture2D(&d, nullptr, staging.GetAddressOf()), S_OK);
			if (!staging)
			{
				return;
			}
			context->CopyResource(staging.Get(), texture);
			D3D11_MAPPED_SUBRESOURCE m{};
			EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
			if (!m.pData)
			{
				return;
			}
			m_bytes.resize(size_t(m_width) * m_height * 4);
			for (int y = 0; y < m_height; ++y)
			{
				std::memcpy(m_bytes.data() + size_t(y) * m_width * 4,
				            static_cast<const uint8*>(m.pData) + y * m.RowPitch, size_t(m_width) * 4);
			}
			context->Unmap(staging.Get(), 0);
		}

		[[nodiscard]] Pixel at(int x, int y) const
		{
			if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_bytes.empty())
			{
				ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside the " << m_width << " x " << m_height
				              << " read-back";
				return {-1, -1, -1, -1};
			}
			const uint8* p = m_bytes.data() + (size_t(y) * m_width + x) * 4;
			return {p[0], p[1], p[2], p[3]};
		}

	private:
		int m_width = 0;
		int m_height = 0;
		std::vector<uint8> m_bytes;
	};

	inline void ExpectNear(const Pixel& actual, const Pixel& expected, int tolerance, const std::string& where)
	{
		for (int c = 0; c < 4; ++c)
		{
			EXPECT_NEAR(actual[c], expected[c], tolerance) << where << ", channel " << c;
		}
	}

	// One expected pixel of a table-driven check.
	struct PixelCase
	{
		int x, y;
		Pixel expected;
		const char* where;
	};

	inline void ExpectPixels(const TexturePixels& pixels, std::span<const PixelCase> cases, int tolerance = 0)
	{
		for (const PixelCase& c : cases)
		{
			ExpectNear(pixels.at(c.x, c.y), c.expected, tolerance, c.where);
		}
	}

	// An engine whose graphics component draws into a width x height scene on a hidden GL window, cleared black.
	class Renderer2DGpuTest : public ::testing::Test
	{
	protected:
		explicit Renderer2DGpuTest(int width = 80, int height = 60) : m_window{width, height}, m_size{width, height} {}

		void SetUp() override
		{
			m_graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
			m_renderer = dynamic_cast<CRenderer2D_D3D11*>(detail::Engine<IOrbakRenderer2D>());
			ASSERT_NE(m_graphics, nullptr);
			ASSERT_NE(m_renderer, nullptr);
			detail::Engine<IOrbakImageFormat>()->init();
			const Point size = m_size;
			m_graphics->initWithWindow({m_window.hwnd, size, [size] { return Rect{0, 0, size.x, size.y}; }});
			m_graphics->setBackgroundColor(ColorF{0, 0, 0, 1});
			m_graphics->clear();
		}
		void TearDown() override { m_engine.reset(); }

		// The resolved scene after the last flush.
		[[nodiscard]] TexturePixels scene()
		{
			return TexturePixels{m_graphics->getDevice(), m_graphics->getContext(),
			                     m_graphics->getRenderTarget()->getCaptureSource().first};
		}

		LoggedEngine m_engine;
		GLWindow m_window;
		Point m_size;
		CGraphics_D3D11* m_graphics = nullptr;
		CRenderer2D_D3D11* m_renderer = nullptr;
	};
} // namespace orb::test
