#pragma once
// Test hook: virtual pads that SDL treats as plugged-in devices, so that joystick and controller tests need no
// hardware. Calls run on the window thread when one exists. Hat values are SDL's bits (1 up, 2 right, 4 down,
// 8 left).
#include <cstdint>
#include <string>
#include <utility>

namespace orb::platform
{
	struct VirtualPadDesc
	{
		// A game controller gets SDL's standard mapping (D-pad = buttons 11..14, triggers = axes 4 and 5).
		bool gameController = false;
		std::uint16_t vendor = 0;
		std::uint16_t product = 0;
		std::string name;
		int axes = 0;
		int buttons = 0;
		int hats = 0;
	};

	// A handle for the calls below, or -1 when SDL refused the device.
	[[nodiscard]] int AttachVirtualPad(const VirtualPadDesc& desc);
	bool DetachVirtualPad(int pad);
	bool SetVirtualPadAxis(int pad, int axis, std::int16_t value);
	bool SetVirtualPadButton(int pad, int button, bool pressed);
	bool SetVirtualPadHat(int pad, int hat, std::uint8_t value);
	// The motor speeds (low, high) last handed to the pad's rumble.
	[[nodiscard]] std::pair<std::uint16_t, std::uint16_t> VirtualPadRumble(int pad);
	// How many rumble requests the pad received.
	[[nodiscard]] int VirtualPadRumbleCount(int pad);
} // namespace orb::platform
