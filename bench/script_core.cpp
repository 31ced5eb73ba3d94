// The core script types: a bound native called from a script loop against the same native called from C++,
// through the host against a bare script engine; Array appends with and without reserve against std::vector;
// sorts of a million integers against std::stable_sort; sorts of script objects by opCmp and by a predicate;
// arrays of script objects and handles appended, resized and sorted (each call guards the array it works on); a
// script class's method and its own opAssign called on Array elements (each call holds the element it reaches).
#include <benchmark/benchmark.h>
#include <angelscript.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "foundation/Unicode.hpp"
#include "ScriptBenchHost.hpp"
#include "script/CScript.hpp"
#include "script/ScriptArray.hpp"
#include "script/ScriptNumeric.hpp"

using namespace orb;
using namespace AngelScript;

namespace
{
	// Measures the script engine's core costs beside native equivalents. It times a bound Max
	// called ten million times from a script loop (through the host and through a bare engine)
	// against a plain C++ loop, Array<int> appends from script and from C++ against std::vector,
	// sorts of a million random integers against std::stable_sort, and arrays of script objects
	// and handles being filled, sorted, resized and indexed. The script-function cases build one
	// Host from Code; each iteration prepares a function by its declaration, sets its arguments,
	// executes it and passes the return to DoNotOptimize. Sort cases refill their input with
	// timing paused, so only the sort is measured.
	constexpr int Calls = 10'000'000;
	constexpr int Appends = 1'000'000;
	constexpr int SortCount = 1'000'000;
	constexpr int ObjectCount = 10'000;
	constexpr int ObjectAppends = 100'000;
	// As many as when the sort was an insertion sort, so that the figures compare (docs/performance.md).
	constexpr int HandleCount = 2'000;
	constexpr int ElementCalls = 1'000'000;

	// Fill and FillHandles step a uint seed by seed * 1103515245 + 12345, which wraps, so every
	// run gets the same keys. Keeping seed >> 16 bounds each key to 0..65535, so opCmp's key -
	// o.key stays within -65535..65535 and cannot overflow. In the element loops, i & 63 cycles
	// over the 64 elements, so i = 65 reaches a[1], and ElementAssign at i = 63 reads a[0].
	const char* const Code = R"(
int CallMax(int n) { int m = 0; for (int i = 0; i < n; ++i) { m = Max(m, i); } return m; }
uint Append(uint n, bool reserved) { Array<int> a; if (reserved) { a.reserve(n); } for (uint i = 0; i < n; ++i) { a.push_back(int(i)); } return a.size(); }
class K { int key; int opCmp(const K&in o) const { return key - o.key; } }
bool Less(const K&in a, const K&in b) { return a.key < b.key; }
Array<K> objects;
void Fill(uint n) { objects.resize(n); uint seed = 7; for (uint i = 0; i < n; ++i) { seed = seed * 1103515245 + 12345; objects[i].key = int(seed >> 16); } }
void SortByCmp() { objects.sort(); }
void SortByLess() { objects.sort(Less); }
uint AppendObjects(uint n) { Array<K> a; K k; for (uint i = 0; i < n; ++i) { k.key = int(i); a.push_back(k); } return a.size(); }
uint ResizeObjects(uint n) { Array<K> a; a.resize(n); a.resize(0); a.resize(n); return a.size(); }
Array<K@> handles;
void FillHandles(uint n) { handles.resize(0); uint seed = 7; for (uint i = 0; i < n; ++i) { seed = seed * 1103515245 + 12345; K k; k.key = int(seed >> 16); handles.push_back(k); } }
void SortHandles() { handles.sort(); }
class E { int v; int get() { return v; } E& opAssign(const E&in o) { v = o.v + 1; return this; } }
int ElementMethod(uint n) { Array<E> a(64); int s = 0; for (uint i = 0; i < n; ++i) { s += a[i & 63].get(); } return s; }
int ElementAssign(uint n) { Array<E> a(64); for (uint i = 0; i < n; ++i) { a[i & 63] = a[(i + 1) & 63]; } return a[0].v; }
)";

	// A ScriptBenchHost built from Code, so every benchmark that makes one can call the functions
	// above by declaration.
	struct Host : bench::ScriptBenchHost
	{
		Host() : ScriptBenchHost{Code} {}

		// Runs `function` (one uint parameter) with `argument` once per iteration.
		void runEach(benchmark::State& state, const char32* function, const uint32 argument)
		{
			// The function is prepared again on every iteration, so each Execute starts a fresh
			// call with the argument set.
			for (auto _ : state)
			{
				prepare(function)->SetArgDWord(0, argument);
				context->Execute();
				benchmark::DoNotOptimize(context->GetReturnDWord());
			}
		}
	};

	// The fixed seed gives every sort case the same SortCount values. The cast from the 32-bit
	// unsigned draw also yields negative numbers.
	std::vector<int32> RandomInts()
	{
		std::mt19937 rng{42};
		std::vector<int32> values(SortCount);
		for (int32& v : values)
		{
			v = static_cast<int32>(rng());
		}
		return values;
	}
} // namespace

