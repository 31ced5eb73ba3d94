#pragma once
// Starting SDL's video for the windows. Without a display SDL falls through to its offscreen driver and a program
// would run with no window anywhere: the offscreen and dummy drivers are used only when SDL_VIDEODRIVER asks for
// them, and a start that finds no display says which one it could not open.
#include <string>

namespace orb::platform::user32
{
	// Window thread: starts SDL's video and events on the drivers SDL_VIDEODRIVER names, else on X (or on Wayland
	// when WAYLAND_DISPLAY names a display). False when none started; VideoStartFailure() then says why.
	[[nodiscard]] bool StartVideo();
} // namespace orb::platform::user32

namespace orb::platform
{
	// Why the last start of the windows' video failed, naming the display that could not be opened or that DISPLAY
	// is not set; empty after a start that succeeded. Any thread.
	[[nodiscard]] std::string VideoStartFailure();
} // namespace orb::platform
