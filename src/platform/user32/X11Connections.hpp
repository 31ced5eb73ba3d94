#pragma once
// The X connections of the layer: SDL's (the window thread's, through its windows) and the layer's own ones, on
// which errors come from serving windows of other programs that may be gone by the time they are answered (a
// reader or a drop target that quit): those errors are dropped.
#include <SDL_syswm.h>
#include <optional>

namespace orb::platform::x11
{
	// Window thread: SDL's X connection and the X window of its first window; none without a window or off X.
	[[nodiscard]] std::optional<SDL_SysWMinfo> SdlConnection();

	// Whether SDL runs on X (its video subsystem started with the x11 driver).
	[[nodiscard]] bool SdlOnX11();

	// Errors on the connection are dropped until it is forgotten; errors of other connections go to the handler
	// that was there before (Xlib's own ends the program).
	void DropErrorsOf(Display* display);
	void ForgetErrorsOf(Display* display);
} // namespace orb::platform::x11
