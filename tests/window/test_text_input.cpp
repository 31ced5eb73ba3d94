// The text-input component without a window: characters through the window procedure, one frame each.
#include <gtest/gtest.h>
#include "InputTestSupport.hpp"
#include "platform/imm32/Imm.hpp"
#include "foundation/Format.hpp"
#include "foundation/Unicode.hpp"
#include "window/CTextInput.hpp"
#include "window/WindowProc.hpp"

using namespace orb;

namespace
{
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
		EXPECT_EQ(detail::WindowProc(nullptr, m.message, m.code, 0), m.result) << m.message << " " << m.code;
	}
	text().update();
	EXPECT_EQ(text().getChars(), String{U"a\U0001F408"} + String(1, char32{0xD83D}));
	text().update();
	EXPECT_TRUE(text().getChars().isEmpty());
}

TEST_F(TextInputFrames, WithoutAWindowTheInputMethodIsInertAndSwitchingItIsHarmless)
{
	LPARAM l = 0;
	auto& input = static_cast<CTextInput&>(text());
	EXPECT_FALSE(input.handleMessage(WM_IME_STARTCOMPOSITION, 0, &l));
	text().enableIME(false);
	text().enableIME(true);
	text().update();
	EXPECT_TRUE(text().getEditingText().isEmpty());
	EXPECT_TRUE(text().getCandidates().empty());
	EXPECT_EQ(text().getCandidateState(), (std::pair<int32, int32>{0, 0}));
}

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
		platform::imm32::SetCandidateList(context, list, c.selection, c.pageSize);
		LPARAM l = 1;
		EXPECT_EQ(bridge.handleMessage(window, WM_IME_NOTIFY, IMN_OPENCANDIDATE, &l), 1);
		text().update();
		EXPECT_EQ(text().getCandidates(), c.expected) << c.count << " " << c.selection << " " << c.pageSize;
	}
	// Closed, the list is gone from the game too.
	platform::imm32::SetCandidateList(context, {}, 0, 0);
	LPARAM l = 1;
	EXPECT_EQ(bridge.handleMessage(window, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, &l), 1);
	text().update();
	EXPECT_TRUE(text().getCandidates().empty());
	bridge.shutdown();
}
