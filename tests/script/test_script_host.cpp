#include "ScriptTestSupport.hpp"
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace orb::test
{
	using ::testing::ElementsAre;

	namespace
	{
		constexpr const char* FailingMain = "int Main()\n{\n\treturn undefinedThing;\n}\n";
	}

	TEST_F(ScriptHostTest, NothingToCompileGivesNoScript)
	{
		EXPECT_EQ(host.createFromCode(U"", 0), 0u);
		EXPECT_EQ(host.createFromFile(U"", 0), 0u);
		EXPECT_EQ(host.createFromFile(U32((m_dir / "missing.as").string()), 0), 0u);
		EXPECT_EQ(host.createFromCode(U32(FailingMain), 0), 0u);
		// The failed code build's messages went with its record.
		EXPECT_TRUE(host.retrieveMessages().empty());
	}

	TEST_F(ScriptHostTest, FileWithAnErrorKeepsItsIDAndMessages)
	{
		const AssetID id = host.createFromFile(U32(write("main.as", FailingMain)), 0);
		ASSERT_NE(id, 0u);
		EXPECT_FALSE(host.isCompiled(id));
		EXPECT_EQ(host.getFunction(id, U"int Main()"), nullptr);
		EXPECT_EQ(host.getFunction(id, U"Main"), nullptr);
		EXPECT_THAT(Utf8(host.getMessages(id)), ElementsAre("[info] main.as(1): Compiling int Main()",
		                                                    "[error] main.as(3): No matching symbol 'undefinedThing'"));
		EXPECT_EQ(host.getPath(id), U32((m_dir / "main.as").string()));
		EXPECT_TRUE(host.retrieveMessages().empty());
	}

	TEST_F(ScriptHostTest, WarningsOnlyBuildKeepsTheWarningsInTheHostList)
	{
		const AssetID id = host.createFromCode(U"int Main()\n{\n\n\n\tint x = 1.5;\n\treturn x;\n}\n", 0);
		ASSERT_NE(id, 0u);
		EXPECT_TRUE(host.isCompiled(id));
		EXPECT_TRUE(host.getMessages(id).empty());
		EXPECT_EQ(run(id).result, 1);
		const auto messages = Utf8(host.retrieveMessages());
		EXPECT_NE(std::find(messages.begin(), messages.end(), "[warning] (5): Implicit conversion of value is not exact"),
		          messages.end());
		EXPECT_TRUE(host.retrieveMessages().empty());
		EXPECT_TRUE(host.getPath(id).isEmpty());
	}

	TEST_F(ScriptHostTest, FunctionLookupByDeclarationAndNameRetriesMisses)
	{
		const AssetID id = host.createFromCode(U"int Main() { return 7; }\nint Other(int a) { return a; }", 0);
		ASSERT_NE(id, 0u);
		AngelScript::asIScriptFunction* byDeclaration = host.getFunction(id, U"int Main()");
		ASSERT_NE(byDeclaration, nullptr);
		EXPECT_EQ(host.getFunction(id, U"Main"), byDeclaration);
		EXPECT_EQ(host.getFunction(id, U"int Main()"), byDeclaration);
		EXPECT_STREQ(host.getFunction(id, U"Other")->GetName(), "Other");
		EXPECT_EQ(host.getFunction(id, U"Late"), nullptr);

		// A function added to the module later is found: the miss was not cached.
		AngelScript::asIScriptFunction* late = nullptr;
		ASSERT_GE(host.getModuleData(id)->module->CompileFunction("late", "int Late() { return 3; }", 0,
		                                                          AngelScript::asCOMP_ADD_TO_MODULE, &late),
		          0);
		EXPECT_EQ(host.getFunction(id, U"Late"), late);
		late->Release();
		EXPECT_EQ(run(id, U"Late").result, 3);
	}

	TEST_F(ScriptHostTest, ReloadRebuildsFileScriptsOnly)
	{
		const AssetID code = host.createFromCode(U"int Main() { return 1; }", 0);
		EXPECT_FALSE(host.reload(code, 0));
		EXPECT_TRUE(host.isCompiled(code));
		EXPECT_FALSE(host.reload(0, 0));

		const std::string path = write("main.as", "int Main() { return 10; }\n");
		const AssetID id = host.createFromFile(U32(path), 0);
		ASSERT_TRUE(host.isCompiled(id));
		const auto firstModule = host.getModuleData(id);
		EXPECT_EQ(firstModule->scriptID, id);

		write("main.as", FailingMain);
		EXPECT_FALSE(host.reload(id, 0));
		EXPECT_FALSE(host.isCompiled(id));
		EXPECT_EQ(host.getFunction(id, U"Main"), nullptr);
		EXPECT_EQ(host.getMessages(id).size(), 2u);
		EXPECT_EQ(host.getModuleData(id)->module, nullptr);

		// The held module data still runs the first build.
		AngelScript::asIScriptFunction* old = firstModule->module->GetFunctionByName("Main");
		ASSERT_NE(old, nullptr);
		ASSERT_GE(firstModule->context->Prepare(old), 0);
		ASSERT_EQ(firstModule->context->Execute(), AngelScript::asEXECUTION_FINISHED);
		EXPECT_EQ(firstModule->context->GetReturnDWord(), 10u);

		write("main.as", "int Main() { return 20; }\n");
		EXPECT_TRUE(host.reload(id, 1));
		EXPECT_TRUE(host.getMessages(id).empty());
		EXPECT_EQ(run(id).result, 20);
		const auto second = host.getModuleData(id);
		EXPECT_EQ(second->scriptID, id);
		EXPECT_TRUE(second->withLineCues);
		EXPECT_NE(second->module, firstModule->module);
		EXPECT_NE(std::string{second->module->GetName()}, std::string{firstModule->module->GetName()});
	}

	TEST_F(ScriptHostTest, ReleaseKeepsHeldModuleDataAndIgnoresTheNullScript)
	{
		const AssetID id = host.createFromCode(U"int Main() { return 5; }", 0);
		const auto held = host.getModuleData(id);
		host.release(id);
		host.release(0);
		EXPECT_FALSE(host.isCompiled(0));
		ASSERT_NE(held->module, nullptr);
		ASSERT_GE(held->context->Prepare(held->module->GetFunctionByName("Main")), 0);
		ASSERT_EQ(held->context->Execute(), AngelScript::asEXECUTION_FINISHED);
		EXPECT_EQ(held->context->GetReturnDWord(), 5u);
	}

	TEST_F(ScriptHostTest, SystemUpdateCallbackIsKeptPerScript)
	{
		const AssetID id = host.createFromCode(U"int Main() { return 0; }", 0);
		EXPECT_FALSE(static_cast<bool>(host.getSystemUpdateCallback(id)));
		int calls = 0;
		host.setSystemUpdateCallback(id, [&calls] { return ++calls > 0; });
		ASSERT_TRUE(static_cast<bool>(host.getSystemUpdateCallback(id)));
		EXPECT_TRUE(host.getSystemUpdateCallback(id)());
		EXPECT_EQ(calls, 1);
	}

	TEST(ScriptHostLifetime, ShutdownTwiceAndDestructionAfterShutdown)
	{
		auto host = std::make_unique<CScript>();
		EXPECT_EQ(host->getEngine(), nullptr);
		ASSERT_TRUE(host->init());
		ASSERT_NE(host->getEngine(), nullptr);
		EXPECT_NE(host->createFromCode(U"int Main() { return 0; }", 0), 0u);
		host->shutdown();
		EXPECT_EQ(host->getEngine(), nullptr);
		host->shutdown();
		host.reset();

		// Destruction without shutdown releases the engine itself.
		auto second = std::make_unique<CScript>();
		ASSERT_TRUE(second->init());
		second.reset();
	}
} // namespace orb::test

