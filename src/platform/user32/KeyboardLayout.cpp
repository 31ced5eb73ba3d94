// user32 keyboard layout: virtual keys to PC scan codes, and the characters of a key over the X server's keymap,
// with dead keys composed through the locale's Compose table (xkbcommon).
#include "platform/user32/User32.hpp"
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>
#include <algorithm>
#include <clocale>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>
#include "platform/user32/Keys.hpp"
#include "platform/user32/WindowThread.hpp"
#include "platform/x11/Connections.hpp"
#include "platform/x11/Keymap.hpp"

namespace
{
	// A key: its virtual-key code, its scan code (set 1, without the extended prefix) and its Linux input code,
	// which the X server's evdev keycodes carry plus 8.
	struct KeyCodes
	{
		UINT vk;
		BYTE scan;
		BYTE input;
	};

	constexpr KeyCodes Keys[] = {
	    {VK_ESCAPE, 0x01, 1},
	    {'1', 0x02, 2},
	    {'2', 0x03, 3},
	    {'3', 0x04, 4},
	    {'4', 0x05, 5},
	    {'5', 0x06, 6},
	    {'6', 0x07, 7},
	    {'7', 0x08, 8},
	    {'8', 0x09, 9},
	    {'9', 0x0A, 10},
	    {'0', 0x0B, 11},
	    {VK_OEM_MINUS, 0x0C, 12},
	    {VK_OEM_PLUS, 0x0D, 13},
	    {VK_BACK, 0x0E, 14},
	    {VK_TAB, 0x0F, 15},
	    {'Q', 0x10, 16},
	    {'W', 0x11, 17},
	    {'E', 0x12, 18},
	    {'R', 0x13, 19},
	    {'T', 0x14, 20},
	    {'Y', 0x15, 21},
	    {'U', 0x16, 22},
	    {'I', 0x17, 23},
	    {'O', 0x18, 24},
	    {'P', 0x19, 25},
	    {VK_OEM_4, 0x1A, 26},
	    {VK_OEM_6, 0x1B, 27},
	    {VK_RETURN, 0x1C, 28},
	    {VK_CONTROL, 0x1D, 29},
	    {VK_LCONTROL, 0x1D, 29},
	    {'A', 0x1E, 30},
	    {'S', 0x1F, 31},
	    {'D', 0x20, 32},
	    {'F', 0x21, 33},
	    {'G', 0x22, 34},
	    {'H', 0x23, 35},
	    {'J', 0x24, 36},
	    {'K', 0x25, 37},
	    {'L', 0x26, 38},
	    {VK_OEM_1, 0x27, 39},
	    {VK_OEM_7, 0x28, 40},
	    {VK_OEM_3, 0x29, 41},
	    {VK_SHIFT, 0x2A, 42},
	    {VK_LSHIFT, 0x2A, 42},
	    {VK_OEM_5, 0x2B, 43},
	    {'Z', 0x2C, 44},
	    {'X', 0x2D, 45},
	    {'C', 0x2E, 46},
	    {'V', 0x2F, 47},
	    {'B', 0x30, 48},
	    {'N', 0x31, 49},
	    {'M', 0x32, 50},
	    {VK_OEM_COMMA, 0x33, 51},
	    {VK_OEM_PERIOD, 0x34, 52},
	    {VK_OEM_2, 0x35, 53},
	    {VK_RSHIFT, 0x36, 54},
	    {VK_MULTIPLY, 0x37, 55},
	    {VK_MENU, 0x38, 56},
	    {VK_LMENU, 0x38, 56},
	    {VK_SPACE, 0x39, 57},
	    {VK_CAPITAL, 0x3A, 58},
	    {VK_F1, 0x3B, 59},
	    {VK_F1 + 1, 0x3C, 60},
	    {VK_F1 + 2, 0x3D, 61},
	    {VK_F1 + 3, 0x3E, 62},
	    {VK_F1 + 4, 0x3F, 63},
	    {VK_F1 + 5, 0x40, 64},
	    {VK_F1 + 6, 0x41, 65},
	    {VK_F1 + 7, 0x42, 66},
	    {VK_F1 + 8, 0x43, 67},
	    {VK_F1 + 9, 0x44, 68},
	    {VK_NUMLOCK, 0x45, 69},
	    {VK_SCROLL, 0x46, 70},
	    {VK_NUMPAD0 + 7, 0x47, 71},
	    {VK_NUMPAD0 + 8, 0x48, 72},
	    {VK_NUMPAD0 + 9, 0x49, 73},
	    {VK_SUBTRACT, 0x4A, 74},
	    {VK_NUMPAD0 + 4, 0x4B, 75},
	    {VK_NUMPAD0 + 5, 0x4C, 76},
	    {VK_NUMPAD0 + 6, 0x4D, 77},
	    {VK_ADD, 0x4E, 78},
	    {VK_NUMPAD0 + 1, 0x4F, 79},
	    {VK_NUMPAD0 + 2, 0x50, 80},
	    {VK_NUMPAD0 + 3, 0x51, 81},
	    {VK_NUMPAD0, 0x52, 82},
	    {VK_DECIMAL, 0x53, 83},
	    {VK_OEM_102, 0x56, 86},
	    {VK_F1 + 10, 0x57, 87},
	    {VK_F1 + 11, 0x58, 88},
	    {VK_RCONTROL, 0x1D, 97},
	    {VK_DIVIDE, 0x35, 98},
	    {VK_RMENU, 0x38, 100},
	    {VK_HOME, 0x47, 102},
	    {VK_UP, 0x48, 103},
	    {VK_PRIOR, 0x49, 104},
	    {VK_LEFT, 0x4B, 105},
	    {VK_RIGHT, 0x4D, 106},
	    {VK_END, 0x4F, 107},
	    {VK_DOWN, 0x50, 108},
	    {VK_NEXT, 0x51, 109},
	    {VK_INSERT, 0x52, 110},
	    {VK_DELETE, 0x53, 111},
	    {VK_LWIN, 0x5B, 125},
	    {VK_RWIN, 0x5C, 126},
	    {VK_APPS, 0x5D, 127},
	};

