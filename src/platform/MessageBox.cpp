/*
 * Shows a MessageBoxW-style dialog through SDL, or hands it to a hook when one is set.
 * SetMessageBoxHook and MessageBoxW share the hook through one mutex-guarded state. Text and
 * caption are converted from UTF-16 to UTF-8 first, the icon and button bits of type are mapped to
 * SDL flags and buttons, and the pressed button's id is returned.
 */
#include "MessageBox.hpp"
#include <SDL.h>
#include <cstdio>
#include <mutex>
#include "WideText.hpp"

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
}

namespace orb::platform
{
	void SetMessageBoxHook(MessageBoxHook hook)
	{
		std::lock_guard lock{Hook().mutex};
		Hook().hook = std::move(hook);
	}
}

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, const UINT type)
{
	using namespace orb::platform;
	const std::string utf8Text = Utf16ToUtf8({text, WideLength(text)});
	const std::string utf8Caption = Utf16ToUtf8({caption, WideLength(caption)});
	{
		std::lock_guard lock{Hook().mutex};
		// The hook runs with the mutex held, so it must not set a hook itself; its return value
		// replaces the dialog's.
		if (Hook().hook)
		{
			return Hook().hook(utf8Caption, utf8Text, type);
		}
	}

	Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
	// The icon is in bits 0xF0 of type and the buttons in bits 0x0F.
	switch (type & 0xF0)
	{
	case MB_ICONERROR:
		flags = SDL_MESSAGEBOX_ERROR;
		break;
	case MB_ICONWARNING:
		flags = SDL_MESSAGEBOX_WARNING;
		break;
	default: // SDL has no question icon
		break;
	}

	SDL_MessageBoxButtonData buttons[2]{};
	int count = 1;
	switch (type & 0x0F)
	{
	case MB_OKCANCEL:
		buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
		buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
		count = 2;
		break;
	case MB_YESNO:
		buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
		buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
		count = 2;
		break;
	default:
		buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
		break;
	}
	const SDL_MessageBoxData data{flags, nullptr, utf8Caption.c_str(), utf8Text.c_str(), count, buttons, nullptr};
	int pressed = 0;
	if (SDL_ShowMessageBox(&data, &pressed) != 0)
	{
		// No display: the text still reaches the user on the terminal; the box counts as not shown.
		std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
		return 0;
	}
	return pressed;
}
