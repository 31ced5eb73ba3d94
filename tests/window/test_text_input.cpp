// The text-input component without a window: characters through the window procedure, one frame each.
#include <gtest/gtest.h>
#include <cstdlib>
#include "InputTestSupport.hpp"
#include "platform/imm32/Imm.hpp"
#include "foundation/Format.hpp"
#include "foundation/Unicode.hpp"
#include "window/CTextInput.hpp"
#include "window/WindowProc.hpp"

using namespace orb;

namespace
{
	// Each test starts from an engine with a logger and an initialized text-input component, which
	// text() fetches from the engine.
	class TextInputFrames : public orbtest::EngineWithLogger
	{
	protected:
		void SetUp() override
		{
			orbtest::EngineWithLogger::SetUp();
			text().init();
		}
		[[nodiscard]] static IOrbakTextInput& text() { return *detail::Engine<IOrbakTextInput>(); }
	};
} // namespace

TEST_F(TextInputFrames, CharacterMessagesBetweenTwoFramesAreOneFramesText)
{
	const struct
	{
		UINT message;
		WPARAM code;
		LRESULT result;
	} messages[] = {
	    {WM_CHAR, 'a', 0},
	    {WM_UNICHAR, UNICODE_NOCHAR, 1},
	    {WM_UNICHAR, 0x1F408, 0},
	    {WM_CHAR, 0xD83D, 0},
	};
	for (const auto& m : messages)
	{
		// WindowProc is called with no window. The UNICODE_NOCHAR probe returns 1 and every other
		// message returns 0.
		EXPECT_EQ(detail::WindowProc(nullptr, m.message, m.code, 0), m.result) << m.message << " " << m.code;
	}
	text().update();
	// The characters come out in order. U+1F408 is kept whole, and the lone 0xD83D from WM_CHAR
	// stays as one char32 rather than being paired.
	EXPECT_EQ(text().getChars(), String{U"a\U0001F408"} + String(1, char32{0xD83D}));
	text().update();
	// update only shows the characters gathered since the previous update, so a frame with no
	// messages is empty.
	EXPECT_TRUE(text().getChars().isEmpty());
}

TEST_F(TextInputFrames, WithoutAWindowTheInputMethodIsInertAndSwitchingItIsHarmless)
{
	LPARAM l = 0;
	auto& input = static_cast<CTextInput&>(text());
	// With no window, the component does not handle the input method's messages.
	EXPECT_FALSE(input.handleMessage(WM_IME_STARTCOMPOSITION, 0, &l));
	text().enableIME(false);
	text().enableIME(true);
	text().update();
	EXPECT_TRUE(text().getEditingText().isEmpty());
	EXPECT_TRUE(text().getCandidates().empty());
	EXPECT_EQ(text().getCandidateState(), (std::pair<int32, int32>{0, 0}));
}

// Traced: 25 candidates, selection 11, page size 9 gives the page starting at 9, so c9 to c17.
// Selection 11 with page size 5 starts at 10, leaving c10 and c11. Page size 12 is cut to 9, and
// selection 20 falls in the page starting at 18. A page size of 0 gives the first nine, and 3
// candidates give all three.
TEST_F(TextInputFrames, TheCandidatesAreThePageOfTheSelectionAtMostNine)
{
	// A bridge of its own on a window handle that is only a key for the input contexts.
	const HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x5EED});
	auto& input = static_cast<CTextInput&>(text());
	IMEBridge bridge;
	bridge.setOwner(&input);
	bridge.reset();
	bridge.initialize(window);
	bridge.enable(window);
	ASSERT_TRUE(bridge.isEnabled());
	// The dummy handle is the key under which SetCandidateList and the bridge reach the same input
	// context.
	const HIMC context = ::ImmGetContext(window);
	const auto numbers = [](const DWORD from, const DWORD to)
	{
		Array<String> texts;
		for (DWORD i = from; i < to; ++i)
		{
			texts.push_back(U"c" + ToString(i));
		}
		return texts;
	};
	const struct
	{
		DWORD count, selection, pageSize;
		Array<String> expected;
	} cases[] = {
	    {25, 11, 9, numbers(9, 18)},   // the page of nine that holds the selection
	    {12, 11, 5, numbers(10, 12)},  // a last page shorter than the page size
	    {30, 20, 12, numbers(18, 27)}, // pages of ten and more are cut to pages of nine
	    {12, 7, 0, numbers(0, 9)},     // no page size: the first nine
	    {3, 0, 5, numbers(0, 3)},
	};
	for (const auto& c : cases)
	{
		std::vector<std::u16string> list;
		for (DWORD i = 0; i < c.count; ++i)
		{
			list.push_back(Unicode::ToWstring(U"c" + ToString(i)));
		}
		// Fills the context with c0 up to c(count-1), plus the case's selection and page size.
		platform::imm32::SetCandidateList(context, list, c.selection, c.pageSize);
		LPARAM l = 1;
		// The bridge consumes the open notification and returns 1.
		EXPECT_EQ(bridge.handleMessage(window, WM_IME_NOTIFY, IMN_OPENCANDIDATE, &l), 1);
		// The candidates reach the component only on update.
		text().update();
		EXPECT_EQ(text().getCandidates(), c.expected) << c.count << " " << c.selection << " " << c.pageSize;
	}
	// Closed, the list is gone from the game too.
	platform::imm32::SetCandidateList(context, {}, 0, 0);
	LPARAM l = 1;
	// An empty list and a close notification clear the component's candidates on the next update.
	EXPECT_EQ(bridge.handleMessage(window, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, &l), 1);
	text().update();
	EXPECT_TRUE(text().getCandidates().empty());
	bridge.shutdown();
}

