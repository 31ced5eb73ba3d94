// The script VM's own pace through the host: a plain loop of arithmetic and script calls, which looks at no
// suspension, against destructors run during an exception's unwinding on contexts of the engine's pool, whose
// loops look at the abort of the context they work for at every suspend point.
#include <benchmark/benchmark.h>
#include "ScriptBenchHost.hpp"

using namespace orb;

namespace
{
	constexpr int LoopRounds = 10'000'000;
	constexpr int Unwinds = 20'000;

	const char* const Code = R"(
int Step(int m, int i) { return (m ^ i) + (i & 7); }
int Loop(int n) { int m = 0; for (int i = 0; i < n; ++i) { m = Step(m, i); } return m; }
int spent = 0;
class D { ~D() { for (int i = 0; i < 100; ++i) { spent += i & 1; } } }
void Raise() { D d; int zero = 0; zero = 1 / zero; }
int Unwind(int n) { int caught = 0; for (int i = 0; i < n; ++i) { try { Raise(); } catch { ++caught; } } return caught; }
)";

	struct Host : bench::ScriptBenchHost
	{
		Host() : ScriptBenchHost{Code} {}

		void run(benchmark::State& state, const char32* declaration, const int rounds)
		{
			for (auto _ : state)
			{
				prepare(declaration)->SetArgDWord(0, rounds);
				if (context->Execute() != AngelScript::asEXECUTION_FINISHED)
				{
					state.SkipWithError("the script did not finish");
					return;
				}
				benchmark::DoNotOptimize(context->GetReturnDWord());
			}
		}
	};
} // namespace

static void BM_ScriptLoopOfCalls(benchmark::State& state) { Host{}.run(state, U"int Loop(int)", LoopRounds); }
BENCHMARK(BM_ScriptLoopOfCalls)->Unit(benchmark::kMillisecond);

static void BM_DestructorsWhileUnwinding(benchmark::State& state) { Host{}.run(state, U"int Unwind(int)", Unwinds); }
BENCHMARK(BM_DestructorsWhileUnwinding)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
