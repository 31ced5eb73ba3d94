/*
 * A() interns every atom the layer uses once, on the first call, through std::call_once on the
 * layer's own display. The names are sent in one XInternAtoms request and the answers copied into
 * the Atoms struct member by member in order. Without a display, or when interning fails, the
 * struct stays value-initialised. The once flag is then spent, so later calls do not retry.
 */
#include "platform/x11/Atoms.hpp"
#include <array>
#include <cstring>
#include <mutex>
#include "platform/x11/Connections.hpp"

namespace orb::platform::x11
{
	const Atoms& A()
	{
		static std::once_flag interned;
		static Atoms atoms{};
		std::call_once(interned,
		               []
		               {
			               Display* display = LayerDisplay();
			               if (!display)
			               {
				               return;
			               }
			               std::array names{
			                   "XdndAware",      "XdndEnter",      "XdndPosition",   "XdndStatus",
			                   "XdndLeave",      "XdndDrop",       "XdndFinished",   "XdndSelection",
			                   "XdndTypeList",   "XdndActionList", "XdndActionCopy", "XdndActionMove",
			                   "XdndProxy",      "text/uri-list",  "text/plain",     "text/plain;charset=utf-8",
			                   "UTF8_STRING",    "STRING",         "TEXT",           "TARGETS",
			                   "INCR",           "CLIPBOARD",      "image/png",      "image/bmp",
			                   "ORBAK_SELECTION"};
			               // Checks only the count: adding a member without a name, or a name
			               // without a member, fails to compile, but the order of the two lists is
			               // not checked.
			               static_assert(sizeof(Atoms) == names.size() * sizeof(Atom));
			               std::array<Atom, names.size()> values{};
			               // One round trip for all of them.
			               if (XInternAtoms(display, const_cast<char**>(names.data()), static_cast<int>(names.size()),
			                                False, values.data()))
			               {
				               // The copy relies on Atoms being nothing but Atom members declared
				               // in the same order as `names`.
				               std::memcpy(&atoms, values.data(), sizeof(atoms));
			               }
		               });
		return atoms;
	}
} // namespace orb::platform::x11
