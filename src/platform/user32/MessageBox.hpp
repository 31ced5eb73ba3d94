#pragma once
// user32 message boxes over SDL message boxes.
#include <functional>
#include <string>
#include "platform/Windows.hpp"

// Shows a modal box and returns the pressed button's ID (IDOK, IDCANCEL, IDYES, IDNO), or 0 when no box
// could be shown; the text then still reaches stderr. The question icon shows as the information icon.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace orb::platform
{
	// Test hook: answers every box instead of showing it (caption and text in UTF-8, the MB_ flags).
	// An empty function restores the real boxes.
	using MessageBoxHook = std::function<int(const std::string& caption, const std::string& text, UINT flags)>;
	void SetMessageBoxHook(MessageBoxHook hook);
} // namespace orb::platform
