#pragma once
#include "Error.hpp"
#include "String.hpp"

namespace orb
{
	// Parses an integer: blanks around the text are skipped, a sign is allowed, radix 0 picks 16 for "0x", 8 for
	// a leading "0" and 10 otherwise; radix 16 also accepts "0x". Throws ParseError on any failure.
	template <class T> [[nodiscard]] T ParseInt(StringView text, int32 radix = 0);

	template <> [[nodiscard]] uint32 ParseInt<uint32>(StringView text, int32 radix);
} // namespace orb
