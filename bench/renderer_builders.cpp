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

		void next()
		{
			commands.flushStates();
			commands.reset();
			batch.reset();
		}
	};

	// Also reports the indices drawn per frame, which shows shapes the batch had to refuse.
	void ReportPerShape(benchmark::State& state, const Frame& frame)
	{
		state.counters["indices_per_frame"] =
		    static_cast<double>(frame.indicesDrawn) / static_cast<double>(state.iterations() + 1);
		state.counters["ns_per_shape"] = benchmark::Counter(static_cast<double>(state.range(0)) * 1e-9,
		                                                    benchmark::Counter::kIsIterationInvariantRate |
		                                                        benchmark::Counter::kInvert);
	}

	const Float4 White{1, 1, 1, 1};
}

static void SpriteQuads(benchmark::State& state)
{
	Frame frame;
	const auto callback = BufferRequestCallback::Bind(frame);
	const int64 n = state.range(0);
	const FloatRect uv{0, 0, 1, 1};
	const auto drawFrame = [&]
	{
		for (int64 i = 0; i < n; ++i)
		{
			const float x = static_cast<float>(i % 40) * 32, y = static_cast<float>(i / 40 % 22) * 32;
			frame.draw(
			    Vertex2DBuilder::BuildTextureRegion(callback, FloatRect{x, y, x + 32, y + 32}, uv, White));
		}
		benchmark::DoNotOptimize(frame.batch.vertexData());
		frame.next();
	};
	// The first frame grows the batch arrays; they keep that size, so time the frames after it.
	drawFrame();
	for (auto _ : state)
	{
		drawFrame();
	}
	ReportPerShape(state, frame);
}
BENCHMARK(SpriteQuads)->Arg(10000)->Arg(50000)->Arg(100000);

static void FilledCircles(benchmark::State& state)
{
	Frame frame;
	const auto callback = BufferRequestCallback::Bind(frame);
	const int64 n = state.range(0);
	const auto drawFrame = [&]
	{
		for (int64 i = 0; i < n; ++i)
		{
			const Float2 center{static_cast<float>(i % 40) * 32 + 16, static_cast<float>(i / 40 % 22) * 32 + 16};
			frame.draw(Vertex2DBuilder::BuildCircle(callback, center, 16, White, White, 1));
		}
		benchmark::DoNotOptimize(frame.batch.vertexData());
		frame.next();
	};
	// The first frame grows the batch arrays; they keep that size, so time the frames after it.
	drawFrame();
	for (auto _ : state)
	{
		drawFrame();
	}
	ReportPerShape(state, frame);
}
BENCHMARK(FilledCircles)->Arg(10000)->Arg(50000)->Arg(100000);

// N segments drawn as line strings of 100 segments each, with a turn at every point.
static void LineStringSegments(benchmark::State& state)
{
	Frame frame;
	const auto callback = BufferRequestCallback::Bind(frame);
	const int64 n = state.range(0);
	constexpr int64 SegmentsPerString = 100;
	std::vector<Vec2> points(SegmentsPerString + 1);
	for (size_t i = 0; i < points.size(); ++i)
	{
		points[i] = {static_cast<double>(i) * 12.0, 100.0 + 20.0 * std::sin(static_cast<double>(i))};
	}
	const auto drawFrame = [&]
	{
		for (int64 s = 0; s < n / SegmentsPerString; ++s)
		{
			frame.draw(Vertex2DBuilder::BuildCappedLineString(
			    callback, points.data(), static_cast<uint16>(points.size()), none, 3, false, White, false, 1));
		}
		benchmark::DoNotOptimize(frame.batch.vertexData());
		frame.next();
	};
	// The first frame grows the batch arrays; they keep that size, so time the frames after it.
	drawFrame();
	for (auto _ : state)
	{
		drawFrame();
	}
	ReportPerShape(state, frame);
}
BENCHMARK(LineStringSegments)->Arg(10000)->Arg(50000)->Arg(100000);
BENCHMARK_MAIN();
