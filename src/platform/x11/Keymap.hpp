#pragma once
// The server's core key map and the keyboard's current group, read once on the layer's connection and kept:
// the server's notices of a new map (MappingNotify, XkbMapNotify, XkbNewKeyboardNotify) and of a group change
// (XkbStateNotify) refresh it, so a key costs no round trip.
#include <X11/Xlib.h>
#include <vector>

namespace orb::platform::x11
{
	// The symbols of a keycode in the core map's order (group 1 levels 1-2, group 2 levels 1-2, group 1
	// levels 3-4, group 2 levels 3-4) and the current group; false without an X server. Any thread.
	[[nodiscard]] bool KeySymbols(KeyCode code, std::vector<KeySym>& symbols, int& group);

	// An event of the layer's connection that another reader took (the clipboard's pump): the key map keeps what
	// concerns it. Any thread.
	void KeymapEvent(const XEvent& event);
} // namespace orb::platform::x11
