/*
 * Creates, maps and focuses a small top-level window on a second X connection; the display is
 * stored as void* so the header needs no Xlib types, and D casts it back.
 */
#include "support/OtherWindow.hpp"
#include "support/RunningProgram.hpp"
#include <X11/Xlib.h>

namespace orbtest
{
	namespace
	{
		Display* D(void* display)
		{
			return static_cast<Display*>(display);
		}
	} // namespace

	OtherWindow::OtherWindow() : m_display{XOpenDisplay(nullptr)}
	{
		if (!m_display)
		{
			return;
		}
		m_window = XCreateSimpleWindow(D(m_display), DefaultRootWindow(D(m_display)), 0, 0, 64, 64, 0, 0, 0);
		XSelectInput(D(m_display), m_window, StructureNotifyMask | FocusChangeMask);
		XMapWindow(D(m_display), m_window);
		XSync(D(m_display), False);
	}

	OtherWindow::~OtherWindow()
	{
		if (m_display)
		{
			XDestroyWindow(D(m_display), m_window);
			XCloseDisplay(D(m_display));
		}
	}

	::testing::AssertionResult OtherWindow::focus()
	{
		if (!m_display)
		{
			return ::testing::AssertionFailure() << "no X display";
		}
		return WaitUntil("the other window to take the focus",
		                 [&]
		                 {
			                 XWindowAttributes attributes{};
			                 XGetWindowAttributes(D(m_display), m_window, &attributes);
			                 // XSetInputFocus fails with BadMatch on a window that is not
			                 // viewable, so focus is asked for only once the map has taken effect;
			                 // each pass then syncs and checks which window holds the focus.
			                 if (attributes.map_state == IsViewable)
			                 {
				                 XSetInputFocus(D(m_display), m_window, RevertToParent, CurrentTime);
			                 }
			                 XSync(D(m_display), False);
			                 Window focused = 0;
			                 int revert = 0;
			                 XGetInputFocus(D(m_display), &focused, &revert);
			                 return focused == m_window;
		                 });
	}
} // namespace orbtest
