#pragma once
// shell32 "open" over xdg-open.
#include <functional>
#include <string_view>
#include "platform/Windows.hpp"

inline constexpr LONG_PTR SE_ERR_FNF = 2;
inline constexpr LONG_PTR SE_ERR_NOASSOC = 31;

// Only the "open" verb (or none) is supported: the file or address is handed to xdg-open as one argument,
// never through a shell. Like Windows, a result greater than 32 means success. Parameters and directory are
// not used.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show);

namespace orb::platform
{
	// Test hook: receives every launch (verb and file in UTF-8) instead of starting a program and returns the
	// result ShellExecuteW gives. An empty function restores real launches.
	using ShellExecuteHook = std::function<LONG_PTR(std::string_view verb, std::string_view file)>;
	void SetShellExecuteHook(ShellExecuteHook hook);
} // namespace orb::platform