	[[nodiscard]] const KeyCodes* FindKey(const UINT vk)
	{
		const auto it = std::find_if(std::begin(Keys), std::end(Keys), [vk](const KeyCodes& k) { return k.vk == vk; });
		return it == std::end(Keys) ? nullptr : &*it;
	}

	// The compose state that a dead key leaves pending.
	struct Keyboard
	{
		std::mutex mutex;
		bool opened = false;
		xkb_context* context = nullptr;
		xkb_compose_table* table = nullptr;
		xkb_compose_state* compose = nullptr;
		std::u32string pending; // the spacing characters of the dead keys pending

		~Keyboard()
		{
			xkb_compose_state_unref(compose);
			xkb_compose_table_unref(table);
			xkb_context_unref(context);
		}

		// False without an X display.
		bool open()
		{
			if (!opened)
			{
				opened = true;
				context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
				const char* locale = std::setlocale(LC_CTYPE, nullptr);
				table = context ? xkb_compose_table_new_from_locale(context, locale ? locale : "C",
				                                                    XKB_COMPOSE_COMPILE_NO_FLAGS)
				                : nullptr;
				compose = table ? xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS) : nullptr;
			}
			return orb::platform::x11::LayerDisplay() != nullptr;
		}
	};

	Keyboard& K()
	{
		static Keyboard keyboard;
		return keyboard;
	}

	[[nodiscard]] bool Down(const BYTE* state, const BYTE vk)
	{
		return (state[vk] & 0x80) != 0;
	}

	[[nodiscard]] bool IsDeadKey(const KeySym sym)
	{
		return sym >= XKB_KEY_dead_grave && sym <= XKB_KEY_dead_longsolidusoverlay;
	}

	// The symbol of the key at the level the modifiers choose, in the keyboard's current group.
	[[nodiscard]] KeySym SymbolOf(const BYTE input, const BYTE* state)
	{
		// The cached map: a key costs no round trip.
		thread_local std::vector<KeySym> syms;
		int group = 0;
		if (!orb::platform::x11::KeySymbols(static_cast<KeyCode>(input + 8), syms, group) || syms.empty())
		{
			return NoSymbol;
		}
		group &= 1;
		const int perCode = static_cast<int>(syms.size());
		const bool shift = Down(state, VK_SHIFT) || Down(state, VK_LSHIFT) || Down(state, VK_RSHIFT);
		const bool ctrl = Down(state, VK_CONTROL) || Down(state, VK_LCONTROL) || Down(state, VK_RCONTROL);
		const bool alt = Down(state, VK_MENU) || Down(state, VK_LMENU) || Down(state, VK_RMENU);
		const auto at = [&](const bool third, const int g, const int level)
		{
			// The core keymap lists group 1 levels 1-2, group 2 levels 1-2, group 1 levels 3-4, group 2 levels 3-4.
			const int index = (third ? 4 : 0) + 2 * g + level;
			return index < perCode ? syms[index] : NoSymbol;
		};
		const int level = shift ? 1 : 0;
		KeySym sym = NoSymbol;
		for (const auto& [third, g, l] :
		     {std::tuple{ctrl && alt, group, level}, std::tuple{ctrl && alt, group, 0}, std::tuple{false, group, level},
		      std::tuple{false, group, 0}, std::tuple{false, 0, level}, std::tuple{false, 0, 0}})
		{
			if ((sym = at(third, g, l)) != NoSymbol)
			{
				break;
			}
		}
		// Letters follow Shift and Caps Lock together, also where the keymap lists only the small letter.
		KeySym lower = NoSymbol, upper = NoSymbol;
		XConvertCase(sym, &lower, &upper);
		if (lower != upper && !(ctrl && alt))
		{
			sym = (shift != ((state[VK_CAPITAL] & 1) != 0)) ? upper : lower;
		}
		return sym;
	}

	// The character of a symbol as typed with Ctrl (without Alt): the control characters of letters and
	// @ [ \ ] ^ _, or nothing for the other printable ones.
	[[nodiscard]] char32_t WithControl(const char32_t c)
	{
		if ((c >= U'@' && c <= U'_') || (c >= U'a' && c <= U'z'))
		{
			return c & 0x1F;
		}
		return (c < 0x20 || c == U' ') ? c : 0;
	}

	[[nodiscard]] std::u32string Utf8ToUtf32(const char* utf8)
	{
		std::u32string out;
		const auto* s = reinterpret_cast<const unsigned char*>(utf8);
		while (*s)
		{
			char32_t c = *s;
			int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
			c &= (extra == 3) ? 0x07 : (extra == 2) ? 0x0F : (extra == 1) ? 0x1F : 0x7F;
			++s;
			for (; extra > 0 && (*s & 0xC0) == 0x80; --extra, ++s)
			{
				c = (c << 6) | (*s & 0x3F);
			}
			out.push_back(c);
		}
		return out;
	}

	// What the Compose table makes of the symbols in turn: the text when they complete a sequence.
	[[nodiscard]] std::u32string Composed(xkb_compose_table* table, std::initializer_list<xkb_keysym_t> syms)
	{
		xkb_compose_state* state = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
		if (!state)
		{
			return {};
		}
		for (const xkb_keysym_t sym : syms)
		{
			xkb_compose_state_feed(state, sym);
		}
		char utf8[64] = {};
		if (xkb_compose_state_get_status(state) == XKB_COMPOSE_COMPOSED)
		{
			xkb_compose_state_get_utf8(state, utf8, sizeof utf8);
		}
		xkb_compose_state_unref(state);
		return Utf8ToUtf32(utf8);
	}

	// The spacing form of a dead key: the dead key followed by Space.
	[[nodiscard]] std::u32string Spacing(xkb_compose_table* table, const KeySym dead)
	{
		return Composed(table, {static_cast<xkb_keysym_t>(dead), XKB_KEY_space});
	}

	int Write(const std::u32string& text, LPWSTR buffer, const int size)
	{
		int n = 0;
		for (const char32_t c : text)
		{
			const int units = (c >= 0x10000) ? 2 : 1;
			if (n + units > size)
			{
				break;
			}
			if (units == 2)
			{
				buffer[n++] = static_cast<WCHAR>(0xD800 + ((c - 0x10000) >> 10));
				buffer[n++] = static_cast<WCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
			}
			else
			{
				buffer[n++] = static_cast<WCHAR>(c);
			}
		}
		return n;
	}

	// SDL drops a partly typed dead key from its X input context whenever text input starts or stops; either
	// call that keeps the current state does it.
	void EndWindowComposition()
	{
		orb::platform::PostWindowCommand(
		    []
		    {
			    if (SDL_WasInit(SDL_INIT_VIDEO))
			    {
				    if (SDL_IsTextInputActive())
				    {
					    SDL_StartTextInput();
				    }
				    else
				    {
					    SDL_StopTextInput();
				    }
			    }
		    });
	}
} // namespace

