/*
 * Runs a helper program once per case, choosing the case through the ORB_TEST_CASE environment
 * variable, and checks its exit code, stdout and stderr. On stdout the helper writes MAIN[case]
 * when main is entered and one BOX[caption|text|number] line per box, and the tests search for
 * those markers. An exception escaping main must give exactly one box, exit code 0 and a shutdown
 * that runs to the end. A failure during set-up must give -1 and never reach main.
 */
#include <gtest/gtest.h>
#include "support/Subprocess.hpp"

namespace
{
	// ORB_PROGRAM_DIR is a compile-time macro naming the directory that holds the helper program.
	const std::string Program = std::string{ORB_PROGRAM_DIR} + "/prog_process_entry";

	orbtest::ProcessResult RunCase(const std::string& testCase)
	{
		// The case travels only through the environment; the result carries the exit code and the
		// captured out and err text.
		return orbtest::RunProgram(Program, {"ORB_TEST_CASE=" + testCase});
	}
}

TEST(ProcessEntry, ExceptionsEscapingMainAreReportedAndTheProgramEndsNormally)
{
	struct Case
	{
		const char* name;
		const char* box;
		const char* log; // expected in the debugger output, or null for "no error entry"
	};
	// Inside BOX a newline in the message appears as backslash and n. The error, fmt and runtime
	// cases show their own message and log no 🛑 line, while the other cases show a generic or
	// exception-code text and also log it.
	const Case cases[] = {
		{"error", "BOX[Application Error|Error:\\nboom|16]", nullptr},
		{"fmt", "BOX[Application Error|Error occured in _fmt :\\nbad pattern|16]", nullptr},
		{"runtime", "BOX[Application Error|std::runtime_error:\\noops|16]", nullptr},
		{"bad_alloc", "BOX[Application Error|Application terminated due to an exception `Unknown Exception`|16]",
			"🛑 Application terminated due to an exception `Unknown Exception`"},
		{"int", "BOX[Application Error|Application terminated due to an exception `Unknown Exception`|16]",
			"🛑 Application terminated due to an exception `Unknown Exception`"},
		{"segv", "BOX[Application Error|Application terminated due to an exception `EXCEPTION_ACCESS_VIOLATION`|16]",
			"🛑 Application terminated due to an exception `EXCEPTION_ACCESS_VIOLATION`"},
		{"fpe", "BOX[Application Error|Application terminated due to an exception `EXCEPTION_INT_DIVIDE_BY_ZERO`|16]",
			"🛑 Application terminated due to an exception `EXCEPTION_INT_DIVIDE_BY_ZERO`"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const auto r = RunCase(c.name);
		EXPECT_EQ(r.exitCode, 0) << r.err;
		// MAIN[case] shows that main was reached before the exception.
		EXPECT_NE(r.out.find(std::string{"MAIN["} + c.name + "]"), std::string::npos);
		EXPECT_NE(r.out.find(c.box), std::string::npos) << r.out;
		// Exactly one box.
		EXPECT_EQ(r.out.find("BOX["), r.out.rfind("BOX["));
		if (c.log)
		{
			EXPECT_NE(r.err.find(c.log), std::string::npos) << r.err;
		}
		else
		{
			// For the cases with no expected log, no 🛑 line may appear on stderr at all.
			EXPECT_EQ(r.err.find("🛑"), std::string::npos) << r.err;
		}
		// Shutdown still ran to the end.
		EXPECT_NE(r.err.find("✅ Orbak engine has terminated"), std::string::npos) << r.err;
	}
}

TEST(ProcessEntry, SetupFailureEndsWithMinusOneBeforeMain)
{
	const auto engineError = RunCase("setup_engine_error");
	// An EngineError during set-up prints its message prefixed by "EngineError:" on stderr, shows
	// it in a box, and never reaches main.
	EXPECT_EQ(engineError.exitCode, -1);
	EXPECT_NE(engineError.err.find("EngineError: WSAStartup() failed"), std::string::npos) << engineError.err;
	EXPECT_NE(engineError.out.find("BOX[Application Error|WSAStartup() failed|64]"), std::string::npos) << engineError.out;
	EXPECT_EQ(engineError.out.find("MAIN["), std::string::npos);

	// Any other exception during set-up is reported the same way instead of terminating the process.
	const auto badAlloc = RunCase("setup_bad_alloc");
	EXPECT_EQ(badAlloc.exitCode, -1);
	EXPECT_NE(badAlloc.out.find("BOX[Application Error|std::bad_alloc|64]"), std::string::npos) << badAlloc.out;
	EXPECT_EQ(badAlloc.out.find("MAIN["), std::string::npos);
}

TEST(ProcessEntry, MainReturningAtOnceEndsWithZero)
{
	// A main that returns at once shows no box, and the set-up message still reaches stderr.
	const auto r = RunCase("return");
	EXPECT_EQ(r.exitCode, 0);
	EXPECT_EQ(r.out.find("BOX["), std::string::npos);
	EXPECT_NE(r.err.find("✅ Orbak engine setup completed"), std::string::npos);
}
