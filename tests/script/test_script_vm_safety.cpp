// The script VM's own soundness: the context stack after a caught exception, the arguments of a native call, and
// objects a store or a copy releases while it still uses the object it stores or copies.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>
#include "ScriptTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		// Where StackProbe(id) first found its argument, per id, and whether a later call found it elsewhere: a
		// statement in one frame always sees the same stack top, whatever was caught before it.
		std::map<int, const void*> VmStackTops;
		bool VmStackMoved = false;

		void VmStackProbe(AngelScript::asIScriptGeneric* generic)
		{
			const void* top = generic->GetAddressOfArg(0);
			const auto [at, first] = VmStackTops.emplace(static_cast<int>(generic->GetArgDWord(0)), top);
			VmStackMoved = VmStackMoved || (!first && (at->second != top));
		}

		// A registered function with variable-type arguments that raises.
		void VmRaiseWith(AngelScript::asIScriptGeneric*)
		{
			AngelScript::asGetActiveContext()->SetException("raised");
		}

		// gd = gs made by the engine, as a container copies its elements: the destination is read from the global,
		// and nothing but that global holds it.
		void VmCopyThroughEngine(AngelScript::asIScriptGeneric* generic)
		{
			AngelScript::asIScriptModule* module = AngelScript::asGetActiveContext()->GetFunction()->GetModule();
			const auto global = [module](const char* name)
			{ return *static_cast<void**>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName(name))); };
			generic->GetEngine()->AssignScriptObject(global("gd"), global("gs"), module->GetTypeInfoByName("Copied"));
		}

		// What the last native call of VmNativeRecord received, in order.
		std::vector<double> VmNativeArguments;

		template <typename... T> void VmNativeRecord(T... values)
		{
			VmNativeArguments = {static_cast<double>(values)...};
		}

		// VmNativeRecord of `count` parameters whose types cycle through those of the tuple Cycle.
		template <typename Cycle, std::size_t... I> constexpr auto VmNativeRecordOf(std::index_sequence<I...>)
		{
			return &VmNativeRecord<std::tuple_element_t<I % std::tuple_size_v<Cycle>, Cycle>...>;
		}

		template <typename Cycle, std::size_t count> AngelScript::asSFuncPtr VmNativeRecorder()
		{
			using AngelScript::asFunctionPtr;
			return asFUNCTION(VmNativeRecordOf<Cycle>(std::make_index_sequence<count>{}));
		}

		// Counted objects and the callees that raise; each row's Main counts its catches.
		const char* const VmRaising = R"(