UINT MapVirtualKeyW(const UINT code, const UINT mapType)
{
	if (mapType != MAPVK_VK_TO_VSC)
	{
		return 0;
	}
	const KeyCodes* key = FindKey(code);
	return key ? key->scan : 0;
}

int ToUnicode(const UINT virtualKey, const UINT scanCode, const BYTE* keyState, const LPWSTR buffer,
              const int bufferSize, UINT)
{
	if (!keyState || !buffer || bufferSize <= 0 || (scanCode & 0x8000))
	{
		return 0;
	}
	EndWindowComposition();
	const KeyCodes* key = FindKey(virtualKey);
	auto& k = K();
	std::lock_guard lock{k.mutex};
	if (!key || !k.open())
	{
		return 0;
	}
	const KeySym sym = SymbolOf(key->input, keyState);
	if (sym == NoSymbol)
	{
		return 0;
	}
	if (k.compose && (IsDeadKey(sym) || !k.pending.empty()))
	{
		xkb_compose_state_feed(k.compose, static_cast<xkb_keysym_t>(sym));
		switch (xkb_compose_state_get_status(k.compose))
		{
		case XKB_COMPOSE_COMPOSING:
		{
			const std::u32string spacing = IsDeadKey(sym) ? Spacing(k.table, sym) : std::u32string{};
			k.pending += spacing;
			Write(spacing, buffer, bufferSize);
			return -1;
		}
		case XKB_COMPOSE_COMPOSED:
		{
			char utf8[64] = {};
			xkb_compose_state_get_utf8(k.compose, utf8, sizeof utf8);
			xkb_compose_state_reset(k.compose);
			k.pending.clear();
			return Write(Utf8ToUtf32(utf8), buffer, bufferSize);
		}
		case XKB_COMPOSE_CANCELLED:
		{
			// The accents pending, then the key's own character.
			std::u32string text = k.pending;
			if (IsDeadKey(sym))
			{
				text += Spacing(k.table, sym);
			}
			else if (const char32_t c = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(sym)))
			{
				text.push_back(c);
			}
			xkb_compose_state_reset(k.compose);
			k.pending.clear();
			return Write(text, buffer, bufferSize);
		}
		default:
			break;
		}
	}
	char32_t c = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(sym));
	const bool ctrl = Down(keyState, VK_CONTROL) || Down(keyState, VK_LCONTROL) || Down(keyState, VK_RCONTROL);
	const bool alt = Down(keyState, VK_MENU) || Down(keyState, VK_LMENU) || Down(keyState, VK_RMENU);
	if (ctrl && !alt)
	{
		c = WithControl(c);
	}
	return c ? Write(std::u32string(1, c), buffer, bufferSize) : 0;
}

bool orb::platform::XKeyOfScancode(const int scancode, const bool shift, const bool capsLock, const bool control,
                                   const bool alt, XKey& out)
{
	const KeyCodes* key = FindKey(ScancodeToVirtualKey(scancode));
	if (!key)
	{
		return false;
	}
	BYTE state[256] = {};
	state[VK_SHIFT] = shift ? 0x80 : 0;
	state[VK_CONTROL] = control ? 0x80 : 0;
	state[VK_MENU] = alt ? 0x80 : 0;
	state[VK_CAPITAL] = capsLock ? 0x01 : 0;
	auto& k = K();
	std::lock_guard lock{k.mutex};
	if (!k.open())
	{
		return false;
	}
	const KeySym sym = SymbolOf(key->input, state);
	if (sym == NoSymbol)
	{
		return false;
	}
	out.keysym = sym;
	out.inputCode = key->input;
	return true;
}
