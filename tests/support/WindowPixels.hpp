#pragma once
// What an X window shows, read from the X server: for watching a program's frames without asking it to save one.
#include <string>
#include "image/Image.hpp"

namespace orbtest
{
	// The window's contents (its id as xdotool prints it) in RGBA, alpha 255; the empty image when the display,
	// the window or the read fails.
	orb::Image ReadWindowPixels(const std::string& window);
} // namespace orbtest
