/*
 * Plays the drop side of XDND on its own display connection: a 300×200 window is made, given the
 * XdndAware version directly or through a proxy, mapped and synced. Only then is the serve thread
 * started. From that point until the destructor sets m_stop and joins it, that thread alone uses
 * the connection, remembering the source from XdndEnter and replying to it. The getters read
 * atomics or strings the thread writes under m_mutex.
 */
#include "XdndTarget.hpp"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace orbtest
{
	namespace
	{
		Display* D(void* display)
		{
			return static_cast<Display*>(display);
		}
		Atom A(void* display, const char* name)
		{
			return XInternAtom(D(display), name, False);
		}
	} // namespace

	XdndTarget::XdndTarget(const int x, const int y, const bool accept, const std::string& action, const bool viaProxy)
	    : m_accept{accept}, m_action{action}
	{
		Display* display = XOpenDisplay(nullptr);
		if (!display)
		{
			return;
		}
		m_display = display;
		// The last argument is a white background.
		m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 300, 200, 0, 0, 0xFFFFFF);
		const long version = 5;
		Window aware = m_window;
		if (viaProxy)
		{
			m_proxy = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
			aware = m_proxy;
			// The proxy names itself as well, which is how a window shows that it is a real proxy
			// and not a leftover property.
			for (const Window w : {m_window, m_proxy})
			{
				XChangeProperty(display, w, A(display, "XdndProxy"), XA_WINDOW, 32, PropModeReplace,
				                reinterpret_cast<const unsigned char*>(&m_proxy), 1);
			}
		}
		// The version is a long so that it matches format 32 data.
		XChangeProperty(display, aware, A(display, "XdndAware"), XA_ATOM, 32, PropModeReplace,
		                reinterpret_cast<const unsigned char*>(&version), 1);
		XStoreName(display, m_window, "Orbak fake drop target");
		XMapRaised(display, m_window);
		// Makes sure the server has created and mapped the window before the thread starts and the
		// caller looks it up.
		XSync(display, False);
		m_thread = std::thread{[this] { serve(); }};
	}

	XdndTarget::~XdndTarget()
	{
		// serve checks this at least every 20 ms, so join returns soon even when no events arrive.
		m_stop = true;
		if (m_thread.joinable())
		{
			m_thread.join();
		}
		if (m_display)
		{
			XDestroyWindow(D(m_display), m_window);
			if (m_proxy)
			{
				XDestroyWindow(D(m_display), m_proxy);
			}
			XCloseDisplay(D(m_display));
		}
	}

	std::string XdndTarget::received() const
	{
		std::lock_guard lock{m_mutex};
		return m_received;
	}

	std::string XdndTarget::proposed() const
	{
		std::lock_guard lock{m_mutex};
		return m_proposed;
	}

	void XdndTarget::serve()
	{
		Display* d = D(m_display);
		const Atom property = A(d, "ORBAK_TEST_DROP");
		Window source = None;
		// Only longs 1, 2 and 4 vary; long 3 stays 0. The reply goes to the source named by the
		// last XdndEnter, which is None before any enter.
		const auto reply = [&](const char* type, const long l1, const long l2, const long l4)
		{
			XEvent e{};
			e.xclient.type = ClientMessage;
			e.xclient.window = source;
			e.xclient.message_type = A(d, type);
			e.xclient.format = 32;
			e.xclient.data.l[0] = static_cast<long>(m_window);
			e.xclient.data.l[1] = l1;
			e.xclient.data.l[2] = l2;
			e.xclient.data.l[4] = l4;
			XSendEvent(d, source, False, NoEventMask, &e);
			XFlush(d);
		};
		while (!m_stop)
		{
			if (XPending(d) == 0)
			{
				pollfd fd{ConnectionNumber(d), POLLIN, 0};
				// Waits on the socket with a 20 ms timeout rather than blocking in XNextEvent, so
				// m_stop is rechecked.
				poll(&fd, 1, 20);
				continue;
			}
			XEvent e;
			XNextEvent(d, &e);
			const long action = static_cast<long>(A(d, m_action.c_str()));
			if (e.type == ClientMessage && e.xclient.message_type == A(d, "XdndEnter"))
			{
				source = static_cast<Window>(e.xclient.data.l[0]);
			}
			else if (e.type == ClientMessage && e.xclient.message_type == A(d, "XdndPosition"))
			{
				if (char* name = XGetAtomName(d, static_cast<Atom>(e.xclient.data.l[4])))
				{
					std::lock_guard lock{m_mutex};
					m_proposed = name;
					XFree(name);
				}
				// The fourth long of a position is its timestamp.
				m_positionTime = static_cast<unsigned long>(e.xclient.data.l[3]);
				// An empty rectangle: every move is to be reported.
				reply("XdndStatus", m_accept ? 1 : 0, 0, m_accept ? action : 0);
			}
			else if (e.type == ClientMessage && e.xclient.message_type == A(d, "XdndLeave"))
			{
				m_left = true;
			}
			else if (e.type == ClientMessage && e.xclient.message_type == A(d, "XdndDrop"))
			{
				// The drop's timestamp is stored and is also used as the conversion time.
				m_dropTime = static_cast<unsigned long>(e.xclient.data.l[2]);
				// The answer arrives later as a SelectionNotify naming this property, handled
				// below.
				XConvertSelection(d, A(d, "XdndSelection"), A(d, "text/uri-list"), property, m_window,
				                  static_cast<Time>(e.xclient.data.l[2]));
				XFlush(d);
			}
			else if (e.type == SelectionNotify && e.xselection.property == property)
			{
				Atom type = None;
				int format = 0;
				unsigned long count = 0, after = 0;
				unsigned char* data = nullptr;
				// Reads up to 65536 32-bit units and deletes the property. For 8-bit data, count
				// is the byte count, so the string gets exactly the bytes sent.
				XGetWindowProperty(d, m_window, property, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count,
				                   &after, &data);
				{
					std::lock_guard lock{m_mutex};
					m_received.assign(data ? reinterpret_cast<const char*>(data) : "", count);
				}
				if (data)
				{
					XFree(data);
				}
				// Always reports acceptance (bit 1) with the configured action.
				reply("XdndFinished", 1, action, 0);
			}
		}
	}

	bool PointerIsFree()
	{
		Display* display = XOpenDisplay(nullptr);
		if (!display)
		{
			return false;
		}
		// The grab succeeds only when no other client holds one; closing the connection releases
		// it again.
		const bool free = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
		                               GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
		XCloseDisplay(display);
		return free;
	}
} // namespace orbtest
