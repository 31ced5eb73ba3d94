// Container operations that end early: an element construction or copy that raises or is aborted, a factory that
// raises, a host's abort from another thread, a value type that cannot be copied. What they made is released,
// no element is left unconstructed, and the script gets the exception or the abort.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "ScriptTestSupport.hpp"
#include "script/ScriptArray.hpp"
#include "script/ScriptGrid.hpp"

namespace orb::test
{
	namespace
	{
		using namespace AngelScript;
		using Clock = std::chrono::steady_clock;

		// Far beyond what any of these runs takes on a busy machine.
		constexpr auto RunDeadline = std::chrono::seconds{30};

		// The references held to a type: each container object holds one, so one left over is a container that was
		// never released.
		int TypeReferences(asITypeInfo* type)
		{
			const int count = type->AddRef();
			type->Release();
			return count - 1;
		}

		void AbortRunningScript() { asGetActiveContext()->Abort(); }

		// `?&in` of a handle to an Array or Grid: the container if it is one of the given name.
		void* Container(void* value, const int typeId, const char* name)
		{
			asITypeInfo* type = asGetActiveContext()->GetEngine()->GetTypeInfoById(typeId);
			const bool named = type && (typeId & asTYPEID_OBJHANDLE) && (std::strcmp(type->GetName(), name) == 0);
			return named ? *static_cast<void**>(value) : nullptr;
		}

		// The host aborts the script while it runs native code, then the container starts its work.
		void AbortThenResize(void* value, const int typeId, const uint32 length)
		{
			AbortRunningScript();
			if (auto* array = static_cast<CScriptArray*>(Container(value, typeId, "Array")))
			{
				array->resize(length);
			}
			else if (auto* grid = static_cast<CScriptGrid*>(Container(value, typeId, "Grid")))
			{
				grid->resize(length, length);
			}
		}

		void AbortThenSort(void* value, const int typeId)
		{
			AbortRunningScript();
			if (auto* array = static_cast<CScriptArray*>(Container(value, typeId, "Array")))
			{
				array->sortAsc();
			}
		}

		// The script library's own construction of an Optional while an abort is pending: no object is made.
		void* g_optionalMadeAfterAbort = nullptr;
		void AbortThenMakeOptional()
		{
			AbortRunningScript();
			asIScriptEngine* engine = asGetActiveContext()->GetEngine();
			g_optionalMadeAfterAbort = engine->CreateScriptObject(engine->GetTypeInfoByDecl("Optional<int>"));
		}

		void RegisterAborts(asIScriptEngine* engine)
		{
			engine->RegisterGlobalFunction("void AbortRunningScript()", asFUNCTION(AbortRunningScript), asCALL_CDECL);
			engine->RegisterGlobalFunction("void AbortThenResize(?&in, uint)", asFUNCTION(AbortThenResize), asCALL_CDECL);
			engine->RegisterGlobalFunction("void AbortThenSort(?&in)", asFUNCTION(AbortThenSort), asCALL_CDECL);
			engine->RegisterGlobalFunction("void AbortThenMakeOptional()", asFUNCTION(AbortThenMakeOptional), asCALL_CDECL);
		}

