// What an exception's unwinding releases: after a catch, the locals the try made and nothing declared before it,
// whichever earlier variable shared their stack slot; and an object whose constructor the full call stack never
// started is freed without its destructor.
#include "ScriptTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		struct UnwindRow
		{
			const char* what;
			const char* code;
			int result;
		};
	} // namespace

	class ScriptVmUnwindingTest : public ScriptHostTest
	{
	protected:
		// Compiles prelude + each row's code, built with each given line-cue option (cues move where a try and the
		// declarations before it begin), and runs Main: it must finish with the row's result, and `live`, once the
		// collector has run, must be 0 (a local never released leaves it above, a destructor run twice or run for an
		// object never constructed below).
		void expectAllReleased(const char* prelude, const std::vector<UnwindRow>& rows,
		                       const std::vector<int>& lineCueOptions)
		{
			for (const UnwindRow& row : rows)
			{
				for (const int lineCues : lineCueOptions)
				{
					SCOPED_TRACE(std::string{row.what} + (lineCues ? ", line cues" : ", no line cues"));
					const AssetID id =
					    host.createFromFile(U32(write("unwinding.as", std::string{prelude} + row.code)), lineCues);
					ASSERT_TRUE(host.isCompiled(id)) << ::testing::PrintToString(Utf8(host.getMessages(id)));
					const Run run = this->run(id);
					host.getEngine()->GarbageCollect(AngelScript::asGC_FULL_CYCLE);
					AngelScript::asIScriptModule* module = host.getModuleData(id)->module;
					const int live = *static_cast<const int*>(
					    module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("live")));
					EXPECT_EQ(run.state, AngelScript::asEXECUTION_FINISHED) << run.exception;
					EXPECT_EQ(run.result, row.result);
					EXPECT_EQ(live, 0) << "objects alive after the run";
					host.release(id);
				}
			}
		}
	};

	// Each row declares, in the try that catches, a local whose stack slot an earlier variable of another scope had
	// (an earlier try, a block, a loop), holding every kind of object, and raises while it lives, 20 times. `keep`,
	// declared before the try, must survive the catch unchanged and be released once at the function's end.
	TEST_F(ScriptVmUnwindingTest, ACatchReleasesTheLocalsItsTryMadeAndKeepsThoseDeclaredBefore)
	{
		const char* const prelude = R"(
int live = 0;
class K { int v = 1; K() { ++live; } K(int v) { this.v = v; ++live; } ~K() { --live; } void m() {} }
funcdef void Method();
int Fail() { int zero = 0; return 1 / zero; }
void Raise() { Fail(); }
)";
		const std::vector<UnwindRow> rows = {
		    {"an object local in a second try, raised directly",
		     "int Main() { int n = 0; K keep(5); for (int i = 0; i < 20; i++) {\n"
		     "  try { K a; } catch {} try { K b; Fail(); } catch { n++; } } return n * 10 + keep.v; }",
		     205},
		    {"an object local in a second try, raised in a called function",
		     "int Main() { int n = 0; K keep(5); for (int i = 0; i < 20; i++) {\n"
		     "  try { K a; } catch {} try { K b; Raise(); } catch { n++; } } return n * 10 + keep.v; }",
		     205},
		    {"handles",
		     "int Main() { int n = 0; K@ keep = K(5); for (int i = 0; i < 20; i++) {\n"
		     "  try { K@ a = K(); } catch {} try { K@ b = K(); Raise(); } catch { n++; } } return n * 10 + keep.v; }",
		     205},
		    {"funcdef handles to delegates holding objects",
		     "int Main() { int n = 0; K keep(5); Method@ kept = Method(keep.m); for (int i = 0; i < 20; i++) {\n"
		     "  try { Method@ a = Method(K().m); } catch {} try { Method@ b = Method(K().m); Raise(); } catch { n++; } "
		     "}\n"
		     "  kept(); return n * 10 + keep.v; }",
		     205},
		    {"a registered reference type holding objects",
		     "int Main() { int n = 0; Array<K> keep(1); keep[0].v = 5; for (int i = 0; i < 20; i++) {\n"
		     "  try { Array<K> a(2); } catch {} try { Array<K> b(2); Raise(); } catch { n++; } }\n"
		     "  return n * 10 + keep[0].v; }",
		     205},
		    {"a value type on the stack holding an object",
		     "int Main() { int n = 0; Optional<K> keep(K(5)); for (int i = 0; i < 20; i++) {\n"
		     "  try { Optional<K> a(K()); } catch {} try { Optional<K> b(K()); Raise(); } catch { n++; } }\n"
		     "  return n * 10 + keep.value().v; }",
		     205},
		    {"a value type on the stack made empty and given an object in the try",
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) {\n"
		     "  try { Optional<K> a; } catch {} try { Optional<K> b; b = K(); Raise(); } catch { n++; } } return n; }",
		     20},
		    {"a slot an ended block had before the try",
		     "int Main() { int n = 0; K keep(5); for (int i = 0; i < 20; i++) {\n"
		     "  { K a; K@ h = K(); Optional<K> o(K()); }\n"
		     "  try { K b; K@ g = K(); Optional<K> p(K()); Raise(); } catch { n++; } } return n * 10 + keep.v; }",
		     205},
		    {"temporaries live at the throw, in a try nested deeper than an ended block whose variables own slots",
		     "int Take(K@ a, Optional<K> o, int x, const K&in b) { return x; }\n"
		     "int Main() { int n = 0; K keep(5); for (int i = 0; i < 20; i++) {\n"
		     "  { K a; K@ h = K(); Optional<K> o(K()); }\n"
		     "  if (i >= 0) { try { n += Take(K(), Optional<K>(K()), Fail(), K()) + K(3).v + Fail(); } catch { n++; } }\n"
		     "} return n * 10 + keep.v; }",
		     205},
		    {"a slot a loop's body had before the try",
		     "int Main() { int n = 0; K keep(5); for (int i = 0; i < 20; i++) {\n"
		     "  for (int j = 0; j < 2; j++) { K a; } try { K b; Raise(); } catch { n++; } } return n * 10 + keep.v; }",
		     205},
		    {"a slot a for statement's own variable had before the try",
		     "int Main() { int n = 0; K keep(5); for (int i = 0; i < 20; i++) {\n"
		     "  for (K a; a.v < 3; a.v++) {} try { K b; Raise(); } catch { n++; } } return n * 10 + keep.v; }",
		     205},
		    {"a local in a block nested in the try, and one after it",
		     "int Main() { int n = 0; K keep(5); for (int i = 0; i < 20; i++) {\n"
		     "  try { K a; } catch {} try { { K b; } { K c; Raise(); } } catch { n++; } } return n * 10 + keep.v; }",
		     205},
		    {"a slot given to the first variable after the try began, reused by the second",
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) {\n"
		     "  try { { K a; } K b; Raise(); } catch { n++; } } return n; }",
		     20},
		    {"a try in a try: the inner catch keeps the outer try's local, the outer catch releases it",
		     "int Main() { int n = 0; K keep(5); for (int i = 0; i < 20; i++) { try { K x; } catch {}\n"
		     "  try { K a(3); try { K y; } catch {} try { K b; Raise(); } catch { n += a.v; } a.v = 0; Raise(); }\n"
		     "  catch { n++; } } return n * 10 + keep.v; }",
		     805},
		    {"locals declared before the try, read and replaced in the catch",
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) { { K a; } K k(2); K@ h = K(3); Optional<K> "
		     "o(K(4));\n"
		     "  try { K b; Raise(); } catch { n += k.v + h.v + o.value().v; @h = K(1); o = K(1); }\n"
		     "  n += h.v + o.value().v; } return n; }",
		     220},
		    {"a handle declared just before the try, set in it",
		     "int Main() { int n = 0; for (int i = 0; i < 20; i++) {\n"
		     "  K@ h; try { @h = K(4); Raise(); } catch { n += h.v; } } return n; }",
		     80},
		};
		expectAllReleased(prelude, rows, {0, 1});
	}

	// Each row recurses until the call stack is full, making a counted object on every level before the next call,
	// so the call that finds the stack full is that object's constructor. The object is then freed without its
	// destructor: `live` ends at 0, not -1. A container makes its elements in a nested call, which moves to a fresh
	// context when the stack lacks room for it, so there the limit can only refuse the constructor of an element's
	// member.
	TEST_F(ScriptVmUnwindingTest, AnObjectWhoseConstructorTheFullCallStackRefusedIsFreedWithoutItsDestructor)
	{
		const char* const prelude = R"(
int live = 0;
class C { int v; String s = 'text'; C@ next;
          C() { ++live; } C(int x) { v = x; ++live; } C(const C&in o) { v = o.v; ++live; } ~C() { --live; } }
class Member { C m; }
class MemberHandle { C@ m = C(3); }
int Main() { int n = 0; C o(1); try { rec(o, 0); } catch { n++; } return n; }
)";
		const std::vector<UnwindRow> rows = {
		    {"a local", "void rec(const C&in o, int d) { C c; rec(o, d + 1); }", 1},
		    {"a local given an argument", "void rec(const C&in o, int d) { C c(d); rec(o, d + 1); }", 1},
		    {"a local copied", "void rec(const C&in o, int d) { C c(o); rec(o, d + 1); }", 1},
		    {"a handle to a new object, through the factory stub",
		     "void rec(const C&in o, int d) { C@ h = C(); rec(o, d + 1); }", 1},
		    {"a handle to a new object given an argument",
		     "void rec(const C&in o, int d) { C@ h = C(d); rec(o, d + 1); }", 1},
		    {"an argument made for the call",
		     "void rec(const C&in o, int d) { pass(C(), o, d); }\n"
		     "void pass(C@ c, const C&in o, int d) { pass(C(), o, d + 1); }",
		     1},
		    {"a member", "void rec(const C&in o, int d) { Member m; rec(o, d + 1); }", 1},
		    {"a member handle set in its declaration",
		     "void rec(const C&in o, int d) { MemberHandle m; rec(o, d + 1); }", 1},
		    {"a member of a container's element, made in a nested call",
		     "void rec(const C&in o, int d) { Array<Member> a(1); rec(o, d + 1); }", 1},
		};
		expectAllReleased(prelude, rows, {0});
	}
} // namespace orb::test
