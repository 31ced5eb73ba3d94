// What one value-type element of a script Array costs: `Array<Vec2>` made with a length (each element its own
// object, default-constructed) and copied (each element copy-constructed), from a script. Run with one iteration
// per size under callgrind, the difference between two sizes divided by the elements gives instructions per
// element: valgrind --tool=callgrind build/bench/bench_script_array_elements --benchmark_filter='/1000$'
// and /101000$.
#include <benchmark/benchmark.h>
#include "ScriptBenchHost.hpp"

namespace
{
	constexpr const char* Code = "int Make(int n) { Array<Vec2> a(n); return int(a.size()); }\n"
	                             "int Copy(int n) { Array<Vec2> a(n); Array<Vec2> b = a; return int(b.size()); }\n";

	void Run(benchmark::State& state, const orb::char32* declaration)
	{
		orb::bench::ScriptBenchHost host{Code};
		for (auto _ : state)
		{
			AngelScript::asIScriptContext* context = host.prepare(declaration);
			context->SetArgDWord(0, static_cast<AngelScript::asDWORD>(state.range(0)));
			if ((context->Execute() != AngelScript::asEXECUTION_FINISHED) ||
			    (context->GetReturnDWord() != static_cast<AngelScript::asDWORD>(state.range(0))))
			{
				state.SkipWithError("the script did not finish");
				break;
			}
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}
} // namespace

static void BM_ArrayVec2Make(benchmark::State& state)
{
	Run(state, U"int Make(int)");
}
BENCHMARK(BM_ArrayVec2Make)->Arg(1000)->Arg(101000);

static void BM_ArrayVec2MakeAndCopy(benchmark::State& state)
{
	Run(state, U"int Copy(int)");
}
BENCHMARK(BM_ArrayVec2MakeAndCopy)->Arg(1000)->Arg(101000);

BENCHMARK_MAIN();
