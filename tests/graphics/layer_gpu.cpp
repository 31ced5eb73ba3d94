// The d3d11/dxgi layer on Mesa llvmpipe: device selection, clears, formats, resolve, engine shaders, swap chain.
#include <gtest/gtest.h>
#include <algorithm>
#include <epoxy/gl.h>
#include <cmath>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>
#include "graphics/D3D11StateCaches.hpp"
#include "platform/d3d11/D3D11.hpp"
#include "platform/user32/User32.hpp"
#include "platform/user32/VideoStart.hpp"
#include "GraphicsTestSupport.hpp"

using namespace orb;

namespace
{
	// All tests in the suite share one 64 x 48 GL window, made once. Each test gets a fresh WARP
	// device and immediate context at feature level 10_1. The helpers make targets and views, read
	// texture levels back, load engine shader files and draw one quad.
	class LayerTest : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			// The SDL window and HWND are kept in statics for the swap chain tests, which present
			// into this window.
			s_gl = std::make_unique<test::GLWindow>(64, 48);
			s_window = s_gl->window;
			s_hwnd = s_gl->hwnd;
		}
		static void TearDownTestSuite() { s_gl.reset(); }

		void SetUp() override
		{
			const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_10_1};
			// Only feature level 10_1 is offered. The device and its immediate context are written
			// into the members used by every helper.
			ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, levels, 1, D3D11_SDK_VERSION,
			                            m_device.GetAddressOf(), nullptr, m_context.GetAddressOf()),
			          S_OK);
		}

		ComPtr<ID3D11Texture2D> makeTarget(UINT w, UINT h, DXGI_FORMAT format, UINT samples = 1)
		{
			// Fields in order: width, height, one mip level, one array slice, the given sample
			// count at quality 0, default usage, render-target binding, and no CPU access or misc
			// flags.
			D3D11_TEXTURE2D_DESC d{w, h, 1, 1, format, {samples, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET,
			                       0, 0};
			// Only single-sample targets are also made shader resources. This lets a test create a
			// shader resource view of them, as the feedback case in
			// EngineShadersComputeWhatTheyShould does.
			if (samples == 1)
			{
				d.BindFlags |= D3D11_BIND_SHADER_RESOURCE;
			}
			ComPtr<ID3D11Texture2D> t;
			// The format's enum value is printed if creation fails.
			EXPECT_EQ(m_device->CreateTexture2D(&d, nullptr, t.GetAddressOf()), S_OK) << format;
			return t;
		}

		ComPtr<ID3D11RenderTargetView> view(ID3D11Texture2D* t)
		{
			ComPtr<ID3D11RenderTargetView> v;
			EXPECT_EQ(m_device->CreateRenderTargetView(t, nullptr, v.GetAddressOf()), S_OK);
			return v;
		}

		// The bytes of a level, rows tightly packed, through a staging copy.
		std::vector<uint8_t> readBack(ID3D11Texture2D* t, const UINT level = 0)
		{
			D3D11_TEXTURE2D_DESC d{};
			t->GetDesc(&d);
			// The staging texture copies the source description, so the mip count matches and the
			// level index still fits. It forces one sample, no bindings and CPU read access so
			// that Map can read it.
			d.SampleDesc = {1, 0};
			d.Usage = D3D11_USAGE_STAGING;
			d.BindFlags = 0;
			d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
			ComPtr<ID3D11Texture2D> staging;
			EXPECT_EQ(m_device->CreateTexture2D(&d, nullptr, staging.GetAddressOf()), S_OK);
			m_context->CopyResource(staging.Get(), t);
			D3D11_MAPPED_SUBRESOURCE m{};
			// With one array slice, the subresource index passed to Map equals the mip level.
			EXPECT_EQ(m_context->Map(staging.Get(), level, D3D11_MAP_READ, 0, &m), S_OK);
			// The byte count is RowPitch × the level's row count, where rows = Height >> level but
			// at least 1. For a height of 3: level 1 has 1 row, and level 2 gives 0, which becomes
			// 1.
			std::vector<uint8_t> bytes(static_cast<const uint8_t*>(m.pData),
			                           static_cast<const uint8_t*>(m.pData) +
			                               m.RowPitch * std::max(1u, d.Height >> level));
			// The vector already holds its own copy, so the mapping can end before returning.
			m_context->Unmap(staging.Get(), level);
			return bytes;
		}

		static std::vector<char> ShaderFile(const char* name)
		{
			// Loads resources/shaders/<name>.glsl under ORB_SOURCE_DIR as raw bytes.
			std::ifstream in{std::string{ORB_SOURCE_DIR} + "/resources/shaders/" + name + ".glsl", std::ios::binary};
			std::stringstream text;
			text << in.rdbuf();
			// The four bytes of ORB_SHADER_TAG go first, ahead of the GLSL text. The result is
			// what drawQuad passes to CreateVertexShader and CreatePixelShader as bytecode.
			std::vector<char> code(ORB_SHADER_TAG, ORB_SHADER_TAG + 4);
			const std::string s = text.str();
			code.insert(code.end(), s.begin(), s.end());
			return code;
		}

		ComPtr<ID3D11Buffer> constantBuffer(const float (&data)[12])
		{
			// 48 bytes is the 12 floats of the parameter, three vec4s. Dynamic usage with CPU
			// write access is what lets the buffer be mapped with WRITE_DISCARD below.
			D3D11_BUFFER_DESC d{48, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
			ComPtr<ID3D11Buffer> b;
			EXPECT_EQ(m_device->CreateBuffer(&d, nullptr, b.GetAddressOf()), S_OK);
			D3D11_MAPPED_SUBRESOURCE m{};
			EXPECT_EQ(m_context->Map(b.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
			std::memcpy(m.pData, data, 48);
			m_context->Unmap(b.Get(), 0);
			return b;
		}

		// Draws a full-target quad of the sprite vertex shader with the given pixel shader into a 4 x 4 RGBA32F
		// target and returns the centre pixel.
		std::array<float, 4> drawQuad(const char* ps, const float (&uv)[4][2], const float (&color)[4],
		                              const float (&psConstants)[12], ID3D11ShaderResourceView* texture = nullptr,
		                              ComPtr<ID3D11Texture2D> target = nullptr)
		{
			// Every quad uses sprite.vs; only the pixel shader varies by caller.
			const auto vsCode = ShaderFile("sprite.vs");
			const auto psCode = ShaderFile(ps);
			ComPtr<ID3D11VertexShader> vs;
			ComPtr<ID3D11PixelShader> pixel;
			EXPECT_EQ(m_device->CreateVertexShader(vsCode.data(), vsCode.size(), nullptr, vs.GetAddressOf()), S_OK);
			EXPECT_EQ(m_device->CreatePixelShader(psCode.data(), psCode.size(), nullptr, pixel.GetAddressOf()), S_OK)
			    << ps;
			// Position float2 at offset 0, texcoord float2 at 8, colour float4 at 16. These add up
			// to the 32-byte stride set before drawing.
			const D3D11_INPUT_ELEMENT_DESC elements[] = {
			    {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
			    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
			    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 16, D3D11_INPUT_PER_VERTEX_DATA, 0}};
			ComPtr<ID3D11InputLayout> layout;
			EXPECT_EQ(m_device->CreateInputLayout(elements, 3, vsCode.data(), vsCode.size(), layout.GetAddressOf()),
			          S_OK);
			// Clip-space corners covering the whole viewport, in the order top-left, top-right,
			// bottom-left, bottom-right.
			const float pos[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
			float vertices[4][8];
			for (int i = 0; i < 4; ++i)
			{
				// Each vertex is 8 floats: its position, the caller's uv for that corner, and the
				// one colour shared by all four corners.
				const float v[8] = {pos[i][0], pos[i][1], uv[i][0], uv[i][1], color[0], color[1], color[2], color[3]};
				std::memcpy(vertices[i], v, sizeof(v));
			}
			// Two triangles, 0-1-2 and 2-1-3, cover the quad. Culling is off further down, so
			// their winding does not matter.
			const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
			D3D11_BUFFER_DESC vd{sizeof(vertices), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
			D3D11_BUFFER_DESC id{sizeof(indices), D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
			const D3D11_SUBRESOURCE_DATA vdata{vertices, 0, 0}, idata{indices, 0, 0};
			ComPtr<ID3D11Buffer> vb, ib;
			EXPECT_EQ(m_device->CreateBuffer(&vd, &vdata, vb.GetAddressOf()), S_OK);
			EXPECT_EQ(m_device->CreateBuffer(&id, &idata, ib.GetAddressOf()), S_OK);
			// Same 48-byte layout as the pixel constants. It goes into vertex slot 0.
			const float vsConstants[12] = {1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1};
			auto vcb = constantBuffer(vsConstants);
			auto pcb = constantBuffer(psConstants);

			// With no target given, a new 4 x 4 RGBA32F target is made and cleared to transparent
			// black. A target the caller passes in is drawn over without a clear, and the feedback
			// case relies on its red clear surviving.
			if (!target)
			{
				target = makeTarget(4, 4, DXGI_FORMAT_R32G32B32A32_FLOAT);
				const FLOAT black[4] = {0, 0, 0, 0};
				m_context->ClearRenderTargetView(view(target.Get()).Get(), black);
			}
			auto rtv = view(target.Get());
			m_context->OMSetRenderTargets(1, rtv.GetAddressOf(), nullptr);
			// The viewport matches the 4 x 4 size the centre-pixel offset below assumes.
			const D3D11_VIEWPORT vp{0, 0, 4, 4, 0, 1};
			m_context->RSSetViewports(1, &vp);
			const UINT stride = 32, offset = 0;
			m_context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
			m_context->IASetIndexBuffer(ib.Get(), DXGI_FORMAT_R16_UINT, 0);
			m_context->IASetInputLayout(layout.Get());
			m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
			m_context->VSSetShader(vs.Get(), nullptr, 0);
			m_context->PSSetShader(pixel.Get(), nullptr, 0);
			m_context->VSSetConstantBuffers(0, 1, vcb.GetAddressOf());
			m_context->PSSetConstantBuffers(0, 1, pcb.GetAddressOf());
			// Slot 0 is set even when texture is null, so a texture from an earlier draw never
			// stays bound.
			m_context->PSSetShaderResources(0, 1, &texture);
			const D3D11_RASTERIZER_DESC r = RasterizerState::GetPreset(RasterizerState::SolidCullNone).asDesc();
			ComPtr<ID3D11RasterizerState> raster;
			EXPECT_EQ(m_device->CreateRasterizerState(&r, raster.GetAddressOf()), S_OK);
			m_context->RSSetState(raster.Get());
			m_context->DrawIndexed(6, 0, 0);
			const auto bytes = readBack(target.Get());
			std::array<float, 4> pixel4{};
			// The centre pixel is (2, 2). Its offset is (2 rows × 4 pixels + 2) × 16 bytes per
			// RGBA32F pixel = 160, which holds while a row is packed as 4 × 16 = 64 bytes.
			std::memcpy(pixel4.data(), bytes.data() + (2 * 4 + 2) * 16, 16);
			return pixel4;
		}

		ComPtr<ID3D11Device> m_device;
		ComPtr<ID3D11DeviceContext> m_context;
		// Inline statics need no definition outside the class and live from SetUpTestSuite to
		// TearDownTestSuite.
		static inline std::unique_ptr<test::GLWindow> s_gl;
		static inline SDL_Window* s_window = nullptr;
		static inline HWND s_hwnd = nullptr;
	};
} // namespace

TEST_F(LayerTest, SoftwareRendererIsASoftwareAdapterAndWarpWorks)
{
	ComPtr<IDXGIFactory2> factory;
	ASSERT_EQ(CreateDXGIFactory1(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(factory.GetAddressOf())), S_OK);
	ComPtr<IDXGIAdapter> adapter;
	ASSERT_EQ(factory->EnumAdapters(0, adapter.GetAddressOf()), S_OK);
	ComPtr<IDXGIAdapter2> adapter2;
	ASSERT_EQ(adapter.As(&adapter2), S_OK);
	DXGI_ADAPTER_DESC2 desc{};
	ASSERT_EQ(adapter2->GetDesc2(&desc), S_OK);
	// The only adapter must carry the software flag. The GL renderer name is printed on failure,
	// and index 1 must then be past the end.
	EXPECT_NE(desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE, 0u) << platform::GLRendererName();
	ComPtr<IDXGIAdapter> none;
	EXPECT_EQ(factory->EnumAdapters(1, none.GetAddressOf()), DXGI_ERROR_NOT_FOUND);

	// Probed from 12_1 downward. The device must settle on 11_0, the highest level the layer
	// grants.
	const D3D_FEATURE_LEVEL probe[] = {D3D_FEATURE_LEVEL_12_1, D3D_FEATURE_LEVEL_12_0, D3D_FEATURE_LEVEL_11_1,
	                                   D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1};
	D3D_FEATURE_LEVEL level{};
	ComPtr<ID3D11Device> device;
	EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, probe, 5, D3D11_SDK_VERSION,
	                            device.GetAddressOf(), &level, nullptr),
	          S_OK);
	EXPECT_EQ(level, D3D_FEATURE_LEVEL_11_0);
	// A hardware driver type must fail. So must an explicit adapter given with driver type
	// UNKNOWN.
	EXPECT_TRUE(FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, probe, 5, D3D11_SDK_VERSION,
	                                     nullptr, nullptr, nullptr)));
	EXPECT_TRUE(FAILED(D3D11CreateDevice(adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, probe, 5,
	                                     D3D11_SDK_VERSION, nullptr, nullptr, nullptr)));
}

// A device needs no display and may start SDL's video offscreen; a window asked for after it must still fail,
// saying why, instead of opening on that driver where nobody sees it.
TEST(LayerDeathTest, AWindowAfterADeviceMadeWithoutADisplayFailsNamingTheDisplay)
{
	// The threadsafe style runs the child as a fresh run of the test binary. The environment
	// changes and SDL video state below therefore stay out of the parent process.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Only the path that ends with the display message exits 0. Exit codes 3 and 4 mark the other
	// outcomes, and stderr must match the expected text.
	EXPECT_EXIT(
	    {
		    ::unsetenv("DISPLAY");
		    ::unsetenv("WAYLAND_DISPLAY");
		    ::unsetenv("SDL_VIDEODRIVER");
		    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_10_1};
		    ComPtr<ID3D11Device> device;
		    if (D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, levels, 1, D3D11_SDK_VERSION,
		                          device.GetAddressOf(), nullptr, nullptr) != S_OK)
		    {
			    // _Exit ends the child at once, without atexit handlers or static destructors.
			    std::fputs("no device without a display\n", stderr);
			    std::_Exit(3);
		    }
		    WNDCLASSEXW wc{};
		    wc.cbSize = sizeof(wc);
		    wc.lpfnWndProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
		    wc.lpszClassName = u"OrbakNoDisplayTest";
		    if (RegisterClassExW(&wc))
		    {
			    // Registering the class worked, so windows could start; the driver they started on
			    // is reported.
			    std::fprintf(stderr, "windows start on %s\n", SDL_GetCurrentVideoDriver());
			    std::_Exit(4);
		    }
		    std::fprintf(stderr, "%s\n", platform::VideoStartFailure().c_str());
		    std::_Exit(0);
	    },
	    ::testing::ExitedWithCode(0), "No window can be opened: DISPLAY is not set");
}

