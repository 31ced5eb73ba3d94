/*
 * Tests the UTF-8, UTF-16 and code-page conversions of String. Malformed UTF-8 goes through both
 * the whole-string decoder and UTF8Decoder fed one byte at a time, and the two must agree.
 * Out-of-range code points become U+FFFD on encoding, while surrogate values pass through
 * Unicode's UTF-8 functions both ways.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/Unicode.hpp"

using namespace orb;

namespace
{
	std::string ByteString(std::initializer_list<int> values)
	{
		std::string s;
		for (const int v : values)
		{
			s.push_back(static_cast<char>(v));
		}
		return s;
	}

	// Copies the code points into a std::u32string so results can be compared with literals.
	std::u32string Units(const String& s)
	{
		return std::u32string{s.view()};
	}

	// Feeds every byte to a decoder the documented way and collects what it gives.
	std::u32string DecodeIncrementally(const std::string& bytes)
	{
		// put reports whether a code point is ready, and pull whether another is queued behind it.
		// finish hands out what is left at the end, one call per code point, and get returns the
		// current one.
		UTF8Decoder decoder;
		std::u32string out;
		for (const char b : bytes)
		{
			for (bool ready = decoder.put(static_cast<uint8>(b)); ready; ready = decoder.pull())
			{
				out.push_back(decoder.get());
			}
		}
		while (decoder.finish())
		{
			out.push_back(decoder.get());
		}
		return out;
	}
} // namespace

TEST(Unicode, EncodeUTF8)
{
	// These cases sit at each UTF-8 length boundary. Values above U+10FFFF, including char32
	// values that came from sign-extended bytes, encode as EF BF BD, the three bytes of U+FFFD.
	const std::pair<char32, std::string> cases[] = {
	    {U'A', "A"},
	    {0x00E9, ByteString({0xC3, 0xA9})},
	    {0x07FF, ByteString({0xDF, 0xBF})},
	    {0x0800, ByteString({0xE0, 0xA0, 0x80})},
	    {0x20AC, ByteString({0xE2, 0x82, 0xAC})},
	    {0xD800, ByteString({0xED, 0xA0, 0x80})},
	    {0xFFFF, ByteString({0xEF, 0xBF, 0xBF})},
	    {0x1F600, ByteString({0xF0, 0x9F, 0x98, 0x80})},
	    {0x10FFFF, ByteString({0xF4, 0x8F, 0xBF, 0xBF})},
	    {0x110000, ByteString({0xEF, 0xBF, 0xBD})},
	    {0xFFFFFFE9, ByteString({0xEF, 0xBF, 0xBD})},
	};
	for (const auto& [cp, utf8] : cases)
	{
		EXPECT_EQ(Unicode::ToUTF8(String(1, cp)), utf8) << std::hex << static_cast<uint32>(cp);
		// Four bytes is the longest form EncodeUTF8 writes.
		char buffer[4];
		EXPECT_EQ(Unicode::EncodeUTF8(cp, buffer), utf8.size());
		EXPECT_EQ(std::string(buffer, utf8.size()), utf8);
	}
	EXPECT_EQ(String{U"a\u00e9\U0001F600"}.toUTF8(), ByteString({'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}));
	EXPECT_EQ(Unicode::ToUTF8(String{}), "");
}

TEST(Unicode, DecodeUTF8WithMalformedInput)
{
	// Each byte of an invalid or overlong sequence gives its own U+FFFD, so C0 80 gives two and
	// the four-byte value above U+10FFFF gives four. A byte that breaks a sequence is decoded
	// afresh, not swallowed.
	const std::pair<std::string, std::u32string> cases[] = {
	    {"abc", U"abc"},
	    {ByteString({0xC3, 0xA9, 0xE2, 0x82, 0xAC}), U"\u00e9\u20ac"},
	    {ByteString({0xF0, 0x9F, 0x98, 0x80}), U"\U0001F600"},
	    {ByteString({0xC3, 0x28}), U"\uFFFD("},
	    {ByteString({0xC0, 0x80}), U"\uFFFD\uFFFD"},                         // overlong zero
	    {ByteString({0xE0, 0x80, 0xAF}), U"\uFFFD\uFFFD\uFFFD"},             // overlong three-byte form
	    {ByteString({0xED, 0xA0, 0x80}), std::u32string(1, 0xD800)},         // surrogate values are accepted
	    {ByteString({0xF4, 0x90, 0x80, 0x80}), U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
	    {ByteString({0xF0, 0x9F}), U"\uFFFD\uFFFD"},                         // cut off at the end
	    {ByteString({'x', 0x80, 'a', 'b', 'c'}), U"x\uFFFDabc"},
	    {ByteString({0xE2, 0x82, 'A'}), U"\uFFFD\uFFFDA"},
	    {ByteString({0xF8, 'A', 0xFF}), U"\uFFFDA\uFFFD"},
	    {ByteString({0xE2, 0xC3, 0xA9}), U"\uFFFD\u00e9"}, // the breaking byte starts a valid sequence
	    {"", U""},
	};
	for (const auto& [utf8, expected] : cases)
	{
		EXPECT_EQ(Units(Unicode::FromUTF8(utf8)), expected);
		// The incremental decoder gives the same code points.
		EXPECT_EQ(DecodeIncrementally(utf8), expected);
	}
}

TEST(Unicode, UTF8DecoderFeedByFeed)
{
	UTF8Decoder euro;
	EXPECT_FALSE(euro.put(0xE2));
	EXPECT_FALSE(euro.put(0x82));
	ASSERT_TRUE(euro.put(0xAC));
	EXPECT_EQ(euro.get(), U'\u20AC');
	EXPECT_FALSE(euro.pull());
	// pending counts the bytes held for an unfinished sequence.
	EXPECT_EQ(euro.pending(), 0u);

	// A stray continuation byte gives U+FFFD at once and swallows nothing after it.
	UTF8Decoder stray;
	ASSERT_TRUE(stray.put(0x80));
	EXPECT_EQ(stray.get(), U'\uFFFD');
	for (const char32 c : {U'A', U'B', U'C'})
	{
		ASSERT_TRUE(stray.put(static_cast<uint8>(c)));
		EXPECT_EQ(stray.get(), c);
	}

	// A sequence broken by an ASCII byte: U+FFFD for the lead byte, then the ASCII character.
	UTF8Decoder broken;
	EXPECT_FALSE(broken.put(0xE2));
	ASSERT_TRUE(broken.put('A'));
	EXPECT_EQ(broken.get(), U'\uFFFD');
	ASSERT_TRUE(broken.pull());
	EXPECT_EQ(broken.get(), U'A');
	EXPECT_FALSE(broken.pull());

	// Unfinished bytes at the end of input.
	UTF8Decoder tail;
	EXPECT_FALSE(tail.put(0xF0));
	EXPECT_FALSE(tail.put(0x9F));
	// finish gives one U+FFFD for each of the two pending bytes, then returns false.
	EXPECT_EQ(tail.pending(), 2u);
	ASSERT_TRUE(tail.finish());
	EXPECT_EQ(tail.get(), U'\uFFFD');
	ASSERT_TRUE(tail.finish());
	EXPECT_EQ(tail.get(), U'\uFFFD');
	EXPECT_FALSE(tail.finish());
}

TEST(Unicode, UTF16)
{
	// Code points above U+FFFF become surrogate pairs, a surrogate value passes through as a
	// single unit, and anything above U+10FFFF becomes U+FFFD.
	EXPECT_EQ(Unicode::ToWstring(String{U"\U0001F600"}), (std::u16string{0xD83D, 0xDE00}));
	EXPECT_EQ(Unicode::ToWstring(String(1, 0xDC00)), std::u16string(1, 0xDC00)); // surrogate values pass through
	EXPECT_EQ(Unicode::ToWstring(String(1, 0x110000)), std::u16string(1, 0xFFFD));
	EXPECT_EQ(String{U"a\U0010FFFF"}.toWstring(), (std::u16string{u'a', 0xDBFF, 0xDFFF}));

	// Unpaired halves become U+FFFD without eating the next unit, so a second high half still
	// pairs with the low half after it. 0xFFFF is an ordinary unit.
	const std::pair<std::u16string, std::u32string> cases[] = {
	    {{0xD83D, 0xDE00}, U"\U0001F600"},
	    {{0xDE00}, U"\uFFFD"},
	    {{0xD83D, u'A'}, U"\uFFFDA"},
	    {{0xD83D}, U"\uFFFD"},
	    {{0xD83D, 0xD83D, 0xDE00}, U"\uFFFD\U0001F600"},
	    {{u'x', 0xFFFF}, U"x\uFFFF"},
	};
	for (const auto& [utf16, expected] : cases)
	{
		EXPECT_EQ(Units(Unicode::FromWstring(utf16)), expected);
	}
	char16_t pair[2];
	// 0x10000 is the smallest value that needs a pair, and it gives the lowest high half and the
	// lowest low half.
	EXPECT_EQ(Unicode::EncodeUTF16(0x10000, pair), 2u);
	EXPECT_EQ(pair[0], 0xD800);
	EXPECT_EQ(pair[1], 0xDC00);
}

TEST(Unicode, RoundTripsThroughEveryForm)
{
	// The text covers the ends of each UTF-8 and UTF-16 length, so every round trip must return it
	// unchanged.
	const String text{U"A\u00e9\u20ac\uFFFF\U00010000\U0001F600\U0010FFFF \u3000z"};
	EXPECT_EQ(Unicode::FromUTF8(Unicode::ToUTF8(text)), text);
	EXPECT_EQ(Unicode::FromWstring(Unicode::ToWstring(text)), text);
	EXPECT_EQ(Unicode::UTF8ToUTF16(Unicode::ToUTF8(text)), Unicode::ToWstring(text));
	// A stray byte becomes U+FFFD, and decoding resumes at the next byte.
	EXPECT_EQ(Unicode::UTF8ToUTF16(ByteString({'x', 0x80, 0xF0, 0x9F, 0x98, 0x80})),
	          (std::u16string{u'x', 0xFFFD, 0xD83D, 0xDE00}));
}

TEST(Unicode, AsciiConversions)
{
	// NarrowAscii keeps only the low byte, so 0x0141 becomes 0x41, 'A'.
	EXPECT_EQ(Unicode::NarrowAscii(String(1, 0x0141)), "A");
	EXPECT_EQ(Unicode::NarrowAscii(String{U"abc"}), "abc");
	// WidenAscii sign-extends bytes from 0x80 up. 0xE9 becomes 0xFFFFFFE9, which ToUTF8 then
	// writes as U+FFFD, while 0x7F is unchanged.
	const String widened = Unicode::WidenAscii(ByteString({'a', 0xE9, 0x7F, 0x80}));
	EXPECT_EQ(Units(widened), (std::u32string{U'a', 0xFFFFFFE9, 0x7F, 0xFFFFFF80}));
	EXPECT_EQ(Unicode::ToUTF8(widened), ByteString({'a', 0xEF, 0xBF, 0xBD, 0x7F, 0xEF, 0xBF, 0xBD}));
}

TEST(Unicode, AnsiCodePage)
{
	EXPECT_EQ(Unicode::Narrow(String{}), "");
	EXPECT_TRUE(Unicode::Widen("").isEmpty());
	EXPECT_EQ(Unicode::Widen("plain"), U"plain");
	EXPECT_EQ(String{U"plain"}.narrow(), "plain");

	// UTF-8 code set: values UTF-16 cannot carry become U+FFFD.
	EXPECT_EQ(detail::NarrowTo(String{U"\u00e9\U0001F600"}, "UTF-8"), ByteString({0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}));
	// A lone surrogate cannot go through UTF-16, so it becomes EF BF BD here. Likewise, its three
	// UTF-8 bytes decode to a single U+FFFD, unlike with Unicode::FromUTF8.
	EXPECT_EQ(detail::NarrowTo(String(1, 0xD800), "UTF-8"), ByteString({0xEF, 0xBF, 0xBD}));
	EXPECT_EQ(Units(detail::WidenFrom(ByteString({0xED, 0xA0, 0x80, 'a'}), "UTF-8")), U"\uFFFDa");

	// A legacy code set through iconv.
	EXPECT_EQ(detail::NarrowTo(String{U"caf\u00e9"}, "ISO-8859-1"), ByteString({'c', 'a', 'f', 0xE9}));
	EXPECT_EQ(Units(detail::WidenFrom(ByteString({'c', 'a', 'f', 0xE9}), "ISO-8859-1")), U"caf\u00e9");
	// A character the code set lacks still takes one byte, whose value the test leaves open.
	const std::string lossy = detail::NarrowTo(String{U"a\u4e00b"}, "ISO-8859-1");
	ASSERT_EQ(lossy.size(), 3u);
	EXPECT_EQ(lossy.front(), 'a');
	EXPECT_EQ(lossy.back(), 'b');
	EXPECT_EQ(Units(detail::WidenFrom(ByteString({'a', 0x82}), "SHIFT_JIS")), U"a\uFFFD"); // cut-off lead byte
	// An unknown code set name gives empty results in both directions.
	EXPECT_EQ(detail::NarrowTo(String{U"x"}, "NO-SUCH-CODE-SET"), "");
	EXPECT_TRUE(detail::WidenFrom("x", "NO-SUCH-CODE-SET").isEmpty());
}
