// Whole frames of the 2D renderer at 800 x 600, presented without vsync, on the machine's GL (llvmpipe in CI):
//   Sprites/N      N textured 32 x 32 sprites, each with its own colour, bouncing around the scene
//   Circles/N      N filled circles of radius 16, each with its own colour, bouncing the same way
//   LineStrings/N  N segments of 2-pixel square-capped line strings, 16 segments a string, each string its colour
//   TintedSprites/N  N sprites each under its own colour multiplier: N draw calls and constant uploads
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
#include <ctime>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>
#include "FrameTiming.hpp"
#include "graphics/CRenderer2D_D3D11.hpp"
#include "graphics/Texture.hpp"
#include "image/Image.hpp"

using namespace orb;
using namespace orb::bench;

namespace
{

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

	struct Phases
	{
		double app = 0, record = 0, flush = 0, process = 0, glFlush = 0, glCallsInFlush = 0;
	};

	// makeDraw runs once the engine is up (textures need it) and returns the frame's drawing; each mover stands
	// for shapesPerMover of the benchmark's N shapes.
	template <class MakeDraw>
	void RunFrames(benchmark::State& state, const float shapeSize, MakeDraw makeDraw, const int shapesPerMover = 1)
	{
		BenchScene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		auto draw = makeDraw();
		Movers movers{static_cast<size_t>(state.range(0) / shapesPerMover), shapeSize};
		Phases total;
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
			scene.graphics->present();
			glFinish(); // the offscreen driver's swap does not wait: count finished frames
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
		for (auto _ : state)
		{
			frame(total);
		}
		FrameGL::remove();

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

	void Sprites(benchmark::State& state)
	{
		RunFrames(state, 32.0f,
		          []
		          {
			          return [texture = Texture{SpriteImage()}](IOrbakRenderer2D& renderer, const Movers& movers)
			          {
				          const FloatRect uv{0, 0, 1, 1};
				          for (const auto& m : movers.items)
				          {
					          renderer.addTextureRegion(texture, FloatRect{m.x, m.y, m.x + 32, m.y + 32}, uv, m.color);
				          }
			          };
		          });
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

BENCHMARK(Sprites)->Apply(Sizes);
BENCHMARK(Circles)->Apply(Sizes);
BENCHMARK(LineStrings)->Apply(Sizes);
BENCHMARK(TintedSprites)->Arg(1000)->Arg(5000)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
	return orb::bench::RunHeadless(argc, argv);
}
