// The layer's keyboard layout on the X display (the server's default US keymap): scan codes of virtual keys, the
// characters of keys with modifiers, dead keys composing with the next key, and a key map another program
// changes.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "platform/user32/User32.hpp"
#include "support/DeadKey.hpp"
#include "support/RemappedKey.hpp"
#include "support/WaitFor.hpp"

namespace
{
	constexpr BYTE Caps = 0xFF; // stands for Caps Lock switched on

	struct Typed
	{
		int result = 0;
		std::u16string text;
	};

	// One key pressed with the given keys held (Caps: Caps Lock toggled on).
	Typed Type(const UINT vk, std::initializer_list<BYTE> held = {})
	{
		BYTE state[256] = {};
		for (const BYTE h : held)
		{
			if (h == Caps)
			{
				state[VK_CAPITAL] = 0x01;
			}
			else
			{
				state[h] = 0x80;
			}
		}
		WCHAR buffer[16] = {};
		Typed typed;
		typed.result = ToUnicode(vk, MapVirtualKeyW(vk, MAPVK_VK_TO_VSC), state, buffer, 16, 0);
		typed.text.assign(buffer, buffer + std::max(typed.result, typed.result < 0 ? 1 : 0));
		return typed;
	}

	class KeyboardLayoutOnDisplay : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
		}
	};
} // namespace

TEST(KeyboardLayout, VirtualKeysMapToPCScanCodes)
{
	const struct
	{
		UINT vk, mapType, scan;
	} cases[] = {
	    {VK_SPACE, MAPVK_VK_TO_VSC, 0x39},
	    {'A', MAPVK_VK_TO_VSC, 0x1E},
	    {'Q', MAPVK_VK_TO_VSC, 0x10},
	    {'0', MAPVK_VK_TO_VSC, 0x0B},
	    {VK_RETURN, MAPVK_VK_TO_VSC, 0x1C},
	    {VK_ESCAPE, MAPVK_VK_TO_VSC, 0x01},
	    {VK_F1, MAPVK_VK_TO_VSC, 0x3B},
	    {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
	    {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
	    {VK_OEM_7, MAPVK_VK_TO_VSC, 0x28},
	    {VK_LEFT, MAPVK_VK_TO_VSC, 0x4B},
	    {VK_DELETE, MAPVK_VK_TO_VSC, 0x53},
	    {0xFF, MAPVK_VK_TO_VSC, 0},
	    {VK_SPACE, 1, 0},
	    {VK_SPACE, 2, 0},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(MapVirtualKeyW(c.vk, c.mapType), c.scan) << "key " << c.vk << ", map type " << c.mapType;
	}
}

TEST_F(KeyboardLayoutOnDisplay, KeysGiveTheirCharacters)
{
	const struct
	{
		UINT vk;
		std::initializer_list<BYTE> held;
		std::u16string text;
	} cases[] = {
	    {'A', {}, u"a"},
	    {'A', {VK_SHIFT}, u"A"},
	    {'A', {VK_RSHIFT}, u"A"},
	    {'A', {Caps}, u"A"},
	    {'A', {Caps, VK_SHIFT}, u"a"},
	    {'1', {}, u"1"},
	    {'1', {VK_SHIFT}, u"!"},
	    {'1', {Caps}, u"1"},
	    {VK_OEM_2, {}, u"/"},
	    {VK_OEM_2, {VK_SHIFT}, u"?"},
	    {VK_SPACE, {}, u" "},
	    {VK_RETURN, {}, u"\r"},
	    {VK_BACK, {}, u"\b"},
	    {VK_TAB, {}, u"\t"},
	    {VK_ESCAPE, {}, u"\x1B"},
	    {'A', {VK_CONTROL}, u"\x01"},
	    {'Z', {VK_LCONTROL, VK_SHIFT}, u"\x1A"},
	    {'1', {VK_CONTROL}, u""},
	    {VK_F1, {}, u""},
	    {VK_LEFT, {}, u""},
	    {VK_SHIFT, {VK_SHIFT}, u""},
	    {0xFF, {}, u""},
	};
	for (const auto& c : cases)
	{
		const Typed typed = Type(c.vk, c.held);
		EXPECT_EQ(typed.result, static_cast<int>(c.text.size())) << "key " << c.vk;
		EXPECT_EQ(typed.text, c.text) << "key " << c.vk;
	}

	// A released key (bit 15 of the scan code) and a missing buffer give nothing.
	BYTE state[256] = {};
	WCHAR buffer[4] = {};
	EXPECT_EQ(ToUnicode('A', 0x1E | 0x8000, state, buffer, 4, 0), 0);
	EXPECT_EQ(ToUnicode('A', 0x1E, state, nullptr, 4, 0), 0);
	EXPECT_EQ(ToUnicode('A', 0x1E, state, buffer, 0, 0), 0);
	EXPECT_EQ(ToUnicode('A', 0x1E, nullptr, buffer, 4, 0), 0);
}

TEST_F(KeyboardLayoutOnDisplay, DeadKeysComposeWithTheNextKey)
{
	const orbtest::DeadAcuteKey dead;
	ASSERT_TRUE(dead.ready());
	const struct
	{
		const char* what;
		UINT next;
		std::initializer_list<BYTE> held;
		int result;
		std::u16string text; // its last character, for the spacing forms the locale chooses
	} cases[] = {
	    {"a letter it composes with", 'A', {}, 1, u"\u00E1"},
	    {"a capital", 'E', {VK_SHIFT}, 1, u"\u00C9"},
	    {"Space: the accent alone", VK_SPACE, {}, 1, u""},
	    {"a letter it does not compose with: the accent, then the letter", 'Q', {}, 2, u"q"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const Typed accent = Type(VK_OEM_7);
		EXPECT_EQ(accent.result, -1);
		const Typed typed = Type(c.next, c.held);
		EXPECT_EQ(typed.result, c.result);
		if (!c.text.empty())
		{
			ASSERT_FALSE(typed.text.empty());
			EXPECT_EQ(typed.text.back(), c.text.back());
		}
		// Nothing stays pending.
		EXPECT_EQ(Type('A').text, u"a");
	}
	// With Shift the key is a dead diaeresis.
	EXPECT_EQ(Type(VK_OEM_7, {VK_SHIFT}).result, -1);
	EXPECT_EQ(Type('U').text, u"\u00FC");
}

// The layer keeps the key map; the server's notice of a change refreshes it.
TEST_F(KeyboardLayoutOnDisplay, AKeyMapChangedByAnotherProgramCounts)
{
	EXPECT_EQ(Type(VK_APPS).result, 0) << "the Menu key types nothing";
	constexpr unsigned long Menu = 0xff67, SmallQ = 0x71, CapitalQ = 0x51;
	{
		const orbtest::RemappedKey letter{Menu, {SmallQ, CapitalQ}};
		ASSERT_TRUE(letter.ok());
		EXPECT_TRUE(orbtest::WaitFor([] { return Type(VK_APPS).text == u"q"; })) << "the Menu key made a letter key";
		EXPECT_EQ(Type(VK_APPS, {VK_SHIFT}).text, u"Q");
	}
	EXPECT_TRUE(orbtest::WaitFor([] { return Type(VK_APPS).result == 0; })) << "the Menu key back";
}
