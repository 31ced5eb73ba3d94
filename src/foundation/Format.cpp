/*
 * Turns numbers, booleans and text into UTF-32 String text for Format and Fmt. WriteDigits writes
 * integers backwards into a small stack array from a two-digit table, and the whole run is
 * appended in one call. Doubles go through one shared double-conversion converter in AppendDouble,
 * so ToString, FormatDataSize and Format share one floating rule. fmt expands Fmt patterns into a
 * UTF-32 buffer, and the result is copied out.
 */
#include "Format.hpp"
#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>
#include <double-conversion/double-conversion.h>
#include "Unicode.hpp"

namespace orb
{
	namespace
	{
		// Entry 2*n holds the tens digit of n and entry 2*n+1 its ones digit, for n from 0 to 99.
		constexpr char DigitPairs[] = "00010203040506070809"
		                              "10111213141516171819"
		                              "20212223242526272829"
		                              "30313233343536373839"
		                              "40414243444546474849"
		                              "50515253545556575859"
		                              "60616263646566676869"
		                              "70717273747576777879"
		                              "80818283848586878889"
		                              "90919293949596979899";

		// Writes the decimal digits of value, two at a time, backwards from end; returns the first digit.
		char32* WriteDigits(char32* end, uint64 value) noexcept
		{
			// Example 1234: pair 34*2=68 writes '3' and '4', value becomes 12, and the tail branch
			// writes '1' and '2'. The caller's array needs room for 20 digits.
			while (value >= 100)
			{
				const uint64 pair = (value % 100) * 2;
				value /= 100;
				*--end = static_cast<char32>(DigitPairs[pair + 1]);
				*--end = static_cast<char32>(DigitPairs[pair]);
			}
			if (value >= 10)
			{
				const uint64 pair = value * 2;
				*--end = static_cast<char32>(DigitPairs[pair + 1]);
				*--end = static_cast<char32>(DigitPairs[pair]);
			}
			else
			{
				*--end = static_cast<char32>(U'0' + value);
			}
			return end;
		}

		void AppendUnsigned(String& out, const uint64 value, const bool negative)
		{
			// 20 digits for the largest uint64 plus one for the minus sign.
			char32 digits[21];
			char32* const end = digits + std::size(digits);
			char32* first = WriteDigits(end, value);
			if (negative)
			{
				*--first = U'-';
			}
			out.append(first, static_cast<uint64>(end - first));
		}

		void AppendSigned(String& out, const int64 value)
		{
			// Negating in unsigned arithmetic keeps the most negative value exact.
			const uint64 magnitude =
			    (value < 0) ? (uint64{0} - static_cast<uint64>(value)) : static_cast<uint64>(value);
			AppendUnsigned(out, magnitude, value < 0);
		}

		const double_conversion::DoubleToStringConverter& Converter()
		{
			using double_conversion::DoubleToStringConverter;
			// Shortest mode writes plain notation for decimal exponents from -324 up to 309, which
			// covers finite doubles, so no exponent form appears.
			static const DoubleToStringConverter converter{DoubleToStringConverter::EMIT_POSITIVE_EXPONENT_SIGN |
			                                                   DoubleToStringConverter::UNIQUE_ZERO,
			                                               "inf",
			                                               "nan",
			                                               'e',
			                                               -324,
			                                               309,
			                                               0,
			                                               0};
			return converter;
		}

		String FromInteger(const int64 value)
		{
			String s;
			AppendSigned(s, value);
			return s;
		}

		String FromUnsigned(const uint64 value)
		{
			String s;
			AppendUnsigned(s, value, false);
			return s;
		}
	} // namespace

	void AppendFormatted(FormatBuffer& buffer, const StringView text)
	{
		buffer.string.append(text);
	}

	void AppendFormatted(FormatBuffer& buffer, const String& text)
	{
		buffer.string.append(StringView{text});
	}

	void AppendFormatted(FormatBuffer& buffer, const char32* text)
	{
		buffer.string += text;
	}

	void AppendFormatted(FormatBuffer& buffer, const char* utf8)
	{
		buffer.string.append(StringView{Unicode::FromUTF8(utf8)});
	}

	void AppendFormatted(FormatBuffer& buffer, const std::basic_ostringstream<char16_t>& stream)
	{
		buffer.string.append(StringView{Unicode::FromWstring(stream.str())});
	}

	void AppendFormatted(FormatBuffer& buffer, None_t)
	{
		buffer.string += U"none";
	}

	void AppendFormatted(FormatBuffer& buffer, const bool value)
	{
		buffer.string += (value ? U"true" : U"false");
	}

	void AppendFormatted(FormatBuffer& buffer, const int64 value)
	{
		AppendSigned(buffer.string, value);
	}

	void AppendFormatted(FormatBuffer& buffer, const uint64 value)
	{
		AppendUnsigned(buffer.string, value, false);
	}

	void AppendFormatted(FormatBuffer& buffer, const double value)
	{
		detail::AppendDouble(buffer.string, value, buffer.decimalPlaces);
	}

	String ToString(const uint8 value)
	{
		// Goes through the unsigned digit writer so a uint8 prints as a number, not as a
		// character.
		return FromUnsigned(value);
	}

