// The core script types in a whole engine (prog_script_core): a script file sorts a million integers, sorts
// records with a predicate, builds a grid and uses optionals; its Format lines must match the golden text.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/Subprocess.hpp"

namespace
{
	namespace fs = std::filesystem;
	const std::string Program = std::string{ORB_PROGRAM_DIR} + "/prog_script_core";
	const std::string Sources = std::string{ORB_SOURCE_DIR} + "/tests/script/programs/";

	std::string ReadFile(const std::string& path)
	{
		std::ifstream in{path, std::ios::binary};
		std::ostringstream text;
		text << in.rdbuf();
		return text.str();
	}
} // namespace

TEST(ScriptCoreProgram, ScriptLinesMatchTheGoldenText)
{
	const fs::path dir = fs::temp_directory_path() / ("orb_script_core_" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);
	const orbtest::ProcessResult run =
	    orbtest::RunProgram(Program, {"SCRIPT_CORE_FILE=" + Sources + "script_core.as"}, 300, dir.string());
	fs::remove_all(dir);
	ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
	const std::string golden = ReadFile(Sources + "script_core.golden");
	ASSERT_FALSE(golden.empty());
	EXPECT_EQ(run.out, golden) << run.err;
}
