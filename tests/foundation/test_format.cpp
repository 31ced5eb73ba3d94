/*
 * Checks the text that Format, ToString, ToHex, ToStringRadix, FormatDataSize and the
 * pattern-based Fmt produce for built-in values, texts and a user type. Each test runs a table of
 * inputs through one entry point, turns the resulting String into UTF-8 with the local helper, and
 * compares bytes. A custom type joins in by supplying an AppendFormatted overload that writes into
 * a FormatBuffer, as Pair does, and Fmt's width and alignment then apply to that text too.
 * Malformed Fmt patterns must throw fmt::format_error, which must also be a std::runtime_error.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include "foundation/Format.hpp"

using namespace orb;

namespace
{
	// Converting to UTF-8 lets EXPECT_EQ compare against narrow literals and print readable text
	// when a row fails.
	std::string Utf8(const String& s)
	{
		return s.toUTF8();
	}

	// A value type of the kind other headers add: its text form comes from its own AppendFormatted overload.
	struct Pair
	{
		double a;
		int32 b;
	};

	// The nested AppendFormatted calls write into the same buffer, so the double follows the
	// buffer's decimal-place setting. With the default of 5, Pair{2.0 / 3, -4} gives (0.66667,
	// -4).
	void AppendFormatted(FormatBuffer& buffer, const Pair& p)
	{
		buffer.string += U'(';
		AppendFormatted(buffer, p.a);
		buffer.string += U", ";
		AppendFormatted(buffer, p.b);
		buffer.string += U')';
	}
} // namespace

TEST(Format, Doubles)
{
	// Doubles are rounded to five decimals and trailing zeros are dropped. So 2/3 gives 0.66667,
	// 0.000005 gives 0.00001 and 0.000004 gives 0. A result that rounds to zero loses its minus
	// sign. Large values print every integer digit of the stored double instead of an exponent,
	// which is why 1e23 shows its inexact binary value.
	const std::pair<double, const char*> cases[] = {
	    {1.0, "1"},
	    {0.1, "0.1"},
	    {2.0 / 3, "0.66667"},
	    {0.000004, "0"},
	    {-0.000004, "0"},
	    {-0.0, "0"},
	    {0.000005, "0.00001"},
	    {-1.5, "-1.5"},
	    {100.0, "100"},
	    {1e23, "99999999999999991611392"},
	    {1e60, "1000000000000000000000000000000000000000000000000000000000000"},
	    {-1e60, "-1000000000000000000000000000000000000000000000000000000000000"},
	    {12345678.9, "12345678.9"},
	    {std::numeric_limits<double>::infinity(), "inf"},
	    {-std::numeric_limits<double>::infinity(), "-inf"},
	    {std::numeric_limits<double>::quiet_NaN(), "nan"},
	};
	for (const auto& [value, expected] : cases)
	{
		EXPECT_EQ(Utf8(Format(value)), expected) << value;
	}
	EXPECT_EQ(Utf8(Format(0.1f)), "0.1");
	EXPECT_EQ(Utf8(Format(1.25f)), "1.25");
}

TEST(Format, DecimalPlaces)
{
	struct Case
	{
		double value;
		int32 places;
		const char* expected;
	};
	// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Trailing zeros are trimmed,
	// so 3.14159 with 10 places stays 3.14159. A result of zero drops its sign, as -0.4 shows. In
	// the 1.005 row, two places give 1.00, which is trimmed to 1.
	const Case cases[] = {
	    {100.0, 0, "100"},        {2.5, 0, "3"},         {-2.5, 0, "-3"},
	    {-0.4, 0, "0"},           {1.005, 2, "1"}, // the double lies just below 1.005
	    {0.125, 2, "0.13"},                        // exactly half: away from zero
	    {3.14159, 10, "3.14159"}, {2.5, -3, "3"},  // negative counts as 0
	    {0.1, 101, "0.1"},                         // beyond 100 places: the shortest form
	    {1e-7, 101, "0.0000001"}, {123.456, 1, "123.5"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(Utf8(ToString(c.value, c.places)), c.expected) << c.value << " with " << c.places;
	}

	// A new buffer starts at 5 decimal places. setDecimalPlaces affects only values appended after
	// it, so the first value keeps 0.12346 while the second shows all nine digits.
	FormatBuffer buffer;
	EXPECT_EQ(buffer.decimalPlaces, 5);
	AppendFormatted(buffer, 0.123456789);
	buffer.setDecimalPlaces(10);
	buffer.string += U' ';
	AppendFormatted(buffer, 0.123456789);
	EXPECT_EQ(Utf8(buffer.string), "0.12346 0.123456789");
}

TEST(Format, IntegersBoolsAndNone)
{
	// Format joins any number of arguments with no separator, as the 10910099 case proves. Spaces
	// come only from explicit U" " arguments.
	EXPECT_EQ(Utf8(Format(true, U" ", false)), "true false");
	EXPECT_EQ(Utf8(Format(none)), "none");
	// One-byte integers print as numbers rather than characters, so uint8 255 gives 255.
	EXPECT_EQ(Utf8(Format(int8{-128}, U" ", int16{-32768}, U" ", uint8{255}, U" ", uint16{65535})),
	          "-128 -32768 255 65535");
	// Each width prints its extremes in full, including the most negative values, whose magnitude
	// has no positive counterpart in the same type.
	EXPECT_EQ(Utf8(Format(std::numeric_limits<int32>::min())), "-2147483648");
	EXPECT_EQ(Utf8(Format(std::numeric_limits<int64>::min())), "-9223372036854775808");
	EXPECT_EQ(Utf8(Format(std::numeric_limits<int64>::max())), "9223372036854775807");
	EXPECT_EQ(Utf8(Format(std::numeric_limits<uint64>::max())), "18446744073709551615");
	EXPECT_EQ(Utf8(Format(0)), "0");
	EXPECT_EQ(Utf8(Format(10, 9, 100, 99)), "10910099");

	EXPECT_EQ(Utf8(ToString(uint8{7})), "7");
	EXPECT_EQ(Utf8(ToString(int32{-1234567})), "-1234567");
	EXPECT_EQ(Utf8(ToString(uint32{4294967295u})), "4294967295");
	EXPECT_EQ(Utf8(ToString(int64{-100})), "-100");
	EXPECT_EQ(Utf8(ToString(uint64{1000000000000})), "1000000000000");
}

TEST(Format, TextsAndCustomTypes)
{
	const String name{U"Orbak"};
	// Narrow char strings are read as UTF-8 and come out byte for byte. String, StringView and
	// char32 literals are taken as they are.
	EXPECT_EQ(Utf8(Format(U"[", name, U"] ", StringView{U"view"}, "\xC3\xA9")), "[Orbak] view\xC3\xA9");
	EXPECT_EQ(Utf8(Format()), "");
	EXPECT_EQ(Utf8(Format(Pair{2.0 / 3, -4})), "(0.66667, -4)");

	// The char16_t stream's contents are read as UTF-16, so the two surrogate units are joined
	// into one code point above U+FFFF, which UTF-8 writes as four bytes.
	std::basic_ostringstream<char16_t> wide;
	wide << u"[(1, 2), " << std::u16string{0xD83D, 0xDE00} << u"]";
	EXPECT_EQ(Utf8(Format(wide)), "[(1, 2), \U0001F600]");
}

TEST(Format, RadixAndHex)
{
	// The second argument picks the case: 1 gives upper case and 0 gives lower. A negative int
	// prints as its 32-bit two's-complement pattern, so -1 gives eight f's, and zero prints a
	// single 0.
	EXPECT_EQ(Utf8(ToHex(255, 1)), "FF");
	EXPECT_EQ(Utf8(ToHex(255, 0)), "ff");
	EXPECT_EQ(Utf8(ToHex(-1, 0)), "ffffffff");
	EXPECT_EQ(Utf8(ToHex(0, 0)), "0");
	// The third argument lets -10 and the int32 minimum print with their sign. The last argument
	// picks the letter case: 1 gives Z and 2 gives z in radix 36.
	EXPECT_EQ(Utf8(ToStringRadix(5, 2, false, 0)), "101");
	EXPECT_EQ(Utf8(ToStringRadix(35, 36, false, 1)), "Z");
	EXPECT_EQ(Utf8(ToStringRadix(35, 36, false, 2)), "z");
	EXPECT_EQ(Utf8(ToStringRadix(-10, 10, true, 0)), "-10");
	EXPECT_EQ(Utf8(ToStringRadix(std::numeric_limits<int32>::min(), 10, true, 0)), "-2147483648");
	// Radix 37 and radix 1, each just past the accepted 36 and 2, return an empty String rather
	// than throwing.
	EXPECT_TRUE(ToStringRadix(5, 37, false, 0).isEmpty());
	EXPECT_TRUE(ToStringRadix(5, 1, false, 0).isEmpty());
}

TEST(Format, DataSize)
{
	// Sizes below 1024 print as bytes, keeping a negative sign. Larger sizes are divided by 1024
	// for each unit. 1536 gives 1.5KiB, and 5000000 is about 4.768MiB, shown as 4.77MiB. 1048064
	// is 1023.5KiB, which rounds to 1024KiB and stays in KiB. The int64 maximum is just under 8EiB
	// and rounds to 8.
	const std::pair<int64, const char*> cases[] = {
	    {0, "0B"},
	    {1023, "1023B"},
	    {1024, "1KiB"},
	    {1536, "1.5KiB"},
	    {10240, "10KiB"},
	    {1048064, "1024KiB"},
	    {5000000, "4.77MiB"},
	    {-5, "-5B"},
	    {15, "15B"},
	    {std::numeric_limits<int64>::max(), "8EiB"},
	};
	for (const auto& [bytes, expected] : cases)
	{
		EXPECT_EQ(Utf8(FormatDataSize(bytes)), expected) << bytes;
	}
}

TEST(Fmt, PatternsWithBuiltInArguments)
{
	// Patterns follow the fmt library on char32 text. {} numbers arguments automatically, {n}
	// picks one by position and may repeat, a named argument from fmt::arg also counts as index 0,
	// and {{ }} produce literal braces.
	EXPECT_EQ(Utf8(Fmt(U"{} + {} = {}", 1, 2, 3)), "1 + 2 = 3");
	EXPECT_EQ(Utf8(Fmt(U"{1}{0}{1}", U'a', U'b')), "bab");
	EXPECT_EQ(Utf8(Fmt(U"{name}: {0}", fmt::arg(U"name", 7))), "7: 7");
	EXPECT_EQ(Utf8(Fmt(U"{:>5}|{:<4}|{:^5}", 42, true, U'x')), "   42|true|  x  ");
	// In {:08.3f} the zero padding goes after the sign, so -1.5 fills eight characters as
	// -001.500.
	EXPECT_EQ(Utf8(Fmt(U"{:.2f} {:x} {:08.3f}", 3.14159, 255, -1.5)), "3.14 ff -001.500");
	EXPECT_EQ(Utf8(Fmt(U"{{}} {}", U"lit")), "{} lit");
	EXPECT_EQ(Utf8(Fmt(U"{}", "narrow \xE2\x82\xAC")), "narrow \xE2\x82\xAC");
	EXPECT_EQ(Utf8(Fmt(U"{}", std::string{"std"})), "std");
	EXPECT_EQ(Utf8(Fmt(U"no arguments")), "no arguments");
}

TEST(Fmt, TextArgumentsTakeTheFormatSpec)
{
	// Width, fill, alignment and precision all count code points. .2 cuts three é's to two before
	// centring them in 7, with the odd fill character on the right. The code point above U+FFFF
	// counts as one, so width 4 adds three spaces.
	EXPECT_EQ(Utf8(Fmt(U"[{:>6}]", String{U"ab"})), "[    ab]");
	EXPECT_EQ(Utf8(Fmt(U"{}", StringView{U"as is"})), "as is");
	EXPECT_EQ(Utf8(Fmt(U"[{:*^7.2}]", String{U"\u00e9\u00e9\u00e9"})), "[**\u00e9\u00e9***]");
	EXPECT_EQ(Utf8(Fmt(U"[{0:<4}][{0}]", String{U"\U0001F600"})), "[\U0001F600   ][\U0001F600]");
	// Pair's text "(0.5, 2)" is exactly 8 code points, so width 8 adds nothing and width 9 adds
	// one space.
	EXPECT_EQ(Utf8(Fmt(U"[{:>8}]", Pair{0.5, 2})), "[(0.5, 2)]");
	EXPECT_EQ(Utf8(Fmt(U"[{:>9}]", Pair{0.5, 2})), "[ (0.5, 2)]");
	EXPECT_EQ(Utf8(Fmt(U"{}", none)), "none");
}

TEST(Fmt, MalformedPatternsThrowFormatError)
{
	struct Case
	{
		const char32* pattern;
		const char* message;
	};
	// Each pattern gets a single String argument. So {1} names an index that does not exist,
	// mixing {} with {0} is refused, and d is an integer type that a text argument rejects.
	const Case cases[] = {
	    {U"{1}", "argument not found"},
	    {U"{", "invalid format string"},
	    {U"}", "unmatched '}' in format string"},
	    {U"{} {0}", "cannot switch from automatic to manual argument indexing"},
	    {U"{:d}", "invalid type specifier"},
	};
	for (const auto& c : cases)
	{
		try
		{
			(void)Fmt(c.pattern, String{U"x"});
			// This line runs only if Fmt returned instead of throwing. The expected message
			// identifies the row.
			ADD_FAILURE() << c.message;
		}
		catch (const fmt::format_error& e)
		{
			EXPECT_STREQ(e.what(), c.message);
			// The process entry catches it as a standard runtime error.
			EXPECT_NE(dynamic_cast<const std::runtime_error*>(&e), nullptr);
		}
	}
}
