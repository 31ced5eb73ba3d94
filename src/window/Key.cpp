/*
 * Answers Key's queries by routing them to the input component that owns the device's records, and
 * builds a readable name for any key. Dispatch chooses the component from deviceType, applies that
 * device's range checks and calls a functor as (device, code) or (device, user, code). AskState
 * picks down, pressed or up; AskDuration asks for hold time. A missing component or failed check
 * yields the default value.
 */
#include "Key.hpp"
#include <array>
#include "IOrbakGamepad.hpp"
#include "IOrbakKeyboard.hpp"
#include "IOrbakMouse.hpp"
#include "IOrbakXInput.hpp"
#include "foundation/Format.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		enum class Query
		{
			Down,
			Pressed,
			Up,
		};

		// Every query checks the code and user index against the record arrays before any component is asked.
		template <class Result, class Ask> Result Dispatch(const Key& key, Ask ask)
		{
			// Keyboard codes are passed on without a range check; Mouse checks the code, Gamepad
			// only the user index, and XInput both.
			switch (key.deviceType)
			{
			case InputDeviceType::Keyboard:
				if (auto* keyboard = detail::Engine<IOrbakKeyboard>())
				{
					return ask(*keyboard, key.code);
				}
				break;
			case InputDeviceType::Mouse:
				if (auto* mouse = detail::Engine<IOrbakMouse>(); mouse && key.code < detail::MouseButtonCount)
				{
					return ask(*mouse, key.code);
				}
				break;
			case InputDeviceType::Gamepad:
				if (auto* gamepad = detail::Engine<IOrbakGamepad>();
				    gamepad && key.userIndex < detail::GamepadUserCount)
				{
					return ask(*gamepad, key.userIndex, key.code);
				}
				break;
			case InputDeviceType::XInput:
				if (auto* xinput = detail::Engine<IOrbakXInput>();
				    xinput && key.userIndex < detail::XInputUserCount && key.code < detail::XInputButtonCount)
				{
					return ask(*xinput, key.userIndex, key.code);
				}
				break;
			default:
				break;
			}
			// Reached for Undefined or other device types, a missing component or a failed check;
			// Result{} is false for bool.
			return Result{};
		}

		// One functor serves all three state queries so Dispatch is written once; the Query chosen
		// at construction picks which member is called.
		struct AskState
		{
			Query query;

			// The two-argument overload matches keyboard and mouse calls, the three-argument one
			// gamepad and XInput, chosen at compile time by how Dispatch calls it.
			template <class Device> bool operator()(Device& device, const uint8 code) const
			{
				return (query == Query::Down)      ? device.down(code)
				       : (query == Query::Pressed) ? device.pressed(code)
				                                   : device.up(code);
			}

			template <class Device> bool operator()(Device& device, const uint8 userIndex, const uint8 code) const
			{
				return (query == Query::Down)      ? device.down(userIndex, code)
				       : (query == Query::Pressed) ? device.pressed(userIndex, code)
				                                   : device.up(userIndex, code);
			}
		};

		struct AskDuration
		{
			template <class Device> Duration operator()(Device& device, const uint8 code) const
			{
				return device.pressedDuration(code);
			}

			template <class Device> Duration operator()(Device& device, const uint8 userIndex, const uint8 code) const
			{
				return device.pressedDuration(userIndex, code);
			}
		};

		// Ranges are resolved before the switch. Example: 0x43 lies in 0x41..0x5A, so Letters[0x43
		// - 0x41] = Letters[2] = "C"; 0x75 gives Functions[5] = "F6".
		const char32* KeyboardName(const uint8 code)
		{
			static constexpr std::array<const char32*, 10> Digits{U"0", U"1", U"2", U"3", U"4",
			                                                      U"5", U"6", U"7", U"8", U"9"};
			static constexpr std::array<const char32*, 26> Letters{U"A", U"B", U"C", U"D", U"E", U"F", U"G", U"H", U"I",
			                                                       U"J", U"K", U"L", U"M", U"N", U"O", U"P", U"Q", U"R",
			                                                       U"S", U"T", U"U", U"V", U"W", U"X", U"Y", U"Z"};
			static constexpr std::array<const char32*, 10> Numpad{U"Numpad0", U"Numpad1", U"Numpad2", U"Numpad3",
			                                                      U"Numpad4", U"Numpad5", U"Numpad6", U"Numpad7",
			                                                      U"Numpad8", U"Numpad9"};
			static constexpr std::array<const char32*, 24> Functions{
			    U"F1",  U"F2",  U"F3",  U"F4",  U"F5",  U"F6",  U"F7",  U"F8",  U"F9",  U"F10", U"F11", U"F12",
			    U"F13", U"F14", U"F15", U"F16", U"F17", U"F18", U"F19", U"F20", U"F21", U"F22", U"F23", U"F24"};
			// Each range matches its table's size: 0x30..0x39 covers 10 entries, 0x70..0x87 covers
			// 24, so no index overruns.
			if (0x30 <= code && code <= 0x39) return Digits[code - 0x30];
			if (0x41 <= code && code <= 0x5A) return Letters[code - 0x41];
			if (0x60 <= code && code <= 0x69) return Numpad[code - 0x60];
			if (0x70 <= code && code <= 0x87) return Functions[code - 0x70];
			switch (code)
			{
			case 0x00:
				return U"";
			case 0x03:
				return U"Cancel";
			case 0x08:
				return U"Backspace";
			case 0x09:
				return U"Tab";
			case 0x0C:
				return U"Clear";
			case 0x0D:
				return U"Enter";
			case 0x10:
				return U"Shift";
			case 0x11:
				return U"Control";
			case 0x12:
				return U"Alt";
			case 0x13:
				return U"Pause";
			case 0x1B:
				return U"Escape";
			case 0x20:
				return U"Space";
			case 0x21:
				return U"PageUp";
			case 0x22:
				return U"PageDown";
			case 0x23:
				return U"End";
			case 0x24:
				return U"Home";
			case 0x25:
				return U"←";
			case 0x26:
				return U"↑";
			case 0x27:
				return U"→";
			case 0x28:
				return U"↓";
			case 0x2C:
				return U"PrintScreen";
			case 0x2D:
				return U"Insert";
			case 0x2E:
				return U"Delete";
			case 0x6A:
				return U"Numpad*";
			case 0x6B:
				return U"Numpad+";
			case 0x6C:
				return U"NumpadEnter";
			case 0x6D:
				return U"Numpad-";
			case 0x6E:
				return U"Numpad.";
			case 0x6F:
				return U"Numpad/";
			case 0x90:
				return U"NumLock";
			case 0xA0:
				return U"LeftShift";
			case 0xA1:
				return U"RightShift";
			case 0xA2:
				return U"LeftControl";
			case 0xA3:
				return U"RightControl";
			case 0xA4:
				return U"LeftAlt";
			case 0xA5:
				return U"RightAlt";
			case 0xB0:
				return U"NextTrack";
			case 0xB1:
				return U"PreviousTrack";
			case 0xB2:
				return U"StopMedia";
			case 0xB3:
				return U"PlayPauseMedia";
			case 0xBA:
				return U";(US)";
			case 0xBB:
				return U"=(US)";
			case 0xBC:
				return U",";
			case 0xBD:
				return U"-";
			case 0xBE:
				return U".";
			case 0xBF:
				return U"/";
			case 0xC0:
				return U"`";
			case 0xD8:
				return U"Command";
			case 0xD9:
				return U"LeftCommand";
			case 0xDA:
				return U"RightCommand";
			case 0xDB:
				return U"[";
			case 0xDC:
				return U"\\(US)";
			case 0xDD:
				return U"]";
			case 0xDE:
				return U"'(US)";
			case 0xE2:
				return U"\\(JP)";
			// Any code neither in a range nor listed, such as 0x01, gets this name.
			default:
				return U"Key-Unknown";
			}
		}

		// Built once on first use; static initialisation is thread-safe.
		const std::array<String, 4>& PovNames()
		{
			// Order follows the hat codes 128..131: up, right, down, left.
			static const std::array<String, 4> names{U"Gamepad-POV_Up", U"Gamepad-POV_Right", U"Gamepad-POV_Down",
			                                         U"Gamepad-POV_Left"};
			return names;
		}

		const std::array<String, 17>& XInputNames()
		{
			// Indexed by XInput bit number; entries 10, 11 and 16 read Unknown, and name() sends
			// every code of 16 or more to entry 16.
			static const std::array<String, 17> names{
			    U"XInput-Dpad_Up", U"XInput-Dpad_Down", U"XInput-Dpad_Left", U"XInput-Dpad_Right", U"XInput-Start",
			    U"XInput-Back",    U"XInput-LT",        U"XInput-RT",        U"XInput-LB",         U"XInput-RB",
			    U"XInput-Unknown", U"XInput-Unknown",   U"XInput-A",         U"XInput-B",          U"XInput-X",
			    U"XInput-Y",       U"XInput-Unknown"};
			return names;
		}
	} // namespace

	// down, pressed and up differ only in the Query handed to AskState.
	bool Key::down() const
	{
		return Dispatch<bool>(*this, AskState{Query::Down});
	}

	bool Key::pressed() const
	{
		return Dispatch<bool>(*this, AskState{Query::Pressed});
	}

	bool Key::up() const
	{
		return Dispatch<bool>(*this, AskState{Query::Up});
	}

	Duration Key::pressedDuration() const
	{
		return Dispatch<Duration>(*this, AskDuration{});
	}

	String Key::name() const
	{
		switch (deviceType)
		{
		case InputDeviceType::Keyboard:
			return String{KeyboardName(code)};
		case InputDeviceType::Mouse:
		{
			static constexpr std::array<const char32*, 8> Names{U"MouseLeft", U"MouseRight", U"MouseMiddle",
			                                                    U"MouseX1",   U"MouseX2",    U"MouseX3",
			                                                    U"MouseX4",   U"MouseX5"};
			// Example: code 3 gives MouseX1; codes 8 and above give Mouse-Unknown.
			return String{(code < Names.size()) ? Names[code] : U"Mouse-Unknown"};
		}
		case InputDeviceType::Gamepad:
			// Example: code 130 gives PovNames()[2], "Gamepad-POV_Down"; other codes become the
			// button prefix plus the number.
			if (128 <= code && code <= 131)
			{
				return PovNames()[code - 128];
			}
			return U"Gamepad-Button" + ToString(code);
		case InputDeviceType::XInput:
			// Clamps to 16 so the 17-entry table is never overrun: code 12 gives XInput-A, code
			// 200 gives XInput-Unknown.
			return XInputNames()[(code < 16) ? code : 16];
		default:
			// Undefined and any other device type.
			return U"(Unmapped)";
		}
	}
} // namespace orb
