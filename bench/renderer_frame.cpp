// Whole frames of the 2D renderer at 800 x 600, presented without vsync, on the machine's GL (llvmpipe in CI):
//   Sprites/N      N textured 32 x 32 sprites, each with its own colour, bouncing around the scene
//   Circles/N      N filled circles of radius 16, each with its own colour, bouncing the same way
//   LineStrings/N  N segments of 2-pixel square-capped line strings, 16 segments a string, each string its colour
//   TintedSprites/N  N sprites each under its own colour multiplier: N draw calls and constant uploads
//   FloorSprites/N/S the floor: a plain SDL + GL 3.3 program drawing the same N sprites in one glDrawElements
//                  into a 4x multisampled framebuffer (S = 4) resolved by one blit into the window, or straight
//                  into the window (S = 1); Sprites/0 against FloorSprites/0/4 is the empty frame
//   InTurn/N       an engine frame and a 4x floor frame of N sprites in turn, each timed: fps and floor_fps of
//                  the median frames and their ratio, which the load of a shared machine moves least
//   FrameAccount/N one frame of N sprites with every GL call between two glFinish calls: prints each pass's
//                  time (clears, draws, resolve, present, uploads, state calls) and the swap
//
// After the run each engine case's fps over its 4x floor's is printed (medians over repetitions; add
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true to interleave engine and floor).
//
// One iteration is one frame (clear, draw, flush, resolve, present, glFinish). Counters, per frame:
//   fps            frames per wall-clock second (on a shared machine this follows the load)
//   cpu_ms         CPU time of the whole process, all threads: engine plus driver work, steadier than fps
//   engine_ms      main-thread CPU time in the engine: record_ms + flush_ms
//   record_ms      the renderer's add... calls: builders, sprite batch and command recording
//   flush_ms       the renderer's flush minus the time inside GL calls: command replay, batch uploads and the
//                  d3d11-over-GL layer's own work (wall clock)
//   driver_cpu_ms  cpu_ms - engine_ms - app_ms: Mesa's work (llvmpipe vertex work and binning on the main
//                  thread, rasterisation on its worker threads), clear, resolve and present
//   gl_flush_ms    wall time inside GL calls during the flush (includes any wait for the rasteriser)
//   gl_calls       GL calls made by the flush
//   app_ms         moving the shapes: the program's own work, neither engine nor driver
//   wrap_ns        the GL wrappers' own cost a call, measured at start and taken out of flush_ms and gl_flush_ms
// Time inside GL is measured by wrapping libepoxy's dispatch pointers of the GL entry points that the layer
// calls, so the engine itself carries no timing code.
//
// Run from the build directory with, when headless:
//   SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 \
//     bench/bench_renderer_frame --benchmark_repetitions=3
// (those three are set here when they are missing).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>
#include "BareGL.hpp"
#include "FrameTiming.hpp"
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/CRenderer2D_D3D11.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/Texture.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "runtime/EngineContext.hpp"

using namespace orb;

namespace
{
	using bench::Height;
	using bench::ProcessNow;
	using bench::ThreadNow;
	using bench::WallNow;
	using bench::Width;
	using namespace bench; // the GL timing wrappers and the frame accounting


	// A 32 x 32 round sprite with transparent corners, so blending does real work.
	Image SpriteImage()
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
	struct Scene : bench::EngineScene
	{
		Scene() : EngineScene(false) {}
		~Scene() { FrameGL::remove(); }
		Scene(const Scene&) = delete;
		Scene& operator=(const Scene&) = delete;
	};

	struct Phases
	{
		double app = 0, record = 0, flush = 0, process = 0, glFlush = 0, glCallsInFlush = 0;
	};

	// makeDraw runs once the engine is up (textures need it) and returns the frame's drawing; each mover stands
	// for shapesPerMover of the benchmark's N shapes.
	void PrintAccount(const int64_t shapes, const double frames, const double swapSeconds, const double frameSeconds)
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

