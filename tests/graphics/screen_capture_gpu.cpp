// Screen capture on llvmpipe: the presented scene saved as a PNG, the grabber following the scene size, failed maps.
#include <gtest/gtest.h>
#include <filesystem>
#include <cstring>
#include <set>
#include <vector>
#include <unistd.h>
#include "GraphicsTestSupport.hpp"
#include "foundation/Unicode.hpp"
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/CScreenCapture.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/D3D11ScreenCapture.hpp"
#include "graphics/ScreenCapture.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"

using namespace orb;

namespace
{
	namespace fs = std::filesystem;

	// The immediate context with Map failing, or handing out rows padded with junk, on demand; every other call
	// goes to the real one.
	class ScriptedMapContext final : public ID3D11DeviceContext
	{
	public:
		explicit ScriptedMapContext(ID3D11DeviceContext* inner) : m{inner} {}
		bool failMap = false;
		bool padRows = false;

		HRESULT QueryInterface(REFIID riid, void** object) override { return m->QueryInterface(riid, object); }
		ULONG AddRef() override { return 1; }
		ULONG Release() override { return 1; }
		void GetDevice(ID3D11Device** device) override { m->GetDevice(device); }
		void VSSetConstantBuffers(UINT s, UINT n, ID3D11Buffer* const* b) override { m->VSSetConstantBuffers(s, n, b); }
		void PSSetConstantBuffers(UINT s, UINT n, ID3D11Buffer* const* b) override { m->PSSetConstantBuffers(s, n, b); }
		void VSSetShaderResources(UINT s, UINT n, ID3D11ShaderResourceView* const* v) override
		{
			m->VSSetShaderResources(s, n, v);
		}
		void PSSetShaderResources(UINT s, UINT n, ID3D11ShaderResourceView* const* v) override
		{
			m->PSSetShaderResources(s, n, v);
		}
		void VSSetSamplers(UINT s, UINT n, ID3D11SamplerState* const* v) override { m->VSSetSamplers(s, n, v); }
		void PSSetSamplers(UINT s, UINT n, ID3D11SamplerState* const* v) override { m->PSSetSamplers(s, n, v); }
		void VSSetShader(ID3D11VertexShader* sh, ID3D11ClassInstance* const* i, UINT n) override
		{
			m->VSSetShader(sh, i, n);
		}
		void PSSetShader(ID3D11PixelShader* sh, ID3D11ClassInstance* const* i, UINT n) override
		{
			m->PSSetShader(sh, i, n);
		}
		void IASetInputLayout(ID3D11InputLayout* l) override { m->IASetInputLayout(l); }
		void IASetVertexBuffers(UINT s, UINT n, ID3D11Buffer* const* b, const UINT* st, const UINT* o) override
		{
			m->IASetVertexBuffers(s, n, b, st, o);
		}
		void IASetIndexBuffer(ID3D11Buffer* b, DXGI_FORMAT f, UINT o) override { m->IASetIndexBuffer(b, f, o); }
		void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY t) override { m->IASetPrimitiveTopology(t); }
		void OMSetRenderTargets(UINT n, ID3D11RenderTargetView* const* v, ID3D11DepthStencilView* d) override
		{
			m->OMSetRenderTargets(n, v, d);
		}
		void OMSetBlendState(ID3D11BlendState* s, const FLOAT f[4], UINT mask) override
		{
			m->OMSetBlendState(s, f, mask);
		}
		void OMSetDepthStencilState(ID3D11DepthStencilState* s, UINT r) override { m->OMSetDepthStencilState(s, r); }
		void RSSetState(ID3D11RasterizerState* s) override { m->RSSetState(s); }
		void RSSetViewports(UINT n, const D3D11_VIEWPORT* v) override { m->RSSetViewports(n, v); }
		void RSSetScissorRects(UINT n, const D3D11_RECT* r) override { m->RSSetScissorRects(n, r); }
		void Draw(UINT n, UINT s) override { m->Draw(n, s); }
		void DrawIndexed(UINT n, UINT s, INT b) override { m->DrawIndexed(n, s, b); }
		HRESULT Map(ID3D11Resource* r, UINT s, D3D11_MAP t, UINT f, D3D11_MAPPED_SUBRESOURCE* mapped) override
		{
			if (failMap)
			{
				return E_FAIL;
			}
			const HRESULT hr = m->Map(r, s, t, f, mapped);
			if (FAILED(hr) || !padRows)
			{
				return hr;
			}
			D3D11_TEXTURE2D_DESC d{};
			static_cast<ID3D11Texture2D*>(r)->GetDesc(&d);
			const UINT pitch = mapped->RowPitch + 12;
			m_padded.assign(size_t{pitch} * d.Height, 0xEE);
			for (UINT y = 0; y < d.Height; ++y)
			{
				std::memcpy(m_padded.data() + size_t{y} * pitch,
				            static_cast<const uint8*>(mapped->pData) + size_t{y} * mapped->RowPitch, d.Width * 4);
			}
			mapped->pData = m_padded.data();
			mapped->RowPitch = pitch;
			return S_OK;
		}
		void Unmap(ID3D11Resource* r, UINT s) override { m->Unmap(r, s); }
		void CopyResource(ID3D11Resource* d, ID3D11Resource* s) override { m->CopyResource(d, s); }
		void CopySubresourceRegion(ID3D11Resource* d, UINT ds, UINT x, UINT y, UINT z, ID3D11Resource* s, UINT ss,
		                           const D3D11_BOX* box) override
		{
			m->CopySubresourceRegion(d, ds, x, y, z, s, ss, box);
		}
		void UpdateSubresource(ID3D11Resource* d, UINT ds, const D3D11_BOX* box, const void* data, UINT rp,
		                       UINT dp) override
		{
			m->UpdateSubresource(d, ds, box, data, rp, dp);
		}
		void ResolveSubresource(ID3D11Resource* d, UINT ds, ID3D11Resource* s, UINT ss, DXGI_FORMAT f) override
		{
			m->ResolveSubresource(d, ds, s, ss, f);
		}
		void ClearRenderTargetView(ID3D11RenderTargetView* v, const FLOAT c[4]) override
		{
			m->ClearRenderTargetView(v, c);
		}
		void Flush() override { m->Flush(); }

