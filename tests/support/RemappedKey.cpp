/*
 * Opens its own X connection, saves the keysyms of the key that produces `key`, replaces them, and
 * on destruction writes the saved ones back before closing the connection.
 */
#include "RemappedKey.hpp"
#include <X11/Xlib.h>

namespace orbtest
{
	RemappedKey::RemappedKey(const unsigned long key, const std::vector<unsigned long>& symbols)
	{
		Display* display = XOpenDisplay(nullptr);
		m_display = display;
		if (!display)
		{
			return;
		}
		const KeyCode code = XKeysymToKeycode(display, key);
		int perCode = 0;
		// A keysym no key produces gives code 0, so nothing is read, m_code stays 0 and ok() is
		// false, though the display is still closed later.
		KeySym* before = code ? XGetKeyboardMapping(display, code, 1, &perCode) : nullptr;
		if (!before)
		{
			return;
		}
		m_before.assign(before, before + perCode);
		XFree(before);
		std::vector<KeySym> now(symbols.begin(), symbols.end());
		XChangeKeyboardMapping(display, code, static_cast<int>(now.size()), now.data(), 1);
		// XSync makes the server apply the change before the constructor returns.
		XSync(display, False);
		m_code = code;
	}

	RemappedKey::~RemappedKey()
	{
		auto* display = static_cast<Display*>(m_display);
		if (!display)
		{
			return;
		}
		if (m_code)
		{
			std::vector<KeySym> before(m_before.begin(), m_before.end());
			XChangeKeyboardMapping(display, static_cast<int>(m_code), static_cast<int>(before.size()), before.data(),
			                       1);
			XSync(display, False);
		}
		XCloseDisplay(display);
	}
} // namespace orbtest
