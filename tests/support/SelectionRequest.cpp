/*
 * Sends SelectionRequest events of its own making to the clipboard owner, naming a window that is
 * created and destroyed at once, so the owner must answer a requestor that no longer exists.
 */
#include "SelectionRequest.hpp"
#include <X11/Xlib.h>

namespace orbtest
{
	bool RequestClipboardForAGoneWindow(const std::vector<std::string>& targets)
	{
		Display* display = XOpenDisplay(nullptr);
		if (!display)
		{
			return false;
		}
		const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
		const Window owner = XGetSelectionOwner(display, clipboard);
		if (owner != None)
		{
			// Creating and then destroying the window yields a real id that the server already
			// knows to be gone.
			const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
			XDestroyWindow(display, gone);
			for (const std::string& target : targets)
			{
				XEvent request{};
				request.xselectionrequest.type = SelectionRequest;
				request.xselectionrequest.display = display;
				request.xselectionrequest.owner = owner;
				request.xselectionrequest.requestor = gone;
				request.xselectionrequest.selection = clipboard;
				request.xselectionrequest.target = XInternAtom(display, target.c_str(), False);
				request.xselectionrequest.property = XInternAtom(display, "ORBAK_TEST_SELECTION", False);
				request.xselectionrequest.time = CurrentTime;
				XSendEvent(display, owner, False, NoEventMask, &request);
			}
			// XSync pushes the sent events to the server before the connection closes.
			XSync(display, False);
		}
		XCloseDisplay(display);
		return owner != None;
	}
} // namespace orbtest