	private:
		ID3D11DeviceContext* m;
		std::vector<uint8> m_padded;
	};

	// A grabber of the test's own, driven by hand in place of the graphics component's present.
	class GrabberSource final : public detail::IScreenCaptureSource
	{
	public:
		explicit GrabberSource(D3D11ScreenCapture& grabber) : m_grabber{grabber} {}
		void requestScreenCapture() override { m_grabber.request(); }
		detail::ScreenCaptureStatus getScreenCaptureStatus() const override { return m_grabber.getStatus(); }
		const Image& getScreenCapture() const override { return m_grabber.getImage(); }

	private:
		D3D11ScreenCapture& m_grabber;
	};

	void ExpectFilledWith(const Image& image, const Point& size, const Color& color)
	{
		ASSERT_EQ(image.size(), size);
		int wrong = 0;
		for (const Color& pixel : image)
		{
			wrong += (std::abs(pixel.r - color.r) > 1) || (std::abs(pixel.g - color.g) > 1) ||
			         (std::abs(pixel.b - color.b) > 1) || (pixel.a != color.a);
		}
		EXPECT_EQ(wrong, 0);
	}

	std::set<fs::path> PngFiles(const fs::path& dir)
	{
		std::set<fs::path> files;
		if (fs::is_directory(dir))
		{
			for (const auto& entry : fs::directory_iterator{dir})
			{
				if (entry.path().extension() == ".png")
				{
					files.insert(entry.path());
				}
			}
		}
		return files;
	}

	class ScreenCaptureGpuTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			detail::Engine<IOrbakImageFormat>()->init();
			m_graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
			ASSERT_NE(m_graphics, nullptr);
			m_graphics->initWithWindow({m_window.hwnd, Point{64, 48}, [] { return Rect{0, 0, 64, 48}; }});
			m_capture = dynamic_cast<CScreenCapture*>(detail::Engine<IOrbakScreenCapture>());
			ASSERT_NE(m_capture, nullptr);
			m_capture->init();
			// (51, 102, 153) is exact in 8 bits.
			m_graphics->setBackgroundColor(ColorF{0.2, 0.4, 0.6, 1.0});
			m_graphics->clear();
		}
		void TearDown() override { m_engine.reset(); }

		// The end of one System::Update as far as capture goes: present, the next frame's clear, the component update.
		void endFrame()
		{
			m_graphics->flush();
			ASSERT_TRUE(m_graphics->present());
			m_graphics->clear();
			m_capture->update();
		}

		test::LoggedEngine m_engine;
		test::GLWindow m_window{64, 48};
		CGraphics_D3D11* m_graphics = nullptr;
		CScreenCapture* m_capture = nullptr;
		const Color m_sceneColor{51, 102, 153, 255};
	};
} // namespace

