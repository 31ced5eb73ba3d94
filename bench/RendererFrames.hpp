#pragma once
// The whole-frame harness of the renderer benchmarks: the sprite picture, the bouncing movers, the engine scene
// with the GL timing wrappers, and RunFrames, which times N shapes a frame phase by phase and reports the
// counters (see renderer_frame.cpp for what each counter means).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include "EngineScene.hpp"
#include "FrameTiming.hpp"
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/Texture.hpp"
#include "image/Image.hpp"

namespace orb::bench
{
	// A 32 x 32 round sprite with transparent corners, so blending does real work.
	inline Image SpriteImage()
	{
		Image image{32, 32, Color{0, 0, 0, 0}};
		for (uint32 y = 0; y < 32; ++y)
		{
			for (uint32 x = 0; x < 32; ++x)
			{
				const int dx = static_cast<int>(x) * 2 - 31, dy = static_cast<int>(y) * 2 - 31;
				if (dx * dx + dy * dy <= 31 * 31)
				{
					image(x, y) = Color{255, static_cast<uint8>(128 + y * 4), static_cast<uint8>(x * 8), 255};
				}
			}
		}
		return image;
	}

	// Shapes thrown from the top-left corner that fall, bounce off the floor and the side walls.
	struct Movers
	{
		struct Mover
		{
			float x, y, vx, vy;
			Float4 color;
		};
		std::vector<Mover> items;
		float size;

		Movers(const size_t count, const float shapeSize) : size{shapeSize}
		{
			uint32 seed = 12345;
			const auto next = [&] // a small fixed LCG: every run moves the same way
			{
				seed = seed * 1664525u + 1013904223u;
				return static_cast<float>(seed >> 8) / 16777216.0f;
			};
			items.reserve(count);
			for (size_t i = 0; i < count; ++i)
			{
				items.push_back({next() * (Width - shapeSize), next() * (Height - shapeSize), next() * 10.0f,
				                 next() * 10.0f - 5.0f,
				                 Float4{0.5f + next() * 0.5f, 0.5f + next() * 0.5f, 0.5f + next() * 0.5f, 1.0f}});
			}
		}

		void move()
		{
			constexpr float Gravity = 0.5f;
			for (auto& m : items)
			{
				m.x += m.vx;
				m.y += m.vy;
				m.vy += Gravity;
				if (m.x > Width - size || m.x < 0)
				{
					m.vx = -m.vx;
					m.x = (m.x < 0) ? 0 : Width - size;
				}
				if (m.y > Height - size)
				{
					m.vy *= -0.85f;
					m.y = Height - size;
				}
				else if (m.y < 0)
				{
					m.vy = 0;
					m.y = 0;
				}
			}
		}
	};

	// The frame-accounting wrappers come off before the engine goes (a derived destructor runs first).
	struct FrameScene : EngineScene
	{
		FrameScene() : EngineScene(false) {}
		~FrameScene() { FrameGL::remove(); }
		FrameScene(const FrameScene&) = delete;
		FrameScene& operator=(const FrameScene&) = delete;
	};

	struct Phases
	{
		double app = 0, record = 0, flush = 0, process = 0, glFlush = 0, glCallsInFlush = 0;
	};

