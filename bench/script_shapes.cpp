// Shape, random and easing calls from a script loop against the same engine calls from C++, and 10,000-point
// line strings and polygon rings handed to scripts (one copy each) against the same copies in C++.
#include <benchmark/benchmark.h>
#include <angelscript.h>
#include <vector>
#include "ScriptBenchHost.hpp"
#include "foundation/Random.hpp"
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptData.hpp"
#include "shapes/Circle.hpp"
#include "shapes/LineString.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Rect.hpp"

using namespace orb;
using namespace AngelScript;

namespace
{
	// Each timed round of the three per-call benchmarks makes this many calls in one loop, so
	// their times are reported in milliseconds.
	constexpr int Calls = 1'000'000;
	// Size of the line string and of the polygon ring, on both the script side and the C++ side.
	constexpr uint32 Points = 10'000;

	// Every script function takes its count as its one argument. In Intersections, i % 100 slides
	// the 5 x 5 rectangle's x from 0 to 99 past the circle at (50, 50) with radius 20, so some
	// calls hit and some miss. In Eases, i * 0.000001 runs from 0 to just under 1 when n is
	// 1,000,000.
	const char* const Code = R"(
int Intersections(int n) { int k = 0; Circle c(50, 50, 20); for (int i = 0; i < n; ++i) { if (c.intersects(Rect(i % 100, 40, 5, 5))) { ++k; } } return k; }
int Draws(int n) { int s = 0; for (int i = 0; i < n; ++i) { s += Random(int32(-3), int32(3)); } return s; }
double Eases(int n) { double s = 0; for (int i = 0; i < n; ++i) { s += EaseInOutBounce(i * 0.000001); } return s; }
uint LongLineString(uint n) { LineString s(n, Circle(1, 2, 3).center); return s.size(); }
uint LongRing(uint n) { Polygon p = Circle(0, 0, 100).asPolygon(n); return p.outer().size(); }
)";

	// One benchmark per script function; the argument is the loop count or the point count.
	void RunScript(benchmark::State& state, const char32* declaration, const asDWORD argument)
	{
		// The host is built once per benchmark, outside the timed loop, so compiling Code is not
		// part of any round.
		bench::ScriptBenchHost h{Code};
		for (auto _ : state)
		{
			// Preparing the context and setting the argument happen inside the timed loop, so each
			// round's time includes them as well as the call.
			h.prepare(declaration)->SetArgDWord(0, argument);
			h.context->Execute();
			// DoNotOptimize keeps the returned value live.
			benchmark::DoNotOptimize(h.context->GetReturnQWord());
		}
	}
} // namespace

// The captured declaration must match a function in Code exactly; the captured count becomes the
// script's argument.
BENCHMARK_CAPTURE(RunScript, CircleIntersectsRect, U"int Intersections(int)", Calls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, RandomInt32, U"int Draws(int)", Calls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, EaseInOutBounce, U"double Eases(int)", Calls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunScript, LineStringOf10000, U"uint LongLineString(uint)", Points)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunScript, PolygonOuterOf10000, U"uint LongRing(uint)", Points)->Unit(benchmark::kMicrosecond);

static void BM_CircleIntersectsRectFromCpp(benchmark::State& state)
{
	// Same circle as the script's Intersections, so both sides get the same hits for the same i.
	const Circle c{50, 50, 20};
	for (auto _ : state)
	{
		int k = 0;
		for (int i = 0; i < Calls; ++i)
		{
			const Rect r{i % 100, 40, 5, 5};
			// Forces each rectangle to be built, as the script builds a new Rect on every pass.
			benchmark::DoNotOptimize(r);
			k += c.intersects(r) ? 1 : 0;
		}
		benchmark::DoNotOptimize(k);
	}
}
BENCHMARK(BM_CircleIntersectsRectFromCpp)->Unit(benchmark::kMillisecond);

static void BM_RandomInt32FromCpp(benchmark::State& state)
{
	for (auto _ : state)
	{
		int32 s = 0;
		for (int i = 0; i < Calls; ++i)
		{
			// Braced int32 values pick the same overload as the script's int32 casts.
			s += Random(int32{-3}, int32{3});
		}
		benchmark::DoNotOptimize(s);
	}
}
BENCHMARK(BM_RandomInt32FromCpp)->Unit(benchmark::kMillisecond);

static void BM_LineStringOf10000FromCpp(benchmark::State& state)
{
	for (auto _ : state)
	{
		// Points copies of the circle's center, (1, 2), go into an array that becomes the line
		// string: the same shape the script's LineString(n, center) makes.
		const LineString s{Array<Vec2>(Points, Circle{1, 2, 3}.center)};
		benchmark::DoNotOptimize(s.data());
	}
}
BENCHMARK(BM_LineStringOf10000FromCpp)->Unit(benchmark::kMicrosecond);

static void BM_PolygonOuterOf10000FromCpp(benchmark::State& state)
{
	for (auto _ : state)
	{
		const Polygon p = Circle{0, 0, 100}.asPolygon(Points);
		// One copy of the outer ring, the counterpart of the ring handed to the script.
		const std::vector<Vec2> outer(p.outer().begin(), p.outer().end());
		benchmark::DoNotOptimize(outer.data());
	}
}
BENCHMARK(BM_PolygonOuterOf10000FromCpp)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