	String ToString(const int32 value)
	{
		return FromInteger(value);
	}

	String ToString(const uint32 value)
	{
		return FromUnsigned(value);
	}

	String ToString(const int64 value)
	{
		return FromInteger(value);
	}

	String ToString(const uint64 value)
	{
		return FromUnsigned(value);
	}

	String ToString(const double value, const int32 decimalPlaces)
	{
		String s;
		detail::AppendDouble(s, value, decimalPlaces);
		return s;
	}

	String ToStringRadix(int32 value, const uint32 radix, const bool negative, const int32 letterCase)
	{
		if ((radix < 2) || (radix > 36))
		{
			return String{};
		}
		const char32 letterBase = (letterCase == 1) ? U'A' : U'a';
		// 32 binary digits plus a sign.
		char32 digits[33];
		char32* const end = digits + std::size(digits);
		char32* first = end;
		if (negative)
		{
			// Negation is done in unsigned arithmetic, so -255 with negative set becomes 255 and
			// prints "-ff" in radix 16.
			value = static_cast<int32>(uint32{0} - static_cast<uint32>(value));
		}
		uint32 rest = static_cast<uint32>(value);
		// The do-while makes 0 print as "0". Each pass peels off the lowest digit, so 255 in radix
		// 16 gives 15 ('f') twice.
		do
		{
			const uint32 digit = rest % radix;
			rest /= radix;
			*--first = (digit < 10) ? static_cast<char32>(U'0' + digit) : static_cast<char32>(letterBase + digit - 10);
		} while (rest != 0);
		if (negative)
		{
			*--first = U'-';
		}
		return String{first, end};
	}

	String ToHex(const int32 value, const int32 letterCase)
	{
		return ToStringRadix(value, 16, false, letterCase);
	}

	String FormatDataSize(const int64 bytes)
	{
		static constexpr const char32* Units[] = {U"B", U"KiB", U"MiB", U"GiB", U"TiB", U"PiB", U"EiB", U"ZiB", U"YiB"};
		double x = static_cast<double>(bytes);
		// Each pass stops at the first unit where the value is below 1024, with 2, 1 or 0 decimals
		// below 10, 100 and 1024. 1536 bytes gives 1.5 after one division and prints "1.5KiB" once
		// the trailing zero is trimmed. Negative sizes are below 10 at once and print in bytes.
		for (const char32* unit : Units)
		{
			int32 places = -1;
			if (x < 10)
			{
				places = 2;
			}
			else if (x < 100)
			{
				places = 1;
			}
			else if (x < 1024)
			{
				places = 0;
			}
			if (places >= 0)
			{
				String s = ToString(x, places);
				s += unit;
				return s;
			}
			x /= 1024;
		}
		return String{};
	}

	namespace detail
	{
		void AppendDouble(String& out, const double value, const int32 decimalPlaces)
		{
			// Room for 60 digits before and 100 after the point, the sign and the point; the shortest form of the
			// largest double in plain notation is 309 digits.
			char text[400];
			double_conversion::StringBuilder builder{text, static_cast<int>(sizeof(text))};
			// Fixed notation is kept for magnitudes below 1e60 and for up to 100 places, so its
			// text fits the 400-byte buffer. Outside that range the shortest form is used and
			// decimalPlaces is ignored.
			const bool shortest = (decimalPlaces > 100) || (std::isfinite(value) && (std::fabs(value) >= 1e60));
			const int32 places = (decimalPlaces < 0) ? 0 : decimalPlaces;
			if (shortest)
			{
				Converter().ToShortest(value, &builder);
			}
			else
			{
				Converter().ToFixed(value, places, &builder);
			}
			int length = builder.position();
			const char* const s = builder.Finalize();
			// Trimming runs only on fixed text that has a point, so integer text such as "100"
			// keeps its zeros. "2.50" becomes "2.5" and "3.00" becomes "3".
			if (!shortest && (places != 0) && std::memchr(s, '.', static_cast<size_t>(length)))
			{
				while (s[length - 1] == '0')
				{
					--length;
				}
				if (s[length - 1] == '.')
				{
					--length;
				}
			}
			// A small negative value rounded to zero, such as -0.001 to 2 places, can trim to
			// "-0"; it is written as "0".
			if ((length == 2) && (s[0] == '-') && (s[1] == '0'))
			{
				out.push_back(U'0');
				return;
			}
			// The converter emits ASCII, so each byte widens to exactly one char32.
			for (int i = 0; i < length; ++i)
			{
				out.push_back(static_cast<char32>(s[i]));
			}
		}

		String VFmt(const StringView pattern, const fmt::basic_format_args<FmtContext> args)
		{
			// fmt writes into its own growable char32_t buffer, whose contents are then copied
			// into a String.
			fmt::basic_memory_buffer<char32_t> out;
			fmt::vformat_to(std::back_inserter(out), fmt::basic_string_view<char32_t>{pattern.data(), pattern.length()},
			                args);
			return String{out.data(), out.size()};
		}

		String WidenUTF8(const std::string_view utf8)
		{
			return Unicode::FromUTF8(utf8);
		}
	} // namespace detail
} // namespace orb
