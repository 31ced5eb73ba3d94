#pragma once
#include "Duration.hpp"

namespace orb
{
	struct FormatBuffer;

	// The unit readings of a microsecond count that Derived gives as us(): whole units truncate toward zero,
	// the int32 forms keep the low 32 bits of the int64 ones.
	template <class Derived> class MicrosecondUnits
	{
	public:
		[[nodiscard]] int32 d() const { return static_cast<int32>(d64()); }
		[[nodiscard]] int64 d64() const { return count() / 86400000000; }
		[[nodiscard]] double dF() const { return static_cast<double>(count()) / 86400000000.0; }
		[[nodiscard]] int32 h() const { return static_cast<int32>(h64()); }
		[[nodiscard]] int64 h64() const { return count() / 3600000000; }
		[[nodiscard]] double hF() const { return static_cast<double>(count()) / 3600000000.0; }
		[[nodiscard]] int32 min() const { return static_cast<int32>(min64()); }
		[[nodiscard]] int64 min64() const { return count() / 60000000; }
		[[nodiscard]] double minF() const { return static_cast<double>(count()) / 60000000.0; }
		[[nodiscard]] int32 s() const { return static_cast<int32>(s64()); }
		[[nodiscard]] int64 s64() const { return count() / 1000000; }
		[[nodiscard]] double sF() const { return static_cast<double>(count()) / 1000000.0; }
		[[nodiscard]] int32 ms() const { return static_cast<int32>(ms64()); }
		[[nodiscard]] int64 ms64() const { return count() / 1000; }
		[[nodiscard]] double msF() const { return static_cast<double>(count()) / 1000.0; }
		[[nodiscard]] int64 us64() const { return count(); }
		[[nodiscard]] double usF() const { return static_cast<double>(count()); }

	private:
		[[nodiscard]] int64 count() const { return static_cast<const Derived&>(*this).us(); }
	};

	// Measures elapsed time in microseconds; can be paused, resumed and set.
	class Stopwatch : public MicrosecondUnits<Stopwatch>
	{
	public:
		explicit Stopwatch(bool startImmediately = false);
		explicit Stopwatch(const Duration& startTime, bool startImmediately = false);

		void start();
		void pause();
		void resume();
		void reset() noexcept;
		void restart();
		void set(const Duration& time);

		[[nodiscard]] bool isStarted() const noexcept { return m_isStarted; }
		[[nodiscard]] bool isPaused() const noexcept { return m_isStarted && m_isPaused; }
		[[nodiscard]] bool isRunning() const noexcept { return m_isStarted && !m_isPaused; }

		[[nodiscard]] int64 us() const;
		[[nodiscard]] Duration elapsed() const { return Duration{sF()}; }

		// Compares the elapsed time with a duration in microseconds.
		[[nodiscard]] bool operator>(double microseconds) const { return sF() * 1000000.0 > microseconds; }

		[[nodiscard]] String format(StringView pattern = U"H:mm:ss.xx") const;

	private:
		int64 m_startTime = 0;
		int64 m_accumulated = 0;
		bool m_isStarted = false;
		bool m_isPaused = true;
	};

	// "H:mm:ss.xx"
	void AppendFormatted(FormatBuffer& buffer, const Stopwatch& value);
} // namespace orb
