#include "ScriptTestSupport.hpp"
#include "script/ScriptBuilder.hpp"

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