	inline void PrintAccount(const int64_t shapes, const double frames, const double swapSeconds, const double frameSeconds)
	{
		std::vector<std::pair<std::string, AccountRow>> rows(g_account.begin(), g_account.end());
		std::sort(rows.begin(), rows.end(),
		          [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
		double gl = 0;
		std::printf("\nFrame of %lld sprites, each GL call between glFinish calls (ms a frame, calls a frame):\n",
		            static_cast<long long>(shapes));
		for (const auto& [label, row] : rows)
		{
			gl += row.seconds;
			std::printf("  %-58s %9.3f %8.1f\n", label.c_str(), row.seconds * 1e3 / frames,
			            static_cast<double>(row.calls) / frames);
		}
		std::printf("  %-58s %9.3f\n", "swap (SDL_GL_SwapWindow, the window system)", swapSeconds * 1e3 / frames);
		std::printf("  %-58s %9.3f\n", "outside GL (engine, bench)", (frameSeconds - gl - swapSeconds) * 1e3 / frames);
		std::printf("  %-58s %9.3f\n", "whole frame", frameSeconds * 1e3 / frames);
		std::fflush(stdout);
	}

	// makeDraw runs once the engine is up (textures need it) and returns the frame's drawing; each mover stands
	// for shapesPerMover of the benchmark's N shapes. A drawing with a stage(movers) member gets the moved
	// shapes there first, counted with the moving as the program's own work.
	// With account set, every GL call runs between glFinish calls and the frame's passes are printed at the end.
	template <class MakeDraw>
	void RunFrames(benchmark::State& state, const float shapeSize, MakeDraw makeDraw, const int shapesPerMover = 1,
	               const bool account = false)
	{
		FrameScene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		auto draw = makeDraw();
		Movers movers{static_cast<size_t>(state.range(0) / shapesPerMover), shapeSize};
		Phases total;
		double swap = 0, frames = 0;
		const WrapperCost wrapper = MeasureWrapperCost();
		const auto frame = [&](Phases& p)
		{
			const double process0 = ProcessNow();
			const double t0 = ThreadNow();
			movers.move();
			if constexpr (requires { draw.stage(movers); })
			{
				draw.stage(movers);
			}
			const double t1 = ThreadNow();
			scene.graphics->clear();
			const double t2 = ThreadNow();
			draw(*scene.renderer, movers);
			const double t3 = ThreadNow(), w3 = WallNow();
			const uint64 callsBefore = g_glTime.calls;
			g_glTime.wall = 0;
			scene.renderer->flush();
			const double w4 = WallNow();
			const GLTime inFlush{g_glTime.wall, g_glTime.calls - callsBefore};
			scene.graphics->getRenderTarget()->resolve();
			const double glBeforePresent = g_glTime.wall, w5 = WallNow();
			scene.graphics->present();
			glFinish(); // the offscreen driver's swap does not wait: count finished frames
			swap += (WallNow() - w5) - (g_glTime.wall - glBeforePresent);
			frames += 1;
			p.process += ProcessNow() - process0;
			p.app += t1 - t0;
			p.record += t3 - t2;
			const auto calls = static_cast<double>(inFlush.calls);
			p.flush += (w4 - w3) - inFlush.wall - calls * wrapper.outside;
			p.glFlush += inFlush.wall - calls * wrapper.inside;
			p.glCallsInFlush += static_cast<double>(inFlush.calls);
		};
		// The first frame grows the batch arrays and compiles llvmpipe's shaders; it also resolves the GL
		// entry points, so the wrappers go in after it.
		Phases warmUp;
		frame(warmUp);
		FrameGL::install();
		g_account.clear();
		g_accounting = account;
		swap = frames = 0;
		const double start = WallNow();
		for (auto _ : state)
		{
			frame(total);
		}
		const double elapsed = WallNow() - start;
		g_accounting = false;
		FrameGL::remove();
		if (account)
		{
			PrintAccount(state.range(0), frames, swap, elapsed);
		}

		const auto perFrame = [&](const double seconds)
		{ return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations); };
		state.counters["fps"] =
		    benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
		state.counters["cpu_ms"] = perFrame(total.process);
		state.counters["engine_ms"] = perFrame(total.record + total.flush);
		state.counters["record_ms"] = perFrame(total.record);
		state.counters["flush_ms"] = perFrame(total.flush);
		state.counters["driver_cpu_ms"] = perFrame(total.process - total.record - total.flush - total.app);
		state.counters["gl_flush_ms"] = perFrame(total.glFlush);
		state.counters["gl_calls"] = benchmark::Counter(total.glCallsInFlush, benchmark::Counter::kAvgIterations);
		state.counters["app_ms"] = perFrame(total.app);
		state.counters["wrap_ns"] = (wrapper.inside + wrapper.outside) * 1e9;
	}

	inline auto MakeSpriteDraw()
	{
		return [texture = Texture{SpriteImage()}](IOrbakRenderer2D& renderer, const Movers& movers)
		{
			const FloatRect uv{0, 0, 1, 1};
			for (const auto& m : movers.items)
			{
				renderer.addTextureRegion(texture, FloatRect{m.x, m.y, m.x + 32, m.y + 32}, uv, m.color);
			}
		};
	}


	// Filled circles of radius 16, one per mover, each in its colour.
	inline auto MakeCircleDraw()
	{
		return [](IOrbakRenderer2D& renderer, const Movers& movers)
		{
			for (const auto& m : movers.items)
			{
				renderer.addCircle(Float2{m.x + 16, m.y + 16}, 16, m.color, m.color);
			}
		};
	}
} // namespace orb::bench