static void BM_NativeMaxFromCpp(benchmark::State& state)
{
	// The volatile function pointer stops the compiler inlining Max into the loop, so each of the
	// Calls iterations makes a real call.
	int32 (*volatile max)(int32, int32) = &script::Max<int32>;
	for (auto _ : state)
	{
		int32 m = 0;
		for (int32 i = 0; i < Calls; ++i)
		{
			m = max(m, i);
		}
		benchmark::DoNotOptimize(m);
	}
}
BENCHMARK(BM_NativeMaxFromCpp)->Unit(benchmark::kMillisecond);

static void BM_ScriptMaxThroughHost(benchmark::State& state)
{
	Host h;
	for (auto _ : state)
	{
		h.prepare(U"int CallMax(int)")->SetArgDWord(0, Calls);
		h.context->Execute();
		benchmark::DoNotOptimize(h.context->GetReturnDWord());
	}
}
BENCHMARK(BM_ScriptMaxThroughHost)->Unit(benchmark::kMillisecond);

static void BM_ScriptMaxBareEngine(benchmark::State& state)
{
	// A bare engine with only Max registered and the same CallMax text as Code, for comparison
	// with the host's path. A failed build skips the case and still shuts the engine down.
	asIScriptEngine* engine = asCreateScriptEngine();
	engine->RegisterGlobalFunction("int32 Max(int32, int32)", asFUNCTION(script::Max<int32>), asCALL_CDECL);
	asIScriptModule* module = engine->GetModule("bare", asGM_ALWAYS_CREATE);
	module->AddScriptSection("bare", "int CallMax(int n) { int m = 0; for (int i = 0; i < n; ++i) { m = Max(m, i); } return m; }");
	if (module->Build() < 0)
	{
		state.SkipWithError("the bare script did not build");
		engine->ShutDownAndRelease();
		return;
	}
	asIScriptContext* context = engine->CreateContext();
	asIScriptFunction* function = module->GetFunctionByName("CallMax");
	for (auto _ : state)
	{
		// Prepare must precede each Execute, so the bare engine repeats it per iteration just as
		// the host does.
		context->Prepare(function);
		context->SetArgDWord(0, Calls);
		context->Execute();
		benchmark::DoNotOptimize(context->GetReturnDWord());
	}
	context->Release();
	engine->ShutDownAndRelease();
}
BENCHMARK(BM_ScriptMaxBareEngine)->Unit(benchmark::kMillisecond);

static void BM_VectorPushBack(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::vector<int> v;
		for (int i = 0; i < Appends; ++i)
		{
			v.push_back(i);
		}
		benchmark::DoNotOptimize(v.data());
	}
}
BENCHMARK(BM_VectorPushBack)->Unit(benchmark::kMillisecond);

static void BM_ScriptArrayPushBack(benchmark::State& state)
{
	Host h;
	for (auto _ : state)
	{
		asIScriptContext* context = h.prepare(U"uint Append(uint, bool)");
		context->SetArgDWord(0, Appends);
		// The case argument 0 or 1 becomes the script's bool `reserved`, so Arg(1) calls
		// reserve(n) before the appends.
		context->SetArgByte(1, static_cast<asBYTE>(state.range(0)));
		context->Execute();
		benchmark::DoNotOptimize(context->GetReturnDWord());
	}
}
BENCHMARK(BM_ScriptArrayPushBack)->Arg(0)->Arg(1)->ArgName("reserved")->Unit(benchmark::kMillisecond);

static void BM_StdStableSort(benchmark::State& state)
{
	const std::vector<int32> random = RandomInts();
	std::vector<int32> values;
	for (auto _ : state)
	{
		// The copy runs untimed so each sort starts from unsorted input. Otherwise every iteration
		// after the first would sort data that is already sorted.
		state.PauseTiming();
		values = random;
		state.ResumeTiming();
		std::stable_sort(values.begin(), values.end());
		benchmark::DoNotOptimize(values.data());
	}
}
BENCHMARK(BM_StdStableSort)->Unit(benchmark::kMillisecond);

