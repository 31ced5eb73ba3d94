// The cursor on a real X display: a warp and a pointer moved by xdotool read back in scene coordinates
// through the letterbox.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "support/RunningProgram.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string CursorWindowProgram = std::string{ORB_PROGRAM_DIR} + "/prog_cursor_window";

	class CursorOnDisplay : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			title = "Orbak cursor test " + std::to_string(getpid()) + " " +
			        ::testing::UnitTest::GetInstance()->current_test_info()->name();
		}

		std::vector<std::string> Env(const std::string& testCase) const
		{
			return {"ORB_TEST_CASE=" + testCase, "ORB_TEST_TITLE=" + title};
		}

		std::string title;
	};
} // namespace

TEST_F(CursorOnDisplay, WarpedAndMovedPointerReadsBackInSceneCoordinates)
{
	orbtest::RunningProgram program{CursorWindowProgram, Env("plain")};
	ASSERT_TRUE(program.waitForOutput("WARPED")) << program.err();
	// Client (600, 300) lies 100 pixels right of the scene's left edge.
	EXPECT_TRUE(program.waitForOutput("SCENE 500 300 F 500.000000 300.000000 RAW 600 300")) << program.out();

	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty()) << "no visible window titled \"" << title << "\"";
	EXPECT_TRUE(orbtest::RepeatUntil(
	    "the pointer at scene (50, 75)", [&] { orbtest::MovePointer(window, 150, 75); },
	    [&] { return program.hasOutput("SCENE 50 75 F 50.000000 75.000000 RAW 150 75"); }, 5s))
	    << program.out();
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(CursorOnDisplay, APointerAnotherProgramPutsSomewhereIsReadWhereItIs)
{
	// Absolute moves only, as remote-control and accessibility tools make them: no relative motion follows.
	orbtest::RunningProgram program{CursorWindowProgram, Env("plain")};
	ASSERT_TRUE(program.waitForOutput("SCENE 500 300 F 500.000000 300.000000 RAW 600 300 SCREEN ")) << program.err();
	const std::string out = program.out();
	int sx = 0, sy = 0;
	ASSERT_EQ(std::sscanf(out.c_str() + out.find("RAW 600 300 SCREEN "), "RAW 600 300 SCREEN %d %d", &sx, &sy), 2);
	// The client area's top left on the screen.
	const int left = sx - 600, top = sy - 300;
	const struct
	{
		int clientX, clientY;
	} targets[] = {{300, 200}, {850, 40}, {120, 580}};
	for (const auto& t : targets)
	{
		const std::string scene = std::to_string(t.clientX - 100) + " " + std::to_string(t.clientY);
		const std::string expected = "SCENE " + scene + " F " + std::to_string(t.clientX - 100) + ".000000 " +
		                             std::to_string(t.clientY) + ".000000 RAW " + std::to_string(t.clientX) + " " +
		                             std::to_string(t.clientY) + " SCREEN " + std::to_string(left + t.clientX) + " " +
		                             std::to_string(top + t.clientY);
		EXPECT_TRUE(orbtest::RepeatUntil(
		    "the pointer at scene " + scene,
		    [&] {
			    orbtest::Xdotool({"mousemove", std::to_string(left + t.clientX), std::to_string(top + t.clientY)});
		    },
		    [&] { return program.hasOutput(expected); }, 5s))
		    << program.out();
	}
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

// The frame that sees a click reads the pointer where the click was: a move and a press sent together are not
// seen with the position the previous frame read.
TEST_F(CursorOnDisplay, AClickRightAfterAMoveIsWhereThePointerWent)
{
	orbtest::RunningProgram program{CursorWindowProgram, Env("plain")};
	ASSERT_TRUE(program.waitForOutput("WARPED")) << program.err();
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty()) << "no visible window titled \"" << title << "\"";
	const struct
	{
		int clientX, clientY;
	} targets[] = {{300, 200}, {850, 40}, {120, 580}, {500, 450}, {700, 100}, {200, 300}};
	for (const auto& t : targets)
	{
		const std::size_t from = program.out().size();
		// Held until seen: a press and release between two frames is never seen.
		orbtest::Xdotool({"mousemove", "--window", window, std::to_string(t.clientX), std::to_string(t.clientY),
		                  "mousedown", "1"});
		const bool clicked = program.waitForOutput("CLICK ", orbtest::WaitDeadline, from);
		orbtest::Xdotool({"mouseup", "1"});
		ASSERT_TRUE(clicked) << program.out();
		// A release and the next press within one frame would be no press at all.
		ASSERT_TRUE(program.waitForOutput("RELEASED", orbtest::WaitDeadline, from)) << program.out();
		const std::string out = program.out();
		const std::string click = out.substr(out.find("CLICK ", from));
		EXPECT_EQ(click.substr(0, click.find('\n')),
		          "CLICK " + std::to_string(t.clientX - 100) + " " + std::to_string(t.clientY));
	}
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(CursorOnDisplay, LocalTransformAppliesBeforeTheLetterbox)
{
	orbtest::RunningProgram program{CursorWindowProgram, Env("scaled")};
	ASSERT_TRUE(program.waitForOutput("WARPED")) << program.err();
	// ((p * 2) + (100, 0)) = (600, 300)  =>  p = (250, 150)
	EXPECT_TRUE(program.waitForOutput("SCENE 250 150 F 250.000000 150.000000 RAW 600 300")) << program.out();
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(CursorOnDisplay, ClipKeepsThePointerInTheClientArea)
{
	// Without the clip the pointer leaves the client area (it stops at the screen edge, wherever the window is).
	const struct
	{
		const char* testCase;
		const char* afterLeft;
		const char* afterUp;
	} cases[] = {
	    {"clip", "RAW 0 300", "RAW 0 0"},
	    {"plain", "RAW -", nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.testCase);
		orbtest::RunningProgram program{CursorWindowProgram, Env(c.testCase)};
		ASSERT_TRUE(program.waitForOutput("RAW 600 300")) << program.err();
		// Further moves the same way leave the pointer where the first one left it, so they may be repeated.
		EXPECT_TRUE(orbtest::RepeatUntil(
		    std::string{"the pointer at "} + c.afterLeft,
		    [] { orbtest::Xdotool({"mousemove_relative", "--", "-800", "0"}); },
		    [&] { return program.hasOutput(c.afterLeft); }, 5s))
		    << program.out();
		if (c.afterUp)
		{
			EXPECT_TRUE(orbtest::RepeatUntil(
			    std::string{"the pointer at "} + c.afterUp,
			    [] { orbtest::Xdotool({"mousemove_relative", "--", "0", "-700"}); },
			    [&] { return program.hasOutput(c.afterUp); }, 5s))
			    << program.out();
		}
		program.signal(SIGTERM);
		EXPECT_EQ(program.wait(), 0) << program.err();
	}
}