TEST_F(LayerTest, EveryFormatCreatesAndClearsIgnoringScissorAndMask)
{
	const FLOAT color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
	// A scissor rectangle must not limit a clear.
	D3D11_RASTERIZER_DESC r = RasterizerState::GetPreset(RasterizerState::SolidCullNoneScissor).asDesc();
	// A scissor-enabled rasterizer state and a scissor covering only pixel (0, 0) are bound before
	// any clear.
	ComPtr<ID3D11RasterizerState> raster;
	ASSERT_EQ(m_device->CreateRasterizerState(&r, raster.GetAddressOf()), S_OK);
	m_context->RSSetState(raster.Get());
	// The checks below read the bytes of the bottom-right pixel, outside this rectangle. A cleared
	// value there shows the scissor was ignored.
	const D3D11_RECT scissor{0, 0, 1, 1};
	m_context->RSSetScissorRects(1, &scissor);

	struct Case
	{
		DXGI_FORMAT format;
		int channels;
	};
	// channels is used only by the float formats, to know how many floats make up the last pixel.
	for (const Case c :
	     {Case{DXGI_FORMAT_R8G8B8A8_UNORM, 4}, Case{DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, 4},
	      Case{DXGI_FORMAT_R16G16_FLOAT, 2}, Case{DXGI_FORMAT_R32_FLOAT, 1}, Case{DXGI_FORMAT_R10G10B10A2_UNORM, 4},
	      Case{DXGI_FORMAT_R11G11B10_FLOAT, 3}, Case{DXGI_FORMAT_R16G16B16A16_FLOAT, 4},
	      Case{DXGI_FORMAT_R32G32_FLOAT, 2}, Case{DXGI_FORMAT_R32G32B32A32_FLOAT, 4}})
	{
		auto t = makeTarget(4, 4, c.format);
		ASSERT_TRUE(t) << c.format;
		auto v = view(t.Get());
		m_context->ClearRenderTargetView(v.Get(), color);
		const auto bytes = readBack(t.Get());
		const std::size_t last = bytes.size() - 1; // the bottom-right pixel lies outside the scissor
		switch (c.format)
		{
		case DXGI_FORMAT_R8G8B8A8_UNORM:
			// In the last RGBA8 pixel, last - 3 is red and last - 1 is blue. 0.25 × 255 = 63.75
			// rounds to 64, and 0.75 × 255 = 191.25 rounds to 191.
			EXPECT_NEAR(bytes[last - 3], 64, 1);
			EXPECT_NEAR(bytes[last - 1], 191, 1);
			break;
		case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
			// Linear 0.25 encodes to sRGB as 1.055 × 0.25^(1/2.4) - 0.055 ≈ 0.537, which is 137 in
			// 8 bits.
			EXPECT_NEAR(bytes[last - 3], 137, 1) << "sRGB targets encode on write";
			break;
		case DXGI_FORMAT_R32_FLOAT:
		case DXGI_FORMAT_R32G32_FLOAT:
		case DXGI_FORMAT_R32G32B32A32_FLOAT:
		{
			float f[4];
			// The last pixel's floats are the final 4 × channels bytes of the level.
			std::memcpy(f, bytes.data() + bytes.size() - 4 * c.channels, 4 * c.channels);
			for (int i = 0; i < c.channels; ++i)
			{
				EXPECT_FLOAT_EQ(f[i], color[i]) << c.format;
			}
			break;
		}
		// The 16-bit float and packed 10/11-bit formats are checked only for a non-zero last byte.
		default:
			EXPECT_NE(bytes[last], 0) << c.format;
		}
	}
}

