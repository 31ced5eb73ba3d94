// The cursor on a real X display: a warp and a pointer moved by xdotool read back in scene coordinates
// through the letterbox.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <unistd.h>
#include "support/OtherWindow.hpp"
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

namespace
{
	// The client position of the program's last reading ("RAW x y"), if it has made one since the offset.
	std::optional<std::pair<int, int>> LastRaw(const std::string& out, const std::size_t from)
	{
		const std::size_t at = out.rfind("RAW ");
		if (at == std::string::npos || at < from)
		{
			return std::nullopt;
		}
		int x = 0, y = 0;
		if (std::sscanf(out.c_str() + at, "RAW %d %d", &x, &y) != 2)
		{
			return std::nullopt;
		}
		return std::pair{x, y};
	}

	// Waits for a reading since the offset that is the one wanted.
	::testing::AssertionResult WaitForReading(orbtest::RunningProgram& program, const std::size_t since,
	                                          const std::function<bool(std::pair<int, int>)>& wanted)
	{
		return orbtest::WaitUntil("the program's reading of the pointer",
		                          [&]
		                          {
			                          program.readOutput();
			                          const auto raw = LastRaw(program.out(), since);
			                          return raw && wanted(*raw);
		                          });
	}

	// Puts the pointer in the client's middle, where the program must read it, and pushes it 800 pixels left in
	// one relative move (ordinary device motion, which a clip holds back); the client x the program then reads.
	std::optional<int> PushedLeft(orbtest::RunningProgram& program, const std::string& window)
	{
		const std::size_t from = program.out().size();
		orbtest::MovePointer(window, 600, 300);
		// A pointer already there makes no new reading.
		const std::pair middle{600, 300};
		if (LastRaw(program.out(), 0) != middle &&
		    !WaitForReading(program, from, [&](auto raw) { return raw == middle; }))
		{
			return std::nullopt;
		}
		const std::size_t pushed = program.out().size();
		orbtest::Xdotool({"mousemove_relative", "--", "-800", "0"});
		if (!WaitForReading(program, pushed, [](auto raw) { return raw.second == 300 && raw.first != 600; }))
		{
			return std::nullopt;
		}
		return LastRaw(program.out(), pushed)->first;
	}
} // namespace

TEST_F(CursorOnDisplay, ClipKeepsThePointerInTheClientArea)
{
	// Without the clip the pointer leaves the client area (it stops at the screen edge, wherever the window is).
	for (const bool clip : {true, false})
	{
		SCOPED_TRACE(clip ? "clip" : "plain");
		orbtest::RunningProgram program{CursorWindowProgram, Env(clip ? "clip" : "plain")};
		// The X server gives a new window the focus a moment after it shows; the clip holds from then on.
		ASSERT_TRUE(program.waitForOutput("RAW 600 300")) << program.err();
		ASSERT_TRUE(program.waitForOutput("FOCUS 1")) << program.out();
		const std::string window = orbtest::FindWindow(title, true);
		ASSERT_FALSE(window.empty()) << "no visible window titled \"" << title << "\"";
		const std::optional<int> x = PushedLeft(program, window);
		ASSERT_TRUE(x) << program.out();
		if (clip)
		{
			EXPECT_EQ(*x, 0) << program.out();
			const std::size_t from = program.out().size();
			orbtest::Xdotool({"mousemove_relative", "--", "0", "-700"});
			EXPECT_TRUE(program.waitForOutput("RAW 0 0", orbtest::WaitDeadline, from)) << program.out();
		}
		else
		{
			EXPECT_LT(*x, 0) << program.out();
		}
		program.signal(SIGTERM);
		EXPECT_EQ(program.wait(), 0) << program.err();
	}
}

// The clip outlives what happens to the window: the focus taken by another program and given back while the
// pointer stays inside (so no pointer crossing tells the window), and a move of the window, which the clip follows.
TEST_F(CursorOnDisplay, TheClipHoldsAfterALossOfFocusAndFollowsAMovedWindow)
{
	orbtest::RunningProgram program{CursorWindowProgram, Env("clip")};
	ASSERT_TRUE(program.waitForOutput("RAW 600 300")) << program.err();
	ASSERT_TRUE(program.waitForOutput("FOCUS 1")) << program.out();
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty()) << "no visible window titled \"" << title << "\"";
	EXPECT_EQ(PushedLeft(program, window), 0) << program.out();

	orbtest::MovePointer(window, 600, 300);
	{
		orbtest::OtherWindow other;
		const std::size_t from = program.out().size();
		ASSERT_TRUE(other.focus());
		ASSERT_TRUE(program.waitForOutput("FOCUS 0", orbtest::WaitDeadline, from)) << program.out();
	}
	const std::size_t from = program.out().size();
	orbtest::Xdotool({"windowfocus", "--sync", window});
	ASSERT_TRUE(program.waitForOutput("FOCUS 1", orbtest::WaitDeadline, from)) << program.out();
	EXPECT_EQ(PushedLeft(program, window), 0) << "after the focus came back\n" << program.out();

	// The pointer stays where it is on the screen, so the program reads it elsewhere in the moved client.
	const orbtest::WindowGeometry before = orbtest::GetWindowGeometry(window);
	const std::size_t moved = program.out().size();
	orbtest::Xdotool({"windowmove", "--sync", window, std::to_string(before.x - 100), std::to_string(before.y + 60)});
	ASSERT_TRUE(WaitForReading(program, moved, [](auto) { return true; })) << program.out();
	EXPECT_EQ(PushedLeft(program, window), 0) << "after the window moved\n" << program.out();

	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}
