#pragma once
// user32 cursor subset over SDL2: standard and image cursors, visibility, position, warping and clipping.
// Reads come from the window thread's snapshot; changes are queued for the window thread.
#include <cstdint>
#include "platform/Windows.hpp"

inline const LPCWSTR IDC_ARROW = reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(32512));
inline const LPCWSTR IDC_IBEAM = reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(32513));
inline const LPCWSTR IDC_CROSS = reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(32515));
inline const LPCWSTR IDC_SIZENS = reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(32645));
inline const LPCWSTR IDC_SIZEWE = reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(32644));
inline const LPCWSTR IDC_NO = reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(32648));
inline const LPCWSTR IDC_HAND = reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(32649));

// Only the standard cursors above are known (instance must be null); null for any other name.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// A null cursor hides the pointer over the window. Returns the cursor set before.
HCURSOR SetCursor(HCURSOR cursor);
// The display counter: the pointer shows while it is 0 or more. Returns the new counter.
int ShowCursor(BOOL show);
BOOL SetCursorPos(int x, int y);
// Confines the pointer to the rectangle (screen pixels) of the focused window; null releases it.
BOOL ClipCursor(const RECT* rect);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL DestroyCursor(HCURSOR cursor);

namespace orb::platform
{
	// Window thread, when a window gains the keyboard focus: the clip asked for last is made again for it.
	void RestoreCursorClip();

	// A cursor from 32-bit RGBA pixels (row-major, top row first) with its hot spot; null for an empty or
	// absurd size or a hot spot outside the image. Free it with DestroyCursor.
	[[nodiscard]] HCURSOR CreateImageCursor(const std::uint8_t* rgba, int width, int height, int hotX, int hotY);
} // namespace orb::platform
