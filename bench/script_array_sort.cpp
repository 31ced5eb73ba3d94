// Sorts of script arrays through comparers, called from a script: Array<String> by String's opCmp, Array<C> by a
// script opCmp and by a script predicate, Array<C@> by the script opCmp, over keys in random order, already sorted, reversed and of 16 distinct
// values. Each iteration copies a master array (not timed) and sorts the copy. Resident memory is the process's:
// run one case a process to read its peak (docs/performance.md has the loop).
#include <benchmark/benchmark.h>
#include "ProcessMemory.hpp"
#include "ScriptBenchHost.hpp"

namespace
{
	const char* const Code = R"(
class C { int key; int opCmp(const C&in o) const { return key - o.key; } }
bool Less(const C&in a, const C&in b) { return a.key < b.key; }
Array<String> masterStrings;
Array<String> strings;
Array<C> masterObjects;
Array<C> objects;
Array<C@> masterHandles;
Array<C@> handles;
uint seed = 7;
int NextKey(uint i, uint n, int order)
{
	seed = seed * 1103515245 + 12345;
	if (order == 1) { return int(i); }
	if (order == 2) { return int(n - i); }
	return (order == 3) ? int((seed >> 8) % 16) : int(seed >> 8);
}
// Eight letters, so that the text order is the order of the keys.
String Text(int key) { String s; s.resize(8); for (int d = 7; d >= 0; --d) { s[d] = 97 + key % 26; key /= 26; } return s; }
void Fill(uint n, int order)
{
	masterStrings.resize(n);
	masterObjects.resize(n);
	masterHandles.resize(n);
	for (uint i = 0; i < n; ++i) { int key = NextKey(i, n, order); masterStrings[i] = Text(key); masterObjects[i].key = key; @masterHandles[i] = masterObjects[i]; }
}
void CopyStrings() { strings = masterStrings; }
void CopyObjects() { objects = masterObjects; }
void CopyHandles() { handles = masterHandles; }
void SortStrings() { strings.sort(); }
void SortObjects() { objects.sort(); }
void SortObjectsByLess() { objects.sort(Less); }
void SortHandles() { handles.sort(); }
)";

	enum Kind
	{
		Strings,
		Objects,
		ObjectsByLess,
		Handles,
	};

	bool Run(orb::bench::ScriptBenchHost& host, const orb::char32* declaration)
	{
		return host.prepare(declaration)->Execute() == AngelScript::asEXECUTION_FINISHED;
	}

	// Arguments: the kind, the element count, the key order (0 random, 1 sorted, 2 reversed, 3 few keys).
	void BM_ArraySort(benchmark::State& state)
	{
		const auto kind = static_cast<Kind>(state.range(0));
		orb::bench::ScriptBenchHost host{Code};
		if (host.id == 0)
		{
			state.SkipWithError("the script did not build");
			return;
		}
		AngelScript::asIScriptContext* context = host.prepare(U"void Fill(uint, int)");
		context->SetArgDWord(0, static_cast<AngelScript::asDWORD>(state.range(1)));
		context->SetArgDWord(1, static_cast<AngelScript::asDWORD>(state.range(2)));
		if (context->Execute() != AngelScript::asEXECUTION_FINISHED)
		{
			state.SkipWithError("the arrays were not filled");
			return;
		}
		const struct
		{
			const orb::char32* copy;
			const orb::char32* sort;
		} calls[] = {
		    {U"void CopyStrings()", U"void SortStrings()"},
		    {U"void CopyObjects()", U"void SortObjects()"},
		    {U"void CopyObjects()", U"void SortObjectsByLess()"},
		    {U"void CopyHandles()", U"void SortHandles()"},
		};
		const orb::char32* copy = calls[kind].copy;
		const orb::char32* sort = calls[kind].sort;
		const double residentBefore = orb::bench::ResidentBytes();
		for (auto _ : state)
		{
			state.PauseTiming();
			const bool copied = Run(host, copy);
			state.ResumeTiming();
			if (!copied || !Run(host, sort))
			{
				state.SkipWithError("the script did not finish");
				break;
			}
		}
		constexpr double MiB = 1024.0 * 1024.0;
		state.counters["resident_mib"] = orb::bench::ResidentBytes() / MiB;
		state.counters["growth_mib"] = (orb::bench::ResidentBytes() - residentBefore) / MiB;
		state.counters["peak_mib"] = orb::bench::PeakResidentBytes() / MiB;
		state.SetItemsProcessed(state.iterations() * state.range(1));
	}
} // namespace

BENCHMARK(BM_ArraySort)
    ->ArgNames({"kind", "n", "order"})
    ->ArgsProduct({{Strings}, {5000, 10000, 100000}, {0, 1, 2, 3}})
    ->ArgsProduct({{Objects, ObjectsByLess, Handles}, {5000, 20000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
