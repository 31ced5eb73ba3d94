#pragma once
// The numeric functions scripts call, and the value behind the script named argument Arg::samplingRate
// (Arg::samplingRate = 48000 makes one).
#include "foundation/Types.hpp"

namespace orb
{
	namespace script
	{
		// With a NaN every comparison is false: Max and Min give the first argument, Clamp gives the value and
		// InRange gives false.
		template <class T> T Max(const T a, const T b) { return (b > a) ? b : a; }
		template <class T> T Min(const T a, const T b) { return (b < a) ? b : a; }
		// The lower bound is tested first, so with lo > hi it wins below lo and hi wins above hi.
		template <class T> T Clamp(const T v, const T lo, const T hi) { return (v < lo) ? lo : ((hi < v) ? hi : v); }
		template <class T> bool InRange(const T v, const T lo, const T hi) { return (lo <= v) && (v <= hi); }
	} // namespace script

	// The script Arg::samplingRate_v: a sampling rate in hertz passed by value to natives.
	struct ScriptSamplingRate
	{
		ScriptSamplingRate() noexcept : hz{0} {}
		explicit ScriptSamplingRate(const uint32 rate) noexcept : hz{rate} {}

		uint32 hz;
	};
} // namespace orb
