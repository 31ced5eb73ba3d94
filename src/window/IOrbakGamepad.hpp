/*
 * Declares the gamepad component's interface: init, a per-frame update told whether devices
 * changed, and per-user connection, info, button, hat and raw input queries. Key reaches its
 * button queries only after checking the user index against GamepadUserCount.
 */
#pragma once
#include <cstddef>
#include "Gamepad.hpp"
#include "foundation/Duration.hpp"
#include "foundation/Optional.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakGamepad
	{
	public:
		static IOrbakGamepad* Create();

		virtual ~IOrbakGamepad() = default;
		virtual void init() = 0;
		virtual void update(bool deviceChanged) = 0;
		[[nodiscard]] virtual bool isConnected(std::size_t userIndex) const = 0;
		[[nodiscard]] virtual const GamepadInfo& getInfo(std::size_t userIndex) const = 0;
		[[nodiscard]] virtual bool down(std::size_t userIndex, uint32 code) const = 0;
		[[nodiscard]] virtual bool pressed(std::size_t userIndex, uint32 code) const = 0;
		[[nodiscard]] virtual bool up(std::size_t userIndex, uint32 code) const = 0;
		[[nodiscard]] virtual Duration pressedDuration(std::size_t userIndex, uint32 code) const = 0;
		// The hat reading may be absent, so callers must test the Optional before use.
		[[nodiscard]] virtual Optional<int32> getPOV(std::size_t userIndex) const = 0;
		[[nodiscard]] virtual const GamepadInput& getInput(std::size_t userIndex) const = 0;
	};
}
