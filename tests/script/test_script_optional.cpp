/*
 * Exercises the script Optional type: empty and holding states, release of what it held, the state
 * left when a copy raises, the default-constructor checks that Optional, Array and Grid share, and
 * use from native code through ScriptOptional. Shared script source such as Counted is compiled
 * alongside each case, and its counter shows how many script objects are still alive once Main has
 * run.
 */
#include <new>
#include "ScriptTestSupport.hpp"
#include "script/ScriptOptional.hpp"

namespace orb::test
{
	namespace
	{
		// A value type the script can only make with an argument.
		struct NoDefault
		{
			int32 value;
		};
		// Called by the engine with the object's memory last, matching the asCALL_CDECL_OBJLAST
		// registration below; the only constructor takes an int, so the type has no default.
		void ConstructNoDefault(const int32 v, void* memory) { new (memory) NoDefault{v}; }
		void DestructNoDefault(void*) {}

		// Each constructor of C adds one to live and the destructor subtracts one, so live after a
		// scope closes counts the C objects still held anywhere.
		const char* const Counted = "int live = 0;\n"
		                            "class C { int v; C() { ++live; } C(int x) { v = x; ++live; } ~C() { --live; } }\n"
		                            "int Live() { return live; }\n";
	} // namespace

	TEST_F(ScriptHostTest, OptionalHoldsOrIsEmpty)
	{
		// Reading value() on an empty Optional raises the script exception shown, const or not;
		// self-assignment keeps 'abc'; and an Optional of an array handle shares that array, so
		// the element pushed after assignment makes its size 3.
		expectScripts(
		    {
		        {"String Main() { Optional<int> o; return Format(o.has_value(), ' ', o == none, ' ', o != none, ' ', "
		         "o.value_or(7)); }",
		         "false true false 7"},
		        {"int Main() { Optional<int> o; return o.value(); }", "Optional: Bad Optional access"},
		        {"int Main() { const Optional<int> o; return o.value(); }", "Optional: Bad Optional access"},
		        {"String Main() { Optional<int> o; o = 5; String s = Format(o.value()); if (o) { s += ' yes'; } o = none; "
		         "s += Format(' ', o.has_value()); o.reset(3); return s + Format(' ', o.value(), ' ', o.value_or(9)); }",
		         "5 yes false 3 3"},
		        {"bool Main() { Optional<int> o = 4; o.reset(); return o.has_value() || (o != none); }", "false"},
		        {"int Main() { Optional<int> o = 4; o.value() += 2; return o.value(); }", "6"},
		        {"uint64 Main() { Optional<uint64> o = uint64(1) << 63; return o.value(); }", "9223372036854775808"},
		        {"bool Main() { Optional<Vec2> a = none; Optional<Vec2> b = unspecified; return a.has_value() || b.has_value(); }",
		         "false"},
		        {"String Main() { Optional<String> a = 'abc'; Optional<String> e; a = e; String s = Format(a.has_value()); "
		         "Optional<String> x = 'x'; a = x; x.value() += 'y'; return s + ' ' + a.value() + ' ' + x.value(); }",
		         "false x xy"},
		        {"String Main() { Optional<String> a = 'abc'; a = a; a = a.value(); return a.value(); }", "abc"},
		        {"String Main() { Optional<String> a; a.reset('r'); return a.value_or('fallback') + a.value(); }", "rr"},
		        {"int Main() { Optional<int> a = 1; Optional<int> b = a; b = 2; return a.value() * 10 + b.value(); }", "12"},
		        {"String Main() { Optional<Array<int>@> o; Array<int> a = {1, 2}; o = a; a.push_back(3); return Format(o.value().size()); }", "3"},
		    },
		    Counted);
	}

	TEST_F(ScriptHostTest, OptionalReleasesWhatItHeld)
	{
		// Optional<C@> o = C(); o = C(); leaves live at 1, so replacing a handle releases the
		// first object; 7 + 10 * live giving 17 shows the temporary C(7) is gone and exactly one C
		// remains.
		expectScripts(
		    {
		        {"int Main() { Optional<C@> o = C(); o = C(); return live; }", "1"},
		        {"int Main() { Optional<C@> o = C(); o = none; return live; }", "0"},
		        {"int Main() { Optional<C@> o = C(); o.reset(); C@ kept = C(); o = kept; return live; }", "1"},
		        {"int Main() { { Optional<C> o; o = C(7); o.reset(C(8)); } return live; }", "0"},
		        {"int Main() { Optional<C> o = C(7); return o.value().v + 10 * live; }", "17"},
		        // Copies, resets and nesting share no element and leave none behind.
		        {"int Main() { { Optional<C> a = C(1); Optional<C> b; b = a; b = a; a = none; b.reset(C(2)); a = b; b.value().v = 5; "
		         "if (a.value().v != 2) { return -1; } } return live; }",
		         "0"},
		        {"int Main() { { Optional<C@> a = C(); Optional<C@> b; b = a; a.reset(); b = a; } return live; }", "0"},
		        {"int Main() { { Optional<C> e = C(3); Optional<Optional<C>> oo = e; oo.value() = C(4); Optional<Optional<C>> pp; pp = oo; "
		         "oo = none; if (pp.value().value().v != 4) { return -1; } } return live; }",
		         "0"},
		    },
		    Counted);
	}

