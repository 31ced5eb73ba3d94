#pragma once
#include "foundation/Duration.hpp"
#include "foundation/String.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	enum class InputDeviceType : uint8
	{
		Undefined = 0,
		Keyboard = 1,
		Mouse = 2,
		Gamepad = 3,
		XInput = 4,
	};

	// One button of any input device. Queries reach the component that owns the button's record.
	struct Key
	{
		InputDeviceType deviceType = InputDeviceType::Undefined;
		// Keyboard: virtual-key code. Mouse: 0 left, 1 right, 2 middle, 3..7 X1..X5. Gamepad: button index, or
		// 128..131 for the hat directions up, right, down, left. XInput: bit number in the button word.
		uint8 code = 0;
		// Controller number of gamepad and XInput keys.
		uint8 userIndex = 0;

		Key() = default;
		constexpr Key(const InputDeviceType _deviceType, const uint8 _code, const uint8 _userIndex = 0) noexcept
		    : deviceType{_deviceType}, code{_code}, userIndex{_userIndex}
		{
		}

		// Went down this frame.
		[[nodiscard]] bool down() const;
		// Held this frame.
		[[nodiscard]] bool pressed() const;
		// Released this frame.
		[[nodiscard]] bool up() const;
		[[nodiscard]] Duration pressedDuration() const;
		// Readable name ("A", "Enter", "MouseLeft", "XInput-A", ...).
		[[nodiscard]] String name() const;

		[[nodiscard]] friend constexpr bool operator==(const Key&, const Key&) noexcept = default;
	};

	inline constexpr Key MouseL{InputDeviceType::Mouse, 0};
	inline constexpr Key MouseR{InputDeviceType::Mouse, 1};
	inline constexpr Key MouseM{InputDeviceType::Mouse, 2};

	namespace detail
	{
		// Sizes of the record arrays the queries index.
		inline constexpr uint32 MouseButtonCount = 8;
		inline constexpr uint32 XInputButtonCount = 16;
		inline constexpr uint32 XInputUserCount = 4;
		inline constexpr uint32 GamepadUserCount = 16;
	} // namespace detail
} // namespace orb
