/*
 * Tests the script String type through the script host. A table of small Main bodies is compiled,
 * run and checked for its int result. A second table holds failures that must reach the script as
 * exceptions, both uncaught and inside try/catch. The last two tests cover string literals: each
 * text is one reference-counted constant shared by every module that uses it, and the string
 * factory is also exercised directly, including the UTF-8 bytes it gives back.
 */
#include "ScriptTestSupport.hpp"
#include "script/ScriptString.hpp"

namespace orb::test
{
	namespace
	{
		struct StringCase
		{
			// The body is spliced between "int Main() { " and " }", so it must return an int on
			// every path.
			const char* body; // of "int Main()"
			int result;
		};
	} // namespace

	TEST_F(ScriptHostTest, StringOperationsTable)
	{
		// Worked cases: length counts code points, so the six UTF-8 bytes of "h\xC3\xA9llo" give
		// 5. substr clamps a start past the end to empty and a count past the end to the tail, and
		// a count of -7 also takes the tail. rfind with -5 and findLastOf with -3 search the whole
		// string. findLastOf("ab", 2) stops at index 1. resize pads with zeros, so s[3] + length =
		// 0 + 4. The opCmp case gives 0 + 10 * -1 + 100 * 1 = 90, and the comparison case gives 1
		// + 2 + 4 = 7.
		const StringCase cases[] = {
		    {"return \"h\xC3\xA9llo\".length();", 5},
		    {"return \"abc\".size();", 3},
		    {"return int(\"abc\"[2]);", 'c'},
		    {"String s = \"abc\"; s[0] = 65; return s == \"Abc\" ? 1 : 0;", 1},
		    {"String s = \"ab\"; s.resize(4); return int(s[3]) + s.length();", 4},
		    {"return \"abc\".substr(5).length();", 0},
		    {"return \"abc\".substr(1, 0).length();", 0},
		    {"return \"abc\".substr(1) == \"bc\" ? 1 : 0;", 1},
		    {"return \"abc\".substr(1, 99) == \"bc\" ? 1 : 0;", 1},
		    {"return \"abc\".substr(0, -7) == \"abc\" ? 1 : 0;", 1},
		    {"return \"abcabc\".find(\"bc\");", 1},
		    {"return \"abcabc\".find(\"bc\", 2);", 4},
		    {"return \"abcabc\".find(\"bc\", 99);", -1},
		    {"return \"abcabc\".findFirst(\"x\");", -1},
		    {"return \"abcabc\".rfind(\"bc\");", 4},
		    {"return \"abcabc\".rfind(\"bc\", 3);", 1},
		    {"return \"abcabc\".rfind(\"bc\", -5);", 4},
		    {"return \"abcabc\".findLast(\"bc\", 99);", 4},
		    {"return \"abcabc\".findFirstOf(\"cb\");", 1},
		    {"return \"abcabc\".findFirstOf(\"cb\", 3);", 4},
		    {"return \"abcabc\".findFirstOf(\"cb\", 99);", -1},
		    {"return \"abcabc\".findFirstNotOf(\"ab\");", 2},
		    {"return \"abcabc\".findFirstNotOf(\"abc\");", -1},
		    {"return \"abcabc\".findFirstNotOf(\"a\", 3);", 4},
		    {"return \"abcabc\".findLastOf(\"ab\");", 4},
		    {"return \"abcabc\".findLastOf(\"ab\", 2);", 1},
		    {"return \"abcabc\".findLastOf(\"ab\", -3);", 4},
		    {"return \"abcabc\".findLastOf(\"ab\", 99);", 4},
		    {"return \"abcabc\".findLastNotOf(\"bc\");", 3},
		    {"return \"abcabc\".findLastNotOf(\"bc\", 2);", 0},
		    {"return \"abcabc\".findLastNotOf(\"abc\");", -1},
		    {"return \"abcabc\".findLastNotOf(\"c\", -1);", 4},
		    {"return \"abcabc\".findLastNotOf(\"c\", 99);", 4},
		    {"return \"\".findLastNotOf(\"c\");", -1},
		    {"return (\"ab\" < \"abc\" ? 1 : 0) + (\"b\" > \"abc\" ? 2 : 0) + (\"abc\" == \"abc\" ? 4 : 0);", 7},
		    {"return \"ab\".opCmp(\"ab\") + 10 * \"ab\".opCmp(\"abc\") + 100 * \"b\".opCmp(\"a\");", 90},
		    {"return \"a\" + \"bc\" == \"abc\" ? 1 : 0;", 1},
		    {"String s = \"ab\"; s += \"c\"; String t; t = s; return t == \"abc\" && !t.empty() && String().isEmpty() ? 1 : 0;", 1},
		    {"String s = \"ac\"; s.insert(1, \"b\"); s.insert(3, \"d\"); return s == \"abcd\" ? 1 : 0;", 1},
		    {"String s = \"abcdef\"; s.erase(1, 2); String t = \"abcdef\"; t.erase(2); return s == \"adef\" && t == \"ab\" ? 1 : 0;", 1},
		};
		for (const StringCase& c : cases)
		{
			// Every failure inside the loop is labelled with the body that produced it.
			SCOPED_TRACE(c.body);
			const AssetID id = host.createFromCode(U32(std::string{"int Main() { "} + c.body + " }"), 0);
			// A zero id means the compile failed; the host's messages are printed, and ASSERT ends
			// the whole test.
			ASSERT_NE(id, 0u) << ::testing::PrintToString(Utf8(host.retrieveMessages()));
			const Run r = run(id);
			EXPECT_EQ(r.state, AngelScript::asEXECUTION_FINISHED) << r.exception;
			EXPECT_EQ(r.result, c.result);
			// Each module is released so the next case starts without it.
			host.release(id);
		}
	}

