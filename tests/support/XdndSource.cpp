#include "XdndSource.hpp"
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace orbtest
{
	namespace
	{
		Display* D(void* display)
		{
			return static_cast<Display*>(display);
		}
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
		m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
	}

	XdndSource::~XdndSource()
	{
		if (m_display)
		{
			XDestroyWindow(D(m_display), m_window);
			XCloseDisplay(D(m_display));
		}
	}

	void XdndSource::send(const unsigned long target, const char* message, const long (&data)[5])
	{
		if (m_display)
		{
			this->message(target, XInternAtom(D(m_display), message, False), data);
		}
	}

	unsigned long XdndSource::atom(const std::string& name) const
	{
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
		if (!m_display)
		{
			return;
		}
		const std::vector<Atom> atoms(types.begin(), types.end());
		const bool listed = atoms.size() > 3;
		long data[5] = {static_cast<long>(m_window), (XdndVersion << 24) | (listed ? 1 : 0), 0, 0, 0};
		for (std::size_t i = 0; i < atoms.size() && i < 3; ++i)
		{
			data[2 + i] = static_cast<long>(atoms[i]);
		}
		if (listed)
		{
			XChangeProperty(D(m_display), m_window, XInternAtom(D(m_display), "XdndTypeList", False), XA_ATOM, 32,
			                PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
			                static_cast<int>(atoms.size()));
		}
		send(target, "XdndEnter", data);
	}

	void XdndSource::position(const unsigned long target, const int rootX, const int rootY)
	{
		const long data[5] = {static_cast<long>(m_window), 0, (static_cast<long>(rootX) << 16) | (rootY & 0xFFFF),
		                      CurrentTime, static_cast<long>(XInternAtom(D(m_display), "XdndActionCopy", False))};
		send(target, "XdndPosition", data);
	}

	void XdndSource::leave(const unsigned long target)
	{
		const long data[5] = {static_cast<long>(m_window), 0, 0, 0, 0};
		send(target, "XdndLeave", data);
	}
} // namespace orbtest
