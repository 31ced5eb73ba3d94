#pragma once
// The engine with graphics, image files and (optionally) fonts on an 800 x 600 SDL window, presenting immediately,
// for the whole-frame benchmarks; the clocks they read; and their headless main.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <cstdlib>
#include <ctime>
#include <memory>
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "runtime/EngineContext.hpp"
#include "text/IOrbakFont.hpp"

namespace orb::bench
{
	constexpr int Width = 800, Height = 600;

	inline double Now(const clockid_t clock)
	{
		timespec t{};
		clock_gettime(clock, &t);
		return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
	}
	inline double WallNow()
	{
		return Now(CLOCK_MONOTONIC);
	}
	inline double ThreadNow()
	{
		return Now(CLOCK_THREAD_CPUTIME_ID);
	}
	inline double ProcessNow()
	{
		return Now(CLOCK_PROCESS_CPUTIME_ID);
	}

	class EngineScene
	{
	public:
		explicit EngineScene(const bool withFonts = true)
		{
			SDL_InitSubSystem(SDL_INIT_VIDEO);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
			m_window = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
			m_hwnd = platform::RegisterSdlWindow(m_window);
			m_engine = std::make_unique<EngineContext>();
			graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
			renderer = detail::Engine<IOrbakRenderer2D>();
			detail::Engine<IOrbakImageFormat>()->init();
			graphics->initWithWindow({m_hwnd, Point{Width, Height}, [] { return Rect{0, 0, Width, Height}; }});
			graphics->setTargetFrameRateHz(0.0); // present at once, no vsync and no pacing
			if (withFonts)
			{
				detail::Engine<IOrbakFont>()->init();
			}
		}
		~EngineScene()
		{
			m_engine.reset();
			platform::DestroyGLContext();
			platform::UnregisterSdlWindow(m_hwnd);
			SDL_DestroyWindow(m_window);
		}
		EngineScene(const EngineScene&) = delete;
		EngineScene& operator=(const EngineScene&) = delete;

		[[nodiscard]] bool ready() const { return graphics && renderer && graphics->getRenderTarget(); }

		CGraphics_D3D11* graphics = nullptr;
		IOrbakRenderer2D* renderer = nullptr;

	private:
		SDL_Window* m_window = nullptr;
		HWND m_hwnd = nullptr;
		std::unique_ptr<EngineContext> m_engine;
	};

	// fps and the CPU split of a text frame, per frame: the text's own recording (under `recordName`), the
	// flush, and the rest of the process's work; seconds are totals over `frames` frames.
	inline void SetTextFrameCounters(benchmark::State& state, const char* recordName, const double frames,
	                                 const double record, const double flush, const double process)
	{
		const auto perFrame = [&](const double seconds) { return benchmark::Counter(seconds * 1e3 / frames); };
		state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
		state.counters[recordName] = perFrame(record);
		state.counters["flush_cpu_ms"] = perFrame(flush);
		state.counters["other_cpu_ms"] = perFrame(process - record - flush);
	}

	// Headless by default, as the GPU tests are (SDL's offscreen driver, Mesa's GL 3.3 overrides, no audio
	// device); an explicit choice in the environment wins.
	inline void UseHeadlessDefaults()
	{
		setenv("SDL_VIDEODRIVER", "offscreen", 0);
		setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
		setenv("MESA_GLSL_VERSION_OVERRIDE", "330", 0);
		setenv("SDL_AUDIODRIVER", "dummy", 0);
	}

	// Runs the registered benchmarks headless.
	inline int RunHeadless(int argc, char** argv)
	{
		UseHeadlessDefaults();
		benchmark::Initialize(&argc, argv);
		if (benchmark::ReportUnrecognizedArguments(argc, argv))
		{
			return 1;
		}
		benchmark::RunSpecifiedBenchmarks();
		benchmark::Shutdown();
		return 0;
	}
} // namespace orb::bench