static void BM_ScriptArraySort(benchmark::State& state)
{
	Host h;
	const std::vector<int32> random = RandomInts();
	// The array is created with SortCount elements, so the memcpy of SortCount * 4 bytes from
	// at(0) fills it exactly.
	CScriptArray* array = CScriptArray::Create(h.host.getEngine()->GetTypeInfoByDecl("Array<int>"), SortCount);
	const bool descending = state.range(0) != 0;
	for (auto _ : state)
	{
		state.PauseTiming();
		std::memcpy(array->at(0), random.data(), random.size() * sizeof(int32));
		state.ResumeTiming();
		// Arg(1) sorts descending and Arg(0) ascending, over the same input.
		descending ? array->sortDesc() : array->sortAsc();
	}
	array->release();
}
BENCHMARK(BM_ScriptArraySort)->Arg(0)->Arg(1)->ArgName("descending")->Unit(benchmark::kMillisecond);

static void BM_ScriptObjectSort(benchmark::State& state)
{
	Host h;
	// Arg(1) sorts with the Less predicate; Arg(0) sorts through K's opCmp.
	const char32* sort = (state.range(0) != 0) ? U"void SortByLess()" : U"void SortByCmp()";
	for (auto _ : state)
	{
		state.PauseTiming();
		// Fill restarts from seed 7 each time, restoring the same unsorted order. Preparing the
		// sort also happens while paused, so only its Execute is timed.
		h.prepare(U"void Fill(uint)")->SetArgDWord(0, ObjectCount);
		h.context->Execute();
		h.prepare(sort);
		state.ResumeTiming();
		h.context->Execute();
	}
}
BENCHMARK(BM_ScriptObjectSort)->Arg(0)->Arg(1)->ArgName("predicate")->Unit(benchmark::kMillisecond);

// 0: ObjectAppends push_back of a script object; 1: resizes to ObjectAppends default objects, to 0, and back.
static void BM_ScriptObjectArray(benchmark::State& state)
{
	Host h;
	h.runEach(state, (state.range(0) != 0) ? U"uint ResizeObjects(uint)" : U"uint AppendObjects(uint)", ObjectAppends);
}
BENCHMARK(BM_ScriptObjectArray)->Arg(0)->Arg(1)->ArgName("resize")->Unit(benchmark::kMillisecond);

static void BM_ScriptHandleSort(benchmark::State& state)
{
	Host h;
	for (auto _ : state)
	{
		state.PauseTiming();
		// FillHandles empties `handles` before appending, so each sort sees exactly HandleCount
		// handles rather than a growing array.
		h.prepare(U"void FillHandles(uint)")->SetArgDWord(0, HandleCount);
		h.context->Execute();
		h.prepare(U"void SortHandles()");
		state.ResumeTiming();
		h.context->Execute();
	}
}
BENCHMARK(BM_ScriptHandleSort)->Unit(benchmark::kMillisecond);

// ElementCalls calls on the elements of an Array<E> of a script class: 0, `a[i].get()`; 1, `a[i] = a[j]` by the
// class's own opAssign.
static void BM_ScriptElementCalls(benchmark::State& state)
{
	Host h;
	h.runEach(state, (state.range(0) != 0) ? U"int ElementAssign(uint)" : U"int ElementMethod(uint)", ElementCalls);
	// Reports the rate as iterations times ElementCalls element calls, since each iteration runs
	// the script loop ElementCalls times.
	state.SetItemsProcessed(state.iterations() * ElementCalls);
}
BENCHMARK(BM_ScriptElementCalls)->Arg(0)->Arg(1)->ArgName("assign")->Unit(benchmark::kMillisecond);

static void BM_NativeArrayPushBack(benchmark::State& state)
{
	Host h;
	asITypeInfo* type = h.host.getEngine()->GetTypeInfoByDecl("Array<int>");
	for (auto _ : state)
	{
		// A fresh empty Array<int> is created and released in every iteration. Arg(1) reserves
		// Appends slots first; each pushBack takes the address of i.
		CScriptArray* array = CScriptArray::Create(type);
		if (state.range(0) != 0)
		{
			array->reserve(Appends);
		}
		for (int32 i = 0; i < Appends; ++i)
		{
			array->pushBack(&i);
		}
		benchmark::DoNotOptimize(array->size());
		array->release();
	}
}
BENCHMARK(BM_NativeArrayPushBack)->Arg(0)->Arg(1)->ArgName("reserved")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
