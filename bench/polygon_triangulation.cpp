// Triangulation of polygons with holes: the engine's grid-indexed ear clipper against a naive clipper that tests
// every ear against every remaining vertex (same hole bridging). Items are triangles.
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>
#include "shapes/Triangulator.hpp"

using namespace orb;

namespace
{
	// All rings' points back to back, with ringSizes giving each ring's count in the same order;
	// the builders here put the outer ring first and then the holes.
	struct Input
	{
		std::vector<Vec2> points;
		std::vector<uint64> ringSizes;
	};

	// Places count vertices at equal angles, the first at (center.x, center.y - radius * noise),
	// with each radius scaled by a draw from U(low, 1); it then appends the ring's size after its
	// points.
	void AddNoisyRing(Input& in, const Vec2 center, const double radius, const double low, const int count,
	                  std::mt19937& rng)
	{
		std::uniform_real_distribution<double> noise(low, 1.0);
		for (int i = 0; i < count; ++i)
		{
			const double a = 2 * std::numbers::pi * i / count;
			const double r = radius * noise(rng);
			in.points.push_back({center.x + std::sin(a) * r, center.y - std::cos(a) * r});
		}
		in.ringSizes.push_back(static_cast<uint64>(count));
	}

	// A disc of radius 1000 U(0.7, 1) with 90% of the vertices; the rest in small noisy holes on a grid.
	Input NoisyDisc(const int vertices, const int holes)
	{
		// A fixed seed, so Engine and Naive each build the identical polygon through make().
		std::mt19937 rng{20261214};
		Input in;
		// For NoisyDisc(1000, 10): outer = 900, perHole = 10, columns = ceil(sqrt(10)) = 4, rows =
		// (10 + 3) / 4 = 3, spacing = 900 / 3 = 300, hole radius min(40, 120) = 40. Integer
		// division drops any remainder, so the total can fall below vertices.
		const int outer = vertices * 9 / 10;
		AddNoisyRing(in, {0, 0}, 1000, 0.7, outer, rng);
		const int perHole = (vertices - outer) / holes;
		const int columns = static_cast<int>(std::ceil(std::sqrt(holes)));
		const int rows = (holes + columns - 1) / columns;
		// max(..., 1) keeps a single column from dividing by zero.
		const double spacing = 900.0 / std::max(columns - 1, 1);
		for (int h = 0; h < holes; ++h)
		{
			// Hole centres lie on a grid spanning -450 to 450 on each axis. A corner centre sits
			// about 636 from the origin, so 636 + 40 stays inside the outer ring's minimum radius
			// of 700.
			const Vec2 c{-450 + (h % columns) * spacing, -450 + (h / columns) * 900.0 / std::max(rows - 1, 1)};
			// The radius is at most 0.4 spacing, so two neighbouring holes cover at most 0.8 of
			// the gap between their centres.
			AddNoisyRing(in, c, std::min(40.0, spacing * 0.4), 0.6, perHole, rng);
		}
		return in;
	}

	// Builds one ring of vertices / 4 teeth, each 5 wide and 1000 deep, plus a closing point.
	// Comb(10000) gives 2500 teeth and 10,001 points, and most ears are long and thin.
	Input Comb(const int vertices)
	{
		Input in;
		const int teeth = vertices / 4;
		for (int t = 0; t < teeth; ++t)
		{
			const double x = t * 10.0;
			in.points.push_back({x, t == 0 ? 10.0 : 0.0});
			in.points.push_back({x, -1000});
			in.points.push_back({x + 5, -1000});
			in.points.push_back({x + 5, 0});
		}
		in.points.push_back({teeth * 10.0, 10});
		in.ringSizes.push_back(in.points.size());
		return in;
	}

	// Twice the signed area of abc. It is positive when the points turn counter-clockwise with y
	// up: a=(0,0), b=(1,0), c=(0,1) gives 1.
	[[nodiscard]] double Area(const Vec2 a, const Vec2 b, const Vec2 c) noexcept
	{
		return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
	}

