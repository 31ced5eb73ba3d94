#pragma once
// The user32 clipboard: text through SDL, the change count from X selection-owner events (XFixes) on the layer's
// own X connection, where a change by this process does not count. Calls run on the window thread.
#include "platform/Windows.hpp"
#include "platform/kernel32/GlobalMemory.hpp"

inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_HDROP = 15;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// The clipboard keeps the block; it stays valid until the clipboard is closed.
HANDLE GetClipboardData(UINT format);
// The clipboard takes the block.
HANDLE SetClipboardData(UINT format, HANDLE data);
DWORD GetClipboardSequenceNumber();

namespace orb::platform::clipboard
{
	// Window thread, each pump pass: takes the selection events of the layer's X connection.
	void PumpSelectionEvents();
} // namespace orb::platform::clipboard
