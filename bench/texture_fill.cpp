// Dynamic texture refills through the d3d11-over-GL layer (llvmpipe in CI):
//   BM_DynamicFillImage      whole 256 x 256 refill from CPU pixels (map, copy, GPU copy)
//   BM_DynamicFillRegion     a 32 x 32 region of the same texture
//   BM_RenderTargetReadBack  clear and read a 256 x 256 render target back into an Image
// Run with SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 when headless.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include "graphics/D3D11Texture.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/user32/WindowHandle.hpp"

using namespace orb;

namespace
{
	constexpr int32 Side = 256;

	struct Device
	{
		SDL_Window* window = nullptr;
		HWND hwnd = nullptr;
		ComPtr<ID3D11Device> device;
		ComPtr<ID3D11DeviceContext> context;

		Device()
		{
			SDL_InitSubSystem(SDL_INIT_VIDEO);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
			window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
			hwnd = platform::RegisterSdlWindow(window);
			const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_10_1;
			D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, &level, 1, D3D11_SDK_VERSION,
			                  device.GetAddressOf(), nullptr, context.GetAddressOf());
		}
		~Device()
		{
			context.Reset();
			device.Reset();
			platform::DestroyGLContext();
			platform::UnregisterSdlWindow(hwnd);
			SDL_DestroyWindow(window);
		}
	};

	// A dynamic 256 x 256 texture of one colour with its device; the device outlives the texture.
	struct DynamicFixture
	{
		Device d;
		Image image{size_t{Side}, Color{10, 20, 30, 255}};
		Texture_D3D11 texture{
		    Texture_D3D11::DynamicTag{},   d.device.Get(),       image.size(), image.data(), image.stride(),
		    TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped};
	};

	void BM_DynamicFillImage(benchmark::State& state)
	{
		DynamicFixture f;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(f.texture.fill(f.d.context.Get(), f.image.data(), f.image.stride(), true));
		}
		state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.image.size_bytes()));
	}

	void BM_DynamicFillRegion(benchmark::State& state)
	{
		DynamicFixture f;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(
			    f.texture.fillRegion(f.d.context.Get(), f.image.data(), f.image.stride(), Rect{64, 64, 32, 32}, true));
		}
	}

	void BM_RenderTargetReadBack(benchmark::State& state)
	{
		Device d;
		{
			Texture_D3D11 texture{Texture_D3D11::RenderTag{}, d.device.Get(), Point{Side, Side},
			                      TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped};
			Image image;
			for (auto _ : state)
			{
				texture.clearRT(d.context.Get(), ColorF{0.5, 0.25, 0.0, 1.0});
				texture.readRT(d.device.Get(), d.context.Get(), image);
				benchmark::DoNotOptimize(image.data());
			}
		}
	}
} // namespace

BENCHMARK(BM_DynamicFillImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DynamicFillRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderTargetReadBack)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
