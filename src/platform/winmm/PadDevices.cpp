/*
 * Keeps SDL joysticks and game controllers in fixed slots and publishes copies of their state for
 * other threads. The Devices record splits into handles that only the polling thread touches and a
 * snapshot, rumble queue and packet numbers guarded by `mutex`. Poll, serialised by `pollMutex`,
 * opens newly enumerated devices, closes detached ones, sends queued vibrations, reads every slot
 * and swaps the snapshots in. Joystick and Controller only copy from the snapshot, SetRumble only
 * queues and then calls Refresh. Refresh decides which thread polls, and Start must succeed before
 * any SDL call.
 */
#include "platform/winmm/PadDevices.hpp"
#include <SDL.h>
#include <algorithm>
#include <mutex>
#include <utility>
#include "platform/user32/WindowThread.hpp"

namespace orb::platform::pads
{
	namespace
	{
		// SDL ends a rumble after at most 65,535 ms while XInput's lasts until changed: renew well before.
		constexpr Uint32 RumbleRenewMs = 30'000;
		// Duration given to every SDL rumble; because renewal comes after 30,000 ms, a vibration
		// sent at tick 0 and renewed by the first poll at or after 30,000 still has about 35 s of
		// slack.
		constexpr Uint32 RumbleLongestMs = 0xFFFF;

		// An instance of -1 marks a free slot, which is what Free looks for.
		struct OpenJoystick
		{
			SDL_JoystickID instance = -1;
			SDL_Joystick* joystick = nullptr;
		};

		// low/high are the motor speeds currently wanted, rumbleDirty means they have not been
		// sent yet, and rumbleSent is the SDL tick of the last send.
		struct OpenController
		{
			SDL_JoystickID instance = -1;
			SDL_GameController* controller = nullptr;
			std::uint16_t low = 0;
			std::uint16_t high = 0;
			bool rumbleDirty = false;
			Uint32 rumbleSent = 0;
		};

		// Constructed once through D(); the joystick and controller arrays are indexed by slot and
		// user, so an index is stable while its device stays attached.
		struct Devices
		{
			// Owned by the polling thread.
			std::array<OpenJoystick, JoystickSlots> joysticks;
			std::array<OpenController, ControllerUsers> controllers;
			// Published.
			std::mutex mutex;
			std::array<JoystickSnapshot, JoystickSlots> joystickStates;
			std::array<ControllerSnapshot, ControllerUsers> controllerStates;
			// Set by SetRumble and cleared by Poll; `rumble` keeps only the latest speeds, so two
			// requests between polls collapse to the second.
			std::array<bool, ControllerUsers> rumbleRequested{};
			std::array<std::pair<std::uint16_t, std::uint16_t>, ControllerUsers> rumble{};
			// Serialises whole polls so two threads never open or close devices at once, while
			// readers wait on `mutex` only for the short locked steps.
			std::mutex pollMutex;
		};

		// Function-local static, so it is built on first use from whichever thread calls first.
		Devices& D()
		{
			static Devices devices;
			return devices;
		}

		// Linear search returning the first slot whose instance matches, or null.
		template <class Slot, std::size_t N> Slot* Find(std::array<Slot, N>& slots, const SDL_JoystickID instance)
		{
			for (auto& slot : slots)
			{
				if (slot.instance == instance)
				{
					return &slot;
				}
			}
			return nullptr;
		}

		// Returns the lowest-indexed free slot; since no slot ever moves, a device keeps its
		// number until it is closed.
		template <class Slot, std::size_t N> Slot* Free(std::array<Slot, N>& slots)
		{
			return Find(slots, -1);
		}

		// A game controller is opened twice, once in a joystick slot and once as a controller
		// user. With no free slot or a failed open, the device stays unopened and is tried again
		// on the next poll.
		void OpenNewDevices(Devices& d)
		{
			const int count = SDL_NumJoysticks();
			for (int index = 0; index < count; ++index)
			{
				const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
				// A negative ID means SDL could not give one for this index.
				if (instance < 0)
				{
					continue;
				}
				if (!Find(d.joysticks, instance))
				{
					if (auto* slot = Free(d.joysticks))
					{
						if (SDL_Joystick* joystick = SDL_JoystickOpen(index))
						{
							*slot = OpenJoystick{instance, joystick};
						}
					}
				}
				if (SDL_IsGameController(index) && !Find(d.controllers, instance))
				{
					if (auto* user = Free(d.controllers))
					{
						if (SDL_GameController* controller = SDL_GameControllerOpen(index))
						{
							*user = OpenController{instance, controller};
						}
					}
				}
			}
		}

