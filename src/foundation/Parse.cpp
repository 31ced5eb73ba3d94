/*
 * Reads an unsigned 32-bit integer from text. ParseUint32 trims blanks at both ends, takes one
 * sign, settles the radix, then folds the digits through a lookup table with overflow checks,
 * writing result only on success; ParseInt<uint32> turns a false return into ParseError.
 */
#include "Parse.hpp"
#include <array>
#include "Format.hpp"

namespace orb
{
	namespace
	{
		// Above every allowed base, so the digit >= base test also rejects anything that is not a
		// digit.
		constexpr uint8 NotADigit = 36;

		// Digit values of the code points below 256.
		constexpr std::array<uint8, 256> DigitTable = []
		{
			std::array<uint8, 256> table{};
			table.fill(NotADigit);
			for (int i = 0; i < 10; ++i)
			{
				table['0' + i] = static_cast<uint8>(i);
			}
			for (int i = 0; i < 26; ++i)
			{
				// Letters count 10 to 35 in either case.
				table['a' + i] = static_cast<uint8>(10 + i);
				table['A' + i] = static_cast<uint8>(10 + i);
			}
			return table;
		}();

		[[nodiscard]] constexpr bool IsBlank(const char32 c) noexcept
		{
			return ((c >= 0x09) && (c <= 0x0D)) || (c == 0x20) || (c == 0x3000);
		}

		[[nodiscard]] constexpr bool IsX(const char32 c) noexcept
		{
			return (c == U'x') || (c == U'X');
		}

		// The digits of text after blanks, sign and prefix: false when the text is not a number.
		bool ParseUint32(StringView text, int32 radix, uint32& result) noexcept
		{
			const char32* first = text.begin();
			const char32* last = text.end();
			while ((first != last) && IsBlank(*first))
			{
				++first;
			}
			while ((first != last) && IsBlank(*(last - 1)))
			{
				--last;
			}
			// Empty or all-blank text is not a number.
			if (first == last)
			{
				return false;
			}

			bool negative = false;
			if ((*first == U'-') || (*first == U'+'))
			{
				negative = (*first == U'-');
				if (++first == last)
				{
					return false;
				}
			}

			const auto remaining = [&] { return last - first; };
			// Radix 0 reads a prefix: "0x1F" is 31 in base 16, "017" is 15 in base 8, a lone "0"
			// is 0, and "17" stays decimal.
			if (radix == 0)
			{
				if ((remaining() >= 2) && (first[0] == U'0'))
				{
					if (IsX(first[1]))
					{
						radix = 16;
						first += 2;
						if (first == last)
						{
							return false;
						}
					}
					else
					{
						radix = 8;
						++first;
					}
				}
				else
				{
					radix = ((remaining() == 1) && (first[0] == U'0')) ? 8 : 10;
				}
			}
			else if (radix == 16)
			{
				// An optional 0x is skipped in base 16, but "0x" alone fails.
				if ((remaining() >= 2) && (first[0] == U'0') && IsX(first[1]))
				{
					first += 2;
					if (first == last)
					{
						return false;
					}
				}
			}
			else if ((radix < 2) || (radix > 36))
			{
				return false;
			}

			constexpr uint32 Max = 4294967295u;
			const auto base = static_cast<uint32>(radix);
			uint32 value = 0;
			for (; first != last; ++first)
			{
				// Code points of 256 and more are never digits (their low 8 bits may look like one).
				const uint32 digit = (*first < 256) ? DigitTable[*first] : NotADigit;
				if (digit >= base)
				{
					return false;
				}
				if (negative)
				{
					// Only zero survives a minus sign.
					if ((value * base) < digit)
					{
						return false;
					}
					value = value * base - digit;
				}
				else
				{
					// Checked before multiplying: in base 10, 429496729 followed by 5 gives
					// 4294967295, while followed by 6 it would pass Max and fails.
					if ((value > Max / base) || (value * base > Max - digit))
					{
						return false;
					}
					value = value * base + digit;
				}
			}
			result = value;
			return true;
		}
	} // namespace

	template <> uint32 ParseInt<uint32>(const StringView text, const int32 radix)
	{
		uint32 value = 0;
		if (!ParseUint32(text, radix, value))
		{
			throw ParseError{Fmt(U"ParseInt<uint32>(\"{}\") failed", text)};
		}
		return value;
	}
} // namespace orb
