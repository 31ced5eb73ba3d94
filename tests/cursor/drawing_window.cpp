// A program draws a texture and shapes at the cursor under a camera transform; with the pointer moved into its
// window, a PrintScreen screenshot shows them at the cursor's scene position and the background elsewhere.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include "foundation/Unicode.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "support/RunningProgram.hpp"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
	const std::string Program = std::string{ORB_PROGRAM_DIR} + "/prog_cursor_drawing";

	// The first PNG under dir that decodes to an 800 x 600 picture (a file still being written does not),
	// waiting for it; an empty image on timeout.
	orb::Image WaitForScreenshot(const fs::path& dir, const std::chrono::milliseconds timeout)
	{
		const auto deadline = std::chrono::steady_clock::now() + timeout;
		while (std::chrono::steady_clock::now() < deadline)
		{
			std::error_code ec;
			for (const auto& entry : fs::directory_iterator{dir, ec})
			{
				if (entry.path().extension() == ".png")
				{
					orb::Image image{orb::Unicode::FromUTF8(entry.path().string())};
					if (image.width() == 800 && image.height() == 600)
					{
						return image;
					}
				}
			}
			std::this_thread::sleep_for(100ms);
		}
		return {};
	}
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

	orbtest::RunningProgram program{Program, {"ORB_TEST_TITLE=" + title}, dir.string()};
	const std::string window = orbtest::FindWindow(title, true, 10s);
	ASSERT_FALSE(window.empty()) << program.err();
	// Client (600, 300) is scene (500, 300) behind the 100-pixel bar, and (250, 150) in the halved drawing
	// units. An absolute move is noticed with the next device motion, hence the final relative move.
	orbtest::Xdotool({"mousemove", "--window", window, "599", "299"});
	orbtest::Xdotool({"mousemove_relative", "1", "1"});
	ASSERT_TRUE(program.waitForOutput("SCENE 500.000000 300.000000 DRAWN AT 250.000000 150.000000", 10s))
	    << program.out() << program.err();

	orbtest::Xdotool({"windowfocus", "--sync", window});
	orbtest::Xdotool({"keydown", "Print"});
	std::this_thread::sleep_for(200ms);
	orbtest::Xdotool({"keyup", "Print"});
	// The image codecs of an engine context of our own decode the file.
	orb::EngineContext engine;
	orb::detail::Engine<orb::IOrbakImageFormat>()->init();
	const orb::Image shot = WaitForScreenshot(dir / "Screenshot", 10s);
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
	ASSERT_FALSE(shot.isEmpty()) << "no screenshot of the scene's size\n" << program.err();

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
