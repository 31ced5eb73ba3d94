#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "graphics/D3D11SpriteBatch.hpp"
#include "graphics/Vertex2DBuilder.hpp"

using namespace orb;

namespace
{
	// What the renderer does per shape: the builder writes into the batch, then one pushDraw.
	struct Frame
	{
		D3D11SpriteBatch batch;
		Renderer2DCommandRecorder commands;
		uint64 indicesDrawn = 0;

		BufferRequestCallback::Result operator()(uint16 v, uint16 i) { return batch.requestBuffer(v, i, commands); }

		void draw(uint16 indexCount)
		{
			indicesDrawn += indexCount;
			commands.pushDraw(indexCount);
		}
	};

	// Runs frames of `drawShapes(frame, callback)`. The first frame grows the batch arrays, which keep that
	// size, so only the frames after it are timed. Reports ns per shape (range(0) shapes a frame) and the
	// indices drawn per frame, which shows shapes the batch had to refuse.
	template <class DrawShapes> void RunFrames(benchmark::State& state, DrawShapes drawShapes)
	{
		Frame frame;
		const auto callback = BufferRequestCallback::Bind(frame);
		const auto drawFrame = [&]
		{
			drawShapes(frame, callback);
			benchmark::DoNotOptimize(frame.batch.vertexData());
			frame.commands.flushStates();
			frame.commands.reset();
			frame.batch.reset();
		};
		drawFrame();
		for (auto _ : state)
		{
			drawFrame();
		}
		state.counters["indices_per_frame"] =
		    static_cast<double>(frame.indicesDrawn) / static_cast<double>(state.iterations() + 1);
		state.counters["ns_per_shape"] =
		    benchmark::Counter(static_cast<double>(state.range(0)) * 1e-9,
		                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	}

	Float2 GridCell(const int64 i)
	{
		return {static_cast<float>(i % 40) * 32, static_cast<float>(i / 40 % 22) * 32};
	}

	const Float4 White{1, 1, 1, 1};
} // namespace

static void SpriteQuads(benchmark::State& state)
{
	const FloatRect uv{0, 0, 1, 1};
	RunFrames(state,
	          [&](Frame& frame, const BufferRequestCallback& callback)
	          {
		          for (int64 i = 0; i < state.range(0); ++i)
		          {
			          const Float2 p = GridCell(i);
			          frame.draw(Vertex2DBuilder::BuildTextureRegion(callback, FloatRect{p.x, p.y, p.x + 32, p.y + 32},
			                                                         uv, White));
		          }
	          });
}
BENCHMARK(SpriteQuads)->Arg(10000)->Arg(50000)->Arg(100000);

static void FilledCircles(benchmark::State& state)
{
	RunFrames(state,
	          [&](Frame& frame, const BufferRequestCallback& callback)
	          {
		          for (int64 i = 0; i < state.range(0); ++i)
		          {
			          const Float2 p = GridCell(i);
			          frame.draw(Vertex2DBuilder::BuildCircle(callback, {p.x + 16, p.y + 16}, 16, White, White, 1));
		          }
	          });
}
BENCHMARK(FilledCircles)->Arg(10000)->Arg(50000)->Arg(100000);

// N segments drawn as line strings of 100 segments each, with a turn at every point.
static void LineStringSegments(benchmark::State& state)
{
	constexpr int64 SegmentsPerString = 100;
	std::vector<Vec2> points(SegmentsPerString + 1);
	for (size_t i = 0; i < points.size(); ++i)
	{
		points[i] = {static_cast<double>(i) * 12.0, 100.0 + 20.0 * std::sin(static_cast<double>(i))};
	}
	RunFrames(state,
	          [&](Frame& frame, const BufferRequestCallback& callback)
	          {
		          for (int64 s = 0; s < state.range(0) / SegmentsPerString; ++s)
		          {
			          frame.draw(Vertex2DBuilder::BuildCappedLineString(callback, points.data(),
			                                                            static_cast<uint16>(points.size()), none, 3,
			                                                            false, White, false, 1));
		          }
	          });
}
BENCHMARK(LineStringSegments)->Arg(10000)->Arg(50000)->Arg(100000);

BENCHMARK_MAIN();
