#pragma once
// user32 message boxes over SDL. Boxes work without a window and without SDL video being initialised.
#include <functional>
#include <string>
#include "Windows.hpp"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace orb::platform
{
	// Test hook: answers boxes without showing them (UTF-8 caption and text, the MB_* flags);
	// an empty function restores real boxes.
	using MessageBoxHook = std::function<int(const std::string& caption, const std::string& text, UINT type)>;
	void SetMessageBoxHook(MessageBoxHook hook);
}
