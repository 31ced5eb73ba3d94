// Hostile scripts through the host, built from code and their `int Main()` run: each must end (a result, a build
// error or a script exception) in a time in proportion to what it asks. Reported per case: the wall time of one
// build and run, whether it built, the process's peak resident memory so far, and the engine's shut-down, which
// releases the modules.
#include <benchmark/benchmark.h>
#include <angelscript.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <sys/resource.h>
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptData.hpp"

using namespace orb;

namespace
{
	std::string Repeat(const std::string& text, const int times)
	{
		std::string out;
		for (int i = 0; i < times; ++i)
		{
			out += text;
		}
		return out;
	}

	// Operations of integers mixed with floating-point values, the compiler's slowest kind.
	std::string MixedStatement(const int operations)
	{
		std::string s = "x = x";
		for (int i = 0; i < operations; ++i)
		{
			s += (i % 2) ? " + 1" : " + 1.5";
		}
		return s + ";\n";
	}

	std::string Namespaces(const int count)
	{
		std::string s;
		for (int i = 0; i < count; ++i)
		{
			s += "namespace N" + std::to_string(i) + " { int f() { return " + std::to_string(i) + "; } }\n";
		}
		return s + "int Main() { return N0::f(); }\n";
	}

	// `count` distinct types `levels` deep, declared in Main: Grid or Array at each level.
	std::string Templates(const int count, const int levels)
	{
		std::string s = "int Main() {\n";
		for (int i = 0; i < count; ++i)
		{
			for (int level = 0; level < levels; ++level)
			{
				s += ((i >> (level % 8)) & 1) ? "Grid<" : "Array<";
			}
			s += "int" + Repeat(">", levels) + " a" + std::to_string(i) + ";\n";
		}
		return s + "return 0; }\n";
	}

	// An Array of each of `count` script classes: as many template instances.
	std::string ClassArrays(const int count)
	{
		std::string classes;
		std::string arrays;
		for (int i = 0; i < count; ++i)
		{
			classes += "class C" + std::to_string(i) + " {}\n";
			arrays += "Array<C" + std::to_string(i) + "> a" + std::to_string(i) + ";\n";
		}
		return classes + "int Main() {\n" + arrays + "return 0; }\n";
	}

	// Each of `count` script classes used as four template instances, in a function of its own; with `inNamespaces`
	// each class is `C` in a namespace of its own, so the same four spellings are other instances in each.
	std::string ClassInstances(const int count, const bool inNamespaces)
	{
		std::string s;
		for (int i = 0; i < count; ++i)
		{
			const std::string n = std::to_string(i);
			const std::string c = inNamespaces ? "C" : "C" + n;
			const std::string uses = "class " + c + " {}\nvoid f" + (inNamespaces ? "" : n) + "() { Array<" + c +
			                         "> a; Array<" + c + "@> b; Optional<" + c + "> o; Grid<" + c + "@> g; }\n";
			s += inNamespaces ? "namespace N" + n + " {\n" + uses + "}\n" : uses;
		}
		return s + "int Main() { return 0; }\n";
	}

	// `count` script classes, each used as Array<C>, Optional<C> and Grid<C@> in a function of its own.
	std::string ClassTemplates(const int count)
	{
		std::string s;
		for (int i = 0; i < count; ++i)
		{
			const std::string c = "C" + std::to_string(i);
			s += "class " + c + " {}\nvoid f" + std::to_string(i) + "() { Array<" + c + "> a; Optional<" + c + "> o; Grid<" +
			     c + "@> g; }\n";
		}
		return s + "int Main() { return 0; }\n";
	}

	// `count` script classes, each with a global Array of Arrays of it and an Array of it written with a leading
	// "::": two instances a class.
	std::string ScopedArrays(const int count)
	{
		std::string s;
		for (int i = 0; i < count; ++i)
		{
			const std::string n = std::to_string(i);
			s += "class C" + n + " {} Array<Array<C" + n + ">> a" + n + "; Array< ::C" + n + "> b" + n + ";\n";
		}
		return s + "int Main() { return 0; }\n";
	}

	// A chain of `count` script classes, each deriving from the one before and adding a method; `reversed`
	// declares the most derived first.
	std::string InheritanceChain(const int count, const bool reversed)
	{
		std::string s;
		for (int k = 0; k < count; ++k)
		{
			const int i = reversed ? count - 1 - k : k;
			const std::string n = std::to_string(i);
			s += "class C" + n + ((i == 0) ? "" : " : C" + std::to_string(i - 1)) + " { int m" + n + "() { return " + n +
			     "; } }\n";
		}
		return s + "int Main() { return 0; }\n";
	}

