#pragma once
// user32 message queue of the window thread over SDL events.
#include <functional>
#include <vector>
#include "platform/Windows.hpp"

union SDL_Event;

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

namespace orb::platform
{
	// The window an SDL event is translated for, as the pump last saw it.
	struct EventTarget
	{
		HWND hwnd = nullptr;
		RECT windowRect{};
		bool maximized = false;
		bool touch = false;
	};

	// Appends the window messages one SDL event becomes (none for events the engine does not use).
	// Key messages carry Windows virtual-key codes in WPARAM and the SDL scancode in LPARAM bits 16-23.
	void TranslateSdlEvent(const SDL_Event& event, const EventTarget& target, std::vector<MSG>& out);

	// Called on the window thread with every SDL event the pump takes (drops, text editing, ...).
	// Returns an id for RemoveSdlEventObserver.
	int AddSdlEventObserver(std::function<void(const SDL_Event&)> observer);
	void RemoveSdlEventObserver(int id);
} // namespace orb::platform
