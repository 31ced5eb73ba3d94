// Whole-engine runs on the X display: the first frame shows the window, closing and Escape end the loop
// with their log lines, the title reaches the real window, and input injected on the display or through
// SDL's queue reaches the keyboard and mouse states.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include "support/RunningProgram.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string Program = std::string{ORB_PROGRAM_DIR} + "/prog_window_loop";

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
} // namespace

TEST_F(WindowLoop, FirstUpdateShowsTheWindowAndEscapeEndsTheLoop)
{
	orbtest::RunningProgram program{Program, Env("slow_start")};
	ASSERT_TRUE(program.waitForOutput("BEFORE_FIRST_UPDATE")) << program.err();
	// The window exists with its title but stays unmapped until the first frame.
	EXPECT_FALSE(orbtest::FindWindow(title, false, 3s).empty());
	EXPECT_TRUE(orbtest::FindWindow(title, true, 0ms).empty());
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	const std::string window = orbtest::FindWindow(title, true, 5s);
	ASSERT_FALSE(window.empty());

	orbtest::Xdotool({"key", "--window", window, "Escape"});
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.out(), "LOOP_ENDED"));
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): `UserAction::EscapeKeyDown` has occurred"))
	    << program.err();
	EXPECT_TRUE(Contains(program.err(), "✅ Orbak engine has terminated"));
}

TEST_F(WindowLoop, CloseRequestEndsTheLoopAsTheCloseButton)
{
	orbtest::RunningProgram program{Program, Env("loop")};
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	ASSERT_FALSE(orbtest::FindWindow(title, true, 5s).empty());
	// The desktop's quit request (SIGTERM reaches SDL as its quit event) becomes the close message.
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): `UserAction::CloseButtonClicked` has occurred"))
	    << program.err();
	EXPECT_TRUE(Contains(program.out(), "LOOP_ENDED"));
}

TEST_F(WindowLoop, CloseButtonEndsTheLoop)
{
	orbtest::RunningProgram program{Program, Env("close_event")};
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): `UserAction::CloseButtonClicked` has occurred"))
	    << program.err();
}

TEST_F(WindowLoop, SystemExitEndsTheLoop)
{
	orbtest::RunningProgram program{Program, Env("exit")};
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): System::Exit() has been called")) << program.err();
}

TEST_F(WindowLoop, InjectedKeysAndClicksReachTheInputStates)
{
	orbtest::RunningProgram program{Program, Env("keys")};
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	const std::string window = orbtest::FindWindow(title, true, 5s);
	ASSERT_FALSE(window.empty());
	// Events go to this window only, never to whatever else is on the display. Each press is held for a while
	// (a press and release between two frames is never seen as down) and repeated if the first is lost.
	orbtest::Xdotool({"mousemove", "--window", window, "100", "100"});
	bool clicked = false;
	for (int attempt = 0; attempt < 5 && !clicked; ++attempt)
	{
		orbtest::Xdotool({"mousedown", "--window", window, "1", "sleep", "0.2", "mouseup", "--window", window, "1"});
		clicked = program.waitForOutput("REAL_MOUSEL_DOWN", 1s);
	}
	EXPECT_TRUE(clicked) << program.out();
	bool typed = false;
	for (int attempt = 0; attempt < 5 && !typed; ++attempt)
	{
		orbtest::Xdotool({"keydown", "--window", window, "a", "sleep", "0.2", "keyup", "--window", window, "a"});
		typed = program.waitForOutput("REAL_A_DOWN", 1s);
	}
	EXPECT_TRUE(typed) << program.out();
	orbtest::Xdotool({"key", "--window", window, "Escape"});
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(WindowLoop, PushedEventsGiveOneFrameOfDownAndUpAndTheWheel)
{
	orbtest::RunningProgram program{Program, Env("pushed")};
	EXPECT_EQ(program.wait(), 0) << program.err();
	const std::string& out = program.out();
	EXPECT_TRUE(Contains(out, "A_DOWN MOUSEL_DOWN")) << out;
	EXPECT_TRUE(Contains(out, "HELD")) << out;
	EXPECT_FALSE(Contains(out, "NOT_HELD")) << out;
	EXPECT_TRUE(Contains(out, "A_UP MOUSEL_UP")) << out;
	EXPECT_TRUE(Contains(out, "WHEEL 2")) << out;
	EXPECT_TRUE(Contains(program.err(), "🚪 System::Update(): `UserAction::MouseButtonDown` has occurred"))
	    << program.err();
}

TEST_F(WindowLoop, TitleReachesTheRealWindow)
{
	const std::string prefix = title;
	title += " ✓ Pelmora";
	orbtest::RunningProgram program{Program, Env("loop")};
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	const std::string window = orbtest::FindWindow(prefix, true, 5s);
	ASSERT_FALSE(window.empty()) << "no window named " << title;
	// The desktop's UTF-8 title property.
	EXPECT_EQ(orbtest::Xdotool({"getwindowname", window}), title + "\n");
	orbtest::Xdotool({"key", "--window", window, "Escape"});
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(WindowLoop, AnErrorEscapingMainLeavesFullscreenBeforeItsBox)
{
	orbtest::RunningProgram program{Program, Env("error_in_fullscreen")};
	EXPECT_EQ(program.wait(), 0) << program.err();
	EXPECT_TRUE(Contains(program.out(), "FULLSCREEN")) << program.out();
	EXPECT_FALSE(Contains(program.out(), "NOT_FULLSCREEN")) << program.out();
	EXPECT_TRUE(Contains(program.out(), "Application Error fullscreen=0")) << program.out();
}
