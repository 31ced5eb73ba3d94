#pragma once
// The SDL joysticks and game controllers behind the WinMM joystick and XInput functions. Devices keep the slot
// they were given when they appeared (16 joystick slots, 4 controller users, lowest free first) until they go.
// The window thread opens, reads and closes them after each event pass and publishes a snapshot; other threads
// read only the snapshot. Without a window thread the caller's thread polls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orb::platform::pads
{
	inline constexpr std::size_t JoystickSlots = 16;
	inline constexpr std::size_t ControllerUsers = 4;
	inline constexpr std::size_t MaxAxes = 6;
	inline constexpr std::size_t MaxButtons = 32;

	struct JoystickSnapshot
	{
		bool connected = false;
		std::uint16_t vendor = 0;
		std::uint16_t product = 0;
		std::string name;
		std::size_t axisCount = 0;
		std::array<std::int16_t, MaxAxes> axes{};
		std::size_t buttonCount = 0;
		std::uint32_t buttons = 0;
		bool hasHat = false;
		// SDL hat bits: 1 up, 2 right, 4 down, 8 left.
		std::uint8_t hat = 0;
	};

	// A controller in XInput's terms: button word, triggers 0..255, thumbsticks with y up.
	struct ControllerSnapshot
	{
		bool connected = false;
		std::uint32_t packet = 0;
		std::uint16_t buttons = 0;
		std::uint8_t leftTrigger = 0;
		std::uint8_t rightTrigger = 0;
		std::int16_t thumbLX = 0;
		std::int16_t thumbLY = 0;
		std::int16_t thumbRX = 0;
		std::int16_t thumbRY = 0;
	};

	// Window thread, after SDL has pumped its events: opens new devices, closes removed ones, renews
	// vibrations and publishes the states.
	void Poll();

	// Brings the snapshot up to date for a reader: polls on the calling thread when no window thread runs.
	void Refresh();

	[[nodiscard]] JoystickSnapshot Joystick(std::size_t slot);
	[[nodiscard]] ControllerSnapshot Controller(std::size_t user);

	// Asks for a vibration of the user's controller (motor speeds 0..65535); false when none is connected.
	bool SetRumble(std::size_t user, std::uint16_t low, std::uint16_t high);

	// Starts SDL's joystick and controller subsystems once (pads are read while the window is in the background).
	bool Start();

	// Converts a game controller's SDL axis values to XInput's (exposed for tests).
	[[nodiscard]] std::int16_t ThumbY(std::int16_t sdlValue);
	[[nodiscard]] std::uint8_t Trigger(std::int16_t sdlValue);
} // namespace orb::platform::pads
