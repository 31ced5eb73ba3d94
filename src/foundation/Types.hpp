#pragma once
#include <cstddef>
#include <cstdint>

namespace orb
{
	using int8 = std::int8_t;
	using int16 = std::int16_t;
	using int32 = std::int32_t;
	using int64 = std::int64_t;
	using uint8 = std::uint8_t;
	using uint16 = std::uint16_t;
	using uint32 = std::uint32_t;
	using uint64 = std::uint64_t;

	// The code unit of String: one Unicode code point in valid text.
	using char32 = char32_t;

	// "Nothing found" for searches, "up to the end" for lengths.
	inline constexpr uint64 npos = ~uint64{0};
}
