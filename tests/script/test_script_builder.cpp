#include "ScriptTestSupport.hpp"
#include <csignal>
#include <pthread.h>
#include <sys/wait.h>
#include "platform/kernel32/StructuredException.hpp"
#include "script/ScriptBuilder.hpp"
#include "support/WaitFor.hpp"

namespace orb::test
{
	namespace
	{
		struct File
		{
			std::string name;
			std::string bytes;
		};

		struct BuildCase
		{
			const char* what;
			std::vector<File> files; // the first is built; "@DIR@" stands for the test directory
			int result;              // Main's result; ignored when messages are expected
			std::vector<std::string> messages;
		};

		std::string Replace(std::string text, const std::string& from, const std::string& to)
		{
			for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
			{
				text.replace(pos, from.size(), to);
			}
			return text;
		}

		std::string Utf16LE(const std::u16string& text)
		{
			std::string bytes = "\xFF\xFE";
			for (const char16_t c : text)
			{
				bytes += static_cast<char>(c & 0xFF);
				bytes += static_cast<char>(c >> 8);
			}
			return bytes;
		}
	} // namespace

	TEST_F(ScriptHostTest, PreprocessorTable)
	{
		const BuildCase cases[] = {
		    {"nested #if blocks go, rows stay",
		     {{"main.as", "#if DEBUG\nint Main() { return 1; }\n#if INNER\n garbage\n#endif\n#endif\n"
		                  "int Main()\n{\n\treturn undefinedThing;\n}\n"}},
		     0,
		     {"[info] main.as(7): Compiling int Main()", "[error] main.as(9): No matching symbol 'undefinedThing'"}},
		    {"#if block closed; code after it compiles",
		     {{"main.as", "#if X\n#if Y\nint A;\n#endif\nint B;\n#endif\nint Main() { return 2; }\n"}},
		     2,
		     {}},
		    {"includes in both quotes, nested includes beside their includer",
		     {{"main.as", "#include \"a.as\"\n#include 'sub/b.as'\nint Main() { return A() + B(); }\n"},
		      {"a.as", "int A() { return 1; }\n"},
		      {"sub/b.as", "#include \"c.as\"\nint B() { return 10 + C(); }\n"},
		      {"sub/c.as", "int C() { return 100; }\n"}},
		     111,
		     {}},
		    {"absolute include path",
		     {{"main.as", "#include \"@DIR@/lib/x.as\"\nint Main() { return X(); }\n"},
		      {"lib/x.as", "int X() { return 5; }\n"}},
		     5,
		     {}},
		    {"the same file in other case is read once",
		     {{"main.as", "#include \"a.as\"\n#include \"A.AS\"\nint Main() { return A(); }\n"},
		      {"a.as", "int A() { return 6; }\n"}},
		     6,
		     {}},
		    {"an include cycle ends",
		     {{"main.as", "#include \"a.as\"\nint Main() { return A(); }\n"},
		      {"a.as", "#include \"main.as\"\nint A() { return 8; }\n"}},
		     8,
		     {}},
		    {"metadata before function, class and variable",
		     {{"main.as", "[a][b [c]]\nint Main() { C c; return V + c.x + c.f(); }\n[var] int V = 2;\n"
		                  "[cls] class C\n{\n\t[prop] int x = 3;\n\t[m] int f() { return 4; }\n}\n"}},
		     9,
		     {}},
		    {"#pragma: one error at row 0, includes unread",
		     {{"main.as", "#include \"other.as\"\nint Main() { return 0; }\n#pragma once\n"},
		      {"other.as", "#pragma twice\n"}},
		     0,
		     {"[error] main.as(0): Invalid #pragma directive"}},
		    {"UTF-8 byte-order mark", {{"main.as", "\xEF\xBB\xBFint Main() { return \"h\xC3\xA9\".length(); }\n"}}, 2, {}},
		    {"UTF-16", {{"main.as", Utf16LE(u"int Main() { return \"h\u00E9llo\".length(); }\n")}}, 5, {}},
		    {"an embedded resource by its /name",
		     {{"main.as", "#include \"/engine/shader/sprite.vs\"\nint Main() { return 0; }\n"}},
		     0,
		     // A resource has no file name in the short form; its shader text fails as a script.
		     {"[error] ("}},
		};
		for (const BuildCase& c : cases)
		{
			SCOPED_TRACE(c.what);
			for (const File& file : c.files)
			{
				write(file.name, Replace(file.bytes, "@DIR@", m_dir.string()));
			}
			const AssetID id = host.createFromFile(U32((m_dir / c.files.front().name).string()), 0);
			ASSERT_NE(id, 0u);
			if (c.messages.empty())
			{
				EXPECT_TRUE(host.isCompiled(id)) << ::testing::PrintToString(Utf8(host.getMessages(id)));
				EXPECT_EQ(run(id).result, c.result);
			}
			else if (c.messages.size() == 1 && c.messages.front().back() == '(')
			{
				// A missing resource would fail without any compiler message.
				EXPECT_FALSE(host.isCompiled(id));
				const auto messages = Utf8(host.getMessages(id));
				EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
					return m.starts_with(c.messages.front());
				})) << ::testing::PrintToString(messages);
			}
			else
			{
				EXPECT_FALSE(host.isCompiled(id));
				EXPECT_EQ(Utf8(host.getMessages(id)), c.messages);
			}
			host.release(id);
			std::filesystem::remove_all(m_dir / "sub");
			std::filesystem::remove_all(m_dir / "lib");
		}
	}

	TEST_F(ScriptHostTest, CodeScriptIncludesRelativeToTheCurrentDirectory)
	{
		write("lib/util.as", "int U() { return 12; }\n");
		const AssetID id = host.createFromCode(U"#include \"lib/util.as\"\nint Main() { return U(); }\n", 0);
		ASSERT_NE(id, 0u);
		EXPECT_EQ(run(id).result, 12);
	}

	TEST_F(ScriptHostTest, MissingIncludeFailsTheBuild)
	{
		const AssetID id = host.createFromFile(
		    U32(write("main.as", "#include \"nowhere.as\"\nint Main() { return 0; }\n")), 0);
		ASSERT_NE(id, 0u);
		EXPECT_FALSE(host.isCompiled(id));
	}

	TEST_F(ScriptHostTest, BuilderResolvesEveryMetadataTarget)
	{
		const std::string path = write("meta.as", "[t] class C\n{\n\t[p] int x;\n\t[m] void f() {}\n"
		                                          "\t[vp] int v { get { return 1; } }\n}\n"
		                                          "[g] int G = 1;\n[f] void F() {}\n[e] enum E { A }\n"
		                                          "namespace N { [n] int H = 2; }\n");
		ScriptBuilder builder;
		ASSERT_EQ(builder.startModule(host.getEngine(), "metadata"), 0);
		ASSERT_EQ(builder.addFileSection(U32(path)), 1);
		EXPECT_EQ(builder.addFileSection(U32(path)), 0);
		ASSERT_EQ(builder.build(), 0);
		// C, x, f, get_v, G, F, E, N::H.
		EXPECT_EQ(builder.resolvedMetadataCount(), 8u);
	}
} // namespace orb::test

