#pragma once
// The X connections of the layer and the one error handler over them. SDL's connection belongs to the window
// thread; the layer's own connection serves the clipboard (window thread) and the key map (any thread); the drag
// out of the window opens one more for its run. Errors on the layer's connections come from serving windows of
// other programs that may be gone by the time they are answered (a reader or a drop target that quit): they are
// dropped, whether SDL's video runs or not, so the handler is in place before the layer's connection opens and
// before SDL's video starts (SDL puts back at its stop the handler it found). On every connection, a window or atom
// that does not exist (BadWindow, BadAtom) is another program's doing (a window that quit, an atom a message made
// up, which SDL names too): dropped with a line on the debug output. The other errors of SDL's connection go to
// SDL's handler, which ends the program.
#include <X11/Xlib.h>
#include <optional>
#include <vector>

namespace orb::platform::x11
{
	// Window thread, before SDL's video starts: the layer's handler is in place, so that SDL's stop puts it back.
	void VideoStarting();
	// Window thread, right after SDL's video started: puts the layer's handler in front of SDL's own. SDL sets
	// its handler at each start and restores the one before at each stop, so this runs at every start.
	void VideoStarted();
	// Window thread, before SDL's video stops: SDL's connection is forgotten.
	void VideoStopping();
	// Window thread, after SDL's video stopped: errors no longer go to SDL's handler.
	void VideoStopped();

	// The server time of the last input event on SDL's connection (a key, a button, the pointer's motion, also under
	// the drag's grab): what the drag's messages carry. CurrentTime before the first. Any thread.
	[[nodiscard]] Time LastEventTime();

	// The types an XdndEnter offers: the three in the message, and all of its source's XdndTypeList when it has more
	// (bit 0), read on the layer's connection as SDL reads it (any type, the whole length; a source that is gone has
	// none). None for a list SDL could not read safely: not ATOM in 32-bit format, or longer than what is checked.
	// Any thread.
	[[nodiscard]] std::optional<std::vector<Atom>> DragTypes(const XClientMessageEvent& enter);

	// Whether SDL runs on X (its video subsystem started with the x11 driver).
	[[nodiscard]] bool SdlOnX11();

	// Window thread: SDL's X connection, read from its first window and kept until its video stops; null without
	// a window or off X.
	[[nodiscard]] Display* SdlDisplay();
	// Window thread: the X window of one of SDL's windows; None without one.
	[[nodiscard]] Window SdlWindow();

	// The layer's own connection, opened on first use; null without an X server. Safe on any thread.
	[[nodiscard]] Display* LayerDisplay();

	// Errors on the connection are dropped until it is forgotten (a connection the layer opens for a while).
	void DropErrorsOf(Display* display);
	void ForgetErrorsOf(Display* display);

} // namespace orb::platform::x11
