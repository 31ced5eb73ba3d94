// Script classes copy the methods of the classes they derive from: overrides replace them, overloads and
// conversions of other return types stay beside them, and conflicts are reported wherever they arise, in
// whatever order the classes are declared. Long chains of classes build in a time in proportion to what they copy.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include "ScriptTestSupport.hpp"
#include "support/ReapChild.hpp"

namespace orb::test
{
	namespace
	{
		// `count` classes, each deriving from the one before and adding `member` ("#" stands for its number);
		// `reversed` declares the most derived first.
		std::string InheritanceChain(const int count, const std::string& member, const bool reversed)
		{
			std::string s;
			for (int k = 0; k < count; ++k)
			{
				const int i = reversed ? count - 1 - k : k;
				const std::string n = std::to_string(i);
				std::string body = member;
				for (auto pos = body.find('#'); pos != std::string::npos; pos = body.find('#', pos + n.size()))
				{
					body.replace(pos, 1, n);
				}
				s += "class C" + n + ((i == 0) ? "" : " : C" + std::to_string(i - 1)) + " { " + body + " }\n";
			}
			return s;
		}

		// A class of `methods` methods, each named `name` and its number, and `classes` classes deriving from it.
		std::string WideHierarchy(const int methods, const std::string& name, const int classes)
		{
			std::string s = "class B {";
			for (int i = 0; i < methods; ++i)
			{
				s += " void " + name + std::to_string(i) + "() {}";
			}
			s += " }\n";
			for (int i = 0; i < classes; ++i)
			{
				s += "class D" + std::to_string(i) + " : B {}\n";
			}
			return s;
		}

		// `classes` classes, each including a mixin of `methods` methods (with `throughInterface`, each implementing an
		// interface of them instead): every class holds a method of each of the same signatures.
		std::string SharedSignatures(const int classes, const int methods, const bool throughInterface)
		{
			std::string members;
			std::string declarations;
			for (int i = 0; i < methods; ++i)
			{
				const std::string n = std::to_string(i);
				members += " int m" + n + "() { return " + n + "; }";
				declarations += " int m" + n + "();";
			}
			std::string s =
			    throughInterface ? "interface I {" + declarations + " }\n" : "mixin class M {" + members + " }\n";
			for (int i = 0; i < classes; ++i)
			{
				s += "class C" + std::to_string(i) + (throughInterface ? " : I {" + members + " }\n" : " : M {}\n");
			}
			return s;
		}

		// Builds `code` straight on a script engine, bypassing the builder's budget, and releases it with the engine,
		// in a child process that may use `seconds` of processor time: the kernel ends it there. Gives the child's
		// exit code (0 built, 1 not) or 128 + the signal that ended it (SIGXCPU at the bound), -1 when it could not
		// be run or outlived the wait.
		int BuildInChildWithin(const std::string& code, const rlim_t seconds)
		{
			const pid_t pid = fork();
			if (pid < 0)
			{
				return -1;
			}
			if (pid != 0)
			{
				const orbtest::ChildEnd end = orbtest::ReapChild(pid);
				return end.killed ? -1 : WIFEXITED(end.status) ? WEXITSTATUS(end.status) : 128 + WTERMSIG(end.status);
			}
			const rlimit cpu{seconds, seconds + 1};
			const rlimit core{0, 0};
			if ((setrlimit(RLIMIT_CPU, &cpu) != 0) || (setrlimit(RLIMIT_CORE, &core) != 0))
			{
				_exit(90);
			}
			AngelScript::asIScriptEngine* engine = AngelScript::asCreateScriptEngine();
			AngelScript::asIScriptModule* module = engine->GetModule("shape", AngelScript::asGM_ALWAYS_CREATE);
			const bool built = (module->AddScriptSection("shape", code.data(), code.size()) >= 0) && (module->Build() >= 0);
			module->Discard();
			engine->ShutDownAndRelease();
			_exit(built ? 0 : 1);
		}
	} // namespace

