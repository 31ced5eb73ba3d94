// Dragging a file out of an engine window on the X display, driven by the pointer and keyboard (xdotool): another
// engine program takes the drop with the file's absolute path and the drop position and the source gets the copy
// effect; escape, both buttons and a release over the root give none, and the source goes on dragging. A fake
// target shows that its status decides the effect, that Shift proposes moving, and what the drop carries.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "support/RunningProgram.hpp"
#include "support/XdndTarget.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string DragProgram = std::string{ORB_PROGRAM_DIR} + "/prog_drag";

	// The source's window at x 0, the target's at x 600, both 400 x 300 at the top of the 1280 x 1024 screen.
	class DragOut : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			const std::string id = std::to_string(getpid());
			m_dir = std::filesystem::canonical(::testing::TempDir()).string() + "/orbak-drag-" + id;
			std::filesystem::create_directories(m_dir);
			// A name a URI must escape: a blank, a percent sign and a letter outside ASCII.
			std::ofstream{m_dir + "/" + FileName} << "dragged";
			m_target.emplace(DragProgram, std::vector<std::string>{"ORB_TEST_TITLE=Orbak drag target " + id,
			                                                       "ORB_TEST_ROLE=target", "ORB_TEST_X=600"});
			m_source.emplace(DragProgram,
			                 std::vector<std::string>{"ORB_TEST_TITLE=Orbak drag source " + id, "ORB_TEST_ROLE=source",
			                                          "ORB_TEST_X=0", "ORB_TEST_FILE=" + FileName},
			                 m_dir);
			ASSERT_TRUE(m_target->waitForOutput("READY")) << m_target->err();
			ASSERT_TRUE(m_source->waitForOutput("READY 0")) << m_source->err();
			m_sourceWindow = orbtest::FindWindow("Orbak drag source " + id, true);
			m_targetWindow = orbtest::FindWindow("Orbak drag target " + id, true);
			ASSERT_FALSE(m_sourceWindow.empty());
			ASSERT_FALSE(m_targetWindow.empty());
			ASSERT_TRUE(orbtest::WaitUntil("the windows side by side",
			                               [&] {
				                               return orbtest::GetWindowGeometry(m_sourceWindow).x == 0 &&
				                                      orbtest::GetWindowGeometry(m_targetWindow).x == 600;
			                               }));
		}

		void TearDown() override
		{
			// A test that failed in the middle of a drag leaves nothing held on the display the next tests share.
			orbtest::Xdotool({"mouseup", "1"});
			orbtest::Xdotool({"mouseup", "3"});
			orbtest::Xdotool({"keyup", "shift"});
			for (auto* program : {&m_source, &m_target})
			{
				if (*program)
				{
					(*program)->signal(SIGTERM);
					EXPECT_EQ((*program)->wait(), 0) << (*program)->err();
				}
			}
			std::filesystem::remove_all(m_dir);
		}

		// Presses the left button over the source, which starts drag number n.
		void press(const int n)
		{
			ASSERT_TRUE(m_source->waitForOutput("READY " + std::to_string(n))) << m_source->out();
			orbtest::MovePointer(m_sourceWindow, 200, 150);
			orbtest::Xdotool({"mousedown", "1"});
			ASSERT_TRUE(m_source->waitForOutput("PRESSED " + std::to_string(n))) << m_source->out();
		}

		// Moves the pointer over the target and waits until the drag is seen there; the target's output up to
		// then.
		std::size_t overTarget(const int x, const int y)
		{
			const std::size_t from = m_target->out().size();
			orbtest::MovePointer(m_targetWindow, x, y);
			EXPECT_TRUE(m_target->waitForOutput("DRAG_OVER " + std::to_string(x) + " " + std::to_string(y),
			                                    orbtest::WaitDeadline, from))
			    << m_target->out() << m_source->out();
			return from;
		}

		void dropOnTarget(const int n, const int x, const int y)
		{
			press(n);
			overTarget(x, y);
			orbtest::Xdotool({"mouseup", "1"});
			EXPECT_TRUE(m_target->waitForOutput("DROPPED " + m_dir + "/" + FileName + " AT " + std::to_string(x) + " " +
			                                    std::to_string(y)))
			    << m_target->out();
			EXPECT_TRUE(m_source->waitForOutput("DRAG " + std::to_string(n) + " COPY")) << m_source->out();
			EXPECT_TRUE(orbtest::WaitUntil("the pointer free", orbtest::PointerIsFree));
		}

		static inline const std::string FileName = "drag me 100% ü.txt";
		std::string m_dir;
		std::optional<orbtest::RunningProgram> m_source, m_target;
		std::string m_sourceWindow, m_targetWindow;
	};
} // namespace

