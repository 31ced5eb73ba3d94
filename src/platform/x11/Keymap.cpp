/*
 * Keeps one process-wide copy of the server's core key map and the XKB keyboard group, behind one
 * mutex. KeySymbols locks the cache and calls Refresh. Refresh asks the server for the notices
 * once, then takes only mapping and XKB events off the layer's connection and runs each through
 * Apply. It rereads the whole map only when Apply, or the first call, has marked the map stale.
 * KeymapEvent runs Apply on events that another reader took off the same connection, so a notice
 * taken there still marks the map stale.
 */
#include "platform/x11/Keymap.hpp"
#include <X11/XKBlib.h>
#include <mutex>
#include "platform/x11/Connections.hpp"

namespace orb::platform::x11
{
	namespace
	{
		// stale starts true so that the first KeySymbols reads the map. selected is set even when
		// XKB is missing, so the extension is asked about only once.
		struct Cache
		{
			std::mutex mutex;
			bool selected = false;
			bool stale = true;
			// The base of XKB's events; -1 without the extension (core notices only).
			int xkbEvent = -1;
			// The codes run from minCode to maxCode inclusive, with perCode symbols each; symbols
			// holds (maxCode - minCode + 1) * perCode entries, e.g. codes 8 to 255 with 7 each
			// gives 248 * 7 = 1736.
			int minCode = 0, maxCode = 0, perCode = 0;
			std::vector<KeySym> symbols;
			int group = 0;
		};

		Cache& C()
		{
			static Cache cache;
			return cache;
		}

		// The cache's lock is held.
		void Apply(Cache& c, const XEvent& event)
		{
			if (event.type == MappingNotify)
			{
				// The event is copied because XRefreshKeyboardMapping takes a non-const pointer.
				// Only a keyboard mapping change marks the cache stale; a modifier or pointer
				// mapping change does not.
				XMappingEvent mapping = event.xmapping;
				XRefreshKeyboardMapping(&mapping);
				c.stale |= mapping.request == MappingKeyboard;
				return;
			}
			if (c.xkbEvent < 0 || event.type != c.xkbEvent)
			{
				return;
			}
			// All XKB events share one core event type; xkb_type tells them apart.
			const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
			if (xkb.any.xkb_type == XkbStateNotify)
			{
				c.group = xkb.state.group;
			}
			else if (xkb.any.xkb_type == XkbMapNotify || xkb.any.xkb_type == XkbNewKeyboardNotify)
			{
				c.stale = true;
			}
		}

		// The cache's lock is held: asks for the notices once, takes those that came, reads the map when stale.
		void Refresh(Cache& c, Display* display)
		{
			if (!c.selected)
			{
				c.selected = true;
				int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
				if (XkbQueryExtension(display, &opcode, &c.xkbEvent, &error, &major, &minor))
				{
					constexpr unsigned long Maps = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
					XkbSelectEvents(display, XkbUseCoreKbd, Maps, Maps);
					XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
				}
				else
				{
					// Set again on failure, since the query may already have written a value into
					// xkbEvent.
					c.xkbEvent = -1;
				}
			}
			// Only the notices are taken from the queue: what else came is the clipboard's.
			XEvent event;
			while (XCheckTypedEvent(display, MappingNotify, &event))
			{
				Apply(c, event);
			}
			// Without XKB, xkbEvent is -1 and is never passed to XCheckTypedEvent.
			while (c.xkbEvent >= 0 && XCheckTypedEvent(display, c.xkbEvent, &event))
			{
				Apply(c, event);
			}
			if (!c.stale)
			{
				return;
			}
			// Cleared before the read: if XGetKeyboardMapping fails, symbols stays empty and
			// perCode stays 0 until the next notice, so KeySymbols still returns true but with no
			// symbols.
			c.stale = false;
			XDisplayKeycodes(display, &c.minCode, &c.maxCode);
			c.symbols.clear();
			c.perCode = 0;
			if (KeySym* all = XGetKeyboardMapping(display, static_cast<KeyCode>(c.minCode), c.maxCode - c.minCode + 1,
			                                      &c.perCode))
			{
				c.symbols.assign(all, all + static_cast<std::size_t>(c.maxCode - c.minCode + 1) * c.perCode);
				XFree(all);
			}
			XkbStateRec state{};
			// Without XKB, the group is always 0.
			c.group = (c.xkbEvent >= 0 && XkbGetState(display, XkbUseCoreKbd, &state) == Success) ? state.group : 0;
		}
	} // namespace

	bool KeySymbols(const KeyCode code, std::vector<KeySym>& symbols, int& group)
	{
		Display* display = LayerDisplay();
		if (!display)
		{
			return false;
		}
		auto& c = C();
		std::lock_guard lock{c.mutex};
		Refresh(c, display);
		symbols.clear();
		group = c.group;
		// A code outside the server's range, or an empty map, gives an empty symbol list rather
		// than false.
		if (code >= c.minCode && code <= c.maxCode && c.perCode > 0)
		{
			// E.g. minCode 8, perCode 7, code 38: the code's symbols start at (38 - 8) * 7 = 210.
			const auto at = c.symbols.begin() + static_cast<std::ptrdiff_t>(code - c.minCode) * c.perCode;
			symbols.assign(at, at + c.perCode);
		}
		return true;
	}

	void KeymapEvent(const XEvent& event)
	{
		auto& c = C();
		std::lock_guard lock{c.mutex};
		Apply(c, event);
	}
} // namespace orb::platform::x11
