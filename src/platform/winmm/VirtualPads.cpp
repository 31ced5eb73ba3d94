/*
 * Gives tests SDL virtual joysticks they can attach, drive and detach by an integer handle.
 * AttachVirtualPad creates the device on the window thread through user32::OnWindowThread and
 * stores a shared Pad record in `g_pads` under a new handle. The axis, button, hat and detach
 * calls look the handle up under `g_mutex` and run their SDL call on the window thread. SDL's
 * rumble callback writes into the record under the record's own mutex, where VirtualPadRumble and
 * VirtualPadRumbleCount read it.
 */
#include "platform/winmm/VirtualPads.hpp"
#include <SDL.h>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "platform/user32/WindowThread.hpp"
#include "platform/winmm/PadDevices.hpp"

namespace orb::platform
{
	namespace
	{
		// The name lives here because SDL's descriptor points at its c_str; `mutex` guards only
		// the two rumble fields.
		struct Pad
		{
			SDL_JoystickID instance = -1;
			SDL_Joystick* joystick = nullptr;
			std::string name;
			std::mutex mutex;
			std::pair<std::uint16_t, std::uint16_t> rumble{};
			int rumbleCount = 0;
		};

		std::mutex g_mutex;
		std::map<int, std::shared_ptr<Pad>> g_pads;
		// Handles start at 1 and only increase, so a detached pad's handle is never handed out
		// again.
		int g_next = 1;

		// Returns a shared copy, so the record outlives g_mutex's release even if the pad is
		// detached at the same time.
		std::shared_ptr<Pad> Find(const int pad)
		{
			std::lock_guard lock{g_mutex};
			const auto it = g_pads.find(pad);
			return (it == g_pads.end()) ? nullptr : it->second;
		}

		// SDL's callback with the Pad as userdata; every call counts, including ones that stop the
		// motors with 0,0, and returning 0 reports success.
		int Rumble(void* userdata, const Uint16 low, const Uint16 high)
		{
			auto* pad = static_cast<Pad*>(userdata);
			std::lock_guard lock{pad->mutex};
			pad->rumble = {low, high};
			++pad->rumbleCount;
			return 0;
		}

		// Device indices shift as devices come and go, so the index is searched by instance each
		// time; -1 when the device is gone.
		int DeviceIndex(const SDL_JoystickID instance)
		{
			for (int i = 0; i < SDL_NumJoysticks(); ++i)
			{
				if (SDL_JoystickGetDeviceInstanceID(i) == instance)
				{
					return i;
				}
			}
			return -1;
		}

		// False for an unknown handle; otherwise whatever f returns when run on the window thread
		// with the record kept alive by the captured pointer.
		template <class F> bool WithPad(const int pad, F f)
		{
			auto p = Find(pad);
			if (!p)
			{
				return false;
			}
			return user32::OnWindowThread([p, f] { return f(*p); });
		}
	} // namespace

	int AttachVirtualPad(const VirtualPadDesc& desc)
	{
		auto pad = std::make_shared<Pad>();
		// Set before the descriptor takes c_str, and not changed afterwards.
		pad->name = desc.name;
		const bool attached = user32::OnWindowThread([pad, desc] {
			if (!pads::Start())
			{
				return false;
			}
			SDL_VirtualJoystickDesc d{};
			d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
			d.type = desc.gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
			d.naxes = static_cast<Uint16>(desc.axes);
			d.nbuttons = static_cast<Uint16>(desc.buttons);
			d.nhats = static_cast<Uint16>(desc.hats);
			d.vendor_id = desc.vendor;
			d.product_id = desc.product;
			d.name = pad->name.c_str();
			d.userdata = pad.get();
			d.Rumble = &Rumble;
			// Returns the new device's index, or a negative value when SDL refuses the descriptor.
			const int index = SDL_JoystickAttachVirtualEx(&d);
			if (index < 0)
			{
				return false;
			}
			pad->instance = SDL_JoystickGetDeviceInstanceID(index);
			pad->joystick = SDL_JoystickOpen(index);
			return pad->joystick != nullptr;
		});
		// A pad that failed to attach gets no handle, and its record is released with the last
		// shared pointer.
		if (!attached)
		{
			return -1;
		}
		std::lock_guard lock{g_mutex};
		const int id = g_next++;
		g_pads.emplace(id, std::move(pad));
		return id;
	}

	bool DetachVirtualPad(const int pad)
	{
		// The joystick is closed first, then the device index is found by instance and the virtual
		// device removed.
		const bool done = WithPad(pad, [](Pad& p) {
			SDL_JoystickClose(p.joystick);
			const int index = DeviceIndex(p.instance);
			return index >= 0 && SDL_JoystickDetachVirtual(index) == 0;
		});
		if (done)
		{
			// The record stays alive while SDL may still call its rumble; it is only forgotten by id.
			std::lock_guard lock{g_mutex};
			static std::vector<std::shared_ptr<Pad>> detached;
			detached.push_back(g_pads[pad]);
			g_pads.erase(pad);
		}
		return done;
	}

	bool SetVirtualPadAxis(const int pad, const int axis, const std::int16_t value)
	{
		return WithPad(pad, [=](Pad& p) { return SDL_JoystickSetVirtualAxis(p.joystick, axis, value) == 0; });
	}

	bool SetVirtualPadButton(const int pad, const int button, const bool pressed)
	{
		return WithPad(pad, [=](Pad& p) {
			return SDL_JoystickSetVirtualButton(p.joystick, button, pressed ? SDL_PRESSED : SDL_RELEASED) == 0;
		});
	}

	bool SetVirtualPadHat(const int pad, const int hat, const std::uint8_t value)
	{
		return WithPad(pad, [=](Pad& p) { return SDL_JoystickSetVirtualHat(p.joystick, hat, value) == 0; });
	}

	// Read directly without going through the window thread; (0, 0) for an unknown handle.
	std::pair<std::uint16_t, std::uint16_t> VirtualPadRumble(const int pad)
	{
		auto p = Find(pad);
		if (!p)
		{
			return {};
		}
		std::lock_guard lock{p->mutex};
		return p->rumble;
	}

	// 0 for an unknown handle.
	int VirtualPadRumbleCount(const int pad)
	{
		auto p = Find(pad);
		if (!p)
		{
			return 0;
		}
		std::lock_guard lock{p->mutex};
		return p->rumbleCount;
	}
} // namespace orb::platform
