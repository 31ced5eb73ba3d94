// Typed text and input-method compositions on the X display: text typed with xdotool, Delete held down, and
// compositions the program pushes through SDL's editing events.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <unistd.h>
#include "support/DeadKey.hpp"
#include "support/RemappedKey.hpp"
#include "support/RunningProgram.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string TextInputProgram = std::string{ORB_PROGRAM_DIR} + "/prog_text_input";

	class TextInputOnDisplay : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			title = "Orbak text test " + std::to_string(getpid()) + " " +
			        ::testing::UnitTest::GetInstance()->current_test_info()->name();
		}

		std::vector<std::string> Env(const std::string& testCase, const std::string& more = {}) const
		{
			std::vector<std::string> env{"ORB_TEST_CASE=" + testCase, "ORB_TEST_TITLE=" + title};
			if (!more.empty())
			{
				env.push_back(more);
			}
			return env;
		}

		std::string title;
	};

	struct CharLine
	{
		std::vector<std::string> codes;
		long deleteAt = -1;
		bool downFrame = false;
	};

	// The program's "CHARS" lines, one per frame with characters.
	std::vector<CharLine> CharLines(const std::string& out)
	{
		std::vector<CharLine> lines;
		std::istringstream in{out};
		for (std::string line; std::getline(in, line);)
		{
			if (line.rfind("CHARS ", 0) != 0)
			{
				continue;
			}
			CharLine l;
			std::istringstream words{line.substr(6)};
			for (std::string w; words >> w;)
			{
				if (w == "DEL_AT")
				{
					words >> l.deleteAt;
				}
				else if (w == "DOWN_FRAME")
				{
					l.downFrame = true;
				}
				else
				{
					l.codes.push_back(w);
				}
			}
			lines.push_back(l);
		}
		return lines;
	}
} // namespace

TEST_F(TextInputOnDisplay, TypedTextWithAnEmojiArrivesAsCodePoints)
{
	orbtest::RunningProgram program{TextInputProgram, Env("type")};
	ASSERT_TRUE(program.waitForOutput("READY")) << program.err();
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty());
	// One character each, the cat outside the Basic Multilingual Plane too. Each has a key of its own while the
	// test types: xdotool gives a character missing from the key map a spare key only for its press and release,
	// and a program that reads the press after the key map was put back (a busy machine) sees no character.
	const orbtest::RemappedKey eacute{'b', {0xe9}};
	const orbtest::RemappedKey euro{'c', {0x20ac}};
	const orbtest::RemappedKey cat{'d', {0x0101f408}};
	ASSERT_TRUE(eacute.ok() && euro.ok() && cat.ok());
	EXPECT_TRUE(orbtest::RepeatUntil(
	    "the typed text to arrive",
	    [&] {
		    orbtest::Xdotool({"windowfocus", "--sync", window});
		    orbtest::Xdotool({"type", "aé€🐈"});
	    },
	    [&] { return program.hasOutput("61 E9 20AC 1F408"); }, 5s))
	    << program.out();
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(TextInputOnDisplay, HeldDeleteRepeatsAfterADelayOncePerFrameAtMost)
{
	orbtest::RunningProgram program{TextInputProgram, Env("type")};
	ASSERT_TRUE(program.waitForOutput("READY")) << program.err();
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty());
	ASSERT_TRUE(orbtest::RepeatUntil(
	    "Delete to go down",
	    [&] {
		    orbtest::Xdotool({"windowfocus", "--sync", window});
		    orbtest::Xdotool({"keydown", "Delete"});
	    },
	    [&] { return program.hasOutput("DOWN_FRAME"); }, 5s))
	    << program.out();
	const auto heldASecond = program.waitForOutput("HELD_1S");
	orbtest::Xdotool({"keyup", "Delete"});
	ASSERT_TRUE(heldASecond) << program.out();

	std::vector<CharLine> deletes;
	for (const auto& l : CharLines(program.out()))
	{
		if (l.deleteAt >= 0)
		{
			deletes.push_back(l);
		}
	}
	ASSERT_GE(deletes.size(), 3u) << program.out();
	EXPECT_TRUE(deletes.front().downFrame);
	EXPECT_EQ(deletes.front().deleteAt < 330, true) << deletes.front().deleteAt;
	for (std::size_t i = 0; i < deletes.size(); ++i)
	{
		EXPECT_EQ(std::count(deletes[i].codes.begin(), deletes[i].codes.end(), "7F"), 1) << "frame " << i;
		if (i > 0)
		{
			// The first repeat comes only after the delay.
			EXPECT_GE(deletes[i].deleteAt, 330) << program.out();
		}
	}
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(TextInputOnDisplay, CompositionsReachTheGameAndTheOverlay)
{
	orbtest::RunningProgram program{TextInputProgram, Env("compose")};
	for (const char* line : {"OVERLAY かんじ", "STATE 1 2", "CANDIDATES 0", "NO_DELETE_WHILE_COMPOSING", "EDITING かんじ",
	                         "OVERLAY_CLEARED", "COMMITTED 漢字", "EDITING へ", "DISABLED_EMPTY",
	                         "TYPING_WITHOUT_COMPOSITION", "ENABLED_AGAIN", "DONE"})
	{
		ASSERT_TRUE(program.waitForOutput(line)) << program.out() << program.err();
	}
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(TextInputOnDisplay, SwitchingTheInputMethodDropsAPendingDeadKey)
{
	const orbtest::DeadAcuteKey dead;
	ASSERT_TRUE(dead.ready());
	// Typed into the window: the accent, then a. Without a reset they compose; with one the a comes alone.
	const auto typeAccentThenA = [&](const bool reset)
	{
		orbtest::RunningProgram program{TextInputProgram,
		                                Env("deadkey", reset ? "ORB_TEST_RESET=1" : "ORB_TEST_RESET=0")};
		EXPECT_TRUE(program.waitForOutput("READY")) << program.err();
		const std::string window = orbtest::FindWindow(title, true);
		EXPECT_FALSE(window.empty());
		// Held until the program has seen it, so that press and release do not fall into one frame.
		EXPECT_TRUE(orbtest::RepeatUntil(
		    "the dead key to go down",
		    [&] {
			    orbtest::Xdotool({"windowfocus", "--sync", window});
			    orbtest::Xdotool({"keydown", "dead_acute"});
		    },
		    [&] { return program.hasOutput("DEAD_DOWN"); }, 5s))
		    << program.out();
		orbtest::Xdotool({"keyup", "dead_acute"});
		EXPECT_TRUE(program.waitForOutput("DEAD_UP")) << program.out() << program.err();
		std::string chars;
		EXPECT_TRUE(orbtest::RepeatUntil(
		    "a to arrive", [&] { orbtest::Xdotool({"type", "a"}); },
		    [&] {
			    const std::string& out = program.out();
			    program.readOutput();
			    const auto at = out.find("CHARS ");
			    if (at != std::string::npos)
			    {
				    chars = out.substr(at + 6, out.find('\n', at) - at - 6);
			    }
			    return !chars.empty();
		    },
		    5s))
		    << program.out();
		program.signal(SIGTERM);
		EXPECT_EQ(program.wait(), 0) << program.err();
		return chars;
	};
	const std::string composed = typeAccentThenA(false);
	if (composed != "E1")
	{
		GTEST_SKIP() << "the display's input method does not compose the dead key (typed: " << composed << ")";
	}
	EXPECT_EQ(typeAccentThenA(true), "61");
}
