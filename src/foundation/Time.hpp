#pragma once
#include "Types.hpp"

namespace orb::Time
{
	// Monotonic high-resolution counter readings.
	[[nodiscard]] uint64 GetSec() noexcept;
	[[nodiscard]] uint64 GetMillisec() noexcept;
	[[nodiscard]] uint64 GetMicrosec() noexcept;
	[[nodiscard]] uint64 GetNanosec() noexcept;

	// Wall-clock time since 1970-01-01 UTC.
	[[nodiscard]] uint64 GetSecSinceEpoch() noexcept;
	[[nodiscard]] uint64 GetMillisecSinceEpoch() noexcept;
	[[nodiscard]] uint64 GetMicrosecSinceEpoch() noexcept;

	// Minutes east of UTC of the system's standard time (daylight saving not applied).
	[[nodiscard]] int32 UTCOffsetMinutes() noexcept;
} // namespace orb::Time
