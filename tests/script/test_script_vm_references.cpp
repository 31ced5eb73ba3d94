// Objects a call reaches through a reference that no variable holds (a container element, a returned reference, a
// handle parameter by reference): each stays alive until the call returns, whatever the call does to its holder.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include "ScriptTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		// gd = gs made by the engine, as a host copies script objects: nothing but the globals holds them.
		void RefsCopyThroughEngine(AngelScript::asIScriptGeneric* generic)
		{
			AngelScript::asIScriptModule* module = AngelScript::asGetActiveContext()->GetFunction()->GetModule();
			const auto global = [module](const char* name)
			{ return *static_cast<void**>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName(name))); };
			generic->GetEngine()->AssignScriptObject(global("gd"), global("gs"), module->GetTypeInfoByName("C"));
		}

		// Drop() empties every holder of C objects once armed, then takes freed memory with new objects: a freed
		// object still read shows the -1 its destructor left or a new object's value (77 and up). `seen` is what
		// the last copy read from its source. With `raise` set, Drop then raises an exception.
		const char* const RefsPrelude = R"(
int live = 0;
int seen = 0;
bool arm = false;
bool raise = false;
class C
{
	int v = 5;
	C() { ++live; }
	C(const C&in o) { ++live; Drop(); v = o.v; seen = o.v; }
	~C() { --live; v = -1; }
	C& opAssign(const C&in o) { Drop(); v = o.v; seen = o.v; return this; }
	C& opAddAssign(const C&in o) { Drop(); v += o.v; return this; }
	bool opEquals(const C&in o) const { Drop(); return v == o.v; }
	int opCmp(const C&in o) const { Drop(); return v - o.v; }
	int opIndex(int i) { Drop(); return v + i; }
	int opCall(int i) { Drop(); return v * i; }
	int opNeg() { Drop(); return -v; }
	int opImplConv() const { Drop(); return v; }
	int get_p() property { Drop(); return v; }
	void set_p(int x) property { Drop(); v += x; }
	int Get() { Drop(); return v; }
	int Take(C& o) { Drop(); return v * 100 + o.v; }
}
Array<C> arr;
Grid<C> grid;
Optional<C> opt;
C@ gh;
C@ gd;
C@ gs;
Array<C@> fresh(64);
void Drop()
{
	if (!arm) { return; }
	arm = false;
	arr.resize(0); grid.resize(0, 0); opt.reset(); @gh = null; @gd = null; @gs = null;
	for (uint i = 0; i < fresh.size(); i++) { @fresh[i] = C(); fresh[i].v = 77 + i; }
	if (raise) { raise = false; int zero = 0; zero = 1 / zero; }
}
// arr holds 1 and 2, grid's first row 1 and 2, opt 4, gh 3; Drop is armed.
void Fill()
{
	arr.resize(2); arr[0].v = 1; arr[1].v = 2;
	grid.resize(2, 2); grid[0, 0].v = 1; grid[1, 0].v = 2;
	opt = C(); opt.value().v = 4;
	@gh = C(); gh.v = 3;
	arm = true;
}
C@& RefTo() { return gh; }
int ByInout(C& x) { Drop(); return x.v; }
int ByConstIn(const C&in x) { Drop(); return x.v; }
int ThroughRef(C@& h) { return h.Get(); }
int PassOn(C@& h) { return ByConstIn(h); }
int PassOnInout(C@& h) { return ByInout(h); }
int CopyFromRef(C@& h) { C c; c = h; return c.v; }
)";

		struct RefsRow
		{
			const char* what;
			const char* code;
			int result;
		};

		// What the fresh objects hold when Drop ran once and nothing else is left.
		constexpr int RefsLiveAfterDrop = 64;
	} // namespace

	class ScriptVmReferencesDeathTest : public ScriptHostTest
	{
	protected:
		void SetUp() override
		{
			ScriptHostTest::SetUp();
			ASSERT_GE(host.getEngine()->RegisterGlobalFunction(
			              "void CopyThroughEngine()", asFUNCTION(RefsCopyThroughEngine), AngelScript::asCALL_GENERIC),
			          0);
		}

		// Each row runs in a child: a freed object used afterwards crashes it or, where new objects took its
		// memory first, shows as a wrong result. The child also checks that Drop ran and no object was kept.
		void expectRows(const char* prelude, const RefsRow* rows, const std::size_t count, const int live)
		{
			for (std::size_t i = 0; i < count; ++i)
			{
				const RefsRow& row = rows[i];
				SCOPED_TRACE(row.what);
				const AssetID id = compile(std::string{prelude} + row.code);
				ASSERT_NE(id, 0u) << compileErrors;
				EXPECT_EXIT(
				    {
					    const Run result = run(id);
					    host.getEngine()->GarbageCollect(AngelScript::asGC_FULL_CYCLE);
					    AngelScript::asIScriptModule* module = host.getModuleData(id)->module;
					    const int left = *static_cast<const int*>(
					        module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("live")));
					    std::fprintf(stderr, "result %d, live %d, %s\n", result.result, left, result.exception.c_str());
					    std::_Exit((result.state == AngelScript::asEXECUTION_FINISHED) &&
					                       (result.result == row.result) && (left == live)
					                   ? 0
					                   : 1);
				    },
				    ::testing::ExitedWithCode(0), "");
				host.release(id);
			}
		}
	};

	// Calls whose object or argument nothing else held while the call emptied its holder: the copy's source of a
	// script opAssign or copy constructor, an object passed by &inout, an object reached through a handle
	// parameter by reference, and the engine's copy through a script opAssign.
	TEST_F(ScriptVmReferencesDeathTest, AnObjectACallReachesThroughAReferenceStaysAliveUntilItReturns)
	{
		const RefsRow rows[] = {
		    {"opAssign's source, an Array element, and the returned reference used after",
		     "int Main() { Fill(); int r = (arr[0] = arr[1]).v; return r * 100 + seen; }", 202},
		    {"opAssign's source, a Grid cell", "int Main() { Fill(); grid[0, 0] = grid[1, 0]; return seen; }", 2},
		    {"opAssign's source, Optional::value",
		     "int Main() { Fill(); C c; c = opt.value(); return c.v * 100 + seen; }", 404},
		    {"opAssign into a returned reference", "int Main() { Fill(); return (RefTo() = arr[1]).v * 100 + seen; }",
		     202},
		    {"a copy constructor's source", "int Main() { Fill(); C c(arr[1]); return c.v * 100 + seen; }", 202},
		    {"a copy constructor's source, by initialisation",
		     "int Main() { Fill(); C c = arr[1]; return c.v * 100 + seen; }", 202},
		    {"an &inout argument, an Array element", "int Main() { Fill(); return ByInout(arr[1]); }", 2},
		    {"an &inout argument, through a global handle", "int Main() { Fill(); return ByInout(gh); }", 3},
		    {"a method's &inout argument", "int Main() { Fill(); return arr[0].Take(arr[1]); }", 102},
		    {"a method called through a handle parameter by reference", "int Main() { Fill(); return ThroughRef(gh); }",
		     3},
		    {"a handle parameter by reference passed on as const &in", "int Main() { Fill(); return PassOn(gh); }", 3},
		    {"a handle parameter by reference passed on as &inout", "int Main() { Fill(); return PassOnInout(gh); }",
		     3},
		    {"a handle parameter by reference copied from", "int Main() { Fill(); return CopyFromRef(gh); }", 3},
		    {"the engine's copy between objects only globals hold",
		     "int Main() { @gd = C(); gd.v = 6; @gs = C(); gs.v = 7; arm = true; CopyThroughEngine(); return seen; }",
		     7},
		};
		expectRows(RefsPrelude, rows, std::size(rows), RefsLiveAfterDrop);
	}

	// Paths that held their objects before: every operator and accessor of a script class on an Array element,
	// a method, and const &in arguments. Each keeps doing so.
	TEST_F(ScriptVmReferencesDeathTest, OperatorsMethodsAndAccessorsOnAnElementKeepItAlive)
	{
		const RefsRow rows[] = {
		    {"a method", "int Main() { Fill(); return arr[1].Get(); }", 2},
		    {"opAddAssign, both sides", "int Main() { Fill(); return (arr[0] += arr[1]).v; }", 3},
		    {"opEquals and opCmp",
		     "int Main() { Fill(); bool e = arr[0] == arr[1]; Fill(); bool l = arr[0] < arr[1];\n"
		     "  return (e ? 10 : 0) + (l ? 1 : 0); }",
		     1},
		    {"opIndex and opCall", "int Main() { Fill(); int i = arr[1][10]; Fill(); return i * 100 + arr[1](3); }",
		     1206},
		    {"opNeg and opImplConv",
		     "int Main() { Fill(); int n = -arr[1]; Fill(); int c = arr[1]; return n * 10 + c; }", -18},
		    {"get and set accessors, and both in a compound assignment",
		     "int Main() { Fill(); int g = arr[1].p; Fill(); arr[1].p = 5; Fill(); arr[1].p += 1; return g; }", 2},
		    {"a const &in argument", "int Main() { Fill(); return ByConstIn(arr[1]); }", 2},
		};
		expectRows(RefsPrelude, rows, std::size(rows), RefsLiveAfterDrop);
	}

	// The same calls raising an exception after their holder was emptied, caught ten times each: what they held is
	// released on the way out, once.
	TEST_F(ScriptVmReferencesDeathTest, ACallThatRaisesReleasesWhatItHeld)
	{
		const RefsRow rows[] = {
		    {"opAssign and a copy constructor",
		     "int Main() { int n = 0; for (int i = 0; i < 10; i++) {\n"
		     "  Fill(); raise = true; try { arr[0] = arr[1]; } catch { n++; }\n"
		     "  Fill(); raise = true; try { C c(arr[1]); } catch { n++; } } return n; }",
		     20},
		    {"&inout arguments and a handle parameter by reference",
		     "int Main() { int n = 0; for (int i = 0; i < 10; i++) {\n"
		     "  Fill(); raise = true; try { arr[0].Take(arr[1]); } catch { n++; }\n"
		     "  Fill(); raise = true; try { PassOnInout(gh); } catch { n++; }\n"
		     "  Fill(); raise = true; try { ThroughRef(gh); } catch { n++; } } return n; }",
		     30},
		};
		expectRows(RefsPrelude, rows, std::size(rows), RefsLiveAfterDrop);
	}

	// A replaced handle member's destructor empties the array holding both sides of a script opAssign: the objects
	// it frees are the collector's to free, which it does while the copy still runs.
	TEST_F(ScriptVmReferencesDeathTest, AReplacedMemberEmptyingTheArrayLeavesTheCopyWhole)
	{
		const char* const prelude = R"(
int live = 0;
bool arm = false;
class M { ~M() { if (arm) { arm = false; arr.resize(0); } } }
class H
{
	M@ m; int v; Array<int> pad(16);
	H() { ++live; } ~H() { --live; }
	H& opAssign(const H&in o) { @m = o.m; v = o.v; pad = o.pad; return this; }
}
Array<H> arr;
)";
		const RefsRow rows[] = {
		    {"opAssign of Array elements, fifty rounds",
		     "int Main() { int sum = 0; for (int i = 0; i < 50; i++) {\n"
		     "  arr.resize(2); @arr[0].m = M(); @arr[1].m = M(); arr[1].v = i; "
		     "arr[1].pad[3] = i; arm = true; H@ r = arr[0] = arr[1]; sum += r.v + r.pad[3]; } return sum; }",
		     2450},
		};
		expectRows(prelude, rows, std::size(rows), 0);
	}
} // namespace orb::test