TEST_F(LayerTest, MultisampleResolveAveragesIntoTheSingleSampleTarget)
{
	// The 4-sample target has only render-target binding, so resolving into the single-sample
	// target is how its contents are checked.
	auto ms = makeTarget(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, 4);
	auto single = makeTarget(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM);
	const FLOAT red[4] = {1, 0, 0, 1};
	m_context->ClearRenderTargetView(view(ms.Get()).Get(), red);
	// Every sample holds the same red, so their average is red. The first pixel's red and green
	// and the last pixel's red are checked.
	m_context->ResolveSubresource(single.Get(), 0, ms.Get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
	const auto bytes = readBack(single.Get());
	EXPECT_EQ(bytes[0], 255);
	EXPECT_EQ(bytes[1], 0);
	EXPECT_EQ(bytes[bytes.size() - 4], 255);
}

TEST_F(LayerTest, EngineShadersComputeWhatTheyShould)
{
	const float white[4] = {1, 1, 1, 1};
	const float none[12] = {};
	// The same uv at all four corners, so uv is constant across the quad and at the centre pixel.
	const auto flat = [](float u, float v)
	{
		std::array<std::array<float, 2>, 4> a{};
		for (auto& p : a)
		{
			p = {u, v};
		}
		return a;
	};
	const auto alphaOf = [&](const char* ps, float u, float v)
	{
		const auto uv = flat(u, v);
		float raw[4][2];
		std::memcpy(raw, uv.data(), sizeof(raw));
		// Alpha of the centre pixel, drawn with a white vertex colour and all-zero pixel
		// constants.
		return drawQuad(ps, raw, white, none)[3];
	};
	EXPECT_NEAR(alphaOf("square_dot.ps", 1.5f, 0.25f), 1.0f, 1e-4);
	EXPECT_NEAR(alphaOf("square_dot.ps", 2.9f, 0.25f), 0.0f, 1e-4);
	EXPECT_NEAR(alphaOf("square_dot.ps", 0.0f, 0.25f), 0.0f, 1e-4); // x = -1: on the edge
	EXPECT_NEAR(alphaOf("round_dot.ps", 1.0f, 0.0f), 1.0f, 1e-4);
	EXPECT_NEAR(alphaOf("round_dot.ps", 0.0f, 0.0f), 0.0f, 1e-4);

	// shape.ps: black geometry plus g_colorAdd (0.5, 0, 0, 0) is dark red; the constant buffer reaches the shader.
	const float black[4] = {0, 0, 0, 1};
	// Only the first vec4 is set, the slot the comment names as g_colorAdd. The other two vec4s
	// stay zero.
	const float add[12] = {0.5f, 0, 0, 0};
	const float uv0[4][2] = {};
	const auto shape = drawQuad("shape.ps", uv0, black, add);
	// Red is 0 from the black vertex colour plus 0.5 from the add. Alpha is the vertex's 1 plus an
	// add of 0.
	EXPECT_NEAR(shape[0], 0.5f, 1e-5);
	EXPECT_NEAR(shape[1], 0.0f, 1e-5);
	EXPECT_NEAR(shape[3], 1.0f, 1e-5);

	// sdf.ps: a median of exactly 0.5 with no offset gives alpha 0.5, whatever the derivatives.
	std::vector<float> half(4 * 4 * 4, 0.5f);
	// A 4 x 4 immutable RGBA32F texture with every component 0.5.
	D3D11_TEXTURE2D_DESC td{
	    4, 4, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, {1, 0}, D3D11_USAGE_IMMUTABLE, D3D11_BIND_SHADER_RESOURCE, 0, 0};
	// Row pitch 64 = 4 texels × 16 bytes.
	const D3D11_SUBRESOURCE_DATA data{half.data(), 64, 0};
	ComPtr<ID3D11Texture2D> tex;
	ASSERT_EQ(m_device->CreateTexture2D(&td, &data, tex.GetAddressOf()), S_OK);
	ComPtr<ID3D11ShaderResourceView> srv;
	ASSERT_EQ(m_device->CreateShaderResourceView(tex.Get(), nullptr, srv.GetAddressOf()), S_OK);
	// The uvs span 0 to 1 across the quad, so the draw samples over the whole texture.
	const float spread[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
	// Floats 4 to 7 fill the second vec4, g_sdfParam in the PSConstants2D layout, with 4 in its
	// first component.
	const float sdfParam[12] = {0, 0, 0, 0, 4.0f, 0, 0, 0};
	EXPECT_NEAR(drawQuad("sdf.ps", spread, white, sdfParam, srv.Get())[3], 0.5f, 1e-4);
	// texture.ps with a white vertex colour returns the texel.
	const auto textured = drawQuad("texture.ps", spread, white, none, srv.Get());
	// 0.5 from the texel times white is 0.5.
	EXPECT_NEAR(textured[0], 0.5f, 1e-5);
	// A texture that is the current render target is unbound from the shader stage: it samples as null.
	auto feedback = makeTarget(4, 4, DXGI_FORMAT_R32G32B32A32_FLOAT);
	const FLOAT red[4] = {1, 0, 0, 1};
	// The target is cleared red, and drawQuad does not clear a target it is given. A red of 0
	// afterwards can therefore only come from the shader's sample.
	m_context->ClearRenderTargetView(view(feedback.Get()).Get(), red);
	ComPtr<ID3D11ShaderResourceView> feedbackView;
	ASSERT_EQ(m_device->CreateShaderResourceView(feedback.Get(), nullptr, feedbackView.GetAddressOf()), S_OK);
	// The same texture is both the render target and the shader resource.
	EXPECT_NEAR(drawQuad("texture.ps", spread, white, none, feedbackView.Get(), feedback)[0], 0.0f, 1e-6);
	// A null resource samples transparent black.
	const auto empty = drawQuad("texture.ps", spread, white, none, nullptr);
	// Both colour and alpha must be 0, so the null slot reads as transparent black rather than
	// opaque black.
	EXPECT_NEAR(empty[0], 0.0f, 1e-6);
	EXPECT_NEAR(empty[3], 0.0f, 1e-6);
}

TEST_F(LayerTest, SwapChainPresentsAndResizesOnlyWhenTheBackBufferIsFree)
{
	ComPtr<IDXGIFactory2> factory;
	ASSERT_EQ(CreateDXGIFactory1(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(factory.GetAddressOf())), S_OK);
	// Fields in order: 64 x 48, RGBA8, no stereo, one sample, render-target use, two buffers,
	// stretch scaling, flip-discard, alpha ignored, no flags.
	DXGI_SWAP_CHAIN_DESC1 desc{64,
	                           48,
	                           DXGI_FORMAT_R8G8B8A8_UNORM,
	                           FALSE,
	                           {1, 0},
	                           DXGI_USAGE_RENDER_TARGET_OUTPUT,
	                           2,
	                           DXGI_SCALING_STRETCH,
	                           DXGI_SWAP_EFFECT_FLIP_DISCARD,
	                           DXGI_ALPHA_MODE_IGNORE,
	                           0};
	ComPtr<IDXGISwapChain1> chain;
	ASSERT_EQ(factory->CreateSwapChainForHwnd(m_device.Get(), s_hwnd, &desc, nullptr, nullptr, chain.GetAddressOf()),
	          S_OK);
	// Turns off DXGI's own handling of window changes and Alt+Enter for this window.
	EXPECT_EQ(factory->MakeWindowAssociation(s_hwnd, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER), S_OK);
	{
		// This back-buffer reference lives until the end of the block. While it is held,
		// ResizeBuffers must return INVALID_CALL; once the block ends and the reference is
		// released, the same call must succeed.
		ComPtr<ID3D11Texture2D> back;
		ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
		const FLOAT green[4] = {0, 1, 0, 1};
		m_context->ClearRenderTargetView(view(back.Get()).Get(), green);
		EXPECT_EQ(chain->Present(0, 0), S_OK);
		EXPECT_EQ(chain->ResizeBuffers(2, 32, 16, DXGI_FORMAT_UNKNOWN, 0), DXGI_ERROR_INVALID_CALL);
	}
	// DXGI_FORMAT_UNKNOWN keeps the current format; only the size changes to 32 x 16.
	EXPECT_EQ(chain->ResizeBuffers(2, 32, 16, DXGI_FORMAT_UNKNOWN, 0), S_OK);
	DXGI_SWAP_CHAIN_DESC1 after{};
	chain->GetDesc1(&after);
	EXPECT_EQ(after.Width, 32u);
	EXPECT_EQ(after.Height, 16u);
	ComPtr<IDXGIOutput> output;
	ASSERT_EQ(chain->GetContainingOutput(output.GetAddressOf()), S_OK);
	DXGI_OUTPUT_DESC od{};
	EXPECT_EQ(output->GetDesc(&od), S_OK);
	EXPECT_GT(od.DesktopCoordinates.right, od.DesktopCoordinates.left);
	// A hidden window must make Present report OCCLUDED. The window is shown again afterwards
	// because later tests in the suite present into it.
	SDL_HideWindow(s_window);
	EXPECT_EQ(chain->Present(1, 0), DXGI_STATUS_OCCLUDED);
	SDL_ShowWindow(s_window);
}

// A cleared back buffer reaches the window as that colour, whether present writes the clear into the window
// itself or copies the back buffer after something read it.
TEST_F(LayerTest, ClearedBackBufferIsPresentedAsItsColour)
{
	ComPtr<IDXGIFactory2> factory;
	ASSERT_EQ(CreateDXGIFactory1(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(factory.GetAddressOf())), S_OK);
	int w = 0, h = 0;
	// The back buffer takes the window's drawable size, so each presented pixel can be compared
	// one to one.
	SDL_GL_GetDrawableSize(s_window, &w, &h);
	const DXGI_SWAP_CHAIN_DESC1 desc{UINT(w), UINT(h), DXGI_FORMAT_R8G8B8A8_UNORM, FALSE, {1, 0},
	                                 DXGI_USAGE_RENDER_TARGET_OUTPUT, 2, DXGI_SCALING_STRETCH,
	                                 DXGI_SWAP_EFFECT_FLIP_DISCARD, DXGI_ALPHA_MODE_IGNORE, 0};
	ComPtr<IDXGISwapChain1> chain;
	ASSERT_EQ(factory->CreateSwapChainForHwnd(m_device.Get(), s_hwnd, &desc, nullptr, nullptr, chain.GetAddressOf()),
	          S_OK);
	ComPtr<ID3D11Texture2D> back;
	ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
	struct Case
	{
		FLOAT colour[4];
		uint8_t bytes[3];
		bool readFirst;
	};
	// 0.2, 0.4 and 0.6 × 255 give 51, 102 and 153, and 0.5 × 255 = 127.5 gives 128. The third
	// case's alpha of 0.5 is never compared, since only RGB is checked.
	const Case cases[] = {{{0.2f, 0.4f, 0.6f, 1}, {51, 102, 153}, false},
	                      {{1, 0.5f, 0, 1}, {255, 128, 0}, true},
	                      {{0, 0, 1, 0.5f}, {0, 0, 255}, false}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "red " << int(c.bytes[0]) << (c.readFirst ? ", read first" : ""));
		m_context->ClearRenderTargetView(view(back.Get()).Get(), c.colour);
		// Reading the back buffer before present covers the copy path. bytes[0] is the first
		// pixel's red and size - 2 is the last pixel's blue.
		if (c.readFirst)
		{
			const auto bytes = readBack(back.Get());
			EXPECT_EQ(bytes[0], c.bytes[0]);
			EXPECT_EQ(bytes[bytes.size() - 2], c.bytes[2]);
		}
		ASSERT_EQ(chain->Present(0, 0), S_OK);
		std::vector<uint8_t> window(size_t(w) * h * 4);
		// Framebuffer 0 is the window. A pack alignment of 1 keeps rows tight, so w × h × 4 bytes
		// hold the whole read.
		glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
		int differing = 0;
		for (size_t i = 0; i < window.size(); i += 4)
		{
			// Counts the pixels whose RGB differs; alpha is left out.
			differing += (window[i] != c.bytes[0] || window[i + 1] != c.bytes[1] || window[i + 2] != c.bytes[2]);
		}
		EXPECT_EQ(differing, 0) << "first pixel " << int(window[0]) << " " << int(window[1]) << " " << int(window[2]);
	}
}

TEST_F(LayerTest, StateCachesCreateOncePerValueAndFlushRasterizerAt1024)
{
	D3D11BlendState blend{m_device.Get(), m_context.Get()};
	// Alpha three times and Additive once make two distinct values, so two cached objects.
	blend.set(BlendState::GetPreset(BlendState::Alpha));
	blend.set(BlendState::GetPreset(BlendState::Alpha));
	blend.set(BlendState::GetPreset(BlendState::Additive));
	blend.set(BlendState::GetPreset(BlendState::Alpha));
	EXPECT_EQ(blend.cachedCount(), 2u);

	D3D11RasterizerState raster{m_device.Get(), m_context.Get()};
	for (uint32 bias = 0; bias < 1024; ++bias)
	{
		// Each iteration sets a different value that differs only in its upper 32 bits, giving
		// 1024 distinct rasterizer states.
		raster.set(RasterizerState{0x07 | (uint64{bias} << 32)});
	}
	EXPECT_EQ(raster.cachedCount(), 1024u);
	// The 1025th distinct value must leave exactly one cached entry: the cache is emptied and only
	// the new state stays.
	raster.set(RasterizerState{0x07 | (uint64{5000} << 32)});
	EXPECT_EQ(raster.cachedCount(), 1u);

	D3D11SamplerState sampler{m_device.Get(), m_context.Get()};
	sampler.setPS(0, SamplerState::GetPreset(SamplerState::ClampLinear));
	// The same preset on two slots must share one cached object.
	sampler.setPS(1, SamplerState::GetPreset(SamplerState::ClampLinear));
	EXPECT_EQ(sampler.cachedCount(), 1u);
	// Only constructed; nothing here checks it.
	D3D11DepthStencilState depth{m_device.Get(), m_context.Get()};
}

TEST_F(LayerTest, InitialDataIsTakenLevelByLevelAtItsOwnRowPitch)
{
	// A 4 x 3 texture with two lower levels (2 x 1, 1 x 1), each level's rows at the pitch given for it.
	struct Case
	{
		UINT pitch[3]; // 0 = tightly packed
	};
	// Cases: all 0 (tight), exactly tight (16, 8, 4), padded (24, 12, 8), padding that is not a
	// multiple of 4 (18, 10, 5), and a mix with one padded level (16, 9, 4).
	const Case cases[] = {{{0, 0, 0}}, {{16, 8, 4}}, {{24, 12, 8}}, {{18, 10, 5}}, {{16, 9, 4}}};
	const UINT widths[3] = {4, 2, 1}, heights[3] = {3, 1, 1};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.pitch[0] << " " << c.pitch[1] << " " << c.pitch[2]);
		std::vector<std::vector<uint8_t>> source(3), tight(3);
		D3D11_SUBRESOURCE_DATA init[3]{};
		for (UINT l = 0; l < 3; ++l)
		{
			// A row is width × 4 bytes; a pitch of 0 lays the source out at that width. Level 0
			// with pitch 24 has 16 data bytes and 8 padding bytes per row.
			const UINT row = widths[l] * 4, pitch = c.pitch[l] ? c.pitch[l] : row;
			// Padding is filled with 0xEE, so any padding copied into the texture would show in
			// the comparison.
			source[l].assign(size_t{pitch} * heights[l], 0xEE);
			for (UINT y = 0; y < heights[l]; ++y)
			{
				for (UINT x = 0; x < row; ++x)
				{
					// v = level × 100 + row × 20 + byte, for example 103 for level 1, row 0, byte
					// 3. The largest value, 200, still fits a byte.
					const auto v = static_cast<uint8_t>(l * 100 + y * 20 + x);
					source[l][size_t{y} * pitch + x] = v;
					tight[l].push_back(v);
				}
			}
			// The case's own pitch is passed, including 0, not the computed one.
			init[l] = {source[l].data(), c.pitch[l], 0};
		}
		// 4 x 3 with three mip levels (4 x 3, 2 x 1, 1 x 1), RGBA8, immutable.
		const D3D11_TEXTURE2D_DESC d{
		    4, 3, 3, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE, D3D11_BIND_SHADER_RESOURCE, 0, 0};
		ComPtr<ID3D11Texture2D> texture;
		ASSERT_EQ(m_device->CreateTexture2D(&d, init, texture.GetAddressOf()), S_OK);
		for (UINT l = 0; l < 3; ++l)
		{
			// Each level read back must equal its tightly packed source bytes, with no padding.
			EXPECT_EQ(readBack(texture.Get(), l), tight[l]) << "level " << l;
		}
	}
}

