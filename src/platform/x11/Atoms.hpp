#pragma once
// The atoms the layer speaks, interned once on its own connection: atoms belong to the server, so they hold on
// every connection to it, SDL's and the drag's included. Another program's message is compared with them, never
// named: naming an atom it made up would be an X error.
#include <X11/Xlib.h>

namespace orb::platform::x11
{
	struct Atoms
	{
		Atom xdndAware, xdndEnter, xdndPosition, xdndStatus, xdndLeave, xdndDrop, xdndFinished, xdndSelection,
		    xdndTypeList, xdndActionList, xdndActionCopy, xdndActionMove, xdndProxy;
		Atom uriList, textPlain, textPlainUtf8, utf8String, string, text;
		Atom targets, incr, clipboard, png, bmp, selectionProperty;
	};

	// All None without an X server.
	[[nodiscard]] const Atoms& A();
} // namespace orb::platform::x11
