// The binding sweep inside a running engine (prog_script_sweep): every call of the bindings that need the
// engine's components compiles and returns or raises. Run the program built with the sanitizers to make it
// catch memory and undefined-behaviour faults too.
#include <gtest/gtest.h>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include "support/Subprocess.hpp"

TEST(ScriptSweepProgram, EngineBindingsFinishEveryCall)
{
	namespace fs = std::filesystem;
	const fs::path dir = fs::temp_directory_path() / ("orb_script_sweep_" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);
	const orbtest::ProcessResult run = orbtest::RunProgram(std::string{ORB_PROGRAM_DIR} + "/prog_script_sweep", {}, 900, dir.string());
	fs::remove_all(dir);
	ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
	EXPECT_NE(run.out.find("DONE\n"), std::string::npos) << run.out << run.err;
	EXPECT_EQ(run.out.find("FAIL "), std::string::npos) << run.out;
	std::smatch swept;
	ASSERT_TRUE(std::regex_search(run.out, swept, std::regex{"SWEPT ([0-9]+)"})) << run.out;
	EXPECT_GT(std::stoi(swept[1]), 250) << run.out;
}
