#pragma once
#include "platform/Windows.hpp"

namespace orb::detail
{
	// The procedure of the engine's window class (window thread). Every component is looked up through the
	// engine context at the time of the message, so one that is gone (during shutdown) is skipped.
	LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace orb::detail
