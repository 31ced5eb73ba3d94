#pragma once
#include "Stopwatch.hpp"

namespace orb
{
	// A pausable countdown in microseconds, read from the monotonic clock when asked. Every constructor leaves
	// it started (paused unless asked to run); nothing stops it again.
	class Timer : public MicrosecondUnits<Timer>
	{
	public:
		explicit Timer(double timeSec = 0.0, bool startImmediately = false);
		explicit Timer(const Duration& time, bool startImmediately = false);

		void start();
		void pause();
		void resume();
		// From the whole duration, or from `time` while the duration stays.
		void restart();
		void restart(const Duration& time);
		// The remaining time becomes `time`; running or paused stays as it was.
		void set(const Duration& time);

		[[nodiscard]] bool isStarted() const noexcept { return m_isStarted; }
		[[nodiscard]] bool isPaused() const noexcept { return m_isStarted && m_isPaused; }
		[[nodiscard]] bool isRunning() const noexcept { return m_isStarted && !m_isPaused; }

		// Remaining microseconds, never below 0.
		[[nodiscard]] int64 us() const;
		[[nodiscard]] Duration duration() const { return Duration{static_cast<double>(m_duration) / 1000000.0}; }
		[[nodiscard]] Duration remaining() const { return Duration{sF()}; }
		// Remaining over duration: NaN or infinite for a zero duration, as the division gives.
		[[nodiscard]] double progress1_0() const { return static_cast<double>(us()) / static_cast<double>(m_duration); }
		[[nodiscard]] double progress0_1() const { return 1.0 - progress1_0(); }
		[[nodiscard]] bool reachedZero() const { return us() <= 0; }

		[[nodiscard]] String format(StringView pattern = U"H:mm:ss.xx") const;

	private:
		int64 m_duration = 0;
		int64 m_startTime = 0;
		int64 m_remaining = 0;
		bool m_isStarted = false;
		bool m_isPaused = true;
	};

	// Nanoseconds at an adjustable speed (1.0 unless set). Reading a running one folds the time since the last
	// reading into the total, so the fields change on const reads.
	class CustomStopwatch
	{
	public:
		explicit CustomStopwatch(bool startImmediately = false);

		void start();
		[[nodiscard]] int64 ns() const;
		[[nodiscard]] int32 ms() const { return static_cast<int32>(ns() / 1000000); }

	private:
		double m_speed = 1.0;
		mutable int64 m_lastReading = 0;
		mutable int64 m_total = 0;
		bool m_isStarted = false;
		bool m_isPaused = true;
	};
} // namespace orb