// Each message is sent twice, once with the bridge enabled and once disabled. When disabled, every
// message returns 0 and leaves l at 7. When enabled, composition starts, composition updates and
// notification 0x0010 are consumed. WM_IME_SETCONTEXT zeroes l, so the input method draws none of
// its own windows.
TEST_F(TextInputFrames, TheBridgeConsumesTheCompositionMessagesAndHidesTheInputMethodsWindows)
{
	const HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x5EEE});
	IMEBridge bridge;
	bridge.setOwner(&static_cast<CTextInput&>(text()));
	bridge.reset();
	bridge.initialize(window);
	const struct
	{
		UINT message;
		WPARAM wParam;
		// Enabled and disabled.
		int enabled;
		LPARAM lParamAfter;
	} cases[] = {
	    {WM_IME_STARTCOMPOSITION, 0, 1, 7},       {WM_IME_COMPOSITION, 0, 1, 7},
	    {WM_IME_ENDCOMPOSITION, 0, 0, 7},         {WM_IME_SETCONTEXT, 1, 0, 0},
	    {WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0, 7}, {WM_IME_NOTIFY, 0x0010, 1, 7},
	};
	for (const bool enabled : {true, false})
	{
		// The ternary is used as a statement, choosing which call to make on each pass.
		enabled ? bridge.enable(window) : bridge.disable();
		for (const auto& c : cases)
		{
			LPARAM l = 7;
			EXPECT_EQ(bridge.handleMessage(window, c.message, c.wParam, &l), enabled ? c.enabled : 0)
			    << std::hex << c.message << " " << c.wParam << " enabled " << enabled;
			EXPECT_EQ(l, enabled ? c.lParamAfter : 7) << std::hex << c.message;
		}
	}
	bridge.shutdown();
}

TEST_F(TextInputFrames, AKoreanInputMethodSelectsNoCandidate)
{
	const HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x5EEF});
	IMEBridge bridge;
	bridge.setOwner(&static_cast<CTextInput&>(text()));
	bridge.reset();
	bridge.initialize(window);
	bridge.enable(window);
	const HIMC context = ::ImmGetContext(window);
	// LC_ALL is saved so it can be restored after the loop; an unset variable is saved as empty.
	const std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
	const struct
	{
		const char* locale;
		DWORD selection;
	} cases[] = {
	    {"ko_KR.UTF-8", static_cast<DWORD>(-1)},
	    {"ja_JP.UTF-8", 6},
	};
	for (const auto& c : cases)
	{
		// Without the IBus client the input language is the locale's.
		::setenv("LC_ALL", c.locale, 1);
		LPARAM l = 0;
		// Sent after LC_ALL changes, so the bridge reads the new locale's language before the
		// candidates open.
		bridge.handleMessage(window, WM_INPUTLANGCHANGE, 0, &l);
		platform::imm32::SetCandidateList(context, {u"c0", u"c1", u"c2", u"c3", u"c4", u"c5", u"c6", u"c7"}, 6, 5);
		l = 1;
		EXPECT_EQ(bridge.handleMessage(window, WM_IME_NOTIFY, IMN_OPENCANDIDATE, &l), 1);
		// Under the Korean locale the selection becomes DWORD(-1), while the Japanese locale keeps
		// 6. For both, eight candidates with page size 5 show c5 to c7.
		EXPECT_EQ(bridge.selection(), c.selection) << c.locale;
		// The page is still the one the input method selected on.
		text().update();
		EXPECT_EQ(text().getCandidates(), (Array<String>{U"c5", U"c6", U"c7"})) << c.locale;
	}
	// Puts back the saved LC_ALL, or unsets it if it was unset, so later tests see the environment
	// they started with.
	saved.empty() ? ::unsetenv("LC_ALL") : ::setenv("LC_ALL", saved.c_str(), 1);
	platform::imm32::SetCandidateList(context, {}, 0, 0);
	bridge.shutdown();
}