	TEST_F(ScriptHostTest, DerivedClassesKeepWhatTheyInherit)
	{
		const std::string conflict = "[warning] main.as(1): The overloaded functions are identical on initial parameters "
		                             "without default arguments";
		const std::string compiling = "[info] main.as(1): Compiling int Main()";
		const std::string nothing = "[error] main.as(1): No matching symbol 'nothing'";
		const struct
		{
			const char* what;
			std::string code; // on the script's first row
			int result;                        // of Main, when it builds
			std::vector<std::string> messages; // none when it builds
		} cases[] = {
		    {"overrides down a chain, called through the base",
		     "class A { int f() { return 1; } int g() { return 10; } } class B : A { int f() override { return 2; } } "
		     "class C : B { int g() { return 30; } } int Main() { A@ a = C(); return a.f() + a.g(); }",
		     32, {}},
		    {"the chain declared from its most derived class",
		     "class C : B { int g() { return 30; } } class B : A { int f() override { return 2; } } "
		     "class A { int f() { return 1; } int g() { return 10; } } int Main() { A@ a = C(); return a.f() + a.g(); }",
		     32, {}},
		    {"overloads of the base beside an override of one of them",
		     "class A { int f(int x) { return x; } int f(float x) { return 100; } int f() const { return 7; } } "
		     "class B : A { int f(int x) { return 2 * x; } } "
		     "int Main() { B b; A@ a = b; const A@ c = b; return a.f(3) + a.f(1.5f) + c.f(); }",
		     113, {}},
		    {"conversions to other types beside an override of one",
		     "class A { int opImplConv() const { return 1; } double opImplConv() const { return 2.5; } } "
		     "class B : A { int opImplConv() const { return 4; } } "
		     "int Main() { B b; int i = b; double d = b; return i + int(d * 2); }",
		     9, {}},
		    {"a mixin's method and an inherited one",
		     "mixin class M { int g() { return 5; } } class A { int g() { return 1; } int h() { return 2; } } "
		     "class B : A, M { } int Main() { A@ a = B(); return a.g() + a.h(); }",
		     7, {}},
		    {"an interface implemented by the base",
		     "interface I { int i(); } class A : I { int i() { return 3; } } class B : A { int i() { return 4; } } "
		     "class C : B {} int Main() { I@ i = C(); return i.i(); }",
		     4, {}},
		    {"an own overload taking a default argument that an inherited method conflicts with",
		     "class A { int f(int a) { return 1; } } class B : A { int f(int a, int b = 0) { return 2; } } "
		     "int Main() { return nothing; }",
		     0,
		     {conflict, "[info] main.as(1): int A::f(int)", "[info] main.as(1): int B::f(int, int = 0)", compiling,
		      nothing}},
		    {"overloads of the base that conflict, inherited by two classes",
		     "class A { int f(int a) { return 1; } int f(int a, int b = 0) { return 2; } } class B : A {} class C : B {} "
		     "int Main() { return nothing; }",
		     0,
		     {conflict, "[info] main.as(1): int A::f(int, int = 0)", "[info] main.as(1): int A::f(int)", conflict,
		      "[info] main.as(1): int A::f(int, int = 0)", "[info] main.as(1): int A::f(int)", conflict,
		      "[info] main.as(1): int A::f(int, int = 0)", "[info] main.as(1): int A::f(int)", compiling, nothing}},
		    {"an override of another return type",
		     "class A { int f() { return 1; } } class B : A { float f() { return 2; } } int Main() { return 0; }", 0,
		     {"[error] main.as(1): The method in the derived class must have the same return type as in the base "
		      "class: 'int A::f()'"}},
		    {"an override of a final method",
		     "class A { int f() final { return 1; } } class B : A { int f() { return 2; } } int Main() { return 0; }", 0,
		     {"[error] main.as(1): Method 'int A::f()' declared as final and cannot be overridden"}},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			const AssetID id = host.createFromFile(U32(write("main.as", c.code + "\n")), 0);
			ASSERT_NE(id, 0u);
			EXPECT_EQ(Utf8(host.getMessages(id)), c.messages);
			EXPECT_EQ(host.isCompiled(id), c.messages.empty());
			if (host.isCompiled(id))
			{
				EXPECT_EQ(run(id).result, c.result);
			}
			host.release(id);
		}
	}

	// Hierarchies within the module's budget, each of which took the compiler tens of seconds (it compared each
	// inherited method with all methods before it, twice, and moved a class declared before its base with a walk
	// through all declarations), build; the deadline is far above the time they take.
	TEST_F(ScriptHostTest, LargeHierarchiesBuildWellWithinADeadline)
	{
		const std::string wide = WideHierarchy(3000, "b", 1000);
		constexpr auto Deadline = std::chrono::seconds{20};
		const struct
		{
			const char* what;
			std::string code;
		} cases[] = {
		    {"1,000 classes deriving from one class of 3,000 methods", wide},
		    {"1,500 classes adding an overload each", InheritanceChain(1500, "int f(C#@ c) { return #; }", false)},
		    {"8,000 classes declared from the most derived", InheritanceChain(8000, "", true)},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			const std::string path = write("main.as", c.code + "int Main() { return 1; }\n");
			const auto start = std::chrono::steady_clock::now();
			const AssetID id = host.createFromFile(U32(path), 0);
			const auto took = std::chrono::steady_clock::now() - start;
			ASSERT_NE(id, 0u);
			EXPECT_TRUE(host.isCompiled(id)) << ::testing::PrintToString(Utf8(host.getMessages(id)));
			EXPECT_LT(took, Deadline);
			host.release(id);
		}
	}