		// Resetting a slot to its default sets its instance back to -1, freeing it for the next
		// new device.
		void CloseRemovedDevices(Devices& d)
		{
			for (auto& slot : d.joysticks)
			{
				if (slot.joystick && !SDL_JoystickGetAttached(slot.joystick))
				{
					SDL_JoystickClose(slot.joystick);
					slot = OpenJoystick{};
				}
			}
			for (auto& user : d.controllers)
			{
				if (user.controller && !SDL_GameControllerGetAttached(user.controller))
				{
					SDL_GameControllerClose(user.controller);
					user = OpenController{};
				}
			}
		}

		// A null handle (empty slot) yields the default, disconnected snapshot.
		JoystickSnapshot ReadJoystick(SDL_Joystick* joystick)
		{
			JoystickSnapshot s;
			if (!joystick)
			{
				return s;
			}
			s.connected = true;
			s.vendor = SDL_JoystickGetVendor(joystick);
			s.product = SDL_JoystickGetProduct(joystick);
			if (const char* name = SDL_JoystickName(joystick))
			{
				s.name = name;
			}
			// A negative count from SDL becomes 0 and extra axes are dropped: a device with 8 axes
			// reports 6.
			s.axisCount = std::min<std::size_t>(std::max(SDL_JoystickNumAxes(joystick), 0), MaxAxes);
			for (std::size_t a = 0; a < s.axisCount; ++a)
			{
				s.axes[a] = SDL_JoystickGetAxis(joystick, static_cast<int>(a));
			}
			s.buttonCount = std::min<std::size_t>(std::max(SDL_JoystickNumButtons(joystick), 0), MaxButtons);
			for (std::size_t b = 0; b < s.buttonCount; ++b)
			{
				// Button b sets bit b; the cap of 32 buttons keeps the shift within a 32-bit
				// unsigned value.
				s.buttons |= SDL_JoystickGetButton(joystick, static_cast<int>(b)) ? (1u << b) : 0u;
			}
			s.hasHat = SDL_JoystickNumHats(joystick) > 0;
			// Only the first hat is read; the value is 0 when there is none.
			s.hat = s.hasHat ? SDL_JoystickGetHat(joystick, 0) : 0;
			return s;
		}

