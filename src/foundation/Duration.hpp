#pragma once
#include <chrono>
#include "String.hpp"

namespace orb
{
	// A length of time in seconds.
	using Duration = std::chrono::duration<double>;

	// Writes a length of time through a letter pattern ("H:mm:ss.xx", "D'd 'hh:mm", ...); truncates, never rounds.
	[[nodiscard]] String FormatDuration(double seconds, StringView pattern = U"H:mm:ss.xx");
	[[nodiscard]] inline String FormatDuration(const Duration& d, StringView pattern = U"H:mm:ss.xx")
	{
		return FormatDuration(d.count(), pattern);
	}

	// A value that moves between 0 and 1 over separate fade-in and fade-out durations.
	class Transition
	{
	public:
		Transition() = default;
		Transition(const Duration& in, const Duration& out, double initialValue = 0.0) noexcept
		    : m_inDuration{in.count()}, m_outDuration{out.count()}, m_value{initialValue}
		{
		}

		// Moves towards 1 while `in`, towards 0 otherwise; returns the new value.
		double update(bool in, double deltaSec) noexcept;

		[[nodiscard]] double value() const noexcept { return m_value; }

	private:
		double m_inDuration = 0.0;
		double m_outDuration = 0.0;
		double m_value = 0.0;
	};
} // namespace orb
