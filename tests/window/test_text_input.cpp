// The text-input component without a window: characters through the window procedure, one frame each.
#include <gtest/gtest.h>
#include "InputTestSupport.hpp"
#include "platform/imm32/Imm.hpp"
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