namespace orb::test
{
	TEST_F(ScriptHostTest, DamagedScriptsFailWithoutHangingOrCrashing)
	{
		const char* const damaged[] = {
		    "#",           "#if",          "#if X",          "#if X\nint a;", "#endif\nint Main() { return 0; }",
		    "#include",    "#include \"",  "#include \"\"", "#pragma",       "[",
		    "[a",          "[a]",          "[a] class",      "[a] int x",      "class",
		    "class X",     "namespace",    "namespace N",    "namespace N {",  "int f() {",
		    "\"unclosed", "/* unclosed", "}}}}",           "#include \"main.as\"",
		};
		for (const char* text : damaged)
		{
			SCOPED_TRACE(text);
			const AssetID id = host.createFromFile(U32(write("main.as", text)), 0);
			ASSERT_NE(id, 0u);
			EXPECT_FALSE(host.isCompiled(id));
			EXPECT_FALSE(host.getMessages(id).empty());
			host.release(id);
		}
	}
} // namespace orb::test

namespace orb::test
{
	// The compiler formats its messages into 1,024 bytes first and prints again into a larger buffer when they do not
	// fit; a name of any length reaches the messages whole, around that edge too, with what follows it.
	TEST_F(ScriptHostTest, MessagesNamingALongNameHoldItWhole)
	{
		const struct
		{
			const char* code;    // "@" stands for the name
			const char* message; // one of those the build gives
			std::size_t around;  // its characters around the name, after "main.as(1): "
		} cases[] = {
		    {"int Main() { return @; }", "[error] main.as(1): No matching symbol '@'", 21},
		    {"class @ {} int Main() { @ c; int i = c; return i; }",
		     "[error] main.as(1): Can't implicitly convert from '@&' to 'int'.", 43},
		    {"int @(int a, int b) { return nothing; }", "[info] main.as(1): Compiling int @(int, int)", 24},
		    {"class @ { Grid<int> cells; } int Main() { @ a; @ b; a = b; return 0; }",
		     "[info] main.as(1): '@' has no default opAssign: its member 'cells' of type 'Grid<int>' cannot be copied", 83},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.code);
			// Names whose message is one byte short of the first buffer, fills it, or passes it.
			for (const std::size_t length : {1000 - c.around, 1022 - c.around, 1023 - c.around, 1024 - c.around,
			                                 std::size_t{1100}, std::size_t{60000}})
			{
				SCOPED_TRACE(length);
				const std::string name = "v" + std::string(length - 1, 'x');
				const auto named = [&](std::string text) {
					for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + name.size()))
					{
						text.replace(at, 1, name);
					}
					return text;
				};
				const AssetID id = host.createFromFile(U32(write("main.as", named(c.code) + "\n")), 0);
				ASSERT_NE(id, 0u);
				EXPECT_FALSE(host.isCompiled(id));
				const std::vector<std::string> messages = Utf8(host.getMessages(id));
				EXPECT_NE(std::find(messages.begin(), messages.end(), named(c.message)), messages.end());
				host.release(id);
			}
		}
	}
} // namespace orb::test

namespace orb::test
{
	TEST_F(ScriptHostTest, AnAbsurdlyLargeScriptFileIsRefusedUnread)
	{
		const std::string path = write("huge.as", "int Main() { return 0; }\n");
		std::filesystem::resize_file(path, std::uintmax_t{1} << 32); // sparse: nothing is written
		const AssetID id = host.createFromFile(U32(path), 0);
		ASSERT_NE(id, 0u);
		EXPECT_FALSE(host.isCompiled(id));
		EXPECT_EQ(Utf8(host.getMessages(id)), std::vector<std::string>{"[error] huge.as(0): Script file is too large"});
	}
} // namespace orb::test

namespace orb::test
{
	namespace
	{
		std::string Repeat(const std::string& text, const int times)
		{
			std::string out;
			out.reserve(text.size() * static_cast<std::size_t>(times));
			for (int i = 0; i < times; ++i)
			{
				out += text;
			}
			return out;
		}

		// Calls f on a thread whose stack is as small as a thread's default gets here (2 MiB, when the stack
		// limit is unlimited), as the thread that builds scripts may be.
		template <class F> void OnSmallStack(F&& f)
		{
			pthread_attr_t attributes;
			pthread_attr_init(&attributes);
			pthread_attr_setstacksize(&attributes, std::size_t{2} << 20);
			pthread_t thread;
			const auto body = [](void* p) -> void* {
				(*static_cast<F*>(p))();
				AngelScript::asThreadCleanup();
				return nullptr;
			};
			ASSERT_EQ(pthread_create(&thread, &attributes, body, &f), 0);
			pthread_join(thread, nullptr);
			pthread_attr_destroy(&attributes);
		}
	} // namespace