TEST_F(ScreenCaptureGpuTest, RequestInFrameNIsSavedAfterItsPresentUnderATimeStampedName)
{
	const fs::path dir = fs::path{m_capture->getScreenshotDirectory().toUTF8()};
	const std::set<fs::path> before = PngFiles(dir);

	const std::string earliest = detail::ScreenshotFileName(DateTime::Now()).toUTF8();
	ScreenCapture::SaveCurrentFrame();
	const std::string latest = detail::ScreenshotFileName(DateTime::Now()).toUTF8();
	EXPECT_TRUE(PngFiles(dir) == before);

	endFrame();
	EXPECT_TRUE(m_capture->hasNewFrame());
	std::set<fs::path> added;
	for (const auto& file : PngFiles(dir))
	{
		if (!before.contains(file))
		{
			added.insert(file);
		}
	}
	ASSERT_EQ(added.size(), 1u);
	const fs::path file = *added.begin();
	const std::string name = file.filename().string();
	EXPECT_EQ(name.size(), std::string{"yyyyMMdd-HHmmss-SSS.png"}.size());
	EXPECT_LE(earliest, name);
	EXPECT_LE(name, latest);
	EXPECT_TRUE(m_engine.logged("📷 Screen capture saved (path: \"" + file.string() + "\")"));

	ExpectFilledWith(Image{Unicode::FromUTF8(file.string())}, Point{64, 48}, m_sceneColor);
	fs::remove(file);
	if (fs::is_empty(dir))
	{
		fs::remove(dir);
	}

	endFrame();
	EXPECT_FALSE(m_capture->hasNewFrame());
}

TEST_F(ScreenCaptureGpuTest, CaptureFollowsTheSceneSize)
{
	m_capture->requestScreenCapture(U"");
	endFrame();
	ASSERT_TRUE(m_capture->hasNewFrame());
	ExpectFilledWith(m_capture->receiveScreenCapture(), Point{64, 48}, m_sceneColor);

	m_graphics->resizeScene(Point{30, 20});
	m_graphics->setBackgroundColor(ColorF{1.0, 0.0, 0.0, 1.0});
	m_graphics->clear();
	m_capture->requestScreenCapture(U"");
	endFrame();
	ASSERT_TRUE(m_capture->hasNewFrame());
	ExpectFilledWith(m_capture->receiveScreenCapture(), Point{30, 20}, Color{255, 0, 0, 255});
}

TEST_F(ScreenCaptureGpuTest, FailedMapSavesNoFile)
{
	ScriptedMapContext context{m_graphics->getContext()};
	D3D11ScreenCapture grabber{m_graphics->getDevice(), &context};
	GrabberSource source{grabber};
	CScreenCapture capture{source, {}};
	const fs::path dir = fs::temp_directory_path() / ("orb_capture_gpu_" + std::to_string(::getpid()));
	fs::remove_all(dir);
	const auto grab = [&]
	{
		m_graphics->flush();
		ASSERT_TRUE(m_graphics->present());
		if (grabber.isRequested())
		{
			const auto [texture, size] = m_graphics->getRenderTarget()->getCaptureSource();
			const bool expected = !context.failMap;
			EXPECT_EQ(grabber.capture(texture, size), expected);
		}
		m_graphics->clear();
		capture.update();
	};

	// A good frame first, so that the grabber holds an image a failure could be mistaken for.
	capture.requestScreenCapture(Unicode::FromUTF8((dir / "good.png").string()));
	grab();
	ASSERT_TRUE(fs::exists(dir / "good.png"));

	context.failMap = true;
	capture.requestScreenCapture(Unicode::FromUTF8((dir / "bad.png").string()));
	grab();
	EXPECT_FALSE(fs::exists(dir / "bad.png"));
	EXPECT_FALSE(capture.hasNewFrame());
	EXPECT_TRUE(capture.getPendingPaths().isEmpty());
	EXPECT_TRUE(m_engine.logged("Screen capture failed; not saved"));
	ExpectFilledWith(grabber.getImage(), Point{64, 48}, m_sceneColor);
	fs::remove_all(dir);
}

TEST_F(ScreenCaptureGpuTest, PaddedRowsAreCopiedRowByRow)
{
	ScriptedMapContext context{m_graphics->getContext()};
	context.padRows = true;
	D3D11ScreenCapture grabber{m_graphics->getDevice(), &context};
	m_graphics->flush();
	ASSERT_TRUE(m_graphics->present());
	const auto [texture, size] = m_graphics->getRenderTarget()->getCaptureSource();
	ASSERT_TRUE(grabber.capture(texture, size));
	EXPECT_EQ(grabber.getStatus(), detail::ScreenCaptureStatus::Captured);
	ExpectFilledWith(grabber.getImage(), Point{64, 48}, m_sceneColor);
}
