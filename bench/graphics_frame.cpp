// Whole-frame costs of the d3d11-over-GL layer at 800 x 600 on the machine's GL (llvmpipe in CI):
//   BM_FloorEmptyFrame/S   the floor, plain SDL + GL: clear (a 4x multisampled framebuffer for S = 4, the
//                          window's for S = 1), resolve with one blit into the window, swap
//   BM_EmptyFrame          clear back buffer and 4x scene, resolve the scene into the back buffer, present (no vsync)
//   BM_SoftwarePacing30Hz  the same frame paced in software to 30 Hz; reports the mean frame time in ms
// After the run, BM_EmptyFrame's fps over the 4x floor's is printed (medians over repetitions).
// Run with SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 when headless.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <chrono>
#include "BareGL.hpp"
#include "graphics/D3D11FramePacing.hpp"
#include "platform/d3d11/D3D11.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/WindowHandle.hpp"

namespace
{
	// Every window, framebuffer and render target in the file uses this size, so the floor runs
	// and the layer runs move the same number of pixels each frame.
	constexpr int Width = 800, Height = 600;

	// The context attributes are set before the window is created, so a GL context made for this
	// window later is asked for as 3.3 core.
	SDL_Window* MakeWindow()
	{
		SDL_InitSubSystem(SDL_INIT_VIDEO);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
		return SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
	}

	// The argument is the sample count handed to BareGL; the registration below runs it once with
	// 1 and once with 4.
	void BM_FloorEmptyFrame(benchmark::State& state)
	{
		orb::bench::BareGL gl{Width, Height, static_cast<int>(state.range(0))};
		// Without a context there is nothing to time, so the run is marked failed and returns
		// before the loop.
		if (!gl.ready())
		{
			state.SkipWithError("no GL context");
			return;
		}
		for (auto _ : state)
		{
			// This is the same colour as Frame::draw's background clear, so the floor and the
			// layer write identical values.
			gl.begin(11 / 255.f, 22 / 255.f, 33 / 255.f);
			gl.end();
		}
		// kIsRate divides the iteration count by the elapsed time, so fps is frames per second;
		// with UseRealTime that time is wall-clock.
		state.counters["fps"] =
		    benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	}

	// Members are initialised in declaration order, so the window exists before its hwnd is
	// registered, and both exist before the constructor body creates the device and the swap chain
	// on that hwnd.
	struct Frame
	{
		SDL_Window* window = MakeWindow();
		HWND hwnd = orb::platform::RegisterSdlWindow(window);
		ComPtr<ID3D11Device> device;
		ComPtr<ID3D11DeviceContext> context;
		ComPtr<IDXGISwapChain1> chain;
		ComPtr<ID3D11Texture2D> back, scene;
		ComPtr<ID3D11RenderTargetView> backView, sceneView;