	// Beyond the limits each kind is one error: each would overflow the stack inside the script compiler, or take
	// minutes to hours (long expressions, templates). Within them every kind still builds, also when the caller's
	// thread has a small stack; chains that do not nest are limited only by the length of one expression.
	TEST_F(ScriptHostTest, NestingStaysWithinWhatTheCompilerSurvives)
	{
		const std::string deep = "Code is nested too deeply";
		const std::string tooLong = "Expression is too long";
		const struct
		{
			const char* what;
			std::string code; // on the script's second row
			std::string message;
		} cases[] = {
		    {"parentheses", "int Main() { return " + Repeat("(", 4000) + "1" + Repeat(")", 4000) + "; }", deep},
		    {"calls", "int f(int x) { return x; } int Main() { return " + Repeat("f(", 4000) + "1" + Repeat(")", 4000) + "; }",
		     tooLong},
		    {"indices", "int Main() { Array<int> a = {0}; return " + Repeat("a[", 4000) + "0" + Repeat("]", 4000) + "; }",
		     tooLong},
		    {"blocks", "void Main() " + Repeat("{", 40000) + Repeat("}", 40000), deep},
		    {"bodies without braces", "void Main() { " + Repeat("if (true) ", 20000) + "Main(); }", deep},
		    {"loops in loops", "void Main() { " + Repeat("for (;false;) ", 20000) + "Main(); }", deep},
		    {"switches", "void Main() { int a = 0; " + Repeat("switch (a) { case 0: ", 10000) + "break;" + Repeat(" }", 10000) + " }",
		     deep},
		    {"else-if chain", "void Main() { int a = 0; if (a == 0) {}" + Repeat(" else if (a == 1) {}", 20000) + " }", deep},
		    {"else-if chain of statements ending in lists",
		     "void Main() { Array<int> b; int a = 0; if (a == 0) b = {0};" + Repeat(" else if (a == 1) b = {1};", 20000) + " }",
		     deep},
		    {"else-if chain of statements ending in anonymous functions",
		     "funcdef void F(); void Main() { F@ f; int a = 0; if (a == 0) @f = function() {};" +
		         Repeat(" else if (a == 1) @f = function() {};", 20000) + " }",
		     deep},
		    {"conditionals", "int Main() { bool b = true; return " + Repeat("b ? 1 : ", 8000) + "0; }", tooLong},
		    {"additions", "int Main() { int x = 1; return x" + Repeat("+x", 30000) + "; }", tooLong},
		    {"operators inside the parentheses of one expression",
		     "int Main() { int x = 1; return x" + Repeat(" + (x + x)", 400) + "; }", tooLong},
		    {"arguments of one call", "int f(int a, int b) { return a; } int Main() { int x = 1; return f(x" +
		         Repeat("+x", 400) + ", x" + Repeat("+x", 400) + "); }",
		     tooLong},
		    {"assignments", "void Main() { int a; " + Repeat("a = ", 20000) + "1; }", deep},
		    {"template arguments", "void Main() { " + Repeat("Array<", 40) + "int" + Repeat(">", 40) + " a; }",
		     "Template types are nested too deeply"},
		    {"template arguments after commas", "void Main() { " + Repeat("Grid<int, ", 20) + "int" + Repeat(">", 20) + "@ a; }",
		     "Template types are nested too deeply"},
		    {"namespaces", Repeat("namespace N { ", 17) + "int f() { return 1; }" + Repeat(" }", 17),
		     "Namespaces are nested too deeply"},
		    {"anonymous functions",
		     "funcdef void F(); void Main() { F@ f = " + Repeat("function() { F@ g = ", 120) + "null;" + Repeat(" };", 120) + " }",
		     "Anonymous functions are nested too deeply"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			const AssetID id = host.createFromFile(U32(write("main.as", "// nested\n" + c.code + "\n")), 0);
			ASSERT_NE(id, 0u);
			EXPECT_FALSE(host.isCompiled(id));
			EXPECT_EQ(Utf8(host.getMessages(id)), std::vector<std::string>{"[error] main.as(2): " + c.message});
			host.release(id);
		}

		const struct
		{
			const char* what;
			std::string code;
			int result;
		} within[] = {
		    {"parentheses", "int Main() { return " + Repeat("(", 2900) + "1" + Repeat(")", 2900) + "; }", 1},
		    {"constructors in parentheses",
		     "int Main() { Vec2 v = " + Repeat("Vec2(", 400) + "1, 2" + Repeat(")", 400) + "; return int(v.y); }", 2},
		    {"script class constructors",
		     "class C { int n; C(int x) { n = x; } C(C@ c) { n = c.n + 1; } } int Main() { C@ c = " + Repeat("C(", 400) +
		         "0" + Repeat(")", 400) + "; return c.n; }",
		     399},
		    {"blocks", "int Main() " + Repeat("{", 2900) + "return 3;" + Repeat("}", 2900), 3},
		    {"bodies without braces", "int Main() { int n = 4; " + Repeat("if (true) ", 2900) + "n = 5; return n; }", 5},
		    {"else-if chain", "int Main() { int a = 0; if (a == 1) {}" + Repeat(" else if (a == 1) {}", 2000) + " else { a = 6; } return a; }",
		     6},
		    {"conditionals", "int Main() { bool b = false; return " + Repeat("b ? 1 : ", 500) + "7; }", 7},
		    {"assignments", "int Main() { int a; " + Repeat("a = ", 1000) + "8; return a; }", 8},
		    {"template arguments", "int Main() { " + Repeat("Array<", 16) + "int" + Repeat(">", 16) + " a; return 9 + a.size(); }", 9},
		    {"namespaces", Repeat("namespace N { ", 16) + "int f() { return 12; }" + Repeat(" }", 16) + " int Main() { return " +
		                       Repeat("N::", 16) + "f(); }",
		     12},
		    {"anonymous functions",
		     "funcdef void F(); int Main() { F@ f = " + Repeat("function() { F@ g = ", 60) + "null;" + Repeat(" };", 60) +
		         " return 10; }",
		     10},
		    {"statements one after another", "int Main() { int n = 0; " + Repeat("if (n >= 0) { n += 1; } ", 5000) + "return n; }",
		     5000},
		    {"unary operators", "int Main() { return " + Repeat("- ", 20000) + "11; }", 11},
		    {"binary operators", "int Main() { return 0" + Repeat(" + 1", 750) + "; }", 750},
		    {"binary operators in statements one after another", "int Main() { int n = 0; " + Repeat("n = n" + Repeat(" + 1", 100) + "; ", 100) + "return n; }", 10000},
		};
		for (const auto& c : within)
		{
			SCOPED_TRACE(c.what);
			const std::string path = write("main.as", c.code);
			AssetID id = 0;
			OnSmallStack([&] { id = host.createFromFile(U32(path), 0); });
			ASSERT_NE(id, 0u);
			ASSERT_TRUE(host.isCompiled(id)) << ::testing::PrintToString(Utf8(host.getMessages(id)));
			EXPECT_EQ(run(id).result, c.result);
			host.release(id);
		}
	}

	TEST_F(ScriptHostTest, IncludeNamesHoldingAZeroByteAreRefused)
	{
		// The damaged input: the file opened stops at the zero byte, the name compared does not.
		using namespace std::string_literals;
		const AssetID id = host.createFromFile(U32(write("main.as", "int Main() { return 0; }\n#include \"main.as\0/x\"\n"s)), 0);
		ASSERT_NE(id, 0u);
		EXPECT_FALSE(host.isCompiled(id));
		EXPECT_EQ(Utf8(host.getMessages(id)),
		          std::vector<std::string>{"[error] main.as(2): #include file name holds a zero byte"});
	}

	TEST_F(ScriptHostTest, IncludesCompareTheFilesOpened)
	{
		// A directory link back to its own directory, and a second name for a file.
		std::filesystem::create_directory_symlink(".", m_dir / "loop");
		write("a.as", "int A() { return 20; }\n");
		std::filesystem::create_symlink("a.as", m_dir / "same.as");
		const std::string main = "#include \"loop/main.as\"\n#include \"a.as\"\n#include \"same.as\"\n"
		                         "#include \"loop/loop/a.as\"\nint Main() { return A() + 1; }\n";
		const AssetID id = host.createFromFile(U32(write("main.as", main)), 0);
		ASSERT_NE(id, 0u);
		ASSERT_TRUE(host.isCompiled(id)) << ::testing::PrintToString(Utf8(host.getMessages(id)));
		EXPECT_EQ(run(id).result, 21);
	}

	TEST_F(ScriptHostTest, IncludeDepthIsBounded)
	{
		// f0.as includes f1.as, which includes f2.as, and so on: 64 levels build, 65 do not.
		for (const int files : {65, 66})
		{
			SCOPED_TRACE(files);
			for (int i = 0; i + 1 < files; ++i)
			{
				write("f" + std::to_string(i) + ".as", "#include \"f" + std::to_string(i + 1) + ".as\"\nint F" +
				                                           std::to_string(i) + "() { return 1; }\n");
			}
			write("f" + std::to_string(files - 1) + ".as", "int Main() { return 30; }\n");
			const AssetID id = host.createFromFile(U32((m_dir / "f0.as").string()), 0);
			ASSERT_NE(id, 0u);
			if (files == 65)
			{
				ASSERT_TRUE(host.isCompiled(id)) << ::testing::PrintToString(Utf8(host.getMessages(id)));
				EXPECT_EQ(run(id).result, 30);
			}
			else
			{
				EXPECT_FALSE(host.isCompiled(id));
				EXPECT_EQ(Utf8(host.getMessages(id)),
				          std::vector<std::string>{"[error] f64.as(1): #include files nested too deeply"});
			}
			host.release(id);
		}
	}
} // namespace orb::test

namespace orb::test
{
	// The compiler's parser, recovering from an error in a namespace's last declaration, would take the namespace's
	// closing brace along and nest every later namespace inside it, doubling its work (and its messages) with each.
	// Each broken namespace is reported on its own, and namespaces of valid code, nested too, work as before. Twelve
	// are few enough that the doubling, if it came back, ends in milliseconds, with some 2,000 messages.
	TEST_F(ScriptHostTest, ABrokenNamespaceKeepsItsEnd)
	{
		const int namespaces = 12;
		const AssetID broken = host.createFromFile(
		    U32(write("main.as", Repeat("namespace N { int f() { return 1; } v}\n", namespaces) + "int Main() {\n")), 0);
		ASSERT_NE(broken, 0u);
		EXPECT_FALSE(host.isCompiled(broken));
		const auto messages = Utf8(host.getMessages(broken));
		EXPECT_LE(messages.size(), 4u * namespaces);
		EXPECT_EQ(messages.front(), "[error] main.as(1): Expected identifier");
		host.release(broken);

		EXPECT_EQ(
		    evaluate("namespace A { namespace B { int f() { return 2; } }\nint g() { return B::f() + 1; } }\n"
		             "namespace A { int h() { return 10; } }\nint Main() { return A::g() + A::B::f() + A::h(); }"),
		    "15");
	}

