// A program draws a texture and shapes at the cursor under a camera transform; with the pointer moved into its
// window, a PrintScreen screenshot shows them at the cursor's scene position and the background elsewhere.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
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
	const std::string CursorDrawingProgram = std::string{ORB_PROGRAM_DIR} + "/prog_cursor_drawing";
} // namespace

TEST(CursorDrawing, ScreenshotShowsTheDrawingAtTheCursor)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	const std::string title = "Orbak cursor drawing " + std::to_string(getpid());
	const fs::path dir = fs::temp_directory_path() / ("orbak-cursor-drawing-" + std::to_string(getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);

	orbtest::RunningProgram program{CursorDrawingProgram, {"ORB_TEST_TITLE=" + title}, dir.string()};
	ASSERT_TRUE(program.waitForOutput("READY")) << program.err();
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty()) << "no visible window titled \"" << title << "\"\n" << program.err();
	// Client (600, 300) is scene (500, 300) behind the 100-pixel bar, and (250, 150) in the halved drawing units.
	ASSERT_TRUE(orbtest::RepeatUntil(
	    "the drawing at scene (500, 300)", [&] { orbtest::MovePointer(window, 600, 300); },
	    [&] { return program.hasOutput("SCENE 500.000000 300.000000 DRAWN AT 250.000000 150.000000"); }, 5s))
	    << program.out() << program.err();

	// The image codecs of an engine context of our own decode the file.
	orb::EngineContext engine;
	orb::detail::Engine<orb::IOrbakImageFormat>()->init();
	const orb::Image shot = orbtest::TakeScreenshot(window, dir);
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
	ASSERT_FALSE(shot.isEmpty()) << program.err();
	const orb::Color background{51, 51, 51, 255};
	const struct
	{
		int x, y;
		orb::Color expected;
		const char* what;
	} points[] = {
	    {495, 300, {0, 255, 0, 255}, "texture, left half"},
	    {505, 300, {255, 255, 0, 255}, "texture, right half"},
	    {530, 300, {255, 0, 0, 255}, "circle right of the cursor"},
	    {500, 330, {0, 0, 255, 255}, "rectangle below the cursor"},
	    {250, 150, background, "where the drawing would be without the camera"},
	    {480, 300, background, "left of the texture"},
	    {500, 270, background, "above the texture"},
	    {10, 10, background, "scene corner"},
	};
	for (const auto& p : points)
	{
		EXPECT_EQ(shot(p.x, p.y), p.expected) << p.what;
	}
	fs::remove_all(dir);
}
