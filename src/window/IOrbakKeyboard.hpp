/*
 * Declares the keyboard component: update once per frame, then query any uint8 code, which Key
 * reads as a virtual-key code, for down, pressed, up and hold time.
 */
#pragma once
#include "foundation/Duration.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakKeyboard
	{
	public:
		static IOrbakKeyboard* Create();

		virtual ~IOrbakKeyboard() = default;
		virtual void init() = 0;
		virtual void update() = 0;
		[[nodiscard]] virtual bool down(uint8 code) const = 0;
		[[nodiscard]] virtual bool pressed(uint8 code) const = 0;
		[[nodiscard]] virtual bool up(uint8 code) const = 0;
		[[nodiscard]] virtual Duration pressedDuration(uint8 code) const = 0;
	};
} // namespace orb