	// The parser's recovery from each syntax error can rescan what follows: a damaged file of 22 KB (found by the
	// fuzzer) gave 69,000 messages in seconds. A section stops being parsed at its hundredth syntax error. The
	// builder refuses this file before the compiler sees it (its broken blocks nest namespaces too deeply), so the
	// section goes to the compiler as it is, where each of the some 350 namespaces left open also reports the end
	// of the file on its way out.
	TEST_F(ScriptHostTest, ASectionStopsBeingParsedAtItsHundredthSyntaxError)
	{
		std::ifstream file{std::string{ORB_SOURCE_DIR} + "/tests/script/data/broken-recoveries.as", std::ios::binary};
		const std::string text{std::istreambuf_iterator<char>{file}, {}};
		ASSERT_GT(text.size(), 20'000u);
		AngelScript::asIScriptModule* module = host.getEngine()->GetModule("broken", AngelScript::asGM_ALWAYS_CREATE);
		ASSERT_GE(module->AddScriptSection("broken-recoveries.as", text.data(), text.size()), 0);
		EXPECT_LT(module->Build(), 0);
		module->Discard();
		const auto messages = Utf8(host.retrieveMessages());
		EXPECT_GE(messages.size(), 100u) << ::testing::PrintToString(messages);
		EXPECT_LE(messages.size(), 2000u);
	}
} // namespace orb::test

namespace orb::test
{
	// The compiler's time grows with the square of each long expression and of the number of namespaces, and its
	// parser reads a template type twice more with each level of nesting wherever it is written, so a module as a
	// whole is bounded too: past its budget one error at the row where it is passed, also when the cost is spread
	// over included files. Statements nested without braces count as nesting, not as one expression; the project's
	// own scripts, many shallow template types and namespaces a few levels deep still build.
	TEST_F(ScriptHostTest, LimitsBoundTheWholeModule)
	{
		const std::string mixed = "x = x" + Repeat(" + 1 + 1.5", 375) + ";\n";
		const std::string conditionals = "x = " + Repeat("b ? 1 : ", 749) + "0;\n";
		std::string namespaces;
		for (int i = 0; i < 5001; ++i)
		{
			namespaces += "namespace N" + std::to_string(i) + " { int f() { return 1; } }\n";
		}
		// One declaration a row of each of `count` distinct types, `levels` deep: Grid or Array at each level.
		const auto templates = [](const int count, const int levels) {
			std::string rows;
			for (int i = 0; i < count; ++i)
			{
				for (int level = 0; level < levels; ++level)
				{
					rows += ((i >> (level % 8)) & 1) ? "Grid<" : "Array<";
				}
				rows += "int" + Repeat(">", levels) + " a" + std::to_string(i) + ";\n";
			}
			return rows;
		};
		// Distinct instances: an Array of each of `count` classes.
		const auto classes = [](const int count) {
			std::string rows;
			for (int i = 0; i < count; ++i)
			{
				rows += "class C" + std::to_string(i) + " {}\n";
			}
			return rows;
		};
		const auto arrays = [](const int count) {
			std::string rows;
			for (int i = 0; i < count; ++i)
			{
				rows += "Array<C" + std::to_string(i) + "> a" + std::to_string(i) + ";\n";
			}
			return rows;
		};
		// A chain of `count` classes, each deriving from the one before and adding a method (or a property, or an
		// overload of one name taking a default argument); `reversed` declares the most derived first.
		const auto chain = [](const int count, const std::string& member, const bool reversed = false) {
			std::vector<std::string> rows;
			for (int i = 0; i < count; ++i)
			{
				const std::string n = std::to_string(i);
				rows.push_back("class C" + n + ((i == 0) ? "" : " : C" + std::to_string(i - 1)) + " { " +
				               Replace(member, "#", n) + " }\n");
			}
			if (reversed)
			{
				std::reverse(rows.begin(), rows.end());
			}
			std::string text;
			for (const std::string& row : rows)
			{
				text += row;
			}
			return text;
		};
		const std::string method = "int m#() { return #; }";
		// An ordinary hierarchy, large: 30 levels of 100 methods and 10 properties, each name overloaded, some
		// methods taking default arguments, every level overriding its interface's method, a mixin at its root.
		std::string hierarchy = "interface I { int i(int a); }\nmixin class M { int x(int a = 1) { return a; } }\n";
		for (int level = 0; level < 30; ++level)
		{
			const std::string n = std::to_string(level);
			hierarchy += "class L" + n + ((level == 0) ? " : I, M" : " : L" + std::to_string(level - 1)) + " {";
			for (int i = 0; i < 50; ++i)
			{
				const std::string m = std::to_string(i);
				hierarchy += " int f" + n + "_" + m + "(int a) { return a; } float f" + n + "_" + m + "(float a, int b" +
				             ((i % 10 == 0) ? " = 2" : "") + ") { return a; }";
			}
			hierarchy += " int i(int a) { return a; } int p" + n;
			for (int i = 1; i < 10; ++i)
			{
				hierarchy += ", p" + n + "_" + std::to_string(i);
			}
			hierarchy += "; }\n";
		}
		// `count` interfaces of a method each, each extending the `extends` before it (or, with `levels`, `count`
		// levels of `extends` interfaces, each extending every one of the level before), and a class implementing the
		// last: the compiler copies each interface once per class, however many paths reach it.
		const auto lattice = [](const int count, const int extends, const bool levels = false) {
			std::vector<std::string> names;
			std::string text;
			std::string body;
			for (int i = 0; i < count * (levels ? extends : 1); ++i)
			{
				const std::string n = std::to_string(i);
				const int first = levels ? (i / extends - 1) * extends : i - extends;
				const int end = levels ? first + extends : i;
				std::string bases;
				for (int b = std::max(first, 0); b < end; ++b)
				{
					bases += (bases.empty() ? " : " : ", ") + names[b];
				}
				names.push_back("I" + n);
				text += "interface I" + n + bases + " { int m" + n + "(); }\n";
				body += " int m" + n + "() { return " + n + "; }";
			}
			return text + "class C : " + names.back() + " {" + body + " }\nint Main() { C c; " + names.back() +
			       "@ i = c; I0@ j = c; return i.m" + std::to_string(names.size() - 1) + "() + j.m0() - " +
			       std::to_string(names.size() - 2) + "; }\n";
		};
		// `classes` classes, each implementing `count` interfaces that all extend one interface of 100 methods, which
		// their base class implements.
		const auto shared = [](const int classes, const int count) {
			std::string text = "interface B {";
			std::string base = "class A : B {";
			for (int i = 0; i < 100; ++i)
			{
				text += " int b" + std::to_string(i) + "();";
				base += " int b" + std::to_string(i) + "() { return 1; }";
			}
			text += " }\n" + base + " }\n";
			std::string body;
			std::string names;
			for (int i = 0; i < count; ++i)
			{
				const std::string n = std::to_string(i);
				text += "interface J" + n + " : B { int j" + n + "(); }\n";
				body += " int j" + n + "() { return " + n + "; }";
				names += ", J" + n;
			}
			for (int i = 0; i < classes; ++i)
			{
				text += "class C" + std::to_string(i) + " : A" + names + " {" + body + " }\n";
			}
			return text + "int Main() { C0 c; B@ b = c; J0@ j = c; return b.b1() + j.j0(); }\n";
		};
		// `count` interfaces in chains of four: the compiler orders them with a walk through all declared after
		// each that extends another.
		std::string interfaces;
		for (int i = 0; i < 16000; ++i)
		{
			interfaces += "interface I" + std::to_string(i) + ((i % 4) ? " : I" + std::to_string(i - 1) : "") + " {}\n";
		}
		// Namespaces a few levels deep whose functions call each other across them.
		std::string nested;
		for (int i = 0; i < 100; ++i)
		{
			const std::string n = std::to_string(i);
			const std::string call = (i == 0) ? "1" : "::A" + std::to_string(i - 1) + "::B::C::f()";
			nested += "namespace A" + n + " { namespace B { namespace C { int f() { return " + call + "; } } } }\n";
		}
		// A mixin of `methods` methods, each multiplying its argument into itself `statements` times (each gives 1 for
		// 1), and `count` classes naming `bases` (C0 to C<count - 1>): each class including it compiles its body again.
		const auto mixin = [](const std::string& name, const int methods, const int statements) {
			std::string text = "mixin class " + name + " {";
			for (int i = 0; i < methods; ++i)
			{
				text += " int m" + std::to_string(i) + "(int a) { int x = a;" + Repeat(" x = x * a;", statements) +
				        " return x; }";
			}
			return text + " }\n";
		};
		const auto including = [](const int count, const std::string& bases) {
			std::string rows;
			for (int i = 0; i < count; ++i)
			{
				rows += "class C" + std::to_string(i) + " : " + bases + " {}\n";
			}
			return rows;
		};
		const std::string longMixin =
		    "mixin class M { int f() { double x = 1;\n" + mixed + "return int(x) / int(x); } }\n";
		// An ordinary use: three mixins, each included by 40 classes that derive from one base and add a method.
		std::string ordinary =
		    "class A { int a() { return 1; } }\n" + mixin("M0", 10, 5) + mixin("M1", 10, 5) + mixin("M2", 10, 5);
		for (int i = 0; i < 120; ++i)
		{
			ordinary += "class C" + std::to_string(i) + " : A, M" + std::to_string(i % 3) +
			            " { int own() { return m9(a()); } }\n";
		}
		// `count` rows of `row`, "#" in it the row's number.
		const auto rows = [](const int count, const std::string& row) {
			std::string text;
			for (int i = 0; i < count; ++i)
			{
				text += Replace(row, "#", std::to_string(i)) + "\n";
			}
			return text;
		};
		const std::string lambdas = "funcdef int F();\nint u(F@ f) { return f(); }\n";
		// A mixin of 20 anonymous functions: each class including it declares them again.
		const std::string lambdaMixin = lambdas + "mixin class M { int f() { int n = 0;" +
		                                Repeat(" n += u(function() { return 0; });", 20) + " return n + 1; } }\n";
		// An ordinary large module: 1,000 classes of five methods each, 300 functions with 20 local variables and an
		// anonymous function each, 200 global variables, 50 enums and funcdefs, and a class of 500 methods.
		const std::string large =
		    lambdas + rows(1000, "class K# { int a; int b; int f() { return 1; } int g(int x) { return x; } void h() {} "
		                         "K#@ i() { return this; } bool j() { return true; } }") +
		    rows(300, "int f#() {" + Replace(rows(20, " int x# = 1;"), "\n", "") + " return u(function() { return 1; }); }") +
		    rows(200, "int g# = #;") + rows(50, "enum E# { A, B }\nfuncdef void D#();") + "class Big {\n" +
		    rows(500, "int m#() { return #; }") + "}\n";
		const std::string tooManyDeclarations = "Too many declarations in the script";
		const std::string tooMuch = "Too many long expressions in the script";
		const std::string tooManyInherited = "Too many inherited members in the script";
		const struct
		{
			const char* what;
			std::string code;
			std::string message; // empty: it builds and Main returns 1
		} cases[] = {
		    {"20 statements of 750 mixed operations", "int Main() { int x = 1;\n" + Repeat(mixed, 20) + "return 1; }\n",
		     "[error] main.as(5): " + tooMuch},
		    {"20 chains of 749 conditionals",
		     "int Main() { bool b = false; int x = 0;\n" + Repeat(conditionals, 20) + "return 1; }\n",
		     "[error] main.as(5): " + tooMuch},
		    {"3 chains of 749 conditionals", "int Main() { bool b = false; int x = 1;\n" + Repeat(conditionals, 3) +
		                                         "return 1 + x; }\n",
		     ""},
		    {"5,001 namespaces", namespaces + "int Main() { return N0::f(); }\n",
		     "[error] main.as(5001): Too many namespaces in the script"},
		    {"30 types 16 levels deep", "int Main() {\n" + templates(30, 16) + "return 1; }\n",
		     "[error] main.as(22): Too many template types in the script"},
		    {"3 types 16 levels deep", "int Main() {\n" + templates(3, 16) + "return 1; }\n", ""},
		    {"arrays of 6,000 classes", classes(6000) + "int Main() {\n" + arrays(6000) + "return 1; }\n",
		     "[error] main.as(10610): Too many template types in the script"},
		    {"arrays of 400 classes", classes(400) + "int Main() {\n" + arrays(400) + "return 1; }\n", ""},
		    {"4 blocks of 48 types, 2 to 5 levels deep",
		     "int Main() {\n{\n" + templates(48, 2) + "}\n{\n" + templates(48, 3) + "}\n{\n" + templates(48, 4) + "}\n{\n" +
		         templates(48, 5) + "}\nreturn 1; }\n",
		     ""},
		    {"100 namespaces 3 levels deep", nested + "int Main() { return A99::B::C::f(); }\n", ""},
		    {"760 nested statements without braces",
		     "int Main() { int r = 0; int x = 1;\n" + Repeat("if (x == 1)\n", 760) + "r = 1;\nreturn r; }\n", ""},
		    {"a chain of 4,000 classes adding a method each", chain(4000, method) + "int Main() { return 1; }\n",
		     "[error] main.as(3652): " + tooManyInherited},
		    {"the chain declared from its most derived class",
		     chain(4000, method, true) + "int Main() { return 1; }\n", "[error] main.as(2368): " + tooManyInherited},
		    {"a chain of 1,000 classes adding a method each", chain(1000, method) + "int Main() { C999 c; return c.m1(); }\n",
		     ""},
		    {"a chain of 500 classes adding a property each", chain(500, "int p#;") + "int Main() { return 1; }\n", ""},
		    {"a chain of 600 classes adding an overload taking a default argument",
		     chain(600, "int f(C#@ c, int a = 1) { return a; }") + "int Main() { return 1; }\n",
		     "[error] main.as(497): " + tooManyInherited},
		    {"a chain of 200 classes adding an overload taking a default argument",
		     chain(200, "int f(C#@ c, int a = 1) { return a; }") + "int Main() { C199 c; return c.f(c); }\n", ""},
		    {"30 levels of 100 methods", hierarchy + "int Main() { L29 l; I@ i = l; return i.i(1); }\n", ""},
		    {"19 interfaces, each extending the two before", lattice(19, 2), ""},
		    {"120 interfaces, each extending the two before", lattice(120, 2), ""},
		    {"12 levels of 8 interfaces, each extending the whole level before", lattice(12, 8, true), ""},
		    {"30 classes implementing 40 interfaces that extend one", shared(30, 40), ""},
		    {"a chain of 300 interfaces", lattice(300, 1), "[error] main.as(205): " + tooManyInherited},
		    {"300 interfaces, each extending the two before", lattice(300, 2), "[error] main.as(205): " + tooManyInherited},
		    {"16,000 interfaces in chains of four", interfaces + "int Main() { return 1; }\n",
		     "[error] main.as(4926): " + tooManyInherited},
		    {"300 classes including a mixin of 100 methods",
		     mixin("M", 100, 0) + including(300, "M") + "int Main() { C299 c; return c.m99(1); }\n", ""},
		    {"1,000 classes including a mixin of 100 methods",
		     mixin("M", 100, 0) + including(1000, "M") + "int Main() { return 1; }\n",
		     "[error] main.as(524): " + tooManyInherited},
		    {"3,000 classes deriving from one that includes a mixin of 100 methods",
		     mixin("M", 100, 0) + "class B : M {}\n" + including(3000, "B") +
		         "int Main() { C2999 c; return c.m99(1); }\n",
		     ""},
		    {"40 classes including a mixin of one method of 2,000 statements",
		     mixin("M", 1, 2000) + including(40, "M") + "int Main() { C39 c; return c.m0(1); }\n", ""},
		    {"200 classes including a mixin of one method of 2,000 statements",
		     mixin("M", 1, 2000) + including(200, "M") + "int Main() { return 1; }\n",
		     "[error] main.as(85): " + tooManyInherited},
		    {"2 classes including a mixin of an expression of 750 operations",
		     longMixin + including(2, "M") + "int Main() { C1 c; return c.f(); }\n", ""},
		    {"4 classes including a mixin of an expression of 750 operations",
		     longMixin + including(4, "M") + "int Main() { return 1; }\n", "[error] main.as(6): " + tooManyInherited},
		    {"three mixins, each included by 40 classes", ordinary + "int Main() { C119 c; return c.own(); }\n", ""},
		    {"100 statements of 100 operations", "int Main() { int n = 0;\n" + Repeat("n = n" + Repeat(" + 1", 100) + ";\n", 100) +
		                                              "return n / 10000; }\n",
		     ""},
		    {"16,000 empty classes", rows(16000, "class C# {}") + "int Main() { return 1; }\n",
		     "[error] main.as(10955): " + tooManyDeclarations},
		    {"8,000 empty classes", rows(8000, "class C# {}") + "int Main() { return 1; }\n", ""},
		    {"16,000 enums", rows(16000, "enum E# { A }") + "int Main() { return 1; }\n",
		     "[error] main.as(9683): " + tooManyDeclarations},
		    {"12,000 funcdefs", rows(12000, "funcdef void F#();") + "int Main() { return 1; }\n",
		     "[error] main.as(7907): " + tooManyDeclarations},
		    {"100,000 global variables", rows(100000, "int g# = #;") + "int Main() { return 1; }\n",
		     "[error] main.as(77461): " + tooManyDeclarations},
		    {"a class of 16,000 methods", "class C {\n" + rows(16000, "int m#() { return #; }") + "}\nint Main() { return 1; }\n",
		     "[error] main.as(16002): " + tooManyDeclarations},
		    {"1,000 classes of 20 methods each",
		     rows(1000, "class C# {" + Replace(rows(20, " int m#() { return 1; }"), "\n", "") + " }") +
		         "int Main() { C999 c; return c.m19(); }\n",
		     ""},
		    {"a class of 6,000 methods", "class C {\n" + rows(6000, "int m#() { return #; }") + "}\nint Main() { C c; return c.m1(); }\n",
		     ""},
		    {"20,000 anonymous functions",
		     lambdas + "int f() { int n = 0;\n" + rows(20000, "n += u(function() { return #; });") + "return n; }\nint Main() { return 1; }\n",
		     "[error] main.as(13284): " + tooManyDeclarations},
		    {"a function of 16,000 local variables", "int Main() {\n" + rows(16000, "int a# = #;") + "return a1; }\n",
		     "[error] main.as(9131): " + tooManyDeclarations},
		    {"a function of 2,000 local variables and 60,000 statements using them",
		     "int Main() {\n" + rows(2000, "int a# = #;") + Repeat("a1999 = a1998;\n", 60000) + "return 1; }\n",
		     "[error] main.as(27502): " + tooManyDeclarations},
		    {"a function of 200 local variables and 5,000 statements using them",
		     "int Main() {\n" + rows(200, "int a# = #;") + Repeat("a199 = a198;\n", 5000) + "return a199 - 197; }\n", ""},
		    {"1,000 classes including a mixin of 20 anonymous functions",
		     lambdaMixin + rows(1000, "class C# : M {}") + "int Main() { return 1; }\n",
		     "[error] main.as(556): " + tooManyDeclarations},
		    {"200 classes including a mixin of 20 anonymous functions",
		     lambdaMixin + rows(200, "class C# : M {}") + "int Main() { C199 c; return c.f(); }\n", ""},
		    {"an ordinary large module", large + "int Main() { Big b; K999 k; return k.g(f299()) * b.m1(); }\n", ""},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			const AssetID id = host.createFromFile(U32(write("main.as", c.code)), 0);
			ASSERT_NE(id, 0u);
			if (c.message.empty())
			{
				EXPECT_TRUE(host.isCompiled(id)) << ::testing::PrintToString(Utf8(host.getMessages(id)));
				if (host.isCompiled(id))
				{
					EXPECT_EQ(run(id).result, 1);
				}
			}
			else
			{
				EXPECT_FALSE(host.isCompiled(id));
				EXPECT_EQ(Utf8(host.getMessages(id)), std::vector<std::string>{c.message});
			}
			host.release(id);
		}

		// Spread over included files: each file is well within, the fourth passes the module's budget.
		std::string main;
		for (int i = 0; i < 4; ++i)
		{
			write("part" + std::to_string(i) + ".as", "void F" + std::to_string(i) + "() { int x = 1;\n" + mixed + "}\n");
			main += "#include \"part" + std::to_string(i) + ".as\"\n";
		}
		const AssetID spread = host.createFromFile(U32(write("main.as", main + "int Main() { return 1; }\n")), 0);
		ASSERT_NE(spread, 0u);
		EXPECT_FALSE(host.isCompiled(spread));
		EXPECT_EQ(Utf8(host.getMessages(spread)), std::vector<std::string>{"[error] part3.as(2): " + tooMuch});
		host.release(spread);

		// 2,000 classes deriving from a base class of 5,000 methods that an included file declares: the classes'
		// file is within on its own, and the base, read after it, makes it dear.
		std::string derived;
		for (int i = 0; i < 2000; ++i)
		{
			derived += "class D" + std::to_string(i) + " : B {}\n";
		}
		std::string base = "class B {\n";
		for (int i = 0; i < 5000; ++i)
		{
			base += "void b" + std::to_string(i) + "() {}\n";
		}
		write("base.as", base + "}\n");
		const AssetID split = host.createFromFile(
		    U32(write("main.as", "#include \"base.as\"\n" + derived + "int Main() { return 1; }\n")), 0);
		ASSERT_NE(split, 0u);
		EXPECT_FALSE(host.isCompiled(split));
		EXPECT_EQ(Utf8(host.getMessages(split)), std::vector<std::string>{"[error] base.as(1): " + tooManyInherited});
		host.release(split);

		for (const char* script : {"tests/script/programs/script_core.as", "tests/script/programs/script_system.as",
		                           "tests/script/programs/script_periodic.as", "tests/script/data/drawing.as"})
		{
			SCOPED_TRACE(script);
			const AssetID id = host.createFromFile(U32(std::string{ORB_SOURCE_DIR} + "/" + script), 0);
			EXPECT_TRUE(host.isCompiled(id)) << ::testing::PrintToString(Utf8(host.getMessages(id)));
			host.release(id);
		}
	}
} // namespace orb::test

namespace orb::test
{
	namespace
	{
		// In a child process (its engine is left as the fault leaves it): a deep script, built on the compiler's
		// own thread, whose error message faults in the message callback. 0 when the caller's guard received the
		// fault from the compiler's thread.
		int FaultInTheCompilerInChild()
		{
			static pthread_t caller;
			static bool otherThread = false;
			caller = pthread_self();
			AngelScript::asIScriptEngine* engine = AngelScript::asCreateScriptEngine();
			engine->SetMessageCallback(AngelScript::asFUNCTION(+[](const AngelScript::asSMessageInfo*, void*) {
				                           otherThread = !pthread_equal(pthread_self(), caller);
				                           std::raise(SIGSEGV);
			                           }),
			                           nullptr, AngelScript::asCALL_CDECL);
			struct Build
			{
				AngelScript::asIScriptEngine* engine;
				std::string code;
			} build{engine, "int Main() { return " + std::string(2900, '(') + "1" + std::string(2900, ')') + " x; }"};
			const DWORD fault = platform::RunGuarded(
			    [](void* p) {
				    const auto& b = *static_cast<Build*>(p);
				    ScriptBuilder builder;
				    if ((builder.startModule(b.engine, "fault") >= 0) &&
				        (builder.addCodeSection("fault", b.code.data(), b.code.size(), 0) >= 0))
				    {
					    (void)builder.build();
				    }
			    },
			    &build);
			return (fault != EXCEPTION_ACCESS_VIOLATION) ? 1 : otherThread ? 0 : 2;
		}
	} // namespace

	// A fault inside the script compiler, on its own thread, reaches the guard of the thread that asked for the
	// build (on the main thread: the crash report), as a fault of that thread's own would.
	TEST(ScriptBuilderTest, AFaultInTheCompilerReachesTheCallersGuard)
	{
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			_exit(FaultInTheCompilerInChild());
		}
		int status = -1;
		const bool ended = orbtest::WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; });
		if (!ended)
		{
			kill(child, SIGKILL);
			waitpid(child, &status, 0);
		}
		ASSERT_TRUE(ended);
		ASSERT_TRUE(WIFEXITED(status)) << status;
		EXPECT_EQ(WEXITSTATUS(status), 0);
	}
} // namespace orb::test
