/*
 * Tests the message-box layer through a hook that records each box's caption, text, flags and
 * calling thread, and returns a chosen answer. The fixture installs the hook before each test and
 * clears it afterwards, so the hook and the test body share the recorded Seen and the answer. The
 * cases check how style and buttons become flags, how box results become selections, which thread
 * shows the box, that nothing is shown over a fullscreen window, the two application boxes, and a
 * raw MessageBoxW call with no display.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include "platform/user32/MessageBox.hpp"
#include "runtime/ApplicationBox.hpp"
#include "runtime/MessageBox.hpp"

using namespace orb;

namespace
{
	// One box as the hook received it; caption and text arrive as std::string, so the tests
	// compare them with the narrow form of the UTF-32 text they passed.
	struct Seen
	{
		std::string caption, text;
		UINT flags = 0;
		std::thread::id thread;
	};

	// Answers every box with `answer` and remembers the last one.
	class MessageBoxTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The lambda captures this, so TearDown has to clear the hook before the fixture goes
			// away.
			platform::SetMessageBoxHook(
			    [this](const std::string& caption, const std::string& text, const UINT flags)
			    {
				    seen = Seen{caption, text, flags, std::this_thread::get_id()};
				    return answer;
			    });
		}
		void TearDown() override { platform::SetMessageBoxHook(nullptr); }

		// Returned by the hook as the box result; a test sets it before a call to choose what the
		// user pressed.
		int answer = IDOK;
		// Empty until a box reaches the hook, so ASSERT_TRUE(seen) proves a box was shown at all.
		std::optional<Seen> seen;
	};
} // namespace

TEST_F(MessageBoxTest, StyleAndButtonsGiveTheBoxFlags)
{
	struct Case
	{
		MessageBoxStyle style;
		MessageBoxButtons buttons;
		UINT flags;
	};
	const Case cases[] = {
	    {MessageBoxStyle::Default, MessageBoxButtons::OK, 0},
	    {MessageBoxStyle::Info, MessageBoxButtons::OK, 0x40},
	    {MessageBoxStyle::Warning, MessageBoxButtons::OKCancel, 0x30 | 0x1},
	    {MessageBoxStyle::Error, MessageBoxButtons::YesNo, 0x10 | 0x4},
	    {MessageBoxStyle::Question, MessageBoxButtons::YesNo, 0x20 | 0x4},
	};
	for (const auto& c : cases)
	{
		// Reset for each case so a box from the previous case cannot satisfy the checks.
		seen.reset();
		System::ShowMessageBox(U"Título", U"Text 😀", c.style, c.buttons);
		ASSERT_TRUE(seen);
		EXPECT_EQ(seen->flags, c.flags);
		EXPECT_EQ(seen->caption, "Título");
		EXPECT_EQ(seen->text, "Text 😀");
	}
}

TEST_F(MessageBoxTest, BoxResultGivesTheSelection)
{
	struct Case
	{
		int result;
		MessageBoxSelection selection;
	};
	// Only these four results map to selections; 0, 3 or any other result gives None.
	const Case cases[] = {{IDOK, MessageBoxSelection::OK},   {IDCANCEL, MessageBoxSelection::Cancel},
	                      {IDYES, MessageBoxSelection::Yes}, {IDNO, MessageBoxSelection::No},
	                      {0, MessageBoxSelection::None},    {3, MessageBoxSelection::None}};
	for (const auto& c : cases)
	{
		answer = c.result;
		EXPECT_EQ(System::ShowMessageBox(U"t", U"x", MessageBoxStyle::Question, MessageBoxButtons::YesNo), c.selection)
		    << "box result " << c.result;
	}
}

TEST_F(MessageBoxTest, BoxRunsOnAThreadOfItsOwn)
{
	System::ShowMessageBox(U"t", U"x", MessageBoxStyle::Info, MessageBoxButtons::OK);
	ASSERT_TRUE(seen);
	// The call returns only after the hook has run, yet the hook saw another thread id, so the box
	// runs on its own thread while the caller waits for the selection.
	EXPECT_NE(seen->thread, std::this_thread::get_id());
}

TEST_F(MessageBoxTest, NothingIsShownOverAFullscreenWindow)
{
	// The last argument says a fullscreen window is active; with true the call returns None and
	// never reaches the hook.
	EXPECT_EQ(detail::ShowMessageBox(U"t", U"x", MessageBoxStyle::Error, MessageBoxButtons::OK, true),
	          MessageBoxSelection::None);
	EXPECT_FALSE(seen);
}

TEST_F(MessageBoxTest, ApplicationBoxesHaveTheirCaptionAndIcon)
{
	ShowApplicationErrorBox(U"Error:\nbad <thing>");
	ASSERT_TRUE(seen);
	EXPECT_EQ(seen->caption, "Application Error");
	EXPECT_EQ(seen->text, "Error:\nbad <thing>");
	EXPECT_EQ(seen->flags, MB_ICONERROR | MB_OK);
	EXPECT_EQ(seen->thread, std::this_thread::get_id()) << "blocks the calling thread";

	ShowApplicationNoticeBox(U"WSAStartup() failed");
	EXPECT_EQ(seen->text, "WSAStartup() failed");
	EXPECT_EQ(seen->flags, MB_ICONINFORMATION | MB_OK);
}

TEST(MessageBoxWithoutDisplay, FailsCleanlyAndTheTextReachesStderr)
{
	// Records whether each display variable was set, so only the variables that existed are put
	// back and unset ones stay unset.
	struct SavedEnv
	{
		const char* name;
		std::optional<std::string> value;
	};
	SavedEnv saved[] = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}};
	for (auto& e : saved)
	{
		if (const char* v = std::getenv(e.name))
		{
			e.value = v;
		}
		::unsetenv(e.name);
	}

	::testing::internal::CaptureStderr();
	// With neither display variable set, the call returns 0 and writes the text to stderr as
	// "Caption: text".
	const int result = ::MessageBoxW(nullptr, u"Nothing to show on", u"Caption", MB_ICONWARNING | MB_OKCANCEL);
	const std::string err = ::testing::internal::GetCapturedStderr();

	for (const auto& e : saved)
	{
		if (e.value)
		{
			::setenv(e.name, e.value->c_str(), 1);
		}
	}
	EXPECT_EQ(result, 0);
	EXPECT_NE(err.find("Caption: Nothing to show on"), std::string::npos) << err;
}
