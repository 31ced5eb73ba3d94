#include "Time.hpp"
#include <ctime>
#include <mutex>
#include "platform/kernel32/Kernel.hpp"

namespace orb::Time
{
	namespace
	{
		// The counter runs in nanoseconds.
		constexpr double CounterFrequency = 1000000000.0;

		uint64 Counter() noexcept
		{
			timespec ts{};
			clock_gettime(CLOCK_MONOTONIC, &ts);
			return static_cast<uint64>(ts.tv_sec) * 1000000000ull + static_cast<uint64>(ts.tv_nsec);
		}

		template <uint64 Unit> uint64 CounterIn() noexcept
		{
			static const double factor = static_cast<double>(Unit) / CounterFrequency;
			return static_cast<uint64>(static_cast<double>(Counter()) * factor);
		}

		// 100-ns intervals since 1970-01-01 UTC.
		uint64 SystemTimeTicks() noexcept
		{
			timespec ts{};
			clock_gettime(CLOCK_REALTIME, &ts);
			return static_cast<uint64>(ts.tv_sec) * 10000000ull + static_cast<uint64>(ts.tv_nsec) / 100;
		}
	} // namespace

	uint64 GetSec() noexcept
	{
		return CounterIn<1>();
	}
	uint64 GetMillisec() noexcept
	{
		return CounterIn<1000>();
	}
	uint64 GetMicrosec() noexcept
	{
		return CounterIn<1000000>();
	}
	uint64 GetNanosec() noexcept
	{
		return CounterIn<1000000000>();
	}

	uint64 GetSecSinceEpoch() noexcept
	{
		return SystemTimeTicks() / 10000000;
	}
	uint64 GetMillisecSinceEpoch() noexcept
	{
		return SystemTimeTicks() / 10000;
	}
	uint64 GetMicrosecSinceEpoch() noexcept
	{
		return SystemTimeTicks() / 10;
	}

	int32 UTCOffsetMinutes() noexcept
	{
		// tzset reads the zone every call, so a changed TZ is seen; `timezone` is seconds west of UTC.
		static std::mutex mutex;
		std::lock_guard lock{mutex};
		tzset();
		return static_cast<int32>(-timezone / 60);
	}
} // namespace orb::Time
