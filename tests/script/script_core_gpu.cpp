// Script files in a whole engine (prog_script_core). The core types: a script file sorts a million integers,
// sorts records with a predicate, builds a grid and uses optionals; its Format lines must match the golden
// text. The system bindings: a script drives system, window, cursor, graphics and scene. The periodic waves
// default to the scene time.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include "support/Subprocess.hpp"

namespace
{
	namespace fs = std::filesystem;
	const std::string ScriptCoreProgram = std::string{ORB_PROGRAM_DIR} + "/prog_script_core";
	const std::string Sources = std::string{ORB_SOURCE_DIR} + "/tests/script/programs/";

	std::string ReadFile(const std::string& path)
	{
		std::ifstream in{path, std::ios::binary};
		std::ostringstream text;
		text << in.rdbuf();
		return text.str();
	}

	// Runs one script file of tests/script/programs in a fresh working directory.
	orbtest::ProcessResult RunScript(const std::string& file)
	{
		const fs::path dir = fs::temp_directory_path() / ("orb_script_" + std::to_string(::getpid()) + "_" + file);
		fs::remove_all(dir);
		fs::create_directories(dir);
		orbtest::ProcessResult run =
		    orbtest::RunProgram(ScriptCoreProgram, {"SCRIPT_CORE_FILE=" + Sources + file}, 300, dir.string());
		fs::remove_all(dir);
		return run;
	}
} // namespace

TEST(ScriptCoreProgram, ScriptLinesMatchTheGoldenText)
{
	const orbtest::ProcessResult run = RunScript("script_core.as");
	ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
	const std::string golden = ReadFile(Sources + "script_core.golden");
	ASSERT_FALSE(golden.empty());
	EXPECT_EQ(run.out, golden) << run.err;
}

TEST(ScriptCoreProgram, SystemWindowGraphicsAndSceneFromAScript)
{
	const orbtest::ProcessResult run = RunScript("script_system.as");
	ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
	for (const char* line : {
	         "LINE rate 30\n",
	         "LINE rate after none false\n",
	         "LINE max delta 0\n",
	         "LINE scene (640, 480) 640 (320, 240) (0, 0, 640, 480)\n",
	         "LINE title script title\n",
	         "LINE cursor 3\n",
	         "LINE triggers 1\n",
	         "LINE scoped changes ended\n",
	         "LINE pictographs true true true true\n",
	         "LINE update true\n",
	         "LINE frames true\n",
	         "LINE update after exit false\n",
	         // One entry per statement; the kept buffer's entry comes when its handle goes.
	         "PRINT a1b\nPRINT kept 2.5\nPRINT 2021/5/1 A\nPRINT 1:02:03.50 0:00:00.00\n",
	     })
	{
		EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out << run.err;
	}
	// The clocks' print(): one overlay line each, the digits, then the unit.
	EXPECT_TRUE(std::regex_search(run.out, std::regex{"\nPRINT [0-9]+ms\nPRINT [0-9]+us\nPRINT [0-9]+cycles\nDONE\n"}))
	    << run.out;
	// The clocks' App log lines: the digits, then the unit.
	EXPECT_TRUE(std::regex_search(run.err, std::regex{"(^|\n)([0-9]+: )?[0-9]+ms\n"})) << run.err;
	EXPECT_TRUE(std::regex_search(run.err, std::regex{"(^|\n)([0-9]+: )?[0-9]+cycles\n"})) << run.err;
}

TEST(ScriptCoreProgram, PeriodicWavesDefaultToTheSceneTime)
{
	const orbtest::ProcessResult run = RunScript("script_periodic.as");
	ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
	// Each wave: the default equals the explicit scene time, and differs from time 0.
	for (const char* line : {"LINE time true\n", "LINE Sine0_1 true true\n", "LINE Square0_1 true true\n",
	                         "LINE Triangle0_1 true true\n", "LINE Sawtooth0_1 true true\n", "LINE Jump0_1 true true\n"})
	{
		EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out << run.err;
	}
}