	// A copy that raises leaves the Optional as it was: still empty, or still holding its old value.
	TEST_F(ScriptHostTest, AnOptionalWhoseCopyRaisedIsAsItWas)
	{
		// opAssign in R divides by zero while failing is set, raising a script exception in the
		// middle of a copy. In the second case a still holds 1 and two R exist, printed as "12";
		// in the third a stays empty and only b's R is alive, printed as "false1".
		expectScripts(
		    {
		        {"String Main() { { Optional<R> o; failing = true; try { o = R(1); } catch {} failing = false; "
		         "if (o.has_value()) { return 'holds'; } } return Format(live); }",
		         "0"},
		        {"String Main() { Optional<R> a = R(1); Optional<R> b = R(2); failing = true; try { a = b; } catch {} failing = false; "
		         "return Format(a.value().v, live); }",
		         "12"},
		        {"String Main() { Optional<R> a; Optional<R> b = R(2); failing = true; try { a = b; } catch {} failing = false; "
		         "return Format(a.has_value(), live); }",
		         "false1"},
		    },
		    "int live = 0;\nbool failing = false;\n"
		    "class R { int v; R() { ++live; } R(int x) { v = x; ++live; } ~R() { --live; } "
		    "R& opAssign(const R&in o) { if (failing) { int zero = 0; v = 1 / zero; } v = o.v; return this; } }\n");
	}

	TEST_F(ScriptHostTest, ContainerSubtypesAreChecked)
	{
		using namespace AngelScript;
		asIScriptEngine* engine = host.getEngine();
		engine->RegisterObjectType("NoDefault", sizeof(NoDefault), asOBJ_VALUE | asOBJ_APP_CLASS_CD);
		engine->RegisterObjectBehaviour("NoDefault", asBEHAVE_CONSTRUCT, "void f(int)", asFUNCTION(ConstructNoDefault),
		                                asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour("NoDefault", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(DestructNoDefault),
		                                asCALL_CDECL_OBJLAST);
		const struct
		{
			const char* code;
			const char* message; // empty: refused without a message
		} cases[] = {
		    {"void Main() { Optional<NoDefault> o; }", "[error] Optional(0): The subtype has no default constructor\n"},
		    {"void Main() { Array<NoDefault> a; }", "[error] Array(0): The subtype has no default constructor\n"},
		    {"void Main() { Grid<NoDefault> g; }", "[error] Grid(0): The subtype has no default constructor\n"},
		    {"class P { P(int) {} } void Main() { Array<P> a; }", "[error] Array(0): The subtype has no default factory\n"},
		    {"class P { P(int) {} } void Main() { Optional<P> o; }",
		     "[error] Optional(0): The subtype has no default factory\n"},
		    {"class P { P(int) {} } void Main() { Grid<P> g; }", "[error] Grid(0): The subtype has no default factory\n"},
		    {"void Main() { Optional<void> o; }", ""},
		    {"void Main() { Array<void> a; }", ""},
		};
		// compile returns 0 when the script is refused, so every case must fail; a case with a
		// message checks that text is among the collected errors, and one without checks that no
		// subtype message appeared at all.
		for (const auto& c : cases)
		{
			EXPECT_EQ(compile(c.code), 0u) << c.code;
			if (*c.message)
			{
				EXPECT_NE(compileErrors.find(c.message), std::string::npos) << c.code << "\n" << compileErrors;
			}
			else
			{
				EXPECT_EQ(compileErrors.find("The subtype"), std::string::npos) << c.code << "\n" << compileErrors;
			}
		}
		// Handles and primitives need no default: accepted.
		EXPECT_NE(compile("class P { P(int) {} } void Main() { Array<P@> a; Optional<P@> o; Grid<P@> g; }"),
		          0u)
		    << compileErrors;
	}

	TEST_F(ScriptHostTest, OptionalForNativeCallers)
	{
		// The template instance is fetched from the engine because a ScriptOptional is built from
		// that type, with or without a pointer to the value it should hold.
		AngelScript::asITypeInfo* type = host.getEngine()->GetTypeInfoByDecl("Optional<int>");
		ASSERT_NE(type, nullptr);
		const int32 five = 5;
		ScriptOptional held{type, &five};
		ScriptOptional empty{type};
		ASSERT_NE(held.value(), nullptr);
		EXPECT_EQ(*static_cast<const int32*>(held.value()), 5);
		// No script runs: nothing is raised, and the value is a null pointer, never a reference to nothing.
		EXPECT_EQ(empty.value(), nullptr);
		EXPECT_FALSE(empty.opImplConv());
		// Both assignment and the copy constructor are checked to read back 5 through value().
		empty = held;
		ASSERT_TRUE(empty.has_value());
		EXPECT_EQ(*static_cast<const int32*>(empty.value()), 5);
		const ScriptOptional copy{held};
		EXPECT_EQ(*static_cast<const int32*>(copy.value()), 5);
	}
} // namespace orb::test
