// Whole-engine runs on the X display: the first frame shows the window, closing and Escape end the loop
// with their log lines, the title reaches the real window, and input injected on the display or through
// SDL's queue reaches the keyboard and mouse states.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <unistd.h>
#include "support/RunningProgram.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string WindowLoopProgram = std::string{ORB_PROGRAM_DIR} + "/prog_window_loop";

	class WindowLoop : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			title = "Orbak window test " + std::to_string(getpid()) + " " +
			        ::testing::UnitTest::GetInstance()->current_test_info()->name();
		}

		std::vector<std::string> Env(const std::string& testCase) const
		{
			return {"ORB_TEST_CASE=" + testCase, "ORB_TEST_TITLE=" + title};
		}

		std::string title;
	};

	bool Contains(const std::string& text, const std::string& part)
	{
		return text.find(part) != std::string::npos;
	}

	// Sends the xdotool command until the program ends.
	::testing::AssertionResult EndsOn(orbtest::RunningProgram& program, const std::vector<std::string>& xdotool)
	{
		return orbtest::RepeatUntil(
		    "the program to end on xdotool " + xdotool.front() + " " + xdotool.back(),
		    [&] { orbtest::Xdotool(xdotool); }, [&] { return program.hasEnded(); }, 5s);
	}

	// Holds the button or key down (xdotool mousedown/keydown) until the program reports it, then lets it go:
	// a press and release between two frames is never seen as down.
	::testing::AssertionResult PressUntilSeen(orbtest::RunningProgram& program, const std::string& window,
	                                          const std::string& down, const std::string& up,
	                                          const std::string& which, const std::string& seen)
	{
		const auto result = orbtest::RepeatUntil(
		    "the program to write " + seen,
		    [&] { orbtest::Xdotool({up, "--window", window, which, down, "--window", window, which}); },
		    [&] { return program.hasOutput(seen); }, 3s);
		orbtest::Xdotool({up, "--window", window, which});
		return result;
	}
} // namespace

TEST_F(WindowLoop, AProgramThatFindsNoDisplayIsNotWaitedFor)
{
	const std::string unserved = orbtest::UnservedDisplay();
	std::vector<std::string> env = Env("loop");
	env.push_back("DISPLAY=" + unserved);
	orbtest::RunningProgram program{WindowLoopProgram, env};
	const auto start = std::chrono::steady_clock::now();
	EXPECT_TRUE(program.findWindow(title, true).empty());
	// The search ends with the program, long before its deadline.
	EXPECT_LT(std::chrono::steady_clock::now() - start, orbtest::WaitDeadline / 2);
	EXPECT_TRUE(program.hasEnded());
	EXPECT_EQ(program.wait(), -1);
	EXPECT_TRUE(Contains(program.err(), "the X display \"" + unserved + "\" could not be opened")) << program.err();
}

TEST_F(WindowLoop, FirstUpdateShowsTheWindowAndEscapeEndsTheLoop)
{
	// The program holds its first frame back until this file exists.
	const std::string go = ::testing::TempDir() + "orbak-window-loop-go-" + std::to_string(getpid());
	std::remove(go.c_str());
	auto env = Env("slow_start");
	env.push_back("ORB_TEST_GO_FILE=" + go);
	orbtest::RunningProgram program{WindowLoopProgram, env};
	ASSERT_TRUE(program.waitForOutput("BEFORE_FIRST_UPDATE")) << program.err();
	// The window exists with its title but stays unmapped until the first frame.
	EXPECT_FALSE(orbtest::FindWindow(title, false).empty()) << "no window titled \"" << title << "\"";
	EXPECT_TRUE(orbtest::FindWindow(title, true, 0ms).empty());
	std::ofstream{go};
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	std::remove(go.c_str());
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty()) << "no visible window titled \"" << title << "\"";

	EXPECT_TRUE(EndsOn(program, {"key", "--window", window, "Escape"}));
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.out(), "LOOP_ENDED"));
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): `UserAction::EscapeKeyDown` has occurred"))
	    << program.err();
	EXPECT_TRUE(Contains(program.err(), "✅ Orbak engine has terminated"));
}

