// Hit tests and polygon repair: a point against a polygon the size of the cat's hit shape (500 points), ours
// beside Boost.Geometry's covered_by on the same ring, MakeValid of a 10k-point ring, valid and with about
// 100 crossings, and the outline of a one-pixel checkerboard (thousands of holes that touch one another).
// Items are points tested, rings repaired, or outlines traced.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <benchmark/benchmark.h>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/strategies/agnostic/point_in_poly_winding.hpp>
#include <boost/geometry/strategies/cartesian/point_in_box.hpp>
#include <boost/geometry/strategies/cartesian/side_by_triangle.hpp>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include "image/Image.hpp"
#include "shapes/BoostGeometryModel.hpp"
#include "shapes/Polygon.hpp"

using namespace orb;

namespace
{
	// Radius 1000 * U(0.7, 1) at even angles, clockwise on screen: a valid ring.
	Array<Vec2> NoisyDisc(const uint64 count, const double radius, const uint32 seed)
	{
		std::mt19937 rng{seed};
		std::uniform_real_distribution<double> noise{0.7, 1.0};
		Array<Vec2> ring;
		ring.reserve(count);
		for (uint64 i = 0; i < count; ++i)
		{
			const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
			const double r = radius * noise(rng);
			ring.push_back({r * std::sin(angle), -r * std::cos(angle)});
		}
		return ring;
	}

	// Two neighbours swapped, with the points around them put on one circle about the centre, cross the edges
	// around them once.
	Array<Vec2> Twisted(Array<Vec2> ring, const uint64 crossings, const double radius)
	{
		const uint64 stride = ring.size() / crossings;
		for (uint64 i = 1; i + 2 < ring.size(); i += stride)
		{
			for (uint64 k = i - 1; k <= i + 2; ++k)
			{
				ring[k] *= radius / ring[k].length();
			}
			std::swap(ring[i], ring[i + 1]);
		}
		return ring;
	}

	Array<Vec2> QueryPoints(const RectF& bounds, const uint64 count)
	{
		std::mt19937 rng{99};
		std::uniform_real_distribution<double> x{bounds.x, bounds.x + bounds.w}, y{bounds.y, bounds.y + bounds.h};
		Array<Vec2> points;
		points.reserve(count);
		for (uint64 i = 0; i < count; ++i)
		{
			points.push_back({x(rng), y(rng)});
		}
		return points;
	}

	constexpr uint64 QueryCount = 100'000;

	void PointInPolygon(benchmark::State& state)
	{
		const Polygon cat{NoisyDisc(500, 100, 7)};
		const Array<Vec2> points = QueryPoints(cat.boundingRect(), QueryCount);
		uint64 inside = 0;
		for (auto _ : state)
		{
			inside = 0;
			for (const Vec2& p : points)
			{
				inside += p.intersects(cat);
			}
			benchmark::DoNotOptimize(inside);
		}
		state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * QueryCount));
		state.counters["inside"] = static_cast<double>(inside);
	}
	BENCHMARK(PointInPolygon)->Unit(benchmark::kMillisecond);

	void PointInPolygonBoostCoveredBy(benchmark::State& state)
	{
		const Array<Vec2> ring = NoisyDisc(500, 100, 7);
		detail::GeometryPolygon cat;
		cat.outer().assign(ring.begin(), ring.end());
		const Array<Vec2> points = QueryPoints(Polygon{ring}.boundingRect(), QueryCount);
		uint64 inside = 0;
		for (auto _ : state)
		{
			inside = 0;
			for (const Vec2& p : points)
			{
				inside += boost::geometry::covered_by(p, cat);
			}
			benchmark::DoNotOptimize(inside);
		}
		state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * QueryCount));
		state.counters["inside"] = static_cast<double>(inside);
	}
	BENCHMARK(PointInPolygonBoostCoveredBy)->Unit(benchmark::kMillisecond);

	void RepairRing(benchmark::State& state, const Array<Vec2>& ring)
	{
		uint64 pieces = 0;
		for (auto _ : state)
		{
			pieces = Polygon::MakeValid(ring).size();
			benchmark::DoNotOptimize(pieces);
		}
		state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
		state.counters["pieces"] = static_cast<double>(pieces);
	}

	void MakeValidOfAValidRing(benchmark::State& state)
	{
		RepairRing(state, NoisyDisc(10'000, 1000, 3));
	}
	BENCHMARK(MakeValidOfAValidRing)->Unit(benchmark::kMillisecond);

	void MakeValidOfACrossingRing(benchmark::State& state)
	{
		RepairRing(state, Twisted(NoisyDisc(10'000, 1000, 3), 100, 850));
	}
	BENCHMARK(MakeValidOfACrossingRing)->Unit(benchmark::kMillisecond);

	// A side x side image whose opaque pixels alternate with transparent ones.
	void OutlineOfACheckerboard(benchmark::State& state)
	{
		const uint32 side = static_cast<uint32>(state.range(0));
		Image board(side, side, Color{255, 255, 255, 0});
		for (uint32 y = 0; y < side; ++y)
		{
			for (uint32 x = (y & 1); x < side; x += 2)
			{
				board(x, y).a = 255;
			}
		}
		uint64 polygons = 0;
		for (auto _ : state)
		{
			polygons = board.alphaToPolygons().size();
			benchmark::DoNotOptimize(polygons);
		}
		state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
		state.counters["polygons"] = static_cast<double>(polygons);
	}
	BENCHMARK(OutlineOfACheckerboard)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