TEST_F(DragOut, AFileDroppedOnAnotherEngineWindowIsCopiedAndCancelledDragsGiveNone)
{
	dropOnTarget(0, 120, 80);

	// Each way of ending without a drop, with the buttons then released; the source carries on each time.
	const struct
	{
		const char* what;
		bool overTarget;
		std::vector<std::vector<std::string>> end;
		std::vector<std::vector<std::string>> release;
	} cancels[] = {
	    {"escape", true, {{"key", "Escape"}}, {{"mouseup", "1"}}},
	    {"both buttons", true, {{"mousedown", "3"}}, {{"mouseup", "3"}, {"mouseup", "1"}}},
	    {"release over the root", false, {{"mousemove", "1100", "900"}, {"mouseup", "1"}}, {}},
	};
	int n = 1;
	for (const auto& c : cancels)
	{
		SCOPED_TRACE(c.what);
		press(n);
		const std::size_t from = c.overTarget ? overTarget(150, 100) : m_target->out().size();
		for (const auto& args : c.end)
		{
			orbtest::Xdotool(args);
		}
		EXPECT_TRUE(m_source->waitForOutput("DRAG " + std::to_string(n) + " NONE")) << m_source->out();
		if (c.overTarget)
		{
			EXPECT_TRUE(m_target->waitForOutput("DRAG_LEFT", orbtest::WaitDeadline, from)) << m_target->out();
		}
		for (const auto& args : c.release)
		{
			orbtest::Xdotool(args);
		}
		EXPECT_TRUE(orbtest::WaitUntil("the pointer free", orbtest::PointerIsFree));
		++n;
	}

	// Still dragging: a last drop arrives, and the cancelled drags dropped nothing.
	dropOnTarget(n, 200, 150);
	std::size_t drops = 0;
	for (std::size_t at = m_target->out().find("DROPPED "); at != std::string::npos;
	     at = m_target->out().find("DROPPED ", at + 1))
	{
		++drops;
	}
	EXPECT_EQ(drops, 2u) << m_target->out();
}

TEST_F(DragOut, TheTargetsStatusDecidesTheEffectAndADropBringsTheFileAsAnEscapedUri)
{
	const std::string uri = "file://" + m_dir + "/drag%20me%20100%25%20%C3%BC.txt\r\n";
	// The source proposes copying, and moving while Shift is held.
	const struct
	{
		bool accept;
		const char* action;
		bool shift;
		const char* proposed;
		const char* effect;
		bool viaProxy = false;
	} cases[] = {
	    {false, "XdndActionCopy", false, "XdndActionCopy", "NONE"},
	    {true, "XdndActionMove", true, "XdndActionMove", "MOVE"},
	    {true, "XdndActionCopy", false, "XdndActionCopy", "COPY"},
	    // An action outside the allowed copy and move is no effect.
	    {true, "XdndActionLink", false, "XdndActionCopy", "NONE"},
	    // A window that takes drops through its proxy, as desktops do.
	    {true, "XdndActionCopy", false, "XdndActionCopy", "COPY", true},
	};
	int n = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string{c.action} + (c.accept ? " accepted" : " refused") + (c.viaProxy ? " by a proxy" : ""));
		orbtest::XdndTarget target{600, 500, c.accept, c.action, c.viaProxy};
		ASSERT_TRUE(target.connected());
		ASSERT_TRUE(orbtest::WaitUntil("the fake target shown",
		                               [&] { return orbtest::GetWindowGeometry(target.window()).y == 500; }));
		press(n);
		if (c.shift)
		{
			orbtest::Xdotool({"keydown", "shift"});
		}
		orbtest::MovePointer(target.window(), 100, 100);
		EXPECT_TRUE(
		    orbtest::WaitUntil("the drag over the fake target", [&] { return target.proposed() == c.proposed; }))
		    << target.proposed();
		orbtest::Xdotool({"mouseup", "1"});
		EXPECT_TRUE(m_source->waitForOutput("DRAG " + std::to_string(n) + " " + c.effect)) << m_source->out();
		if (c.shift)
		{
			orbtest::Xdotool({"keyup", "shift"});
		}
		const bool dropped = std::string{c.effect} != "NONE";
		EXPECT_EQ(target.received(), dropped ? uri : "");
		// Stamped with the server's time of the input events, which the target converts the selection at.
		EXPECT_NE(target.positionTime(), 0u);
		if (dropped)
		{
			EXPECT_NE(target.dropTime(), 0u);
			EXPECT_GE(target.dropTime(), target.positionTime());
		}
		// A drop that is not taken leaves the target (the message may still be on its way).
		if (dropped)
		{
			EXPECT_FALSE(target.left());
		}
		else
		{
			EXPECT_TRUE(orbtest::WaitUntil("the drag to leave the fake target", [&] { return target.left(); }));
		}
		EXPECT_TRUE(orbtest::WaitUntil("the pointer free", orbtest::PointerIsFree));
		++n;
	}
}
