/*
 * Times one regeneration of the whole SFMT19937 state from a fixed seed, one draw from the shared
 * default generator, and the Random helper called for the integer range 0 to 799 and with no
 * arguments, each as its own case.
 */
#include <benchmark/benchmark.h>
#include "foundation/Random.hpp"
#include "foundation/SFMT.hpp"

using namespace orb;

// One pass of the recurrence over the whole state (every 312 draws).
static void SFMTGenerateAll(benchmark::State& state)
{
	SFMT19937 sfmt;
	// A fixed seed, so every run regenerates the same sequence of states.
	sfmt.initGenRand(1234);
	for (auto _ : state)
	{
		sfmt.generateAll();
		// Reading one word of the new state keeps the regeneration from being optimised away.
		benchmark::DoNotOptimize(sfmt.state()[0]);
	}
}
BENCHMARK(SFMTGenerateAll);

static void DefaultRNGDraw(benchmark::State& state)
{
	// The generator is taken once, so only the draw itself is timed.
	DefaultRNG& rng = GetDefaultRNG();
	for (auto _ : state)
		benchmark::DoNotOptimize(rng());
}
BENCHMARK(DefaultRNGDraw);

static void RandomIntRange(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(Random(0, 799));
}
BENCHMARK(RandomIntRange);

static void RandomUnitDouble(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(Random());
}
BENCHMARK(RandomUnitDouble);

BENCHMARK_MAIN();
