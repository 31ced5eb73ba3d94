#pragma once
// What the whole-frame benchmarks share besides the engine scene: wrappers around libepoxy's GL entry points that
// add up the wall time spent inside GL (so the engine itself carries no timing code), their own cost, and the
// frame accounting that brackets every call with glFinish.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <map>
#include <string>
#include <type_traits>
#include "EngineScene.hpp"

namespace orb::bench
{
	// Wall-clock seconds inside wrapped GL calls and their number, since the last reset. The monotonic clock
	// reads in tens of nanoseconds (the thread CPU clock would cost microseconds per call).
	struct GLTime
	{
		double wall = 0;
		uint64 calls = 0;
	};
	inline GLTime g_glTime;

	// Frame accounting: when on, every wrapped call runs between two glFinish calls, so that its time is the
	// whole of its work (a draw's rasterisation included), and is added to its row: the entry point and, for
	// clears, draws and blits, the framebuffers it reads and writes.
	struct AccountRow
	{
		double seconds = 0;
		uint64 calls = 0;
	};
	inline bool g_accounting = false;
	inline std::map<std::string, AccountRow> g_account;
	inline void (*g_realFinish)() = nullptr;

	inline std::string FramebufferName(const GLenum binding)
	{
		GLint fbo = 0;
		glGetIntegerv(binding, &fbo);
		if (fbo == 0)
		{
			return "window";
		}
		GLint draw = 0, samples = 0;
		glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(fbo));
		glGetIntegerv(GL_SAMPLES, &samples);
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
		return (samples > 1) ? "4x texture" : "1x texture";
	}

	inline std::string AccountLabel(const char* name)
	{
		const std::string n{name};
		if (n == "glBlitFramebuffer")
		{
			return n + " " + FramebufferName(GL_READ_FRAMEBUFFER_BINDING) + " -> " +
			       FramebufferName(GL_DRAW_FRAMEBUFFER_BINDING);
		}
		if (n == "glClearBufferfv" || n.starts_with("glDraw"))
		{
			return n + " -> " + FramebufferName(GL_DRAW_FRAMEBUFFER_BINDING);
		}
		return n;
	}

	template <auto& Pointer, class Function = std::remove_reference_t<decltype(Pointer)>> struct TimedGL;

	template <auto& Pointer, class R, class... Args> struct TimedGL<Pointer, R (*)(Args...)>
	{
		static inline R (*real)(Args...) = nullptr;
		static inline const char* name = "";

		static R call(Args... args)
		{
			if (g_accounting)
			{
				return accounted(args...);
			}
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

		static R accounted(Args... args)
		{
			AccountRow& row = g_account[AccountLabel(name)];
			g_realFinish();
			const double wall = WallNow();
			++row.calls;
			++g_glTime.calls;
			if constexpr (std::is_void_v<R>)
			{
				real(args...);
				g_realFinish();
				row.seconds += WallNow() - wall;
				g_glTime.wall += WallNow() - wall;
			}
			else
			{
				R result = real(args...);
				g_realFinish();
				row.seconds += WallNow() - wall;
				g_glTime.wall += WallNow() - wall;
				return result;
			}
		}

		static void install(const char* entryName)
		{
			if (Pointer != &call)
			{
				real = Pointer;
				name = entryName;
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
		TimedGL<g_probe>::install("probe");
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
#define ORB_FRAME_GL(X)                                                                                               \
	X(glActiveTexture) X(glBindBuffer) X(glBindBufferBase) X(glBindFramebuffer) X(glBindSampler) X(glBindTexture)     \
	X(glBindVertexArray) X(glBlendColor) X(glBlendEquationSeparate) X(glBlendFuncSeparate) X(glBlitFramebuffer)       \
	X(glBufferData) X(glBufferSubData) X(glClearBufferfv) X(glColorMask) X(glCopyBufferSubData) X(glCullFace)         \
	X(glDepthFunc) X(glDepthMask) X(glDepthRange) X(glDisable) X(glDisableVertexAttribArray) X(glDrawArrays)          \
	X(glDrawElementsBaseVertex) X(glEnable) X(glEnableVertexAttribArray) X(glFinish) X(glFlush) X(glFrontFace)        \
	X(glGetError) X(glMapBufferRange) X(glPolygonMode) X(glSamplerParameterf) X(glSamplerParameterfv)                 \
	X(glSamplerParameteri) X(glScissor) X(glTexParameteri) X(glTexSubImage2D) X(glUnmapBuffer) X(glUseProgram)        \
	X(glVertexAttribPointer) X(glViewport) X(glClear) X(glClearColor)
	struct FrameGL
	{
		static void install()
		{
			g_realFinish = epoxy_glFinish;
#define ORB_INSTALL(f) TimedGL<epoxy_##f>::install(#f);
			ORB_FRAME_GL(ORB_INSTALL)
#undef ORB_INSTALL
		}
		static void remove()
		{
#define ORB_REMOVE(f) TimedGL<epoxy_##f>::remove();
			ORB_FRAME_GL(ORB_REMOVE)
#undef ORB_REMOVE
		}
	};
} // namespace orb::bench