int live = 0;
class C { int v; C() { ++live; } C(int x) { v = x; ++live; } C(const C&in o) { v = o.v; ++live; } ~C() { --live; } }
void Raise() { int zero = 0; zero = 1 / zero; }
int RaiseInt() { Raise(); return 0; }
interface I { void take(C@ a, int b); }
class D : I { void take(C@ a, int b) { Raise(); } void byValue(C a, String s) { Raise(); } void held(C@ a, String s) { Raise(); } }
funcdef void Callback(C@, String);
void Free(C@ a, String s) { Raise(); }
class K { C@ held; K(C@ a, int b) { @held = a; Raise(); } }
class A { C@ m; A& opAssign(const A&in o) { C t; Raise(); return this; } }
)";

		struct VmRow
		{
			const char* what;
			const char* code;
			int result;
		};
	} // namespace

	class ScriptVmSafetyTest : public ScriptHostTest
	{
	protected:
		void SetUp() override
		{
			ScriptHostTest::SetUp();
			using namespace AngelScript;
			ASSERT_GE(host.getEngine()->RegisterGlobalFunction("void StackProbe(int)", asFUNCTION(VmStackProbe), asCALL_GENERIC), 0);
			ASSERT_GE(host.getEngine()->RegisterGlobalFunction("void RaiseWith(const ?&in, const ?&in)", asFUNCTION(VmRaiseWith),
			                                                   asCALL_GENERIC),
			          0);
			ASSERT_GE(host.getEngine()->RegisterGlobalFunction("void CopyThroughEngine()", asFUNCTION(VmCopyThroughEngine), asCALL_GENERIC),
			          0);
		}

		// Runs the script's Main; the objects it counted in `live` once the collector has run, or -1.
		int runAndCount(const AssetID id, Run& run)
		{
			run = this->run(id);
			host.getEngine()->GarbageCollect(AngelScript::asGC_FULL_CYCLE);
			AngelScript::asIScriptModule* module = host.getModuleData(id)->module;
			const int index = module->GetGlobalVarIndexByName("live");
			return index < 0 ? -1 : *static_cast<const int*>(module->GetAddressOfGlobalVar(index));
		}
	};

	// Each row raises in calls whose arguments hold every kind of value and catches it, in a loop: afterwards the
	// stack top is where it was (a call's leftover arguments would move it down a little on every catch, until it
	// runs out of its block) and every object the unwound calls held is released once.
	TEST_F(ScriptVmSafetyTest, ACaughtExceptionLeavesTheStackAsTheTryFoundItAndReleasesWhatTheCallsHeld)
	{
		const VmRow rows[] = {
		    {"primitive arguments",
		     "void f(int a, double b, int64 c) { Raise(); }\n"
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) { StackProbe(0); try { f(1, 2.0, 3); } catch { n++; } } StackProbe(0); return n; }",
		     20},
		    {"handles, new and held",
		     "void f(C@ a, C@ b) { Raise(); }\n"
		     "int Main() { int n = 0; C x; for (int i = 0; i < 20; i++) { StackProbe(0); try { f(C(), x); } catch { n++; } } StackProbe(0); return n; }",
		     20},
		    {"objects and strings by value",
		     "void f(C a, String s, C b) { Raise(); }\n"
		     "int Main() { int n = 0; C x; for (int i = 0; i < 20; i++) { StackProbe(0); try { f(x, 'text', C()); } catch { n++; } } StackProbe(0); "
		     "return n; }",
		     20},
		    {"&in, &out and &inout references",
		     "void f(const C&in a, int &out o, String &out s, C@ &out h, C &inout io) { o = 1; s = 'x'; @h = C(); Raise(); }\n"
		     "int Main() { int n = 0; C x; int o; String s; C@ h; for (int i = 0; i < 20; i++) { StackProbe(0); try { f(C(), o, s, h, x); } "
		     "catch { n++; } } StackProbe(0); return n; }",
		     20},
		    {"default arguments that make objects",
		     "void f(int a, C@ h = C(), String s = 'default', C c = C(7)) { Raise(); }\n"
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) { StackProbe(0); try { f(1); } catch { n++; } } StackProbe(0); return n; }",
		     20},
		    {"variable-type arguments of a registered function that raises",
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) { StackProbe(0); try { RaiseWith(C(), 'text'); } catch { n++; } } StackProbe(0); "
		     "return n; }",
		     20},
		    {"calls nested three deep, each holding objects",
		     "void f3(C@ a, int b) { Raise(); } void f2(C c, double d) { C local; f3(c, 1); } void f1(String s, C@ h) { f2(h, 2.0); }\n"
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) { StackProbe(0); try { f1('s', C()); } catch { n++; } } StackProbe(0); return n; }",
		     20},
		    {"catches in a loop inside a called function, which then raises itself",
		     "void f(C@ a, int b) { Raise(); }\n"
		     "int g(C@ h, String s) { int c = 0; for (int i = 0; i < 20; i++) { StackProbe(1); try { f(h, 1); } catch { c++; } } StackProbe(1); "
		     "return c; }\n"
		     "int Main() { int n = 0; for (int i = 0; i < 5; i++) { StackProbe(0); try { n += g(C(), 's'); Raise(); } catch { n++; } } StackProbe(0); "
		     "return n; }",
		     105},
		    {"a try in a try, whose catch raises again",
		     "void f(C@ a, int b) { Raise(); }\n"
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) { StackProbe(0); try { C t; try { f(C(), 1); } catch { n++; f(t, 2); } } "
		     "catch { n++; } } StackProbe(0); return n; }",
		     40},
		    {"methods, interface methods, funcdefs and delegates",
		     "int Main() { int n = 0; D d; I@ i = d; Callback@ p = Free; Callback@ q = Callback(d.held); for (int k = 0; k < 20; k++) { "
		     "StackProbe(0); try { d.take(C(), 1); } catch { n++; } try { i.take(C(), 2); } catch { n++; } try { d.byValue(C(), 's'); } catch { n++; } "
		     "try { p(C(), 's'); } catch { n++; } try { q(C(), 's'); } catch { n++; } } StackProbe(0); return n; }",
		     100},
		    {"methods and funcdefs called through null handles",
		     "int Main() { int n = 0; D@ d; I@ i; Callback@ p; for (int k = 0; k < 20; k++) { StackProbe(0); try { d.take(C(), 1); } catch { n++; } "
		     "try { i.take(C(), 2); } catch { n++; } try { d.byValue(C(), 's'); } catch { n++; } try { p(C(), 's'); } catch { n++; } } "
		     "StackProbe(0); return n; }",
		     80},
		    {"constructors that raise after storing their argument",
		     "int Main() { int n = 0; for (int k = 0; k < 20; k++) { StackProbe(0); try { K x(C(), 1); } catch { n++; } try { K@ y = K(C(), 2); } "
		     "catch { n++; } } StackProbe(0); return n; }",
		     40},
		    {"a script opAssign that raises",
		     "int Main() { int n = 0; A d; for (int k = 0; k < 20; k++) { StackProbe(0); try { A e; e = d; } catch { n++; } } StackProbe(0); return n; }",
		     20},
		    {"an argument that raises after the arguments before it were made",
		     "void f(C@ a, int b, String s, C c) {}\n"
		     "int Main() { int n = 0; C x; Array<int> empty; for (int k = 0; k < 20; k++) { StackProbe(0); try { f(C(), RaiseInt(), 's', x); } "
		     "catch { n++; } try { f(C(), 1, Format('s', RaiseInt()), C()); } catch { n++; } try { f(C(), empty[3], 's', C()); } catch { n++; } } "
		     "StackProbe(0); return n; }",
		     60},
		    // A call the full call stack refuses never starts: its arguments are released by the frame that made them.
		    {"the call depth limit, reached by recursion with objects in the arguments",
		     "class R : I { void take(C@ h, int b) { take(h, b); } }\n"
		     "void rec(C@ h, String s) { Callback@ f = rec; f(h, s); }\n"
		     "class Q { Q(C@ h, String s) { Q q(h, s); } }\n"
		     "class Del { void rec(C@ h, String s) { Callback@ f = Callback(this.rec); f(h, s); } }\n"
		     "int Main() { int n = 0; R r; I@ i = r; Del d; for (int k = 0; k < 2; k++) { StackProbe(0); try { r.take(C(), 1); } catch { n++; } "
		     "try { i.take(C(), 2); } catch { n++; } try { rec(C(), 's'); } catch { n++; } try { Q q(C(), 's'); } catch { n++; } "
		     "try { d.rec(C(), 's'); } catch { n++; } } StackProbe(0); return n; }",
		     10},
		};
		for (const VmRow& row : rows)
		{
			SCOPED_TRACE(row.what);
			VmStackTops.clear();
			VmStackMoved = false;
			const AssetID id = compile(std::string{VmRaising} + row.code);
			ASSERT_NE(id, 0u) << compileErrors;
			Run run;
			EXPECT_EQ(runAndCount(id, run), 0) << "objects left over";
			EXPECT_EQ(run.state, AngelScript::asEXECUTION_FINISHED) << run.exception;
			EXPECT_EQ(run.result, row.result);
			EXPECT_FALSE(VmStackMoved) << "the stack top moved after a catch";
			host.release(id);
		}
	}

	// A native function takes six integers and eight floating-point values in registers and the rest on the stack,
	// which the call pushes from an array on its caller's frame: each argument arrives in its place, however many
	// go on the stack.
	TEST_F(ScriptVmSafetyTest, ANativeFunctionReceivesEachArgumentPastTheRegisters)
	{
		using Integers = std::tuple<int64_t>;
		using Doubles = std::tuple<double>;
		using Mixed = std::tuple<int64_t, double, float, int32_t>;
		const struct
		{
			const char* what;
			std::vector<const char*> cycle; // the script's names of the tuple's types
			int count;
			AngelScript::asSFuncPtr function;
		} rows[] = {
		    {"15 integers, 9 on the stack", {"int64"}, 15, VmNativeRecorder<Integers, 15>()},
		    {"32 integers, 26 on the stack", {"int64"}, 32, VmNativeRecorder<Integers, 32>()},
		    {"24 doubles, 16 on the stack", {"double"}, 24, VmNativeRecorder<Doubles, 24>()},
		    {"integers, doubles and floats interleaved, 32 in all, 18 on the stack",
		     {"int64", "double", "float", "int"}, 32, VmNativeRecorder<Mixed, 32>()},
		};
		int index = 0;
		for (const auto& row : rows)
		{
			SCOPED_TRACE(row.what);
			const std::string name = "NativeRecord" + std::to_string(index++);
			std::string declaration = "void " + name + "(";
			std::string call = name + "(";
			std::vector<double> expected;
			for (int i = 0; i < row.count; ++i)
			{
				declaration += std::string{(i > 0) ? ", " : ""} + row.cycle[i % row.cycle.size()];
				call += std::string{(i > 0) ? ", " : ""} + std::to_string(i + 1);
				expected.push_back(i + 1);
			}
			ASSERT_GE(host.getEngine()->RegisterGlobalFunction((declaration + ")").c_str(), row.function, AngelScript::asCALL_CDECL), 0);
			const AssetID id = compile("int Main() { " + call + "); return 0; }");
			ASSERT_NE(id, 0u) << compileErrors;
			VmNativeArguments.clear();
			const Run run = this->run(id);
			EXPECT_EQ(run.state, AngelScript::asEXECUTION_FINISHED) << run.exception;
			EXPECT_EQ(VmNativeArguments, expected);
			host.release(id);
		}
	}

	class ScriptVmSafetyDeathTest : public ScriptVmSafetyTest
	{
	};

	// Each row stores or copies an object while the object it replaces dies and drops every other handle to what is
	// being stored or copied. Run in a child: a freed object used afterwards crashes it, or shows as a wrong value
	// where its memory was taken by new objects first (the rows marked "memory taken": the copy goes on reading or
	// writing them), or as a wrong count of the objects left alive.
	TEST_F(ScriptVmSafetyDeathTest, AnObjectStoredOrCopiedStaysAliveWhileTheReplacedOneDies)
	{
		const char* const prelude = R"(
int live = 0;
class C { int v = 5; C() { ++live; } ~C() { --live; if (arm) { arm = false; @gx = null; @gh = null; @g[0] = null; } } }
bool arm = false;
C@ gh;
C@ gx;
Array<C@> g(1);
int Take(C@ c) { return c.v; }
// Members whose release drops the destination or the source of a copy, or takes freed memory with new objects:
// each new object's x differs, so that a copy of one into another shows in their sum (1111).
class M { int k; M(int k) { this.k = k; ++live; } ~M() { --live; if (k == 1) { @gd = null; @gs = null; } else if (k == 2) { Reuse(); } } }
class Copied { M@ a; M@ b; M@ c; int x; Copied() { ++live; } ~Copied() { --live; } }
Copied@ gd;
Copied@ gs;
Array<Copied@> fresh(4);
void Reuse() { int x = 1; for (int i = 0; i < 4; i++) { @fresh[i] = Copied(); fresh[i].x = x; x *= 10; } }
int Fresh() { int sum = 0; for (int i = 0; i < 4; i++) { sum += fresh[i].x; } return sum; }
// A class without handles, whose member's script opAssign drops the destination.
class Plain { int q; Plain& opAssign(const Plain&in o) { @gp = null; q = o.q; return this; } }
class Holder { Plain p; int x; }
Holder@ gp;
)";
		// live: the counted objects alive once Main has returned and the collector has run. Every C, M and Copied
		// a row makes is released by then, except the four Copied that Reuse leaves in the global `fresh`.
		const struct
		{
			const char* what;
			const char* code;
			int result;
			int live;
		} rows[] = {
		    {"@y = @gh = gx", "int Main() { @gh = C(); @gx = C(); arm = true; C@ y; @y = @gh = gx; return y.v; }", 5, 0},
		    {"@y = @g[0] = gx", "int Main() { @g[0] = C(); @gx = C(); arm = true; C@ y; @y = @g[0] = gx; return y.v; }", 5, 0},
		    {"three handles chained",
		     "int Main() { @gh = C(); @gx = C(); arm = true; C@ a; C@ b; @a = @b = @gh = gx; return a.v + b.v + (a is b ? 100 : 0); }", 110,
		     0},
		    {"a handle assignment passed on as an argument", "int Main() { @gh = C(); @gx = C(); arm = true; return Take(@gh = gx); }", 5, 0},
		    {"copy into a destination whose last handle a replaced member drops (memory taken)",
		     "int Main() { @gd = Copied(); @gd.a = M(1); @gd.b = M(2); Copied src; src.x = 3; gd = src; return Fresh(); }", 1111, 4},
		    {"copy from a source whose last handle a replaced member drops (memory taken)",
		     "int Main() { @gs = Copied(); gs.x = 3; Copied dst; @dst.a = M(1); @dst.b = M(2); dst = gs; return dst.x; }", 3, 4},
		    {"copy made by the engine into a destination only a global holds, which a replaced member drops (memory taken)",
		     "int Main() { @gd = Copied(); @gd.a = M(1); @gd.b = M(2); @gs = Copied(); gs.x = 3; CopyThroughEngine(); return Fresh(); }", 1111,
		     4},
		    {"y = gp = src, the copy of a class without handles dropping gp",
		     "int Main() { @gp = Holder(); Holder src; src.x = 7; Holder y; y = gp = src; return y.x; }", 7, 0},
		};
		for (const auto& row : rows)
		{
			SCOPED_TRACE(row.what);
			const AssetID id = compile(std::string{prelude} + row.code);
			ASSERT_NE(id, 0u) << compileErrors;
			EXPECT_EXIT(
			    {
				    Run run;
				    const int live = runAndCount(id, run);
				    std::fprintf(stderr, "result %d, live %d, %s\n", run.result, live, run.exception.c_str());
				    const bool expected = (run.state == AngelScript::asEXECUTION_FINISHED) && (run.result == row.result);
				    std::_Exit(expected && (live == row.live) ? 0 : 1);
			    },
			    ::testing::ExitedWithCode(0), "");
			host.release(id);
		}
	}
} // namespace orb::test
