/*
 * Maps MessageBoxW onto SDL message boxes: the UTF-16 caption and text become UTF-8, and the MB_
 * icon and button bits choose an SDL icon flag and one or two buttons whose IDs are the Windows
 * results. A hook set through SetMessageBoxHook lives in a function-local state under a mutex.
 * When the hook is non-empty it answers instead of the SDL box. MessageBoxW copies the hook under
 * the lock and calls it outside, so a hook may itself call SetMessageBoxHook. When SDL cannot show
 * the box, the text goes to stderr and the result is 0.
 */
#include "platform/user32/MessageBox.hpp"
#include <SDL.h>
#include <cstdio>
#include <mutex>
#include <string>
#include "platform/WideText.hpp"

namespace
{
	// Function-local so that hooks installed during static initialisation of another file survive.
	struct HookState
	{
		std::mutex mutex;
		orb::platform::MessageBoxHook hook;
	};

	HookState& Hook()
	{
		static HookState state;
		return state;
	}

	// type & IconMask keeps bits 4 to 7 and type & ButtonMask keeps bits 0 to 3, so one flag word
	// chooses both parts independently.
	constexpr UINT IconMask = 0xF0;
	constexpr UINT ButtonMask = 0x0F;

	Uint32 SdlIconFlags(const UINT type)
	{
		switch (type & IconMask)
		{
		case MB_ICONERROR:
			return SDL_MESSAGEBOX_ERROR;
		case MB_ICONWARNING:
			return SDL_MESSAGEBOX_WARNING;
		case MB_ICONINFORMATION:
		case MB_ICONQUESTION: // SDL has no question icon
			return SDL_MESSAGEBOX_INFORMATION;
		default:
			return 0;
		}
	}

	// Button IDs are the Windows results; `closed` is what closing the box without a button means.
	struct ButtonSet
	{
		SDL_MessageBoxButtonData buttons[2];
		int count;
		int closed;
	};

	ButtonSet SdlButtons(const UINT type)
	{
		constexpr Uint32 Return = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
		constexpr Uint32 Escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
		switch (type & ButtonMask)
		{
		case MB_OKCANCEL:
			return {{{Return, IDOK, "OK"}, {Escape, IDCANCEL, "Cancel"}}, 2, IDCANCEL};
		case MB_YESNO:
			return {{{Return, IDYES, "Yes"}, {Escape, IDNO, "No"}}, 2, IDNO};
		default:
			// Any other button style, MB_OK included, gets a single OK that both Return and Escape
			// choose, so every way out of the box yields IDOK.
			return {{{Return | Escape, IDOK, "OK"}, {}}, 1, IDOK};
		}
	}

	std::string ToUtf8(const LPCWSTR text)
	{
		return text ? orb::platform::Utf16ToUtf8({text, orb::platform::WideLength(text)}) : std::string{};
	}
} // namespace

int MessageBoxW(HWND, const LPCWSTR text, const LPCWSTR caption, const UINT type)
{
	const std::string utf8Text = ToUtf8(text);
	const std::string utf8Caption = ToUtf8(caption);

	orb::platform::MessageBoxHook hook;
	{
		std::lock_guard lock{Hook().mutex};
		hook = Hook().hook;
	}
	if (hook)
	{
		return hook(utf8Caption, utf8Text, type);
	}

	ButtonSet set = SdlButtons(type);
	const SDL_MessageBoxData data{SdlIconFlags(type), nullptr, utf8Caption.c_str(), utf8Text.c_str(), set.count,
	                              set.buttons,        nullptr};
	int pressed = -1;
	if (SDL_ShowMessageBox(&data, &pressed) != 0)
	{
		// No display: the message must not be lost.
		std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
		std::fflush(stderr);
		return 0;
	}
	// SDL leaves a negative button ID when the box is closed without a button; the set's closed
	// result stands in then, e.g. IDNO for MB_YESNO.
	return (pressed < 0) ? set.closed : pressed;
}

namespace orb::platform
{
	void SetMessageBoxHook(MessageBoxHook hook)
	{
		std::lock_guard lock{Hook().mutex};
		Hook().hook = std::move(hook);
	}
} // namespace orb::platform
