// Switching the input method on or off first ends a dead key left pending in the keyboard state, so that it does
// not change the next character typed.
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include "platform/user32/User32.hpp"
#include "support/DeadKey.hpp"
#include "window/IMEBridge.hpp"

namespace
{
	int Press(const UINT vk, std::u16string* text = nullptr)
	{
		BYTE state[256] = {};
		WCHAR buffer[16] = {};
		const int n = ToUnicode(vk, MapVirtualKeyW(vk, MAPVK_VK_TO_VSC), state, buffer, 16, 0);
		if (text)
		{
			text->assign(buffer, buffer + std::max(n, 0));
		}
		return n;
	}
} // namespace

TEST(IMEKeyReset, SwitchingTheInputMethodEndsAPendingDeadKey)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	const orbtest::DeadAcuteKey dead;
	ASSERT_TRUE(dead.ready());
	orb::IMEBridge bridge;
	const struct
	{
		const char* what;
		std::function<void()> between;
		std::u16string next;
	} cases[] = {
	    {"nothing in between: the accent composes", [] {}, u"\u00E1"},
	    {"enabling", [&] { bridge.enableAfterKeyReset(nullptr); }, u"a"},
	    {"disabling", [&] { bridge.disableAfterKeyReset(nullptr); }, u"a"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_EQ(Press(VK_OEM_7), -1);
		c.between();
		std::u16string text;
		EXPECT_EQ(Press('A', &text), 1);
		EXPECT_EQ(text, c.next);
	}
	bridge.shutdown();
}