	// With account set, every GL call runs between glFinish calls and the frame's passes are printed at the end.
	template <class MakeDraw>
	void RunFrames(benchmark::State& state, const float shapeSize, MakeDraw makeDraw, const int shapesPerMover = 1,
	               const bool account = false)
	{
		Scene scene;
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

	auto MakeSpriteDraw()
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

	void Sprites(benchmark::State& state)
	{
		RunFrames(state, 32.0f, MakeSpriteDraw);
	}

	void FrameAccount(benchmark::State& state)
	{
		RunFrames(state, 32.0f, MakeSpriteDraw, 1, true);
	}

	// The same sprites (same image, motion and colours) from a plain SDL + GL program on its own window.
	struct FloorFrames
	{
		bench::BareGL gl;
		Image image = SpriteImage();
		bench::BareSprites sprites;
		Movers movers;

		FloorFrames(const size_t count, const int samples)
		    : gl{Width, Height, samples},
		      sprites{Width, Height, static_cast<int>(image.width()), static_cast<int>(image.height()), image.data()},
		      movers{count, 32.0f}
		{
		}
		void frame()
		{
			movers.move();
			gl.begin(11 / 255.f, 22 / 255.f, 33 / 255.f);
			if (!movers.items.empty())
			{
				sprites.draw(movers.items, 32.0f);
			}
			gl.end();
		}
	};

	void FloorSprites(benchmark::State& state)
	{
		FloorFrames floor{static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1))};
		if (!floor.gl.ready())
		{
			state.SkipWithError("no GL context");
			return;
		}
		floor.frame(); // compiles llvmpipe's shaders
		for (auto _ : state)
		{
			floor.frame();
		}
		state.counters["fps"] =
		    benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	}

	double Median(std::vector<double> v)
	{
		std::sort(v.begin(), v.end());
		return v.empty() ? 0.0 : v[v.size() / 2];
	}

	// An engine frame and a 4x floor frame of the same N sprites in turn, each timed on its own: on a shared
	// machine both see the same load. fps and floor_fps are of the median frame times; ratio = fps / floor_fps.
	void InTurn(benchmark::State& state)
	{
		Scene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		const bench::CurrentGL engineGL;
		auto floor = std::make_unique<FloorFrames>(static_cast<size_t>(state.range(0)), 4);
		const bench::CurrentGL floorGL;
		engineGL.restore();
		auto draw = MakeSpriteDraw();
		Movers movers{static_cast<size_t>(state.range(0)), 32.0f};
		const auto engineFrame = [&]
		{
			movers.move();
			scene.graphics->clear();
			draw(*scene.renderer, movers);
			scene.renderer->flush();
			scene.graphics->getRenderTarget()->resolve();
			scene.graphics->present();
			glFinish();
		};
		const auto floorFrame = [&]
		{
			floorGL.restore();
			floor->frame();
			engineGL.restore();
		};
		engineFrame(); // warm-up: shaders, batch arrays
		floorFrame();
		std::vector<double> engineTimes, floorTimes;
		for (auto _ : state)
		{
			double t = WallNow();
			engineFrame();
			engineTimes.push_back(WallNow() - t);
			t = WallNow();
			floorFrame();
			floorTimes.push_back(WallNow() - t);
		}
		floorGL.restore();
		floor.reset();
		engineGL.restore();
		const double engine = Median(engineTimes), bare = Median(floorTimes);
		state.counters["fps"] = 1.0 / engine;
		state.counters["floor_fps"] = 1.0 / bare;
		state.counters["ratio"] = bare / engine;
	}

	void Circles(benchmark::State& state)
	{
		RunFrames(state, 32.0f,
		          []
		          {
			          return [](IOrbakRenderer2D& renderer, const Movers& movers)
			          {
				          for (const auto& m : movers.items)
				          {
					          renderer.addCircle(Float2{m.x + 16, m.y + 16}, 16, m.color, m.color);
				          }
			          };
		          });
	}

	// N segments as line strings of 16 segments, a zig-zag 128 pixels wide placed by the string's offset.
	constexpr int SegmentsPerString = 16;
	void LineStrings(benchmark::State& state)
	{
		std::vector<Vec2> points(SegmentsPerString + 1);
		for (size_t i = 0; i < points.size(); ++i)
		{
			points[i] = {static_cast<double>(i) * 8.0, (i % 2) ? 12.0 : 0.0};
		}
		RunFrames(
		    state, 32.0f,
		    [&]
		    {
			    return [&](IOrbakRenderer2D& renderer, const Movers& movers)
			    {
				    for (const auto& m : movers.items)
				    {
					    renderer.addLineString(LineStyle{}, points.data(), static_cast<uint16>(points.size()),
					                           Float2{m.x - 48, m.y}, 2.0f, false, m.color, false);
				    }
			    };
		    },
		    SegmentsPerString);
	}

	// Every sprite with its own colour multiplier: one draw call and one constant-buffer upload per sprite, the
	// per-draw cost of the flush and of the layer.
	void TintedSprites(benchmark::State& state)
	{
		RunFrames(state, 32.0f,
		          []
		          {
			          return [texture = Texture{SpriteImage()}](IOrbakRenderer2D& renderer, const Movers& movers)
			          {
				          const FloatRect uv{0, 0, 1, 1};
				          for (const auto& m : movers.items)
				          {
					          renderer.setColorMul(m.color);
					          renderer.addTextureRegion(texture, FloatRect{m.x, m.y, m.x + 32, m.y + 32}, uv,
					                                    Float4{1, 1, 1, 1});
				          }
				          renderer.setColorMul(Float4{1, 1, 1, 1});
			          };
		          });
	}

	// Frames per run: enough for a stable mean, few enough that 100k shapes on llvmpipe stay within seconds.
	void Sizes(benchmark::internal::Benchmark* b)
	{
		b->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
	}
} // namespace

BENCHMARK(Sprites)->Arg(0)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FloorSprites)->Args({0, 1})->Args({0, 4})->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Sprites)->Apply(Sizes);
BENCHMARK(FloorSprites)->Args({10000, 1})->Args({10000, 4})->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Circles)->Apply(Sizes);
BENCHMARK(LineStrings)->Apply(Sizes);
BENCHMARK(TintedSprites)->Arg(1000)->Arg(5000)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(InTurn)->Arg(0)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(InTurn)->Arg(10000)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameAccount)->Arg(0)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
	bench::UseHeadlessDefaults();
	return bench::RunWithFloorRatios(argc, argv,
	                                 {{"Sprites/0", "FloorSprites/0/4"}, {"Sprites/10000", "FloorSprites/10000/4"}});
}
