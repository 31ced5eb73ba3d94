// The Scene functions in a whole engine (prog_scene_facades): sizes and their range errors, the background
// colour as the frame shows it, client positions through the letterbox, and the capped frame clock.
#include <gtest/gtest.h>
#include <string>
#include "support/Subprocess.hpp"

namespace
{
	const std::string SceneFacadesProgram = std::string{ORB_PROGRAM_DIR} + "/prog_scene_facades";
	const std::string RangeError = "Scene::Resize(): width and height must be in the range [1, 8192]";
} // namespace

TEST(SceneFacades, ReportWhatTheEngineDoes)
{
	const orbtest::ProcessResult run = orbtest::RunProgram(SceneFacadesProgram);
	ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
	ASSERT_NE(run.out.find("DONE\n"), std::string::npos) << "the program did not get to its end\n" << run.out << run.err;

	const char* const expected[] = {
	    "BEFORE FIRST FRAME TIME 0.000000 FRAMES 0",
	    "FIRST FRAME DELTA 0.000000 TIME 0.000000 FRAMES 1",
	    // 801 x 601: the integer centre truncates, the real one does not.
	    "SIZE 801 601 W 801 H 601 CENTER 400 300 CENTERF 400.500000 300.500000 RECT 0 0 801 601",
	    // A refused size leaves the scene as it was.
	    "RESIZE 0 600: ", "RESIZE 800 0: ", "RESIZE -1 600: ", "RESIZE 8193 600: ", "RESIZE 600 8193: ",
	    "RESIZE -2147483648 1: ",
	    "RESIZE 8192 1: SIZE 8192 1",
	    "RESIZE 1 8192: SIZE 1 8192",
	    "RESIZE 800 600: SIZE 800 600",
	    "DEFAULT BACKGROUND 11 22 33 255",
	    "BACKGROUND 204 51 102 255",
	    "SCALE MODE 1",
	    "BACK BUFFER 1000 600",
	    // Scene x = (client x - 100) / 2, y = client y / 2.
	    "FIT 100.000000 0.000000 -> 0.000000 0.000000",
	    "FIT 300.000000 200.000000 -> 100.000000 100.000000",
	    "FIT 900.000000 600.000000 -> 400.000000 300.000000",
	    "FIT 0.000000 0.000000 -> -50.000000 0.000000",
	    "SCALE MODE 0 FILL 300 200 -> 300.000000 200.000000",
	    "MAX 0.100000",
	    "CAPPED MAX 0.050000 DELTA 0.050000 GREW 0.050000",
	    "NEGATIVE MAX 0.000000 DELTA 0.000000 GREW 0.000000",
	    "UNCAPPED at least the sleep",
	    "FRAME COUNT GREW 1",
	};
	for (const std::string line : expected)
	{
		EXPECT_NE(run.out.find(line), std::string::npos) << "missing: " << line << "\n" << run.out;
	}
	for (const std::string refused : {"RESIZE 0 600: ", "RESIZE 800 0: ", "RESIZE -1 600: ", "RESIZE 8193 600: ",
	                                  "RESIZE 600 8193: ", "RESIZE -2147483648 1: "})
	{
		EXPECT_NE(run.out.find(refused + RangeError + " SIZE 801 601\n"), std::string::npos)
		    << refused << "\n" << run.out;
	}
}