		// Elements that count themselves. C's constructor raises at the failAt-th construction, after its members
		// were made; P's opAssign raises at the failAt-th copy. `live` counts P only: a C whose constructor raised is
		// never destroyed.
		const char* const FailingElements = R"(
int live = 0;
int made = 0;
int copies = 0;
int failAt = 0;
void Fail() { int zero = 0; failAt = 1 / zero; }
class C { Array<int> a(8); Optional<Grid<int>> o; C() { if (++made == failAt) { Fail(); } o = Optional<Grid<int>>(); } }
class P { Array<int> pad(1000); int v; P() { ++live; } P(int x) { ++live; v = x; } ~P() { --live; } P& opAssign(const P&in o) { if (++copies == failAt) { Fail(); } v = o.v; return this; } }
int Live() { return live; }
)";
	} // namespace

	// A factory or constructor that raises hands no object back, and every object and element block it made is
	// released: the types' reference counts (one per container object) and the live P are as before the run.
	TEST_F(ScriptHostTest, AContainerWhoseMakingRaisedLeavesNothingBehind)
	{
		const struct
		{
			const char* what;
			const char* body; // caught ten times
			int failAt;
			std::vector<const char*> types;
		} cases[] = {
		    {"array too large", "Array<int> a(4000000000);", 0, {"Array<int>"}},
		    {"array of strings too large", "Array<String> a(4000000000, 'x');", 0, {"Array<String>"}},
		    {"grid too large", "Grid<int> g(65536, 65537);", 0, {"Grid<int>"}},
		    {"grid from a value too large", "Grid<String> g(65536, 65537, 'x');", 0, {"Grid<String>"}},
		    {"first element constructor raises", "made = 0; Array<C> a(1 << 12);", 1, {"Array<C>", "Array<int>", "Optional<Grid<int>>"}},
		    {"third element constructor raises", "made = 0; Array<C> a(30);", 3, {"Array<C>", "Array<int>", "Optional<Grid<int>>"}},
		    {"grid cell constructor raises", "made = 0; Grid<C> g(4, 4);", 5, {"Grid<C>", "Array<int>"}},
		    {"optional whose element constructor raises", "made = 0; Optional<C> o(C());", 2, {"Optional<C>", "Array<int>"}},
		    {"array of optionals whose element constructor raises", "made = 0; Array<Optional<C>> a(3, Optional<C>(C()));", 3,
		     {"Array<Optional<C>>", "Optional<C>", "Array<int>"}},
		    {"copy into an array raises", "copies = 0; Array<P> a(4, P(1));", 2, {"Array<P>", "Array<int>"}},
		    {"copy into a grid raises", "copies = 0; Grid<P> g(2, 2, P(1));", 3, {"Grid<P>", "Array<int>"}},
		    {"copy from a list raises", "copies = 0; Grid<Optional<P>> g = {{Optional<P>(P(1)), Optional<P>(P(2))}};", 4,
		     {"Grid<Optional<P>>", "Optional<P>", "Array<int>"}},
		    {"copy into an optional raises", "copies = 0; Optional<P> o(P(1));", 1, {"Optional<P>", "Array<int>"}},
		    {"assignment of an optional raises", "copies = 0; Optional<P> o(P(1)); failAt = copies + 1; Optional<P> p; p = o;", 0,
		     {"Optional<P>", "Array<int>"}},
		    {"copy of a grid that cannot be copied", "Array<Grid<int>> a(2, Grid<int>(3, 3));", 0, {"Array<Grid<int>>", "Grid<int>"}},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			const AssetID id = compile(std::string{FailingElements} + "int Main() { failAt = " + std::to_string(c.failAt) +
			                           "; int caught = 0; for (int i = 0; i < 10; ++i) { try { " + c.body +
			                           " } catch { ++caught; } } return caught; }");
			ASSERT_NE(id, 0u) << compileErrors;
			asIScriptModule* module = host.getModuleData(id)->module;
			std::vector<int> before;
			for (const char* type : c.types)
			{
				asITypeInfo* info = module->GetTypeInfoByDecl(type);
				ASSERT_NE(info, nullptr) << type;
				before.push_back(TypeReferences(info));
			}
			EXPECT_EQ(call(id, "Main"), "10");
			host.getEngine()->GarbageCollect(asGC_FULL_CYCLE);
			for (std::size_t i = 0; i < c.types.size(); ++i)
			{
				EXPECT_EQ(TypeReferences(module->GetTypeInfoByDecl(c.types[i])), before[i])
				    << c.types[i] << " objects left over";
			}
			EXPECT_EQ(call(id, "Live"), "0");
			host.release(id);
		}
	}

	// A Grid has no opAssign: the script engine's object assignment would leave the element empty and report
	// success. Copies of one raise instead and leave the container as it was; moving cells and taking a list's
	// objects over keep the grids.
	TEST_F(ScriptHostTest, AContainerNeverReportsACopyThatDidNotHappen)
	{
		const std::string refusedArray = "Array: Type 'Grid<int>' does not have a matching opAssign method";
		const std::string refusedGrid = "Grid: Type 'Grid<int>' does not have a matching opAssign method";
		const std::string refusedOptional = "Optional: Type 'Grid<int>' does not have a matching opAssign method";
		expectScripts(
		    {
		        {"int Main() { Optional<Grid<int>> o; o = Grid<int>(3, 3); return o.has_value() ? int(o.value().width()) : -1; }",
		         refusedOptional},
		        {"int Main() { Optional<Grid<int>> o(Grid<int>(3, 3)); return 0; }", refusedOptional},
		        {"String Main() { Optional<Grid<int>> o; try { o.reset(Grid<int>(3, 3)); } catch {} return Format(o.has_value()); }",
		         "false"},
		        {"int Main() { Array<Grid<int>> a; a.push_back(Grid<int>(3, 3)); return a.size(); }", refusedArray},
		        {"String Main() { Array<Grid<int>> a = {Grid<int>(1, 1)}; try { a.insert(0, Grid<int>(3, 3)); } catch {} "
		         "try { a.push_front(Grid<int>(3, 3)); } catch {} try { a << Grid<int>(3, 3); } catch {} return Format(a.size(), a[0].width()); }",
		         "11"},
		        {"int Main() { Array<Grid<int>> b(2, Grid<int>(3, 3)); return b.size(); }", refusedArray},
		        {"String Main() { Array<Grid<int>> a = {Grid<int>(1, 1)}; Array<Grid<int>> b = {Grid<int>(2, 2)}; "
		         "try { a = b; } catch {} try { a.insertAt(1, b); } catch {} return Format(a.size(), a[0].width()); }",
		         "11"},
		        {"String Main() { Array<Grid<int>> a = {Grid<int>(1, 1)}; Array<Grid<int>> e; a.insertAt(1, e); a = e; return Format(a.size()); }",
		         "0"},
		        {"int Main() { Grid<Grid<int>> g(1, 1, Grid<int>(3, 3)); return g.width(); }", refusedGrid},
		        {"int Main() { Grid<Grid<int>> g(2, 2); g.fill(Grid<int>(3, 3)); return g[1, 1].width(); }", refusedGrid},
		        // Taken over from the list, moved when the grid or the array grows.
		        {"String Main() { Array<Grid<int>> c = {Grid<int>(3, 3)}; c.resize(3); c.remove_at(1); "
		         "return Format(c.size(), c[0].width(), c[1].width()); }",
		         "230"},
		        {"String Main() { Grid<Grid<int>> g = {{Grid<int>(3, 3), Grid<int>(2, 2)}}; g.resize(3, 2); g.resize(1, 1); "
		         "return Format(g.width(), g.height(), g[0, 0].width()); }",
		         "113"},
		        // Types that copy are untouched by the check.
		        {"String Main() { Array<int> x = {1, 2}; Array<Array<int>> a(2, x); Optional<Array<int>> o = a[1]; a[0].push_back(3); "
		         "return Format(a[0].size(), a[1].size(), o.value().size()); }",
		         "322"},
		});
	}

	// The script library's object assignment itself: no copy is no success.
	TEST_F(ScriptHostTest, TheScriptLibraryReportsAnObjectAssignmentThatDidNotCopy)
	{
		asIScriptEngine* engine = host.getEngine();
		asITypeInfo* grid = engine->GetTypeInfoByDecl("Grid<int>");
		ASSERT_NE(grid, nullptr);
		void* a = engine->CreateScriptObject(grid);
		void* b = engine->CreateScriptObject(grid);
		EXPECT_EQ(engine->AssignScriptObject(a, b, grid), asNOT_SUPPORTED);
		EXPECT_EQ(engine->CreateScriptObjectCopy(b, grid), nullptr);
		engine->ReleaseScriptObject(a, grid);
		engine->ReleaseScriptObject(b, grid);

		const AssetID id = compile("class R { int v; R& opAssign(const R&in o) { int zero = 0; v = o.v / zero; return this; } }");
		ASSERT_NE(id, 0u) << compileErrors;
		asITypeInfo* type = host.getModuleData(id)->module->GetTypeInfoByName("R");
		ASSERT_NE(type, nullptr);
		void* r = engine->CreateScriptObject(type);
		void* s = engine->CreateScriptObject(type);
		EXPECT_LT(engine->AssignScriptObject(r, s, type), 0) << "an opAssign that raised";
		engine->ReleaseScriptObject(r, type);
		engine->ReleaseScriptObject(s, type);
		host.release(id);
	}

	// An abort that is pending when a container starts making or comparing elements (the host's abort landed in
	// native code) ends the work at once: the container is as it was and nothing of the script runs after it.
	TEST_F(ScriptHostTest, AnAbortPendingWhenAContainerStartsEndsItsWork)
	{
		RegisterAborts(host.getEngine());
		const AssetID id = compile(R"(
int live = 0;
int after = 0;
class K { int v; K() { ++live; } K(int x) { v = x; ++live; } ~K() { --live; } int opCmp(const K&in o) const { ++after; return v - o.v; } }
Array<Optional<int>> ao;
Array<K> ak;
Grid<Optional<K>> gk;
void Reset() { ao.resize(3); ak = {K(3), K(1), K(2)}; gk.resize(1, 1); after = 0; }
String State()
{
	String order;
	for (uint i = 0; i < ak.size(); ++i) { order += Format(ak[i].v); }
	return Format(ao.size(), ' ', order, ' ', live, ' ', gk.width(), ' ', after);
}
int Optionals() { AbortThenResize(@ao, 1000); ++after; return 0; }
int Objects() { AbortThenResize(@ak, 1000); ++after; return 0; }
int Cells() { AbortThenResize(@gk, 64); ++after; return 0; }
int Sort() { AbortThenSort(@ak); ++after; return 0; }
int Made() { AbortThenMakeOptional(); ++after; return 0; }
)");
		ASSERT_NE(id, 0u) << compileErrors;
		for (const char* operation : {"Optionals", "Objects", "Cells", "Sort", "Made"})
		{
			SCOPED_TRACE(operation);
			EXPECT_EQ(call(id, "Reset"), "");
			asIScriptContext* context = host.getEngine()->CreateContext();
			context->Prepare(host.getFunction(id, U32(std::string{"int "} + operation + "()")));
			EXPECT_EQ(context->Execute(), asEXECUTION_ABORTED);
			// No exception was raised beside the abort (such as an out of memory for the elements not made).
			const char* exception = context->GetExceptionString();
			EXPECT_STREQ(exception ? exception : "", "");
			context->Release();
			EXPECT_EQ(call(id, "State"), "3 312 3 1 0");
		}
		EXPECT_EQ(g_optionalMadeAfterAbort, nullptr) << "an Optional that was never constructed";
		host.release(id);
	}

	namespace
	{
		// A host that aborts a running script from another thread once the script has gone round its loop twice.
		struct HostAbort
		{
			std::atomic<int> rounds{0};
			std::atomic<bool> ended{false};
			std::atomic<bool> lost{false};
		};
		HostAbort* g_hostAbort = nullptr;

		void LoopDone() { ++g_hostAbort->rounds; }

		// Runs `int Main()` on this thread while another aborts it: the state Execute gave; `lost` when the run was
		// still going long after the abort (it is then aborted again until it ends, so that the test ends).
		int RunWhileTheHostAborts(asIScriptEngine* engine, asIScriptFunction* main, HostAbort& host)
		{
			asIScriptContext* context = engine->CreateContext();
			context->Prepare(main);
			std::thread aborter{[&] {
				const auto waitUntil = [&](auto condition, const Clock::time_point end) {
					while (!condition() && (Clock::now() < end))
					{
						std::this_thread::sleep_for(std::chrono::milliseconds{1});
					}
					return condition();
				};
				if (!waitUntil([&] { return (host.rounds >= 2) || host.ended; }, Clock::now() + RunDeadline))
				{
					host.lost = true;
				}
				context->Abort();
				if (!waitUntil([&] { return host.ended.load(); }, Clock::now() + RunDeadline))
				{
					host.lost = true;
					while (!host.ended)
					{
						context->Abort();
						std::this_thread::sleep_for(std::chrono::milliseconds{1});
					}
				}
			}};
			const int state = context->Execute();
			host.ended = true;
			aborter.join();
			context->Release();
			return state;
		}
	} // namespace

	// Wherever a host's abort from another thread lands in a container's work (making elements, calling comparers
	// and opAssign, between two such calls), the run ends soon after; every element left is whole and counted.
	TEST_F(ScriptHostTest, AHostAbortEndsContainerWorkWhereverItLands)
	{
		asIScriptEngine* engine = host.getEngine();
		engine->RegisterGlobalFunction("void LoopDone()", asFUNCTION(LoopDone), asCALL_CDECL);
		const struct
		{
			const char* what;
			const char* loop; // run without end
		} cases[] = {
		    {"making optionals", "ao.resize(0); ao.resize(1 << 16);"},
		    {"making optionals of objects", "go.resize(0, 0); go.resize(128, 128);"},
		    {"making script objects", "ak.resize(0); ak.resize(1 << 12);"},
		    {"sorting by opCmp", "ak.reverse(); ak.sortAsc();"},
		    {"sorting by a predicate", "ak.sort(function(a, b) { return a.v > b.v; }); ak.sort(function(a, b) { return a.v < b.v; });"},
		    {"copying by opAssign", "Array<K> b(1 << 12, ak[1]); ak = b;"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			const AssetID id = compile(std::string{R"(
int live = 0;
class K { int v; K() { ++live; } K(int x) { v = x; ++live; } ~K() { --live; } int opCmp(const K&in o) const { return v - o.v; }
          K& opAssign(const K&in o) { v = o.v; return this; } }
Array<Optional<int>> ao;
Grid<Optional<K>> go;
Array<K> ak;
int Main() { for (int i = 0; i < 5000; ++i) { ak << K(i % 97); } for (;;) { )"} + c.loop + R"( LoopDone(); } return 0; }
// Every element whole: empty optionals, and at least as many K alive as the array holds (destructors that run
// while the abort is pending are aborted too).
String Check()
{
	int held = 0;
	for (uint i = 0; i < ao.size(); ++i) { held += ao[i].has_value() ? 1 : 0; }
	for (uint y = 0; y < go.height(); ++y) { for (uint x = 0; x < go.width(); ++x) { held += go[x, y].has_value() ? 1 : 0; } }
	int sum = 0;
	for (uint i = 0; i < ak.size(); ++i) { sum += ak[i].v; }
	return Format(held, ' ', live >= int(ak.size()), ' ', sum >= 0);
}
)");
			ASSERT_NE(id, 0u) << compileErrors;
			HostAbort aborts;
			g_hostAbort = &aborts;
			EXPECT_EQ(RunWhileTheHostAborts(engine, host.getFunction(id, U"int Main()"), aborts), asEXECUTION_ABORTED);
			EXPECT_FALSE(aborts.lost) << "the run went on after the host's abort";
			EXPECT_EQ(call(id, "Check"), "0 true true");
			g_hostAbort = nullptr;
			host.release(id);
		}
	}

	namespace
	{
		// A registered value type whose construction and comparison, both the application's code, count themselves
		// and abort the running script at a chosen count, as a host's abort landing in the middle would.
		struct Tally
		{
			int32 v = 0;
		};
		struct TallyCounts
		{
			uint64 made = 0;
			uint64 destroyed = 0;
			uint64 compared = 0;
			uint64 abortAtMade = 0;     // 0: never
			uint64 abortAtCompared = 0; // 0: never
		} g_tally;

		void TallyConstruct(Tally* self)
		{
			new (self) Tally{};
			if (++g_tally.made == g_tally.abortAtMade)
			{
				AbortRunningScript();
			}
		}
		void TallyDestruct(Tally*) { ++g_tally.destroyed; }
		Tally& TallyAssign(const Tally& other, Tally* self) { return *self = other; }
		int32 TallyCompare(const void* self, const void* other)
		{
			if (++g_tally.compared == g_tally.abortAtCompared)
			{
				AbortRunningScript();
			}
			const int32 a = static_cast<const Tally*>(self)->v;
			const int32 b = static_cast<const Tally*>(other)->v;
			return (a > b) - (a < b);
		}
		int32 TallyCmp(const Tally& other, const Tally* self) { return TallyCompare(self, &other); }

		void RegisterTally(asIScriptEngine* engine)
		{
			engine->RegisterObjectType("Tally", sizeof(Tally), asOBJ_VALUE | asGetTypeTraits<Tally>());
			engine->RegisterObjectProperty("Tally", "int v", 0);
			engine->RegisterObjectBehaviour("Tally", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(TallyConstruct),
			                                asCALL_CDECL_OBJLAST);
			engine->RegisterObjectBehaviour("Tally", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(TallyDestruct),
			                                asCALL_CDECL_OBJLAST);
			engine->RegisterObjectMethod("Tally", "Tally& opAssign(const Tally&in)", asFUNCTION(TallyAssign),
			                             asCALL_CDECL_OBJLAST);
			const int cmp = engine->RegisterObjectMethod("Tally", "int opCmp(const Tally&in) const", asFUNCTION(TallyCmp),
			                                             asCALL_CDECL_OBJLAST);
			// As String's: the sort compares without the script engine's call machinery.
			SetDirectCompare(engine->GetFunctionById(cmp), TallyCompare);
		}
	} // namespace

	// A host's abort that lands while the application's code makes or sorts a great many elements ends that work
	// within a few hundred of them, not after all: what was made is released, and the elements keep their order.
	TEST_F(ScriptHostTest, AHostAbortStopsTheApplicationsLongLoops)
	{
		RegisterTally(host.getEngine());
		const AssetID id = compile(R"(
Array<Tally> a;
int Make() { a.resize(1 << 20); return int(a.size()); }
int Fill() { a.resize(20000); for (uint i = 0; i < a.size(); ++i) { a[i].v = int(a.size() - i); } return int(a.size()); }
int Sort() { a.sortAsc(); return a[0].v; }
int First() { return a[0].v; }
int Size() { return int(a.size()); }
)");
		ASSERT_NE(id, 0u) << compileErrors;
		// Far fewer than the 2^20 or the some 280,000 comparisons asked for; more than the 1,024 between two looks.
		constexpr uint64 Slack = 4096;

		g_tally = {};
		g_tally.abortAtMade = 1000;
		EXPECT_EQ(run(id, U"int Make()").state, asEXECUTION_ABORTED);
		EXPECT_LT(g_tally.made, g_tally.abortAtMade + Slack);
		EXPECT_EQ(g_tally.destroyed, g_tally.made) << "every element made was released";
		EXPECT_EQ(call(id, "Size"), "0");

		g_tally = {};
		EXPECT_EQ(call(id, "Fill"), "20000");
		g_tally.abortAtCompared = g_tally.compared + 100;
		EXPECT_EQ(run(id, U"int Sort()").state, asEXECUTION_ABORTED);
		EXPECT_LT(g_tally.compared, g_tally.abortAtCompared + Slack);
		EXPECT_EQ(call(id, "First"), "20000") << "the elements keep their order";
		host.release(id);
	}

	// A sort whose comparer raises or is aborted keeps the elements in the order they had: the positions sorted so
	// far are dropped, not applied.
	TEST_F(ScriptHostTest, ASortThatFailsKeepsTheElementsInTheirOrder)
	{
		RegisterAborts(host.getEngine());
		const std::string prelude = R"(
int calls = 0;
int failAt = 0;
bool abort = false;
void Count() { if (++calls == failAt) { if (abort) { AbortRunningScript(); } else { int zero = 0; calls /= zero; } } }
class F { int v; F() {} F(int x) { v = x; } int opCmp(const F&in o) const { Count(); return v - o.v; } }
Array<F> a;
Array<F@> h;
Array<int> n;
String Order()
{
	String s;
	for (uint i = 0; i < a.size(); ++i) { s += Format(a[i].v, h[i] is null ? -1 : h[i].v, n[i], ' '); }
	return s;
}
String Fill()
{
	for (int i = 0; i < 40; ++i) { int v = (i * 17) % 40; a << F(v); F@ f = F(v); h << ((i % 7 == 3) ? null : f); n << v; }
	return Order();
}
)";
		const struct
		{
			const char* operation;
			int failAt;
		} cases[] = {
		    {"a.sortAsc()", 30}, {"a.sortDesc()", 60},        {"a.sortAsc(5, 30)", 50},
		    {"h.sortAsc()", 45}, {"h.sortDesc(2, 35)", 70},
		    {"a.sort(function(x, y) { Count(); return x.v < y.v; })", 80},
		    {"n.sort(function(x, y) { Count(); return x > y; })", 100},
		};
		for (const bool abort : {false, true})
		{
			for (const auto& c : cases)
			{
				SCOPED_TRACE(std::string{c.operation} + (abort ? ", aborted" : ", raising"));
				const AssetID id = compile(prelude + "int Main() { failAt = " + std::to_string(c.failAt) + "; abort = " +
				                           (abort ? "true" : "false") + "; " + c.operation + "; return 1; }");
				ASSERT_NE(id, 0u) << compileErrors;
				const std::string before = call(id, "Fill");
				EXPECT_EQ(run(id).state, abort ? asEXECUTION_ABORTED : asEXECUTION_EXCEPTION);
				EXPECT_EQ(call(id, "Order"), before);
				host.release(id);
			}
		}
	}
} // namespace orb::test