TEST_F(LayerTest, ObjectsMadeOrReleasedOffTheContextThreadAreMaterialisedLater)
{
	// Sixteen distinct bytes, one 2 x 2 RGBA8 texture.
	const uint8_t texels[4 * 2 * 2] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
	ComPtr<ID3D11Texture2D> made;
	// Made on the test thread but released on the worker.
	ComPtr<ID3D11Texture2D> doomed = makeTarget(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM);
	HRESULT hr = E_FAIL;
	std::thread worker{
	    [&]
	    {
		    // The worker thread must have no GL context current.
		    EXPECT_FALSE(platform::HasGLContext());
		    const D3D11_TEXTURE2D_DESC d{
		        2, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE, D3D11_BIND_SHADER_RESOURCE,
		        0, 0};
		    // Row pitch 8 = 2 texels × 4 bytes.
		    const D3D11_SUBRESOURCE_DATA data{texels, 8, 0};
		    // hr is written on the worker and read only after join, which orders the two accesses.
		    hr = m_device->CreateTexture2D(&d, &data, made.GetAddressOf());
		    // Validation happens on the calling thread all the same.
		    const D3D11_TEXTURE2D_DESC bad{0, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
		                                   0, 0, 0};
		    ComPtr<ID3D11Texture2D> none;
		    EXPECT_EQ(m_device->CreateTexture2D(&bad, nullptr, none.GetAddressOf()), E_INVALIDARG);
		    doomed.Reset(); // its GL names are deleted at the next present
	    }};
	worker.join();
	ASSERT_EQ(hr, S_OK);
	// Runs the GL work deferred on this thread, which has the context. readBack then expects the
	// worker's texture to hold its data.
	platform::RunDeferredGLWork();
	const auto bytes = readBack(made.Get());
	// 16 bytes over 2 rows means the read-back row pitch must be 8.
	ASSERT_EQ(bytes.size(), sizeof(texels));
	EXPECT_EQ(0, std::memcmp(bytes.data(), texels, sizeof(texels)));
}
