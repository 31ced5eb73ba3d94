// The real pointer on the X display against one shape of each kind: hovering and clicking inside each, the
// boundary rules (a rectangle's right edge is out, a circle's rim in, a polygon's hole out, a point only
// itself), a press that enters a shape already held, and a right click.
#include <gtest/gtest.h>
#include <cstdlib>
#include <csignal>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>
#include "support/RunningProgram.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string MouseShapesProgram = std::string{ORB_PROGRAM_DIR} + "/prog_mouse_shapes";

	class MouseShapes : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			const std::string title = "Orbak mouse shapes " + std::to_string(getpid()) + " " +
			                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
			program = std::make_unique<orbtest::RunningProgram>(MouseShapesProgram,
			                                                    std::vector<std::string>{"ORB_TEST_TITLE=" + title});
			ASSERT_TRUE(program->waitForOutput("READY", 60s)) << program->err();
			window = orbtest::FindWindow(title, true, 60s);
			ASSERT_FALSE(window.empty()) << program->err();
		}

		void TearDown() override
		{
			if (program)
			{
				program->signal(SIGTERM);
				EXPECT_EQ(program->wait(60s), 0) << program->err();
			}
		}

		// Output from `from` up to the end of the line holding `text`; empty when it does not come.
		std::string waitFor(const std::string& text, const std::size_t from, const std::chrono::milliseconds timeout)
		{
			if (!program->waitForOutput(text, timeout, from)) return {};
			const std::string& out = program->out();
			const std::size_t end = out.find('\n', out.find(text, from));
			mark = end == std::string::npos ? out.size() : end + 1;
			return out.substr(from, mark - from);
		}

		// An absolute move is noticed with the next device motion, hence the final 1-pixel relative move.
		void moveTo(const int x, const int y)
		{
			orbtest::Xdotool({"mousemove", "--window", window, std::to_string(x - 1), std::to_string(y - 1)});
			orbtest::Xdotool({"mousemove_relative", "1", "1"});
			const std::string line = "CURSOR " + std::to_string(x) + " " + std::to_string(y) + "\n";
			ASSERT_FALSE(waitFor(line, mark, 60s).empty()) << "the program never saw " << line << program->out();
		}

		// Holds the button for a while (a press and release between two frames is never down) and repeats the
		// click while the program has not seen it; the output of the frames up to the release.
		std::string click(const std::string& button, const std::string& name)
		{
			const std::size_t from = mark;
			for (int attempt = 0; attempt < 5; ++attempt)
			{
				orbtest::Xdotool({"mousedown", "--window", window, button, "sleep", "0.2", "mouseup", "--window",
				                  window, button});
				if (program->waitForOutput(name + "_DOWN", 2s, from)) break;
			}
			return waitFor(name + "_UP\n", from, 60s);
		}

		std::unique_ptr<orbtest::RunningProgram> program;
		std::string window;
		std::size_t mark = 0;
	};

	struct Inside
	{
		const char* name;
		int x, y;
	};

	const Inside InsideEach[] = {
	    {"rect", 100, 90},     {"rectf", 250, 90},     {"circle", 400, 90},
	    {"ellipse", 550, 90},  {"triangle", 700, 110}, {"quad", 100, 280},
	    {"roundrect", 320, 275}, {"polygon", 470, 240}, {"point", 300, 500},
	};

	bool Contains(const std::string& text, const std::string& part)
	{
		return text.find(part) != std::string::npos;
	}
} // namespace

TEST_F(MouseShapes, HoverAndClickInsideEachShape)
{
	for (const Inside& s : InsideEach)
	{
		SCOPED_TRACE(s.name);
		const std::size_t before = mark;
		moveTo(s.x, s.y);
		EXPECT_FALSE(waitFor(std::string{"OVER "} + s.name + "\n", before, 60s).empty()) << program->out();
		const std::string clicked = click("1", "LEFT");
		EXPECT_TRUE(Contains(clicked, std::string{"LEFT_CLICKED "} + s.name + "\n")) << clicked;
		EXPECT_TRUE(Contains(clicked, std::string{"LEFT_RELEASED "} + s.name + "\n")) << clicked;
		EXPECT_EQ(clicked.find("LEFT_CLICKED"), clicked.rfind("LEFT_CLICKED")) << "one shape only: " << clicked;
		// Away to the empty corner: the shape reports the cursor gone.
		const std::size_t away = mark;
		moveTo(10 + static_cast<int>(&s - InsideEach), 590);
		EXPECT_FALSE(waitFor(std::string{"OUT "} + s.name + "\n", away, 60s).empty()) << program->out();
	}
}

TEST_F(MouseShapes, BoundaryRules)
{
	struct Case
	{
		const char* what;
		int x, y;
		const char* shape;
		bool clicked;
	} const cases[] = {
	    {"a rectangle's right edge", 150, 90, "rect", false},
	    {"a rectangle's bottom edge", 100, 130, "rect", false},
	    {"a circle's rim", 440, 90, "circle", true},
	    {"the polygon's hole", 550, 310, "polygon", false},
	    {"the polygon's hole edge", 520, 310, "polygon", true},
	    {"the point itself", 300, 500, "point", true},
	    {"one pixel off the point", 301, 500, "point", false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		moveTo(c.x, c.y);
		const std::string clicked = click("1", "LEFT");
		ASSERT_FALSE(clicked.empty()) << "the click was never seen: " << program->out();
		EXPECT_EQ(Contains(clicked, std::string{"LEFT_CLICKED "} + c.shape + "\n"), c.clicked) << clicked;
		moveTo(10, 590 - static_cast<int>(&c - cases));
	}
}

TEST_F(MouseShapes, AHeldPressEnteringAShapeIsNoClick)
{
	moveTo(30, 30);
	const std::size_t from = mark;
	bool down = false;
	for (int attempt = 0; attempt < 5 && !down; ++attempt)
	{
		orbtest::Xdotool({"mousedown", "--window", window, "1"});
		down = program->waitForOutput("LEFT_DOWN", 2s, from);
		if (!down) orbtest::Xdotool({"mouseup", "--window", window, "1"});
	}
	ASSERT_TRUE(down) << program->out();
	moveTo(100, 90);
	const std::string pressed = waitFor("LEFT_PRESSED rect\n", from, 60s);
	orbtest::Xdotool({"mouseup", "--window", window, "1"});
	const std::string released = waitFor("LEFT_UP\n", from, 60s);
	EXPECT_FALSE(pressed.empty()) << program->out();
	EXPECT_TRUE(Contains(released, "LEFT_RELEASED rect\n")) << released;
	EXPECT_FALSE(Contains(released, "LEFT_CLICKED")) << released;
}

TEST_F(MouseShapes, ARightClickIsOnlyARightClick)
{
	moveTo(100, 280);
	const std::string clicked = click("3", "RIGHT");
	EXPECT_TRUE(Contains(clicked, "RIGHT_CLICKED quad\n")) << clicked;
	EXPECT_TRUE(Contains(clicked, "RIGHT_PRESSED quad\n")) << clicked;
	EXPECT_TRUE(Contains(clicked, "RIGHT_RELEASED quad\n")) << clicked;
	EXPECT_FALSE(Contains(clicked, "LEFT_")) << clicked;
}