namespace orb::test
{
	namespace
	{
		// Scripts that may run away are aborted at a deadline, checked at every 256th function entry.
		struct RecursionDeadline
		{
			std::chrono::steady_clock::time_point end;
			unsigned entries = 0;
			bool passed = false;
		};

		void AbortPastDeadline(AngelScript::asIScriptContext* context, RecursionDeadline* deadline)
		{
			if (((++deadline->entries & 255) == 0) && (std::chrono::steady_clock::now() > deadline->end))
			{
				deadline->passed = true;
				context->Abort();
			}
		}
	} // namespace

	// Endless recursion ends in the script library's exception, and recursion tens of thousands of calls deep runs,
	// both well within seconds: a call stack that grows by a few calls at a time copies itself on every growth, and
	// took most of a minute to reach the limit.
	TEST_F(ScriptHostTest, EndlessRecursionEndsInAStackOverflow)
	{
		using namespace AngelScript;
		const AssetID id = compile("void f() { f(); } int g(int n) { return (n == 0) ? 0 : 1 + g(n - 1); } "
		                           "int Main() { f(); return 0; } int Deep() { return g(30000); }");
		ASSERT_NE(id, 0u) << compileErrors;
		asIScriptContext* context = host.getEngine()->CreateContext();
		RecursionDeadline deadline;
		context->SetLineCallback(asFUNCTION(AbortPastDeadline), &deadline, asCALL_CDECL);
		const auto runWithin = [&](const char32* declaration) {
			deadline = RecursionDeadline{std::chrono::steady_clock::now() + std::chrono::seconds{5}};
			context->Prepare(host.getFunction(id, declaration));
			return context->Execute();
		};
		const char* late = "still running after 5 s";
		EXPECT_EQ(runWithin(U"int Main()"), asEXECUTION_EXCEPTION) << (deadline.passed ? late : "");
		EXPECT_STREQ(context->GetExceptionString(), "Stack overflow");
		EXPECT_EQ(runWithin(U"int Deep()"), asEXECUTION_FINISHED) << (deadline.passed ? late : "");
		EXPECT_EQ(context->GetReturnDWord(), 30000u);
		context->Release();
		host.release(id);
	}
} // namespace orb::test

