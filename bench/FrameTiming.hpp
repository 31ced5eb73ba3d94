#pragma once
// What the whole-frame benchmarks share: process, thread and wall clocks; wrappers around libepoxy's GL entry points
// that add up the wall time spent inside GL (so the engine itself carries no timing code); and the engine with its
// graphics component on an 800 x 600 window that presents at once.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <type_traits>
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "runtime/EngineContext.hpp"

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

	// Wall-clock seconds inside wrapped GL calls and their number, since the last reset. The monotonic clock
	// reads in tens of nanoseconds (the thread CPU clock would cost microseconds per call).
	struct GLTime
	{
		double wall = 0;
		uint64 calls = 0;
	};
	inline GLTime g_glTime;

	template <auto& Pointer, class Function = std::remove_reference_t<decltype(Pointer)>> struct TimedGL;

	template <auto& Pointer, class R, class... Args> struct TimedGL<Pointer, R (*)(Args...)>
	{
		static inline R (*real)(Args...) = nullptr;

		static R call(Args... args)
		{
			++g_glTime.calls;
			const double wall = WallNow();
			if constexpr (std::is_void_v<R>)
			{
				real(args...);
				g_glTime.wall += WallNow() - wall;
			}
			else
			{
				R result = real(args...);
				g_glTime.wall += WallNow() - wall;
				return result;
			}
		}

		static void install()
		{
			if (Pointer != &call)
			{
				real = Pointer;
				Pointer = &call;
			}
		}
		static void remove()
		{
			if (Pointer == &call)
			{
				Pointer = real;
			}
		}
	};

	// The wrappers' own cost per call, inside the timed span and outside it, measured on a function that does
	// nothing; the frame's figures are corrected by it.
	struct WrapperCost
	{
		double inside = 0, outside = 0;
	};
	inline void Nothing() {}
	inline void (*g_probe)() = &Nothing;
	// The cheapest of several short runs: a run that lost the CPU to another process says nothing of the cost.
	inline WrapperCost MeasureWrapperCost()
	{
		constexpr int Runs = 50, Calls = 10000;
		TimedGL<g_probe>::install();
		WrapperCost best{1, 1};
		for (int run = 0; run < Runs; ++run)
		{
			g_glTime = {};
			const double start = WallNow();
			for (int i = 0; i < Calls; ++i)
			{
				g_probe();
				benchmark::ClobberMemory();
			}
			const double total = WallNow() - start;
			if (total / Calls < best.inside + best.outside)
			{
				best = {g_glTime.wall / Calls, (total - g_glTime.wall) / Calls};
			}
		}
		TimedGL<g_probe>::remove();
		g_glTime = {};
		return best;
	}

	// Every GL entry point the layer calls while clearing, drawing, flushing and presenting a frame. Installed
	// after a warm-up frame, when libepoxy has resolved them; one still unresolved would drop its wrapper on
	// first use (its time then counting as engine time), never misbehave.
	template <auto&... Pointers> struct TimedGLSet
	{
		static void install() { (TimedGL<Pointers>::install(), ...); }
		static void remove() { (TimedGL<Pointers>::remove(), ...); }
	};
	using FrameGL = TimedGLSet<
	    epoxy_glActiveTexture, epoxy_glBindBuffer, epoxy_glBindBufferBase, epoxy_glBindFramebuffer, epoxy_glBindSampler,
	    epoxy_glBindTexture, epoxy_glBindVertexArray, epoxy_glBlendColor, epoxy_glBlendEquationSeparate,
	    epoxy_glBlendFuncSeparate, epoxy_glBlitFramebuffer, epoxy_glBufferData, epoxy_glBufferSubData,
	    epoxy_glClearBufferfv, epoxy_glColorMask, epoxy_glCopyBufferSubData, epoxy_glCullFace, epoxy_glDepthFunc,
	    epoxy_glDepthMask, epoxy_glDepthRange, epoxy_glDisable, epoxy_glDisableVertexAttribArray, epoxy_glDrawArrays,
	    epoxy_glDrawElementsBaseVertex, epoxy_glEnable, epoxy_glEnableVertexAttribArray, epoxy_glFinish, epoxy_glFlush,
	    epoxy_glFrontFace, epoxy_glGetError, epoxy_glMapBufferRange, epoxy_glPolygonMode, epoxy_glSamplerParameterf,
	    epoxy_glSamplerParameterfv, epoxy_glSamplerParameteri, epoxy_glScissor, epoxy_glTexParameteri,
	    epoxy_glTexSubImage2D, epoxy_glUnmapBuffer, epoxy_glUseProgram, epoxy_glVertexAttribPointer, epoxy_glViewport>;

	// The engine with its graphics component on an 800 x 600 window, presenting immediately.
	class BenchScene
	{
	public:
		BenchScene()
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
		}
		~BenchScene()
		{
			FrameGL::remove();
			m_engine.reset();
			platform::DestroyGLContext();
			platform::UnregisterSdlWindow(m_hwnd);
			SDL_DestroyWindow(m_window);
		}
		BenchScene(const BenchScene&) = delete;
		BenchScene& operator=(const BenchScene&) = delete;

		[[nodiscard]] bool ready() const { return graphics && renderer && graphics->getRenderTarget(); }

		CGraphics_D3D11* graphics = nullptr;
		IOrbakRenderer2D* renderer = nullptr;

	private:
		SDL_Window* m_window = nullptr;
		HWND m_hwnd = nullptr;
		std::unique_ptr<EngineContext> m_engine;
	};

	// Runs the registered benchmarks, headless by default as the GPU tests are (SDL's offscreen driver, Mesa's GL 3.3
	// overrides, no audio device); an explicit choice in the environment wins.
	inline int RunHeadless(int argc, char** argv)
	{
		setenv("SDL_VIDEODRIVER", "offscreen", 0);
		setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
		setenv("MESA_GLSL_VERSION_OVERRIDE", "330", 0);
		setenv("SDL_AUDIODRIVER", "dummy", 0);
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
