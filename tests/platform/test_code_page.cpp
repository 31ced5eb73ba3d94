/*
 * Tests conversion between UTF-16 and byte text, both through code sets named by string and
 * through the Win32-style code page calls. The Narrow and Widen helpers use the usual two-call
 * pattern, so every round trip also checks that the size query and the real conversion agree.
 * Other tests cover malformed bytes turning into U+FFFD, characters a code set lacks, the -1
 * length that counts the terminator, buffers one unit too small, the error code each bad argument
 * leaves, and the ANSI pages following the locale's code set.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "platform/kernel32/CodePage.hpp"
#include "platform/kernel32/Process.hpp"

using orb::platform::MultiByteToWideCharCodeSet;
using orb::platform::WideCharToMultiByteCodeSet;

namespace
{
	// Both calls of the usual pattern: the size first, then the conversion into a buffer of that size.
	std::string Narrow(const char* codeSet, const std::u16string& wide)
	{
		// A null buffer with size 0 asks only for the number of output units. A zero or negative
		// answer gives an empty string and skips the second call, so a failed query never sizes a
		// string from a negative int.
		const int size = WideCharToMultiByteCodeSet(codeSet, wide.data(), static_cast<int>(wide.size()), nullptr, 0);
		std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
		if (size > 0)
		{
			// The second call must write exactly the count the query promised; any other result
			// means the two paths disagree.
			EXPECT_EQ(WideCharToMultiByteCodeSet(codeSet, wide.data(), static_cast<int>(wide.size()), out.data(), size),
			          size);
		}
		return out;
	}

	std::u16string Widen(const char* codeSet, const std::string& bytes)
	{
		// Mirrors Narrow in the other direction: the first call counts UTF-16 units, and the
		// second fills them.
		const int size = MultiByteToWideCharCodeSet(codeSet, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
		std::u16string out(static_cast<std::size_t>(size > 0 ? size : 0), u'\0');
		if (size > 0)
		{
			EXPECT_EQ(
			    MultiByteToWideCharCodeSet(codeSet, bytes.data(), static_cast<int>(bytes.size()), out.data(), size),
			    size);
		}
		return out;
	}
} // namespace

TEST(CodePage, RoundTripsThroughCodeSets)
{
	struct Case
	{
		const char* codeSet;
		std::u16string text;
		std::string bytes;
	};
	// The U+1F600 entries need a surrogate pair, which tests characters beyond the 16-bit range.
	// The UTF-16BE bytes hold a zero byte, so that string is built with an explicit length of 6; a
	// plain literal would stop at the first null. The CP1252 literal is split in two because a hex
	// escape would otherwise also swallow the following 5.
	const Case cases[] = {
	    {"UTF-8", u"a\u00e9\u20ac\U0001F600", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
	    {"utf8", u"\u00e9", "\xC3\xA9"},
	    {"ISO-8859-1", u"caf\u00e9", "caf\xE9"},
	    {"CP1252", u"\u20ac5",
	     "\x80"
	     "5"},
	    {"SHIFT_JIS", u"\u65e5\u672c", "\x93\xFA\x96\x7B"},
	    {"UTF-16BE", u"A\U0001F600", std::string("\0A\xD8\x3D\xDE\x00", 6)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.codeSet);
		// Each case is checked in both directions, so the same table covers the encoder and the
		// decoder.
		EXPECT_EQ(Narrow(c.codeSet, c.text), c.bytes);
		EXPECT_EQ(Widen(c.codeSet, c.bytes), c.text);
	}
}

TEST(CodePage, MalformedAndUnrepresentableText)
{
	struct Case
	{
		const char* codeSet;
		std::string bytes;
		std::u16string wide;
	};
	// Each malformed byte gives one U+FFFD; an encoded surrogate is one malformed character.
	const Case widened[] = {
	    {"UTF-8", "\xC3(", u"\uFFFD("},
	    {"UTF-8", "\xC0\x80", u"\uFFFD\uFFFD"},
	    {"UTF-8",
	     "\xED\xA0\x80"
	     "a",
	     u"\uFFFDa"},
	    {"UTF-8", "\xF0\x9F", u"\uFFFD\uFFFD"},
	    {"UTF-8", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
	    {"SHIFT_JIS", "a\x82", u"a\uFFFD"},
	};
	for (const Case& c : widened)
	{
		// The trace prints the raw bytes, which tells apart the several UTF-8 cases when one
		// fails.
		SCOPED_TRACE(c.bytes);
		EXPECT_EQ(Widen(c.codeSet, c.bytes), c.wide);
	}
	// An unpaired surrogate becomes U+FFFD; a character the code set lacks becomes a transliteration or '?'.
	EXPECT_EQ(Narrow("UTF-8", std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
	// The expected size of 3 also pins the replacement for the missing character to exactly one
	// byte, whatever that byte is.
	const std::string lossy = Narrow("ISO-8859-1", u"a\u4e00b");
	ASSERT_EQ(lossy.size(), 3u);
	EXPECT_EQ(lossy.front(), 'a');
	EXPECT_EQ(lossy.back(), 'b');
	// ASCII has no é, and no transliteration is available here, so the result is the single '?'.
	EXPECT_EQ(Narrow("ASCII", u"\u00e9"), "?");
}

TEST(CodePage, TerminatedInputAndBufferSizes)
{
	// -1 takes the text up to and including its terminator.
	char bytes[8] = {};
	// With -1 the terminator is converted too: é takes two bytes, x one, and the null one, so 4
	// bytes in all.
	EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9x", -1, bytes, sizeof(bytes), nullptr, nullptr), 4);
	EXPECT_EQ(std::string(bytes, 4), std::string("\xC3\xA9x\0", 4));
	WCHAR wide[8] = {};
	// "ab" with -1 gives three units, the last being the null.
	EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, wide, 8), 3);
	EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"ab\0", 3));

	// A buffer one unit short fails and says why; an exact one succeeds.
	SetLastError(0);
	// é needs two bytes, so a one-byte buffer fails with 0, and the two-byte call that follows
	// succeeds.
	EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", 1, bytes, 1, nullptr, nullptr), 0);
	EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
	EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", 1, bytes, 2, nullptr, nullptr), 2);
	// The four-byte sequence widens to a surrogate pair, so a one-unit buffer fails and two units
	// are exactly enough.
	EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 1), 0);
	EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
	EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 2), 2);
}

TEST(CodePage, ErrorResults)
{
	WCHAR wide[8];
	char bytes[8];
	BOOL usedDefault = FALSE;
	struct Case
	{
		const char* what;
		// std::function lets lambdas that capture the buffers by reference share one table,
		// whatever their signatures.
		std::function<int()> call;
		DWORD error;
	};
	// The numeric pages 1252 and 932 are refused even though the code sets CP1252 and SHIFT_JIS
	// convert by name in RoundTripsThroughCodeSets. A default character or a used-default flag is
	// rejected even for CP_ACP.
	const Case cases[] = {
	    {"unknown code page", [&] { return MultiByteToWideChar(1252, 0, "a", 1, wide, 8); }, ERROR_INVALID_PARAMETER},
	    {"flags", [&] { return MultiByteToWideChar(CP_UTF8, 8, "a", 1, wide, 8); }, ERROR_INVALID_FLAGS},
	    {"empty input", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 8); }, ERROR_INVALID_PARAMETER},
	    {"null input", [&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, wide, 8); }, ERROR_INVALID_PARAMETER},
	    {"negative size", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 1, wide, -1); }, ERROR_INVALID_PARAMETER},
	    {"null buffer", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 8); }, ERROR_INVALID_PARAMETER},
	    {"unknown code set", [&] { return MultiByteToWideCharCodeSet("NO-SUCH-CODE-SET", "a", 1, wide, 8); },
	     ERROR_INVALID_PARAMETER},
	    {"unknown code page", [&] { return WideCharToMultiByte(932, 0, u"a", 1, bytes, 8, nullptr, nullptr); },
	     ERROR_INVALID_PARAMETER},
	    {"default character", [&] { return WideCharToMultiByte(CP_ACP, 0, u"a", 1, bytes, 8, "?", nullptr); },
	     ERROR_INVALID_PARAMETER},
	    {"used-default flag", [&] { return WideCharToMultiByte(CP_ACP, 0, u"a", 1, bytes, 8, nullptr, &usedDefault); },
	     ERROR_INVALID_PARAMETER},
	    {"flags", [&] { return WideCharToMultiByte(CP_ACP, 0x400, u"a", 1, bytes, 8, nullptr, nullptr); },
	     ERROR_INVALID_FLAGS},
	    {"count below -1", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", -2, bytes, 8, nullptr, nullptr); },
	     ERROR_INVALID_PARAMETER},
	    {"unknown code set", [&] { return WideCharToMultiByteCodeSet("NO-SUCH-CODE-SET", u"a", 1, bytes, 8); },
	     ERROR_INVALID_PARAMETER},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Clearing first makes each case show the error its own call set, not one left by the
		// previous case.
		SetLastError(0);
		// Every failure returns 0; no case here may return a partial count.
		EXPECT_EQ(c.call(), 0);
		EXPECT_EQ(GetLastError(), c.error);
	}
}

TEST(CodePage, AnsiCodePagesUseTheLocaleCodeSet)
{
	const char* codeSet = orb::platform::AnsiCodeSet();
	ASSERT_NE(codeSet, nullptr);
	EXPECT_STRNE(codeSet, "ANSI_X3.4-1968"); // the C locale's ASCII is taken as UTF-8
	const std::u16string text = u"Pfad-\u00e9";
	// The expected bytes come from the same code set, so the test holds under any locale the run
	// uses.
	const std::string expected = Narrow(codeSet, text);
	// CP_ACP and CP_THREAD_ACP must both resolve to the locale code set in both directions.
	for (const UINT page : {CP_ACP, CP_THREAD_ACP})
	{
		char bytes[32] = {};
		const int n =
		    WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), bytes, 32, nullptr, nullptr);
		// A failed call returns 0, and the guard turns that into an empty string and a readable
		// mismatch instead of converting a negative size.
		EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(n > 0 ? n : 0)), expected);
		WCHAR wide[32] = {};
		const int m = MultiByteToWideChar(page, 0, expected.data(), static_cast<int>(expected.size()), wide, 32);
		EXPECT_EQ(std::u16string(wide, static_cast<std::size_t>(m > 0 ? m : 0)), text);
	}
}
