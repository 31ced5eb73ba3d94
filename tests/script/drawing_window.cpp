// A script file runs the program's loop (prog_script_drawing): a PrintScreen screenshot shows each shape, the
// texture the script painted pixel by pixel and its text where the script put them, partly moved by a
// Transformer2D; Escape ends the script's loop and the program exits cleanly.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "support/RunningProgram.hpp"
#include "support/Screenshots.hpp"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
	// The drawing program is found in the build's program directory, and the script it runs comes
	// from the source tree's test data.
	const std::string ScriptDrawingProgram = std::string{ORB_PROGRAM_DIR} + "/prog_script_drawing";
	const std::string Script = std::string{ORB_SOURCE_DIR} + "/tests/script/data/drawing.as";
} // namespace

TEST(ScriptDrawing, ScreenshotShowsWhatTheScriptDrewAndEscapeEndsItsLoop)
{
	// The window lookup, the screenshot and the xdotool key presses need an X display, so without
	// DISPLAY the test is skipped rather than failed.
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	// The process ID in the title and the directory keeps them apart from other runs, and the
	// directory is cleared first so that no leftover files from an earlier run remain.
	const std::string title = "Orbak script drawing " + std::to_string(getpid());
	const fs::path dir = fs::temp_directory_path() / ("orbak-script-drawing-" + std::to_string(getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);

	orbtest::RunningProgram program{
	    ScriptDrawingProgram, {"ORB_TEST_TITLE=" + title, "SCRIPT_DRAWING_FILE=" + Script}, dir.string()};
	// READY comes once the script's loop has run three frames, so the window has drawn by the time
	// it is searched for and photographed.
	ASSERT_TRUE(program.waitForOutput("READY")) << program.out() << program.err();
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty()) << "no visible window titled \"" << title << "\"\n" << program.err();

	// An engine context and the image format subsystem are set up in the test process before
	// TakeScreenshot gives back an orb::Image.
	orb::EngineContext engine;
	orb::detail::Engine<orb::IOrbakImageFormat>()->init();
	// The screenshot is taken before Escape is sent, because Escape ends the script's loop.
	const orb::Image shot = orbtest::TakeScreenshot(window, dir);
	// Escape is sent again and again until the program says DONE or exits, and RepeatUntil gives
	// up after 5 seconds.
	const auto ended = orbtest::RepeatUntil(
	    "the script's loop to end on Escape", [&] { orbtest::Xdotool({"key", "--window", window, "Escape"}); },
	    [&] { return program.hasOutput("DONE") || program.hasEnded(); }, 5s);
	EXPECT_TRUE(ended);
	// An exit code of 0 together with DONE shows that the script's Main returned rather than
	// failing.
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_NE(program.out().find("DONE"), std::string::npos) << program.out() << program.err();
	// This check comes after the process checks, so those still run when the screenshot is empty.
	ASSERT_FALSE(shot.isEmpty()) << program.err();

	// The points that expect this colour must show nothing drawn over the background.
	const orb::Color background{11, 22, 33, 255};
	const struct
	{
		int x, y;
		orb::Color expected;
		const char* what;
	} points[] = {
	    {100, 100, {255, 0, 0, 255}, "rectangle"},
	    {300, 100, {0, 255, 0, 255}, "circle"},
	    {500, 80, {0, 0, 255, 255}, "triangle"},
	    {100, 400, {255, 255, 0, 255}, "line string, first segment"},
	    {150, 450, {255, 255, 0, 255}, "line string, second segment"},
	    {650, 150, {255, 128, 0, 255}, "list-built polygon"},
	    {458, 466, {255, 0, 255, 255}, "painted texture, moved: left half"},
	    {474, 466, {0, 255, 255, 255}, "painted texture, moved: right half"},
	    {200, 300, {255, 255, 255, 255}, "circle moved to the transform's origin"},
	    {10, 10, background, "the same circle without the transform is not drawn"},
	    {266, 166, background, "where the texture would be without the transform"},
	    {100, 450, background, "inside the line string's corner"},
	    {10, 590, background, "scene corner"},
	};
	// Each channel may be off by 2; for example, the expected orange 255, 128, 0 accepts a green
	// value from 126 to 130.
	for (const auto& p : points)
	{
		const orb::Color c = shot(p.x, p.y);
		EXPECT_NEAR(c.r, p.expected.r, 2) << p.what;
		EXPECT_NEAR(c.g, p.expected.g, 2) << p.what;
		EXPECT_NEAR(c.b, p.expected.b, 2) << p.what;
	}
	// The text: white ink where the script printed it, none in the same band below.
	const auto whitePixels = [&](const int left, const int top, const int right, const int bottom) {
		// It counts pixels whose three channels are all above 200, over the half-open ranges
		// [left, right) × [top, bottom).
		int count = 0;
		for (int y = top; y < bottom; ++y)
		{
			for (int x = left; x < right; ++x)
			{
				const orb::Color c = shot(x, y);
				count += (c.r > 200 && c.g > 200 && c.b > 200) ? 1 : 0;
			}
		}
		return count;
	};
	// The band is 230 × 60, which is 13,800 pixels, and more than 100 white pixels is taken as
	// printed text.
	EXPECT_GT(whitePixels(560, 420, 790, 480), 100) << "text where the script printed it";
	EXPECT_EQ(whitePixels(560, 500, 790, 580), 0) << "below the text";
	// This is reached only when no ASSERT has failed.
	fs::remove_all(dir);
}