TEST_F(WindowLoop, CloseRequestEndsTheLoopAsTheCloseButton)
{
	orbtest::RunningProgram program{WindowLoopProgram, Env("loop")};
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	ASSERT_FALSE(orbtest::FindWindow(title, true).empty()) << "no visible window titled \"" << title << "\"";
	// The desktop's quit request (SIGTERM reaches SDL as its quit event) becomes the close message.
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): `UserAction::CloseButtonClicked` has occurred"))
	    << program.err();
	EXPECT_TRUE(Contains(program.out(), "LOOP_ENDED"));
}

TEST_F(WindowLoop, CloseButtonEndsTheLoop)
{
	orbtest::RunningProgram program{WindowLoopProgram, Env("close_event")};
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): `UserAction::CloseButtonClicked` has occurred"))
	    << program.err();
}

TEST_F(WindowLoop, SystemExitEndsTheLoop)
{
	orbtest::RunningProgram program{WindowLoopProgram, Env("exit")};
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): System::Exit() has been called")) << program.err();
}

TEST_F(WindowLoop, InjectedKeysAndClicksReachTheInputStates)
{
	orbtest::RunningProgram program{WindowLoopProgram, Env("keys")};
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty()) << "no visible window titled \"" << title << "\"";
	// Events go to this window only, never to whatever else is on the display.
	orbtest::Xdotool({"mousemove", "--window", window, "100", "100"});
	EXPECT_TRUE(PressUntilSeen(program, window, "mousedown", "mouseup", "1", "REAL_MOUSEL_DOWN")) << program.out();
	EXPECT_TRUE(PressUntilSeen(program, window, "keydown", "keyup", "a", "REAL_A_DOWN")) << program.out();
	EXPECT_TRUE(EndsOn(program, {"key", "--window", window, "Escape"}));
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(WindowLoop, PushedEventsGiveOneFrameOfDownAndUpAndTheWheel)
{
	orbtest::RunningProgram program{WindowLoopProgram, Env("pushed")};
	EXPECT_EQ(program.wait(), 0) << program.err();
	const std::string& out = program.out();
	EXPECT_TRUE(Contains(out, "A_DOWN MOUSEL_DOWN")) << out;
	EXPECT_TRUE(Contains(out, "HELD")) << out;
	EXPECT_FALSE(Contains(out, "NOT_HELD")) << out;
	EXPECT_TRUE(Contains(out, "A_UP MOUSEL_UP")) << out;
	EXPECT_TRUE(Contains(out, "WHEEL 2 WHEELH 1")) << out;
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): `UserAction::MouseButtonDown` has occurred"))
	    << program.err();
}

TEST_F(WindowLoop, TitleReachesTheRealWindow)
{
	const std::string prefix = title;
	title += " ✓ Pelmora";
	orbtest::RunningProgram program{WindowLoopProgram, Env("loop")};
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	const std::string window = orbtest::FindWindow(prefix, true);
	ASSERT_FALSE(window.empty()) << "no visible window titled " << title;
	// The desktop's UTF-8 title property.
	EXPECT_EQ(orbtest::Xdotool({"getwindowname", window}), title + "\n");
	EXPECT_TRUE(EndsOn(program, {"key", "--window", window, "Escape"}));
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(WindowLoop, AnErrorEscapingMainLeavesFullscreenBeforeItsBox)
{
	orbtest::RunningProgram program{WindowLoopProgram, Env("error_in_fullscreen")};
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.out(), "FULLSCREEN")) << program.out();
	EXPECT_FALSE(Contains(program.out(), "NOT_FULLSCREEN")) << program.out();
	EXPECT_TRUE(Contains(program.out(), "Application Error fullscreen=0")) << program.out();
}