	// `count` interfaces of a method each, each extending the `extends` before it (or, with `levels`, `count`
	// levels of `extends` interfaces, each extending the whole level before); `classes` classes implement the last.
	std::string InterfaceLattice(const int count, const int extends, const bool levels = false, const int classes = 1)
	{
		std::string s;
		std::string body;
		const int total = count * (levels ? extends : 1);
		for (int i = 0; i < total; ++i)
		{
			const std::string n = std::to_string(i);
			const int first = std::max(levels ? (i / extends - 1) * extends : i - extends, 0);
			const int end = levels ? (i / extends) * extends : i;
			s += "interface I" + n;
			for (int b = first; b < end; ++b)
			{
				s += ((b == first) ? " : I" : ", I") + std::to_string(b);
			}
			s += " { int m" + n + "(); }\n";
			body += " int m" + n + "() { return " + n + "; }";
		}
		for (int c = 0; c < classes; ++c)
		{
			s += "class C" + std::to_string(c) + " : I" + std::to_string(total - 1) + " {" + body + " }\n";
		}
		return s + "int Main() { C0 c; I0@ i = c; return i.m0(); }\n";
	}

	// `classes` classes, each implementing `count` interfaces that extend one interface of `methods` methods (with
	// none, that interface itself: methods of the same signatures in each class).
	std::string SharedInterfaces(const int classes, const int count, const int methods)
	{
		std::string s = "interface B {";
		std::string body;
		std::string names;
		for (int i = 0; i < methods; ++i)
		{
			s += " int b" + std::to_string(i) + "();";
			body += " int b" + std::to_string(i) + "() { return 1; }";
		}
		s += " }\n";
		for (int i = 0; i < count; ++i)
		{
			const std::string n = std::to_string(i);
			s += "interface J" + n + " : B { int j" + n + "(); }\n";
			body += " int j" + n + "() { return 1; }";
			names += ((i == 0) ? "" : ", ") + ("J" + n);
		}
		for (int i = 0; i < classes; ++i)
		{
			s += "class C" + std::to_string(i) + " : " + ((count == 0) ? "B" : names) + " {" + body + " }\n";
		}
		return s + "int Main() { C0 c; B@ b = c; return b.b0(); }\n";
	}

	// `count` interfaces without methods in chains of `length`; `reversed` declares the most derived first.
	std::string InterfaceChains(const int count, const int length, const bool reversed)
	{
		std::string s;
		for (int k = 0; k < count; ++k)
		{
			const int i = reversed ? count - 1 - k : k;
			s += "interface I" + std::to_string(i) + ((i % length) ? " : I" + std::to_string(i - 1) : "") + " {}\n";
		}
		return s + "int Main() { return 0; }\n";
	}

	// `classes` classes including a mixin of `methods` methods of `statements` statements each (with `throughBase`,
	// one class including it and the rest deriving from that one): each class including it compiles it again.
	std::string MixinClasses(const int classes, const int methods, const int statements, const bool throughBase = false)
	{
		std::string s = "mixin class M {";
		for (int i = 0; i < methods; ++i)
		{
			s += " int m" + std::to_string(i) + "(int a) { int x = a;" + Repeat(" x = x * a;", statements) + " return x; }";
		}
		s += throughBase ? " }\nclass B : M {}\n" : " }\n";
		for (int i = 0; i < classes; ++i)
		{
			s += "class C" + std::to_string(i) + (throughBase ? " : B {}\n" : " : M {}\n");
		}
		return s + "int Main() { C0 c; return c.m0(1); }\n";
	}

	// `classes` classes including a mixin whose one method holds 750 mixed operations.
	std::string MixinExpression(const int classes)
	{
		std::string s = "mixin class M { int f() { double x = 1;\n" + MixedStatement(750) + "return 1; } }\n";
		for (int i = 0; i < classes; ++i)
		{
			s += "class C" + std::to_string(i) + " : M {}\n";
		}
		return s + "int Main() { return 0; }\n";
	}

	// `count` empty classes, each deriving from the one before (or, with `chain` false, from none).
	std::string EmptyClasses(const int count, const bool chain)
	{
		std::string s;
		for (int i = 0; i < count; ++i)
		{
			s += "class C" + std::to_string(i) + ((chain && (i > 0)) ? " : C" + std::to_string(i - 1) : "") + " {}\n";
		}
		return s + "int Main() { return 0; }\n";
	}

	// `count` rows of `row`, "#" in it the row's number.
	std::string Rows(const int count, const std::string& row)
	{
		std::string s;
		for (int i = 0; i < count; ++i)
		{
			std::string line = row;
			for (auto at = line.find('#'); at != std::string::npos; at = line.find('#', at))
			{
				line.replace(at, 1, std::to_string(i));
			}
			s += line + "\n";
		}
		return s;
	}

