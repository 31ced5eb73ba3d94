#pragma once
// HWND values of the layer: each stands for one SDL window. The window layer (user32) registers its windows
// here; the graphics layer (dxgi/d3d11) finds the SDL window behind the HWND it is given.
#include "platform/Windows.hpp"

struct SDL_Window;

namespace orb::platform
{
	// Returns a new HWND for the window (never null for a non-null window).
	[[nodiscard]] HWND RegisterSdlWindow(SDL_Window* window);
	void UnregisterSdlWindow(HWND hwnd);
	// Null for an unknown or unregistered handle.
	[[nodiscard]] SDL_Window* GetSdlWindow(HWND hwnd);
	// Null when the SDL window has no handle.
	[[nodiscard]] HWND GetHwnd(SDL_Window* window);
}
