/*
 * Measures elapsed microseconds as a banked total in m_accumulated. While running, it adds the
 * time since m_startTime. pause banks the running segment into the total, and start, resume,
 * restart and set each open a new segment from Now().
 */
#include "Stopwatch.hpp"
#include "FilesSupport.hpp"
#include "Format.hpp"
#include "Time.hpp"

namespace orb
{
	namespace
	{
		int64 Now() noexcept
		{
			return static_cast<int64>(Time::GetMicrosec());
		}

		int64 ToMicroseconds(const Duration& d) noexcept
		{
			return detail::SecondsToMicroseconds(d.count());
		}
	} // namespace

	Stopwatch::Stopwatch(const bool startImmediately)
	{
		if (startImmediately)
		{
			restart();
		}
	}

	// The watch begins started but paused, holding startTime. A later start() or resume() counts
	// on from that value.
	Stopwatch::Stopwatch(const Duration& startTime, const bool startImmediately)
	    : m_startTime{Now()}, m_accumulated{ToMicroseconds(startTime)}, m_isStarted{true}, m_isPaused{true}
	{
		if (startImmediately)
		{
			m_isPaused = false;
			m_startTime = Now();
		}
	}

	void Stopwatch::start()
	{
		if (!m_isPaused)
		{
			return;
		}
		m_isStarted = true;
		m_isPaused = false;
		m_startTime = Now();
	}

	void Stopwatch::pause()
	{
		// us() is read before the flag changes, so the running segment is banked. Example: run 2
		// s, then pause, and 2,000,000 is stored; resume for 1 s later and the watch reads
		// 3,000,000.
		m_accumulated = us();
		m_isPaused = true;
	}

	void Stopwatch::resume()
	{
		// A watch that was never started does not count as paused, because isPaused needs
		// m_isStarted. In that case resume does nothing and start() must be used.
		if (!isPaused())
		{
			return;
		}
		m_isPaused = false;
		m_startTime = Now();
	}

	void Stopwatch::reset() noexcept
	{
		m_accumulated = 0;
		m_isStarted = false;
		m_isPaused = true;
	}

	void Stopwatch::restart()
	{
		m_accumulated = 0;
		m_isStarted = true;
		m_isPaused = false;
		m_startTime = Now();
	}

	void Stopwatch::set(const Duration& time)
	{
		m_accumulated = ToMicroseconds(time);
		m_isStarted = true;
		// The paused flag is left as it is, so a paused watch reads exactly the time that was set.
		m_startTime = Now();
	}

	int64 Stopwatch::us() const
	{
		if (!m_isStarted)
		{
			return 0;
		}
		if (m_isPaused)
		{
			return m_accumulated;
		}
		return m_accumulated + (Now() - m_startTime);
	}

	String Stopwatch::format(const StringView pattern) const
	{
		return FormatDuration(sF(), pattern);
	}

	void AppendFormatted(FormatBuffer& buffer, const Stopwatch& value)
	{
		buffer.string += value.format(U"H:mm:ss.xx");
	}
} // namespace orb