	const std::string Lambdas = "funcdef int F();\nint u(F@ f) { return f(); }\n";

	// A class of `count` methods.
	std::string ClassMethods(const int count)
	{
		return "class C {\n" + Rows(count, "int m#() { return #; }") + "}\nint Main() { return 0; }\n";
	}

	// `count` anonymous functions in one function, each passed to another.
	std::string AnonymousFunctions(const int count)
	{
		return Lambdas + "int f() { int n = 0;\n" + Rows(count, "n += u(function() { return #; });") +
		       "return n; }\nint Main() { return 0; }\n";
	}

	// `classes` classes including a mixin of 20 anonymous functions: each declares them again.
	std::string MixinLambdas(const int classes)
	{
		return Lambdas + "mixin class M { int f() { int n = 0;" + Repeat(" n += u(function() { return 0; });", 20) +
		       " return n; } }\n" + Rows(classes, "class C# : M {}") + "int Main() { return 0; }\n";
	}

	// A function of 2,000 local variables and `statements` statements using two of them: each name used is looked
	// for among the function's variables.
	std::string LocalUses(const int statements)
	{
		return "int Main() {\n" + Rows(2000, "int a# = #;") + Repeat("a1999 = a1998;\n", statements) + "return 0; }\n";
	}

	// `depth` nested namespaces, the innermost calling a global function `calls` times.
	std::string NestedNamespaces(const int depth, const int calls)
	{
		std::string s = "int g() { return 1; }\n";
		for (int i = 0; i < depth; ++i)
		{
			s += "namespace n" + std::to_string(i) + " {\n";
		}
		s += "int f() { int x = 0;\n" + Repeat("x += g();\n", calls) + "return x; }\n";
		return s + Repeat("}\n", depth) + "int Main() { return 0; }\n";
	}

	const std::string& Code(const int which)
	{
		static const std::string codes[] = {
		    "void f() { f(); }\nint Main() { f(); return 0; }\n",
		    "int g(int n) { return (n == 0) ? 0 : 1 + g(n - 1); } int Main() { return g(30000); }\n",
		    "int Main() { int r = 0; int x = 1;\n" + Repeat("if (x == 1)\n", 760) + "r = 1;\nreturn r; }\n",
		    "int Main() { int x = 1;\n" + Repeat(MixedStatement(750), 20) + "return 0; }\n",
		    "int Main() { bool b = false; int x = 0;\n" + Repeat("x = " + Repeat("b ? 1 : ", 749) + "0;\n", 20) +
		        "return x; }\n",
		    Namespaces(2000),
		    Namespaces(20000),
		    Namespaces(200000),
		    "int Main() { int a = 0; if (a == 1) {}" + Repeat(" else if (a == 1) {}", 2000) +
		        " else { a = 6; } return a; }\n",
		    "int Main() { int x = 1;\n" + MixedStatement(750) + "return 0; }\n",
		    "int Main() { int n = 0;\n" + Repeat("n = n" + Repeat(" + 1", 100) + ";\n", 100) + "return n; }\n",
		    "int Main() { bool b = false; int x = 0;\n" + Repeat("x = " + Repeat("b ? 1 : ", 749) + "0;\n", 3) +
		        "return x; }\n",
		    Templates(50, 16),
		    Templates(536, 16),
		    NestedNamespaces(2990, 0),
		    Templates(3, 16),
		    ClassArrays(500),
		    NestedNamespaces(16, 5000),
		    ClassInstances(200, false),
		    ClassInstances(1600, false),
		    ClassInstances(1800, false),
		    ClassInstances(600, true),
		    ClassInstances(1000, true),
		    ClassInstances(2000, true),
		    ClassArrays(5000),
		    ClassTemplates(2000),
		    ScopedArrays(2000),
		    InheritanceChain(1000, false),
		    InheritanceChain(3600, false),
		    InheritanceChain(3600, true),
		    InheritanceChain(5000, false),
		    InterfaceLattice(19, 2),
		    InterfaceLattice(200, 2),
		    InterfaceLattice(12, 8, true),
		    SharedInterfaces(200, 300, 10),
		    InterfaceLattice(300, 1),
		    InterfaceChains(16000, 4, false),
		    InterfaceChains(20000, 20000, true),
		    MixinClasses(300, 100, 0),
		    MixinClasses(600, 100, 0),
		    MixinClasses(3000, 100, 0),
		    MixinClasses(3000, 100, 0, true),
		    MixinClasses(40, 1, 2000),
		    MixinClasses(200, 1, 2000),
		    MixinExpression(2),
		    MixinExpression(4),
		    SharedInterfaces(2000, 0, 20),
		    EmptyClasses(16000, true),
		    EmptyClasses(16000, false),
		    EmptyClasses(10900, false),
		    EmptyClasses(32000, false),
		    ClassMethods(9000),
		    ClassMethods(16000),
		    AnonymousFunctions(13000),
		    AnonymousFunctions(20000),
		    AnonymousFunctions(40000),
		    "int Main() {\n" + Rows(9000, "int a# = #;") + "return 0; }\n",
		    "int Main() {\n" + Rows(16000, "int a# = #;") + "return 0; }\n",
		    Rows(9600, "enum E# { A }") + "int Main() { return 0; }\n",
		    Rows(16000, "enum E# { A }") + "int Main() { return 0; }\n",
		    Rows(7800, "funcdef void F#();") + "int Main() { return 0; }\n",
		    Rows(12000, "funcdef void F#();") + "int Main() { return 0; }\n",
		    Rows(77000, "int g# = #;") + "int Main() { return 0; }\n",
		    Rows(100000, "int g# = #;") + "int Main() { return 0; }\n",
		    MixinLambdas(550),
		    MixinLambdas(1000),
		    LocalUses(25000),
		    LocalUses(200000),
		};
		return codes[which];
	}

