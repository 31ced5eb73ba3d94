#pragma once
// What the joystick component hands out per joystick: its description and its keys for this frame.
#include "Key.hpp"
#include "foundation/Array.hpp"
#include "foundation/String.hpp"

namespace orb
{
	struct GamepadInfo
	{
		// The joystick ID (0..15).
		uint32 index = 0;
		uint32 vendorId = 0;
		uint32 productId = 0;
		String name;
	};

	struct GamepadInput
	{
		uint32 userIndex = 0;
		// Each in [-1, 1]; two zeros before the first poll.
		Array<double> axes{0.0, 0.0};
		Array<Key> buttons;
		Key povUp;
		Key povDown;
		Key povLeft;
		Key povRight;
	};

	// The product's name for a few well-known pads; empty for any other pair.
	[[nodiscard]] String GetGamepadProductName(uint32 vendorId, uint32 productId);
	// The name the joystick's driver registered, empty when there is none.
	[[nodiscard]] String GetJoystickOEMName(uint32 joystickId, const String& regKey);
} // namespace orb
