// Grid::resize of large grids of int and of String, growing and shrinking, called from a script. Each case in a
// process of its own, so that its peak resident memory (the counter peak_mb) is its own:
//   for c in $(build/bench/bench_script_grid_resize --benchmark_list_tests); do
//   	build/bench/bench_script_grid_resize --benchmark_filter="^$c\$"; done
#include <benchmark/benchmark.h>
#include "ProcessMemory.hpp"
#include "ScriptBenchHost.hpp"

namespace
{
	const char* const Code = R"(
Grid<int> ints;
Grid<String> strings;
void MakeInts(uint w, uint h) { ints.resize(0, 0); ints.resize(w, h); ints.fill(7); }
void MakeStrings(uint w, uint h) { strings.resize(0, 0); strings.resize(w, h); strings.fill("a cell's text"); }
int ResizeInts(uint w, uint h) { ints.resize(w, h); return ints[w - 1, h - 1] + ints[0, 0]; }
int ResizeStrings(uint w, uint h) { strings.resize(w, h); return int(strings[w - 1, h - 1].length() + strings[0, 0].length()); }
)";

	// From `from` x `from` cells to `to` x `to`.
	void Run(benchmark::State& state, const orb::char32* make, const orb::char32* resize)
	{
		orb::bench::ScriptBenchHost h{Code};
		const auto from = static_cast<AngelScript::asDWORD>(state.range(0));
		const auto to = static_cast<AngelScript::asDWORD>(state.range(1));
		for (auto _ : state)
		{
			state.PauseTiming();
			AngelScript::asIScriptContext* context = h.prepare(make);
			context->SetArgDWord(0, from);
			context->SetArgDWord(1, from);
			const bool made = context->Execute() == AngelScript::asEXECUTION_FINISHED;
			context = h.prepare(resize);
			context->SetArgDWord(0, to);
			context->SetArgDWord(1, to);
			state.ResumeTiming();
			if (!made || (context->Execute() != AngelScript::asEXECUTION_FINISHED))
			{
				state.SkipWithError("the script did not finish");
				break;
			}
			benchmark::DoNotOptimize(context->GetReturnDWord());
		}
		state.counters["peak_mb"] = orb::bench::PeakResidentBytes() / (1024.0 * 1024.0);
	}
} // namespace

static void BM_GridIntResize(benchmark::State& state)
{
	Run(state, U"void MakeInts(uint, uint)", U"int ResizeInts(uint, uint)");
}
BENCHMARK(BM_GridIntResize)->Args({2000, 3000})->Args({3000, 2000})->Unit(benchmark::kMillisecond);

static void BM_GridStringResize(benchmark::State& state)
{
	Run(state, U"void MakeStrings(uint, uint)", U"int ResizeStrings(uint, uint)");
}
BENCHMARK(BM_GridStringResize)->Args({1000, 1500})->Args({1500, 1000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
