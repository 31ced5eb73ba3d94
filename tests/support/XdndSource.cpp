/*
 * Plays the source side of an XDND drag over its own display connection, through a 1×1 window that
 * is never mapped. Every message carries that window's id in its first long, and each public call
 * does nothing when the connection failed to open, except that position then still hands the null
 * display to XInternAtom. A drop chains enter, position and XdndDrop, then owns XdndSelection and
 * answers conversion requests from the same event loop. That loop runs until XdndFinished arrives
 * or WaitFor's deadline passes, and the selection is released either way.
 */
#include "XdndSource.hpp"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include "WaitFor.hpp"

namespace orbtest
{
	namespace
	{
		// The header keeps the connection as void* so Xlib stays out of it; this restores the
		// type.
		Display* D(void* display)
		{
			return static_cast<Display*>(display);
		}
		// Goes into the top byte of the second long of XdndEnter.
		constexpr long XdndVersion = 5;
	} // namespace

	XdndSource::XdndSource()
	{
		Display* display = XOpenDisplay(nullptr);
		if (!display)
		{
			return;
		}
		m_display = display;
		// Unmapped: it only serves as the source's id, the owner of XdndSelection and the holder
		// of XdndTypeList.
		m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
	}

	XdndSource::~XdndSource()
	{
		if (m_display)
		{
			// The window is destroyed while the connection that made it is still open.
			XDestroyWindow(D(m_display), m_window);
			XCloseDisplay(D(m_display));
		}
	}

	void XdndSource::send(const unsigned long target, const char* message, const long (&data)[5])
	{
		if (m_display)
		{
			// Interned with only_if_exists False, so the atom is created if the server lacks it.
			this->message(target, XInternAtom(D(m_display), message, False), data);
		}
	}

	unsigned long XdndSource::atom(const std::string& name) const
	{
		// 0 is None, which is what callers get without a connection.
		return m_display ? XInternAtom(D(m_display), name.c_str(), False) : 0;
	}

	void XdndSource::message(const unsigned long target, const unsigned long type, const long (&data)[5])
	{
		if (!m_display)
		{
			return;
		}
		XEvent e{};
		e.xclient.type = ClientMessage;
		e.xclient.display = D(m_display);
		e.xclient.window = target;
		e.xclient.message_type = type;
		e.xclient.format = 32;
		for (int i = 0; i < 5; ++i)
		{
			e.xclient.data.l[i] = data[i];
		}
		// No event mask: the event goes to the client that created the target window, not to
		// whoever selected events on it.
		XSendEvent(D(m_display), target, False, NoEventMask, &e);
		XFlush(D(m_display));
	}

	void XdndSource::enter(const unsigned long target, const std::vector<std::string>& types)
	{
		std::vector<unsigned long> atoms;
		for (const auto& type : types)
		{
			atoms.push_back(atom(type));
		}
		enter(target, atoms);
	}

	void XdndSource::enter(const unsigned long target, const std::vector<unsigned long>& types)
	{
		// For example four types: the list property is written and the bit set, while the message
		// still carries the first three.
		const bool listed = types.size() > 3;
		if (listed)
		{
			setTypeList(XA_ATOM, types);
		}
		sendEnter(target, listed, types);
	}

	void XdndSource::enterListed(const unsigned long target, const std::string& listType,
	                             const std::vector<unsigned long>& entries)
	{
		setTypeList(atom(listType), entries);
		// With no types in the message, data[2] to data[4] stay 0.
		sendEnter(target, true, {});
	}

	void XdndSource::setTypeList(const unsigned long type, const std::vector<unsigned long>& entries)
	{
		if (m_display)
		{
			// Replaces any earlier list; format 32 data is passed to Xlib as an array of longs,
			// which unsigned long entries match in size.
			XChangeProperty(D(m_display), m_window, XInternAtom(D(m_display), "XdndTypeList", False), type, 32,
			                PropModeReplace, reinterpret_cast<const unsigned char*>(entries.data()),
			                static_cast<int>(entries.size()));
		}
	}

