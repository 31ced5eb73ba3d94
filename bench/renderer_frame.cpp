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
#include "RendererFrames.hpp"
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
	using namespace bench; // the GL timing wrappers, the frame accounting and the frame harness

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
		FrameScene scene;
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
		RunFrames(state, 32.0f, MakeCircleDraw);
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
