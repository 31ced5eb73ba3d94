/*
 * Implements a countdown that works out remaining microseconds from the monotonic counter only
 * when read. Alongside it is a stopwatch that accumulates nanoseconds scaled by a speed factor.
 * Both keep a started flag and a paused flag, and start acts only on a paused object.
 */
#include "Timer.hpp"
#include <algorithm>
#include "FilesSupport.hpp"
#include "Time.hpp"

namespace orb
{
	namespace
	{
		int64 NowMicrosec() noexcept { return static_cast<int64>(Time::GetMicrosec()); }
		int64 NowNanosec() noexcept { return static_cast<int64>(Time::GetNanosec()); }
		int64 ToMicroseconds(const Duration& d) noexcept { return detail::SecondsToMicroseconds(d.count()); }
	} // namespace

	Timer::Timer(const double timeSec, const bool startImmediately) : Timer{Duration{timeSec}, startImmediately} {}

	Timer::Timer(const Duration& time, const bool startImmediately)
	    : m_duration{ToMicroseconds(time)}, m_startTime{NowMicrosec()}, m_remaining{m_duration}, m_isStarted{true}
	{
		if (startImmediately)
		{
			start();
		}
	}

	void Timer::start()
	{
		if (!m_isPaused)
		{
			return;
		}
		m_isStarted = true;
		m_isPaused = false;
		m_startTime = NowMicrosec();
	}

	void Timer::pause()
	{
		// Remaining time is frozen first, so us() returns it unchanged while paused.
		m_remaining = us();
		m_isPaused = true;
	}

	void Timer::resume()
	{
		if (isPaused())
		{
			start();
		}
	}

	void Timer::restart() { restart(duration()); }

	void Timer::restart(const Duration& time)
	{
		set(time);
		m_isPaused = false;
	}

	void Timer::set(const Duration& time)
	{
		m_isStarted = true;
		m_remaining = ToMicroseconds(time);
		// Resetting the start time makes a running countdown continue from the new value.
		m_startTime = NowMicrosec();
	}

	int64 Timer::us() const
	{
		if (!m_isStarted)
		{
			return 0;
		}
		if (m_isPaused)
		{
			return std::max<int64>(m_remaining, 0);
		}
		// Example: 2,000,000 us remaining and 500,000 us since m_startTime gives 1,500,000.
		return std::max<int64>(m_remaining - (NowMicrosec() - m_startTime), 0);
	}

	String Timer::format(const StringView pattern) const { return FormatDuration(sF(), pattern); }

	CustomStopwatch::CustomStopwatch(const bool startImmediately)
	{
		if (startImmediately)
		{
			start();
		}
	}

	void CustomStopwatch::start()
	{
		if (!m_isPaused)
		{
			return;
		}
		m_isStarted = true;
		m_isPaused = false;
		m_lastReading = NowNanosec();
	}

	int64 CustomStopwatch::ns() const
	{
		if (m_isStarted && !m_isPaused)
		{
			const int64 now = NowNanosec();
			// Example: at speed 1.0, 3 ms between readings adds 3,000,000 ns.
			m_total += static_cast<int64>(static_cast<double>(now - m_lastReading) * m_speed);
			m_lastReading = now;
		}
		return m_isStarted ? m_total : 0;
	}
} // namespace orb