	TEST_F(ScriptHostTest, StringFailuresRaiseScriptExceptions)
	{
		// Indexing past the end raises the String's own message, while insert or erase past the
		// end reaches the script only as the generic application exception.
		const struct
		{
			const char* body;
			const char* exception;
		} cases[] = {
		    {"String s = \"abc\"; return int(s[3]);", "String: Out of range"},
		    {"const String s = \"abc\"; return int(s[99]);", "String: Out of range"},
		    {"String s = \"abc\"; s.insert(4, \"x\"); return 0;", "Caught an exception from the application"},
		    {"String s = \"abc\"; s.erase(4); return 0;", "Caught an exception from the application"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.body);
			const AssetID uncaught = host.createFromCode(U32(std::string{"int Main() { "} + c.body + " }"), 0);
			const Run r = run(uncaught);
			EXPECT_EQ(r.state, AngelScript::asEXECUTION_EXCEPTION);
			EXPECT_EQ(r.exception, c.exception);

			// The same body wrapped in try/catch must return 7, which shows the script can catch
			// each of these exceptions.
			const AssetID caught =
			    host.createFromCode(U32(std::string{"int Main() { try { "} + c.body + " } catch { return 7; } }"), 0);
			EXPECT_EQ(run(caught).result, 7);
		}
	}

	TEST_F(ScriptHostTest, LiteralsShareOneCountedConstant)
	{
		const String text = U"shared literal \u00E9";
		// The count starts at zero, so the 2 checked below comes only from these two modules.
		EXPECT_EQ(ScriptStringConstantReferences(text), 0);
		const char32* code = U"int Main() { return \"shared literal \u00E9\".length(); }";
		const AssetID first = host.createFromCode(code, 0);
		const AssetID second = host.createFromCode(code, 0);
		ASSERT_NE(first, 0u);
		ASSERT_NE(second, 0u);
		EXPECT_EQ(ScriptStringConstantReferences(text), 2);
		// "shared literal " is 15 code points, and the é makes 16.
		EXPECT_EQ(run(first).result, 16);
		// Modules stay until the engine goes, and their constants with them.
		host.shutdown();
		// Shutting down the engine drops both modules' references to the constant.
		EXPECT_EQ(ScriptStringConstantReferences(text), 0);
	}

	TEST(ScriptStringFactory, ConstantsAreCountedAndGiveBackTheirBytes)
	{
		AngelScript::asIStringFactory& factory = ScriptStringFactory();
		const std::string bytes = "h\xC3\xA9llo";
		const void* a = factory.GetStringConstant(bytes.data(), static_cast<AngelScript::asUINT>(bytes.size()));
		const void* b = factory.GetStringConstant(bytes.data(), static_cast<AngelScript::asUINT>(bytes.size()));
		// Equal bytes give back the same constant object, and each request adds one reference.
		EXPECT_EQ(a, b);
		EXPECT_EQ(*static_cast<const String*>(a), String{U"h\u00E9llo"});
		EXPECT_EQ(ScriptStringConstantReferences(U"h\u00E9llo"), 2);

		// Other constants come and go without moving this one.
		for (int i = 0; i < 200; ++i)
		{
			const std::string other = "filler " + std::to_string(i);
			factory.GetStringConstant(other.data(), static_cast<AngelScript::asUINT>(other.size()));
		}
		EXPECT_EQ(*static_cast<const String*>(a), String{U"h\u00E9llo"});

		AngelScript::asUINT length = 0;
		// With a null buffer, the call only reports the UTF-8 byte length: six, because é takes
		// two bytes.
		ASSERT_EQ(factory.GetRawStringData(a, nullptr, &length), 0);
		EXPECT_EQ(length, 6u);
		std::string raw(length, '\0');
		// With a buffer and a null length pointer, the call writes the bytes back.
		ASSERT_EQ(factory.GetRawStringData(a, raw.data(), nullptr), 0);
		EXPECT_EQ(raw, bytes);
		EXPECT_LT(factory.GetRawStringData(nullptr, raw.data(), &length), 0);

		// Each release takes away one reference; at zero, the count reads 0 again.
		EXPECT_EQ(factory.ReleaseStringConstant(a), 0);
		EXPECT_EQ(ScriptStringConstantReferences(U"h\u00E9llo"), 1);
		EXPECT_EQ(factory.ReleaseStringConstant(b), 0);
		EXPECT_EQ(ScriptStringConstantReferences(U"h\u00E9llo"), 0);
		const String stranger = U"never made";
		// Releasing a String that never came from the factory, or null, gives a negative result.
		EXPECT_LT(factory.ReleaseStringConstant(&stranger), 0);
		EXPECT_LT(factory.ReleaseStringConstant(nullptr), 0);
		for (int i = 0; i < 200; ++i)
		{
			const String other = String{U"filler "} + Unicode::FromUTF8(std::to_string(i));
			// A separate String with equal text releases a filler, so constants are found by their
			// text, not by their address.
			EXPECT_EQ(factory.ReleaseStringConstant(&other), 0);
		}
	}
} // namespace orb::test