namespace orb::test
{
	namespace
	{
		// The script library's allocator for the tests below: blocks of one or two sizes fail while it is set.
		std::atomic<std::size_t> g_failingSize{0};
		std::atomic<std::size_t> g_secondFailingSize{0};

		void* AllocateUnlessFailing(const std::size_t size)
		{
			const bool failing = (size == g_failingSize.load()) || (size == g_secondFailingSize.load());
			return failing ? nullptr : std::malloc(size);
		}
	} // namespace

	// An object the script constructs whose memory cannot be had ends in the script exception, not in a constructor
	// run on a null block; the script and the host go on.
	TEST_F(ScriptHostTest, ObjectsWhoseMemoryCannotBeHadEndInAScriptException)
	{
		std::string members;
		for (int i = 0; i < 51; ++i)
		{
			members += (i ? ", a" : "a") + std::to_string(i);
		}
		const std::string node = "class Node { int64 " + members + "; int f() { return 7; } }\n";
		const struct
		{
			const char* what;
			const char* main;
		} cases[] = {
		    {"a local object", "int Main() { Node n; return n.f(); }"},
		    {"an object by handle", "int Main() { Node@ n = Node(); return n.f(); }"},
		    {"a copy", "Node g; int Main() { Node n = g; return n.f(); }"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			const AssetID id = compile(node + c.main);
			ASSERT_NE(id, 0u) << compileErrors;
			const AngelScript::asITypeInfo* type = host.getModuleData(id)->module->GetTypeInfoByName("Node");
			ASSERT_NE(type, nullptr);
			AngelScript::asSetGlobalMemoryFunctions(AllocateUnlessFailing, std::free);
			g_failingSize = (static_cast<std::size_t>(type->GetSize()) + 3) & ~std::size_t{3};
			const Run failed = run(id);
			g_failingSize = 0;
			AngelScript::asResetGlobalMemoryFunctions();
			EXPECT_EQ(failed.exception, "Out of memory");
			EXPECT_EQ(run(id).result, 7);
			host.release(id);
		}
	}

	// An element's constructor runs out of memory where even the text of its exception cannot be stored (the
	// grid's cells and those 20 bytes fail): the array's caller still learns that memory ran out, not an empty text
	// or only that a nested call failed; the script runs again.
	TEST_F(ScriptHostTest, AnOutOfMemoryWhoseTextCannotBeStoredReachesTheCallerNamed)
	{
		const AssetID id =
		    compile("class S { Grid<int> g(7, 11); } int Main() { Array<S> a; a.resize(4); return a.size(); }");
		ASSERT_NE(id, 0u) << compileErrors;
		AngelScript::asSetGlobalMemoryFunctions(AllocateUnlessFailing, std::free);
		g_failingSize = 8 + 7 * 11 * sizeof(int32);
		g_secondFailingSize = std::strlen("Grid: Out of memory") + 1;
		const Run failed = run(id);
		g_failingSize = 0;
		g_secondFailingSize = 0;
		AngelScript::asResetGlobalMemoryFunctions();
		EXPECT_EQ(failed.exception, "Array: Out of memory");
		EXPECT_EQ(run(id).result, 4);
		host.release(id);
	}
} // namespace orb::test