	// The compiler compared each method a class inherits with every method of the class so far and checked each for
	// conflicts of default arguments against them all (the square of the methods a class holds, each comparison
	// of names as long as they are), and moved each class declared before its base to the end of the declarations
	// after a walk through them (the cube of a chain declared from its most derived class). Each of these shapes
	// took minutes so; now each builds in well under a second. Built in a child bounded in processor time, not in
	// wall time, so that a busy machine does not make it fail, nor a fast one hide a return of those walks.
	TEST(ScriptInheritanceTest, LargeHierarchiesBuildWellWithinABoundOnProcessorTime)
	{
		constexpr rlim_t Seconds = 6;
		const std::string wide = WideHierarchy(3000, "m" + std::string(800, 'x'), 600);
		const struct
		{
			const char* what;
			std::string code;
		} cases[] = {
		    {"600 classes deriving from one class of 3,000 methods of long names", wide},
		    {"10,000 classes declared from the most derived", InheritanceChain(10000, "", true)},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			EXPECT_EQ(BuildInChildWithin(c.code, Seconds), 0);
		}
	}

	// Methods of one signature share a signature id, which was the id of the first of them: releasing that one walked
	// all functions to give the others another, so releasing the module (when the engine shuts down) took the square
	// of its methods, 15 s for the mixin's shape here and 17 s for the interface's. Bounded as above.
	TEST(ScriptInheritanceTest, MethodsSharingSignaturesAreReleasedWellWithinABoundOnProcessorTime)
	{
		constexpr rlim_t Seconds = 6;
		const struct
		{
			const char* what;
			std::string code;
		} cases[] = {
		    {"300 classes including a mixin of 100 methods", SharedSignatures(300, 100, false)},
		    {"2,000 classes implementing an interface of 20 methods", SharedSignatures(2000, 20, true)},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			EXPECT_EQ(BuildInChildWithin(c.code, Seconds), 0);
		}
	}

	// A signature id stays with the methods that have it when the first of them is released: modules built after one
	// that held the first are given the same id for the same signature, and interface calls, which find the method by
	// it, reach the right method of old and new classes alike.
	TEST(ScriptInheritanceTest, InterfaceCallsFindTheirMethodsAfterTheFirstOfTheirSignatureIsReleased)
	{
		const std::string shared = "shared interface I { int f(); int g(); }\n";
		// Methods of signatures of their own, declared before f and g: they take the ids the first module's
		// functions leave, so one of them would be given a signature id of I's methods were it free.
		std::string others;
		for (int i = 0; i < 30; ++i)
		{
			others += " int h" + std::to_string(i) + "() { return 100; }";
		}
		const std::string later =
		    shared + "class C : I {" + others + " int g() { return 30; } int f() { return 3; } }\n";
		// The first module's classes are the first with the signatures of I's methods; the others call through I.
		const struct
		{
			const char* what;
			std::string first;
			std::string kept; // built second, kept; `later` is built after the first is discarded
		} cases[] = {
		    {"a class of the discarded module was first",
		     "class Z { int f() { return 0; } int g() { return 0; } }\n",
		     shared + "class B : I { int f() { return 2; } int g() { return 20; } }\n"},
		    {"a mixin's copies in the discarded module were first",
		     "mixin class M { int f() { return 0; } int g() { return 0; } }\nclass Y : M {}\nclass Z : M {}\n",
		     shared + "mixin class M { int f() { return 2; } int g() { return 20; } }\nclass B : I, M {}\n"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			AngelScript::asIScriptEngine* engine = AngelScript::asCreateScriptEngine();
			const auto build = [&](const char* name, const std::string& code) {
				AngelScript::asIScriptModule* module = engine->GetModule(name, AngelScript::asGM_ALWAYS_CREATE);
				EXPECT_GE(module->AddScriptSection(name, code.data(), code.size()), 0);
				EXPECT_GE(module->Build(), 0) << name;
				return module;
			};
			// Calls f and g of a new object of `type` through I.
			const auto call = [&](AngelScript::asIScriptModule* module, const char* type) {
				const std::string code = "int Call() { I@ i = " + std::string{type} + "(); return i.f() + i.g(); }";
				AngelScript::asIScriptFunction* function = nullptr;
				EXPECT_GE(module->CompileFunction("call", code.c_str(), 0, 0, &function), 0);
				AngelScript::asIScriptContext* context = engine->CreateContext();
				int result = -1;
				if (function && (context->Prepare(function) >= 0) &&
				    (context->Execute() == AngelScript::asEXECUTION_FINISHED))
				{
					result = static_cast<int>(context->GetReturnDWord());
				}
				context->Release();
				if (function)
				{
					function->Release();
				}
				return result;
			};
			AngelScript::asIScriptModule* first = build("first", c.first);
			AngelScript::asIScriptModule* kept = build("kept", c.kept);
			first->Discard();
			engine->GarbageCollect();
			EXPECT_EQ(call(kept, "B"), 22);
			EXPECT_EQ(call(build("later", later), "C"), 33);
			engine->ShutDownAndRelease();
		}
	}
} // namespace orb::test
