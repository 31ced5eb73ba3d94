#pragma once
#include <array>
#include "InputState.hpp"

namespace orb::detail
{
	// The queries of a fixed record array, shared by the keyboard and the mouse. A code outside the array
	// reads as a key that is up.
	template <std::size_t N> class InputRecords
	{
	public:
		[[nodiscard]] bool down(const std::size_t code) const noexcept { return (code < N) && m_records[code].down; }
		[[nodiscard]] bool pressed(const std::size_t code) const noexcept
		{
			return (code < N) && m_records[code].pressed;
		}
		[[nodiscard]] bool up(const std::size_t code) const noexcept { return (code < N) && m_records[code].up; }
		[[nodiscard]] Duration pressedDuration(const std::size_t code) const noexcept
		{
			return (code < N) ? m_records[code].pressedDuration : Duration{0.0};
		}

		void update(const std::size_t code, const bool now) { m_records[code].update(now); }

	private:
		std::array<InputState, N> m_records;
	};
} // namespace orb::detail
