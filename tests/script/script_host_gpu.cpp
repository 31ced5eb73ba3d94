// The script host in a whole engine (prog_script_host): init before Main, a file script with an include run,
// broken and mended through reload, and the host's log lines.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "support/Subprocess.hpp"

namespace
{
	namespace fs = std::filesystem;
	const std::string ScriptHostProgram = std::string{ORB_PROGRAM_DIR} + "/prog_script_host";
} // namespace

TEST(ScriptHostProgram, CompilesRunsBreaksAndMendsAScriptFile)
{
	const fs::path dir = fs::temp_directory_path() / ("orb_script_host_" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);
	const orbtest::ProcessResult run = orbtest::RunProgram(ScriptHostProgram, {}, 120, dir.string());
	const std::string fullPath = fs::canonical(dir).string() + "/main.as";
	fs::remove_all(dir);
	ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
	ASSERT_NE(run.out.find("DONE\n"), std::string::npos) << run.out << run.err;

	const std::string expected = "ID 1 COMPILED yes\n"
	                             // "hello, world": 12 code points, 1000 for the caught exception, "world" at 7.
	                             "RESULT 1019\n"
	                             "RELOAD false\n"
	                             "MESSAGE [info] main.as(2): Compiling int Main()\n"
	                             "MESSAGE [error] main.as(3): No matching symbol 'undefinedThing'\n"
	                             "PATH " + fullPath + "\n"
	                             "RELOAD true\n"
	                             "RESULT 10\n"
	                             "DONE\n";
	EXPECT_EQ(run.out, expected);

	const char* const logLines[] = {"ℹ️ CScript initialized", "💠 Created Script[1] \n",
	                                "♻️ Released Script[1]", "♻️ Released Script[0(null)]"};
	for (const char* line : logLines)
	{
		EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
	}
	EXPECT_NE(run.err.find(fullPath + "(3): error: No matching symbol 'undefinedThing'"), std::string::npos) << run.err;
	// The script engine goes after Main, before the engine's end.
	EXPECT_LT(run.err.find("♻️ Released Script[0(null)]"), run.err.find("✅ Orbak engine has terminated"));
}
