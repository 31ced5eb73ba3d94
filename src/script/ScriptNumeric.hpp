#pragma once
// The value behind the script named argument Arg::samplingRate (Arg::samplingRate = 48000 makes one).
#include "foundation/Types.hpp"

namespace orb
{
	// The script Arg::samplingRate_v: a sampling rate in hertz passed by value to natives.
	struct ScriptSamplingRate
	{
		ScriptSamplingRate() noexcept : hz{0} {}
		explicit ScriptSamplingRate(const uint32 rate) noexcept : hz{rate} {}

		uint32 hz;
	};
} // namespace orb