	const char* const Names[] = {"EndlessRecursion",       "Recursion30000",         "BracelessIfs760",
	                             "MixedOperations20x750",  "Conditionals20x749",     "Namespaces2000",
	                             "Namespaces20000",        "Namespaces200000",       "ElseIfChain2000",
	                             "MixedOperations1x750",   "Statements100x100",      "Conditionals3x749",
	                             "Templates50x16",         "Templates536x16",        "NestedNamespaces2990",
	                             "Templates3x16",          "ClassArrays500",         "NestedNamespaces16Calls5000",
	                             "ClassInstances800",      "ClassInstances6400",     "ClassInstances7200",
	                             "NamespaceInstances2400", "NamespaceInstances4000", "NamespaceInstances8000",
	                             "ClassArrays5000",        "ClassTemplates6000",     "ScopedArrays4000",
	                             "InheritanceChain1000",   "InheritanceChain3600",   "ReversedChain3600",
	                             "InheritanceChain5000",   "InterfaceLattice19",     "InterfaceLattice200",
	                             "InterfaceLevels12x8",    "SharedInterfaces200x300", "InterfaceChain300",
	                             "InterfaceChains16000",   "ReversedInterfaceChain20000", "MixinClasses300x100",
	                             "MixinClasses600x100",    "MixinClasses3000x100",   "MixinThroughBase3000x100",
	                             "MixinStatements40x2000", "MixinStatements200x2000", "MixinExpression2",
	                             "MixinExpression4",       "InterfaceClasses2000x20", "EmptyClassChain16000",
	                             "EmptyClasses16000",      "EmptyClasses10900",      "EmptyClasses32000",
	                             "ClassMethods9000",       "ClassMethods16000",      "AnonymousFunctions13000",
	                             "AnonymousFunctions20000", "AnonymousFunctions40000", "Locals9000",
	                             "Locals16000",            "Enums9600",              "Enums16000",
	                             "Funcdefs7800",           "Funcdefs12000",          "Globals77000",
	                             "Globals100000",          "MixinLambdas550x20",     "MixinLambdas1000x20",
	                             "LocalUses2000x25000",    "LocalUses2000x200000"};
} // namespace

static void BM_HostileScript(benchmark::State& state)
{
	CScript host;
	host.init();
	const String code = Unicode::FromUTF8(Code(static_cast<int>(state.range(0))));
	state.SetLabel(Names[state.range(0)]);
	bool built = false;
	for (auto _ : state)
	{
		const AssetID id = host.createFromCode(code, 0);
		built = (id != 0);
		if (built)
		{
			AngelScript::asIScriptContext* context = host.getModuleData(id)->context;
			context->Prepare(host.getFunction(id, U"int Main()"));
			benchmark::DoNotOptimize(context->Execute());
			host.release(id);
		}
		(void)host.retrieveMessages();
	}
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	state.counters["built"] = built ? 1 : 0;
	state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
	// The engine releases the modules as it shuts down.
	const auto shutdownStart = std::chrono::steady_clock::now();
	host.shutdown();
	state.counters["shutdown_ms"] =
	    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - shutdownStart).count();
}
BENCHMARK(BM_HostileScript)->DenseRange(0, 67)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