	// Ear clipping with a full scan of the remaining vertices per ear test.
	uint64 NaiveTriangulate(const Input& in)
	{
		// The joined ring holds indices into in.points. prev and next form a circular doubly
		// linked list over its positions.
		const Array<uint32> ring = detail::JoinHoles(in.points.data(), in.ringSizes.data(), in.ringSizes.size());
		const size_t n = ring.size();
		std::vector<uint32> prev(n), next(n);
		for (size_t i = 0; i < n; ++i)
		{
			prev[i] = static_cast<uint32>((i + n - 1) % n);
			next[i] = static_cast<uint32>((i + 1) % n);
		}
		const auto at = [&](const uint32 node) { return in.points[ring[node]]; };
		std::vector<uint16> out;
		uint32 cur = 0, misses = 0;
		size_t live = n;
		while (live >= 3)
		{
			const uint32 a = prev[cur], c = next[cur];
			const Vec2 pa = at(a), pb = at(cur), pc = at(c);
			// Only a convex tip can be an ear. Every other live vertex is then tested, costing
			// O(live) per ear.
			bool ear = Area(pa, pb, pc) > 0;
			for (uint32 k = next[c]; ear && k != a; k = next[k])
			{
				const Vec2 p = at(k);
				// A vertex at the same position as a corner does not block that corner's own ear.
				if (p == pa || p == pb || p == pc)
				{
					continue;
				}
				// The test includes edges, so a vertex lying on an edge also rejects the ear.
				ear = !(Area(pa, pb, p) >= 0 && Area(pb, pc, p) >= 0 && Area(pc, pa, p) >= 0);
			}
			// After more than a full lap without an ear, the current vertex is clipped anyway, so
			// the loop always ends. A ring of n positions gives n - 2 triangles.
			if (ear || misses > live)
			{
				// Narrowed to uint16 like the engine's output; the inputs here stay under 65,536
				// points.
				out.push_back(static_cast<uint16>(ring[a]));
				out.push_back(static_cast<uint16>(ring[cur]));
				out.push_back(static_cast<uint16>(ring[c]));
				next[a] = c, prev[c] = a;
				--live;
				cur = c;
				misses = 0;
				continue;
			}
			cur = next[cur];
			++misses;
		}
		benchmark::DoNotOptimize(out.data());
		return out.size() / 3;
	}

	// The input is built before timing starts. Items are triangles summed over all iterations, so
	// items per second means triangles per second.
	template <class Make> void Engine(benchmark::State& state, Make make)
	{
		const Input in = make();
		uint64 triangles = 0;
		for (auto _ : state)
		{
			const Array<uint16> indices = detail::Triangulate(in.points.data(), in.ringSizes.data(), in.ringSizes.size());
			triangles += indices.size() / 3;
			benchmark::DoNotOptimize(indices.data());
		}
		state.SetItemsProcessed(static_cast<int64_t>(triangles));
	}

	template <class Make> void Naive(benchmark::State& state, Make make)
	{
		const Input in = make();
		uint64 triangles = 0;
		for (auto _ : state)
		{
			triangles += NaiveTriangulate(in);
		}
		state.SetItemsProcessed(static_cast<int64_t>(triangles));
	}
} // namespace

BENCHMARK_CAPTURE(Engine, Disc1k, [] { return NoisyDisc(1000, 10); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, Disc10k, [] { return NoisyDisc(10000, 50); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, Disc60k, [] { return NoisyDisc(60000, 100); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, Comb10k, [] { return Comb(10000); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Naive, Disc1k, [] { return NoisyDisc(1000, 10); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Naive, Disc10k, [] { return NoisyDisc(10000, 50); })->Unit(benchmark::kMillisecond);
// One iteration only, since every ear test scans all remaining vertices of 60,000.
BENCHMARK_CAPTURE(Naive, Disc60k, [] { return NoisyDisc(60000, 100); })->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Naive, Comb10k, [] { return Comb(10000); })->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
