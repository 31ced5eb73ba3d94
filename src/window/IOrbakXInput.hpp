/*
 * Declares the XInput controller component: init, per-frame update, connection checks, dead zones,
 * vibration and per-user button queries. Key checks userIndex against XInputUserCount (4) and code
 * against XInputButtonCount (16) before calling down, pressed, up or pressedDuration.
 */
#pragma once
#include <cstddef>
#include <utility>
#include "XInputState.hpp"
#include "foundation/Duration.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakXInput
	{
	public:
		static IOrbakXInput* Create();

		virtual ~IOrbakXInput() = default;
		virtual void init() = 0;
		virtual void update(bool deviceChanged) = 0;
		[[nodiscard]] virtual bool isConnected(std::size_t userIndex) const = 0;
		virtual void setDeadZone(std::size_t userIndex, uint32 which, const DeadZone& deadZone) = 0;
		// The left and right strengths come back as a pair from getVibration; pausing and resuming
		// act on one user index.
		virtual void setVibration(std::size_t userIndex, double left, double right) = 0;
		[[nodiscard]] virtual std::pair<double, double> getVibration(std::size_t userIndex) const = 0;
		virtual void pauseVibration(std::size_t userIndex) = 0;
		virtual void resumeVibration(std::size_t userIndex) = 0;
		[[nodiscard]] virtual bool down(std::size_t userIndex, uint32 code) const = 0;
		[[nodiscard]] virtual bool pressed(std::size_t userIndex, uint32 code) const = 0;
		[[nodiscard]] virtual bool up(std::size_t userIndex, uint32 code) const = 0;
		[[nodiscard]] virtual Duration pressedDuration(std::size_t userIndex, uint32 code) const = 0;
		[[nodiscard]] virtual const XInputState& getState(std::size_t userIndex) const = 0;
	};
}
