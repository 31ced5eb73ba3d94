#pragma once
// user32 message queue of the window thread over SDL events.
#include "Windows.hpp"

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

namespace orb::platform
{
	// Routes messages for a window to its procedure (set by window creation).
	void SetWindowProcedure(HWND hwnd, WNDPROC procedure);
	// The window that receives application-level messages such as the quit request.
	void SetMainWindow(HWND hwnd);
}