		Frame()
		{
			const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
			D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, &level, 1, D3D11_SDK_VERSION,
			                  device.GetAddressOf(), nullptr, context.GetAddressOf());
			ComPtr<IDXGIFactory2> factory;
			CreateDXGIFactory1(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(factory.GetAddressOf()));
			// The swap chain's two flip-discard buffers are single-sampled ({1, 0}), because
			// flip-model chains cannot be multisampled; this is why the 4x scene is a separate
			// texture that is resolved into them.
			const DXGI_SWAP_CHAIN_DESC1 desc{Width,
			                                 Height,
			                                 DXGI_FORMAT_R8G8B8A8_UNORM,
			                                 FALSE,
			                                 {1, 0},
			                                 DXGI_USAGE_RENDER_TARGET_OUTPUT,
			                                 2,
			                                 DXGI_SCALING_STRETCH,
			                                 DXGI_SWAP_EFFECT_FLIP_DISCARD,
			                                 DXGI_ALPHA_MODE_IGNORE,
			                                 0};
			factory->CreateSwapChainForHwnd(device.Get(), hwnd, &desc, nullptr, nullptr, chain.GetAddressOf());
			// Buffer 0 is the back buffer that draw clears and resolves into.
			chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf()));
			device->CreateRenderTargetView(back.Get(), nullptr, backView.GetAddressOf());
			// The scene has the back buffer's size and format, one mip, one array slice and 4
			// samples at quality 0, which are the conditions ResolveSubresource needs.
			const D3D11_TEXTURE2D_DESC sd{Width,
			                              Height,
			                              1,
			                              1,
			                              DXGI_FORMAT_R8G8B8A8_UNORM,
			                              {4, 0},
			                              D3D11_USAGE_DEFAULT,
			                              D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE,
			                              0,
			                              0};
			device->CreateTexture2D(&sd, nullptr, scene.GetAddressOf());
			device->CreateRenderTargetView(scene.Get(), nullptr, sceneView.GetAddressOf());
		}
		// The COM objects are released in reverse order of creation, and all of them before
		// DestroyGLContext runs; the hwnd is unregistered while its SDL window still exists.
		~Frame()
		{
			sceneView.Reset();
			scene.Reset();
			backView.Reset();
			back.Reset();
			chain.Reset();
			context.Reset();
			device.Reset();
			orb::platform::DestroyGLContext();
			orb::platform::UnregisterSdlWindow(hwnd);
			SDL_DestroyWindow(window);
		}
		void draw()
		{
			const FLOAT letterbox[4] = {1 / 255.f, 2 / 255.f, 3 / 255.f, 1},
			            background[4] = {11 / 255.f, 22 / 255.f, 33 / 255.f, 1};
			// The resolve below covers the same 800 x 600, so it replaces every pixel this clear
			// has written.
			context->ClearRenderTargetView(backView.Get(), letterbox);
			context->ClearRenderTargetView(sceneView.Get(), background);
			// Each group of 4 scene samples is averaged into one pixel of the back buffer's
			// subresource 0.
			context->ResolveSubresource(back.Get(), 0, scene.Get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
		}
	};

	void BM_EmptyFrame(benchmark::State& state)
	{
		Frame frame;
		for (auto _ : state)
		{
			frame.draw();
			// A sync interval of 0 means present without vsync. glFinish then waits until GL has
			// finished the work, so each iteration times a completed frame and not just queued
			// commands.
			frame.chain->Present(0, 0);
			glFinish();
		}
		state.counters["fps"] =
		    benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	}

	void BM_SoftwarePacing30Hz(benchmark::State& state)
	{
		Frame frame;
		int64_t last = 0;
		LARGE_INTEGER start{}, end{}, freq{};
		QueryPerformanceFrequency(&freq);
		int64_t frames = 0;
		for (auto _ : state)
		{
			frame.draw();
			// Flush submits the frame's commands before the thread waits for its slot.
			frame.context->Flush();
			// The returned tick count is fed back as the previous frame's time. The code below
			// divides these ticks by QueryPerformanceFrequency, so they are counter ticks; last
			// starts at 0.
			last = orb::detail::WaitForFrame(30.0, last);
			frame.chain->Present(0, 0);
			if (frames++ == 0)
			{
				start.QuadPart = last; // the first frame goes at once; time the rest
			}
		}
		end.QuadPart = last;
		// For example, 91 iterations give 90 intervals, and 3 s between the first and last present
		// gives 3000 / 90 = 33.33 ms. With one frame or none the result is 0 instead of a division
		// by zero.
		const double ms = (frames > 1) ? static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
		                                     static_cast<double>(freq.QuadPart) / static_cast<double>(frames - 1)
		                               : 0.0;
		state.counters["mean_frame_ms"] = ms;
		// This is the percent deviation from 33.333 ms; for example, a mean of 34.0 ms gives about
		// +2.0.
		state.counters["error_pct"] = (ms - 1000.0 / 30.0) / (1000.0 / 30.0) * 100.0;
	}
} // namespace

// Wall-clock time is used because the work finishes outside the CPU time of this thread. Pacing
// runs a fixed 91 frames instead of a minimum time.
BENCHMARK(BM_FloorEmptyFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SoftwarePacing30Hz)->Unit(benchmark::kMillisecond)->Iterations(91)->UseRealTime();

int main(int argc, char** argv)
{
	// Each pair names a benchmark and the floor it is divided by; "/4" selects the Arg(4) instance
	// of the floor.
	return orb::bench::RunWithFloorRatios(argc, argv, {{"BM_EmptyFrame", "BM_FloorEmptyFrame/4"}});
}
