/*
 * Runs the same helper program as the plain process-entry tests, but gives every run a fresh
 * temporary working directory so the HTML log it leaves there can be read. ProgramRun creates that
 * directory, runs one case in it and removes it again when destroyed. hasLog and log inspect the
 * file only while the ProgramRun lives. Besides the exception and set-up cases, the tests check
 * when the log file is written, that it starts with a UTF-8 byte-order mark, and how its rows sit
 * between rules.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "support/Subprocess.hpp"

namespace
{
	namespace fs = std::filesystem;
	const std::string ProcessEntryProgram = std::string{ORB_PROGRAM_DIR} + "/prog_process_entry";

	// Each run gets an empty working directory, where the program writes its log file.
	struct ProgramRun
	{
		fs::path dir;
		orbtest::ProcessResult result;

		explicit ProgramRun(const std::string& testCase)
		{
			// The name joins the case and the process id so different cases and concurrent test
			// processes get separate directories; remove_all first clears anything left by an
			// earlier run.
			dir = fs::temp_directory_path() / ("orb_entry_" + testCase + "_" + std::to_string(::getpid()));
			fs::remove_all(dir);
			fs::create_directories(dir);
			// The directory is passed as the program's working directory, which is where
			// prog_process_entry_log.html appears.
			result = orbtest::RunProgram(ProcessEntryProgram, {"ORB_TEST_CASE=" + testCase}, 120, dir.string());
		}
		// Deletes the log along with the directory, so hasLog and log only work while this object
		// lives.
		~ProgramRun() { fs::remove_all(dir); }

		[[nodiscard]] bool hasLog() const { return fs::exists(dir / "prog_process_entry_log.html"); }
		[[nodiscard]] std::string log() const
		{
			// Binary mode keeps the \r\n line ends that the rule check matches byte for byte.
			std::ifstream in{dir / "prog_process_entry_log.html", std::ios::binary};
			std::stringstream ss;
			ss << in.rdbuf();
			return ss.str();
		}
	};

	// The temporary ProgramRun dies at the end of this statement, taking its directory with it,
	// while the copied result survives; use ProgramRun directly when the log is needed.
	orbtest::ProcessResult RunCase(const std::string& testCase) { return ProgramRun{testCase}.result; }
}

TEST(ProcessEntry, ExceptionsEscapingMainAreReportedAndTheProgramEndsNormally)
{
	struct Case
	{
		const char* name;
		const char* box;
		const char* log; // expected in the debugger output, or null for "no error entry"
	};
	// The same table as the plain run: escaped newlines inside BOX, and only the generic and
	// exception-code cases log a 🛑 line.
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
			EXPECT_EQ(r.err.find("🛑"), std::string::npos) << r.err;
		}
		// Shutdown still ran to the end.
		EXPECT_NE(r.err.find("✅ Orbak engine has terminated"), std::string::npos) << r.err;
	}
}

TEST(ProcessEntry, SetupFailureEndsWithMinusOneBeforeMain)
{
	// Set-up failures give -1, the EngineError text on stderr, a box with the message, and no MAIN
	// line.
	const auto engineError = RunCase("setup_engine_error");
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
	const ProgramRun run{"return"};
	EXPECT_EQ(run.result.exitCode, 0);
	EXPECT_EQ(run.result.out.find("BOX["), std::string::npos);
	EXPECT_NE(run.result.err.find("✅ Orbak engine setup completed"), std::string::npos);
	EXPECT_FALSE(run.hasLog()) << "no error entry, no log file";

	// With an error logged during shutdown the file is written; between the two rules stands only the script
	// host's start on the main thread.
	const ProgramRun late{"return_late_error"};
	// The late error is logged during shutdown, after the script host started, and it alone makes
	// the file appear.
	EXPECT_EQ(late.result.exitCode, 0);
	ASSERT_TRUE(late.hasLog());
	const std::string log = late.log();
	// The CScript row's text ends in </div>\r\n with a rule straight after it.
	const std::string between = "ℹ️ CScript initialized</div>\r\n<hr width=\"99%\">";
	const auto at = log.find(between);
	ASSERT_NE(at, std::string::npos) << log;
	// Searches backwards from that match for the nearest rule that opens an info row, which is
	// where the CScript row begins.
	const auto row = log.rfind("<hr width=\"99%\"><div class=\"info\">", at);
	ASSERT_NE(row, std::string::npos) << log;
	// One row between the rules: no other row ends before this one's text.
	EXPECT_EQ(log.find("</div>", row), at + between.find("</div>")) << log;
	EXPECT_NE(log.find("late error"), std::string::npos);
}

TEST(ProcessEntry, FailuresLeaveTheLogFileBehind)
{
	for (const char* testCase : {"setup_engine_error", "segv"})
	{
		SCOPED_TRACE(testCase);
		const ProgramRun run{testCase};
		ASSERT_TRUE(run.hasLog());
		const std::string log = run.log();
		// rfind from position 0 only tests the start of the text, so 0 means the log begins with
		// the mark.
		EXPECT_EQ(log.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with byte-order mark";
		// The segv run must log the access-violation name, the set-up run the EngineError text.
		EXPECT_NE(log.find(testCase == std::string{"segv"} ? "EXCEPTION_ACCESS_VIOLATION" : "EngineError: WSAStartup() failed"),
			std::string::npos);
	}
}