	void XdndSource::sendEnter(const unsigned long target, const bool listed,
	                           const std::vector<unsigned long>& inMessage)
	{
		// With version 5 and the list bit set, the second long is 0x05000001.
		long data[5] = {static_cast<long>(m_window), (XdndVersion << 24) | (listed ? 1 : 0), 0, 0, 0};
		// The first three, also when the list names them all.
		for (std::size_t i = 0; i < inMessage.size() && i < 3; ++i)
		{
			data[2 + i] = static_cast<long>(inMessage[i]);
		}
		send(target, "XdndEnter", data);
	}

	void XdndSource::position(const unsigned long target, const int rootX, const int rootY)
	{
		// x goes in the high 16 bits and y in the low ones, masked so that a negative y cannot
		// spill into x: (100, 50) packs to 0x00640032.
		const long data[5] = {static_cast<long>(m_window), 0, (static_cast<long>(rootX) << 16) | (rootY & 0xFFFF),
		                      CurrentTime, static_cast<long>(XInternAtom(D(m_display), "XdndActionCopy", False))};
		send(target, "XdndPosition", data);
	}

	void XdndSource::leave(const unsigned long target)
	{
		const long data[5] = {static_cast<long>(m_window), 0, 0, 0, 0};
		send(target, "XdndLeave", data);
	}

	bool XdndSource::drop(const unsigned long target, const int rootX, const int rootY, const std::string& uriList)
	{
		if (!m_display)
		{
			return false;
		}
		Display* display = D(m_display);
		enter(target, std::vector<std::string>{"text/uri-list"});
		position(target, rootX, rootY);
		const Atom selection = XInternAtom(display, "XdndSelection", False);
		const Atom finished = XInternAtom(display, "XdndFinished", False);
		// Taken before XdndDrop goes out, so the target's conversion request is sent to this
		// window.
		XSetSelectionOwner(display, selection, m_window, CurrentTime);
		const long data[5] = {static_cast<long>(m_window), 0, CurrentTime, 0, 0};
		send(target, "XdndDrop", data);
		bool accepted = false;
		// The condition drains every pending event on each 5 ms poll and turns true only on
		// XdndFinished.
		const bool answered = WaitFor(
		    [&]
		    {
			    while (XPending(display) > 0)
			    {
				    XEvent e;
				    XNextEvent(display, &e);
				    if (e.type == ClientMessage && e.xclient.message_type == finished)
				    {
					    // Bit 0 of the second long is the target's accepted flag.
					    accepted = (e.xclient.data.l[1] & 1) != 0;
					    return true;
				    }
				    if (e.type != SelectionRequest || e.xselectionrequest.selection != selection)
				    {
					    continue;
				    }
				    const XSelectionRequestEvent& request = e.xselectionrequest;
				    XEvent notify{};
				    notify.xselection.type = SelectionNotify;
				    notify.xselection.requestor = request.requestor;
				    notify.xselection.selection = request.selection;
				    notify.xselection.target = request.target;
				    notify.xselection.time = request.time;
				    // None in the notify refuses conversions to any target other than
				    // text/uri-list.
				    notify.xselection.property = None;
				    if (request.target == atom("text/uri-list"))
				    {
					    // Requestors from before the property was named leave it to the owner.
					    notify.xselection.property = request.property != None ? request.property : request.target;
					    // Written as 8-bit data onto the requestor's property before the notify,
					    // so the data is there when the requestor reads it.
					    XChangeProperty(display, request.requestor, notify.xselection.property, request.target, 8,
					                    PropModeReplace, reinterpret_cast<const unsigned char*>(uriList.data()),
					                    static_cast<int>(uriList.size()));
				    }
				    XSendEvent(display, request.requestor, False, NoEventMask, &notify);
				    XFlush(display);
			    }
			    return false;
		    });
		// Released whether or not an answer came, so no later test sees this window as the owner.
		XSetSelectionOwner(display, selection, None, CurrentTime);
		XFlush(display);
		// False both when the deadline passed and when the target finished without accepting.
		return answered && accepted;
	}
} // namespace orbtest