		ControllerSnapshot ReadController(SDL_GameController* controller, const std::uint32_t packet)
		{
			ControllerSnapshot s;
			if (!controller)
			{
				return s;
			}
			struct ButtonBit
			{
				SDL_GameControllerButton button;
				std::uint16_t bit;
			};
			// Each SDL button maps to one bit of the XInput button word; bits 0x0400 and 0x0800
			// are never set by this table.
			static constexpr ButtonBit bits[] = {
			    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
			    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
			    {SDL_CONTROLLER_BUTTON_START, 0x0010},        {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
			    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
			    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
			    {SDL_CONTROLLER_BUTTON_A, 0x1000},            {SDL_CONTROLLER_BUTTON_B, 0x2000},
			    {SDL_CONTROLLER_BUTTON_X, 0x4000},            {SDL_CONTROLLER_BUTTON_Y, 0x8000},
			};
			s.connected = true;
			s.packet = packet;
			for (const auto& b : bits)
			{
				s.buttons |= SDL_GameControllerGetButton(controller, b.button) ? b.bit : 0;
			}
			s.leftTrigger = Trigger(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
			s.rightTrigger = Trigger(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
			s.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
			s.thumbLY = ThumbY(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
			s.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
			s.thumbRY = ThumbY(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
			return s;
		}

		// A queued request replaces the stored speeds and marks them unsent. Requests for a user
		// with no open controller are skipped here, and Poll has already cleared them, so they are
		// dropped.
		void SendRumbles(Devices& d, const std::array<bool, ControllerUsers>& requested,
		                 const std::array<std::pair<std::uint16_t, std::uint16_t>, ControllerUsers>& rumble)
		{
			const Uint32 now = SDL_GetTicks();
			for (std::size_t u = 0; u < ControllerUsers; ++u)
			{
				auto& c = d.controllers[u];
				if (!c.controller)
				{
					continue;
				}
				if (requested[u])
				{
					c.low = rumble[u].first;
					c.high = rumble[u].second;
					c.rumbleDirty = true;
				}
				// Only nonzero speeds are renewed. The unsigned difference also holds across a
				// wrap of SDL's tick counter: sent at 1,000 and now 31,000 gives 30,000, so it is
				// sent again.
				const bool renew = (c.low || c.high) && (now - c.rumbleSent >= RumbleRenewMs);
				if (c.rumbleDirty || renew)
				{
					SDL_GameControllerRumble(c.controller, c.low, c.high, RumbleLongestMs);
					c.rumbleDirty = false;
					c.rumbleSent = now;
				}
			}
		}
	} // namespace

	// The lambda runs once (thread-safe static initialisation) and its result is cached, so a
	// failed start is not retried.
	bool Start()
	{
		static const bool started = [] {
			// Windows reads pads whatever window has the focus.
			SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
			return SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
		}();
		return started;
	}

	void Poll()
	{
		if (!Start())
		{
			return;
		}
		auto& d = D();
		// Held for the whole poll, so opening, sending and reading see one consistent set of
		// handles.
		std::lock_guard pollLock{d.pollMutex};
		OpenNewDevices(d);
		CloseRemovedDevices(d);
		std::array<bool, ControllerUsers> requested{};
		std::array<std::pair<std::uint16_t, std::uint16_t>, ControllerUsers> rumble{};
		{
			std::lock_guard lock{d.mutex};
			// Taking the flags and clearing them in one step means each request is sent once; the
			// send happens outside the lock so SDL calls do not block readers.
			requested = std::exchange(d.rumbleRequested, {});
			rumble = d.rumble;
		}
		SendRumbles(d, requested, rumble);

		std::array<JoystickSnapshot, JoystickSlots> joysticks;
		std::array<ControllerSnapshot, ControllerUsers> controllers;
		// Joystick handles belong to the polling thread, so they are read before `mutex` is taken.
		for (std::size_t i = 0; i < JoystickSlots; ++i)
		{
			joysticks[i] = ReadJoystick(d.joysticks[i].joystick);
		}
		std::lock_guard lock{d.mutex};
		for (std::size_t u = 0; u < ControllerUsers; ++u)
		{
			// The packet is the last published one plus one, read under the lock, so a connected
			// user at 41 publishes 42; a disconnected user gets the default snapshot with packet
			// 0.
			controllers[u] = ReadController(d.controllers[u].controller, d.controllerStates[u].packet + 1);
		}
		d.joystickStates = std::move(joysticks);
		d.controllerStates = controllers;
	}

	// On the window thread it polls directly. Otherwise, when user32::OnWindowThreadNow returns
	// true, this thread updates SDL's joystick state itself and polls. When it returns false, it
	// leaves polling to the window thread.
	void Refresh()
	{
		if (IsWindowThread())
		{
			Poll();
			return;
		}
		if (!user32::OnWindowThreadNow())
		{
			// The window thread polls after each of its event passes.
			return;
		}
		if (!Start())
		{
			return;
		}
		// Updates the joystick state from the devices, since no event pump on this thread has done
		// it.
		SDL_JoystickUpdate();
		Poll();
		// Nobody takes the events SDL queued for the pads.
		SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
	}

	// An index past the last slot gives a disconnected default snapshot.
	JoystickSnapshot Joystick(const std::size_t slot)
	{
		if (slot >= JoystickSlots)
		{
			return {};
		}
		auto& d = D();
		std::lock_guard lock{d.mutex};
		return d.joystickStates[slot];
	}

	ControllerSnapshot Controller(const std::size_t user)
	{
		if (user >= ControllerUsers)
		{
			return {};
		}
		auto& d = D();
		std::lock_guard lock{d.mutex};
		return d.controllerStates[user];
	}

	// Connection is judged from the published snapshot, so a controller plugged in after the last
	// poll is refused. Refresh then sends the vibration at once when this thread may poll;
	// otherwise it waits for the window thread's next poll.
	bool SetRumble(const std::size_t user, const std::uint16_t low, const std::uint16_t high)
	{
		if (user >= ControllerUsers)
		{
			return false;
		}
		auto& d = D();
		{
			std::lock_guard lock{d.mutex};
			if (!d.controllerStates[user].connected)
			{
				return false;
			}
			d.rumble[user] = {low, high};
			d.rumbleRequested[user] = true;
		}
		Refresh();
		return true;
	}

	// Negates through int and clamps, so 100 becomes -100 and -32768 becomes 32767.
	std::int16_t ThumbY(const std::int16_t sdlValue)
	{
		// SDL's y grows downwards, XInput's upwards; -(-32768) does not fit.
		return static_cast<std::int16_t>(std::clamp(-static_cast<int>(sdlValue), -32768, 32767));
	}

	// Negative values clamp to 0 and the rest scale to 0..255 with rounding: 32767 gives 255,
	// 16384 gives 128.
	std::uint8_t Trigger(const std::int16_t sdlValue)
	{
		const int v = std::clamp(static_cast<int>(sdlValue), 0, 32767);
		return static_cast<std::uint8_t>((v * 255 + 16383) / 32767);
	}
} // namespace orb::platform::pads
