/*
 * Checks String searching and editing against tables of cases. Each row is passed to the member
 * under test, and a mismatch reports the text, pattern and start in UTF-8. Positions are
 * code-point indices, and "not found" is npos.
 */
#include <gtest/gtest.h>
#include <vector>
#include "foundation/String.hpp"

using namespace orb;

namespace
{
	// One search case. text and pattern are null-terminated UTF-32 literals. pos is where the
	// search starts, or for rfind the last start allowed. expected is an index or npos.
	struct FindCase
	{
		const char32* text;
		const char32* pattern;
		uint64 pos;
		uint64 expected;
	};
} // namespace

TEST(StringSearch, FindByText)
{
	// An empty pattern matches at any pos up to the length, so "abc" from 3 gives 3 but from 4
	// gives npos. A pos past the last possible start, npos included, finds nothing.
	const FindCase cases[] = {
	    {U"abc", U"", 0, 0},     {U"abc", U"", 3, 3},        {U"abc", U"", 4, npos},     {U"abc", U"abcd", 0, npos},
	    {U"abcbc", U"bc", 0, 1}, {U"abcbc", U"bc", 2, 3},    {U"abcbc", U"bc", 4, npos}, {U"abcbc", U"cb", 0, 2},
	    {U"aab", U"ab", 0, 1},   {U"abc", U"abc", 0, 0},     {U"abc", U"abc", 1, npos},  {U"abc", U"x", 0, npos},
	    {U"", U"", 0, 0},        {U"abc", U"c", npos, npos},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(String{c.text}.find(c.pattern, c.pos), c.expected)
		    << "find in " << String{c.text}.toUTF8() << " of " << String{c.pattern}.toUTF8() << " from " << c.pos;
	}
}

TEST(StringSearch, RfindByText)
{
	// pos caps where a match may begin. In "abcbc" the matches start at 1 and 3, so from 2 only 1
	// qualifies and from 0 none does. "aaa" with "aa" gives 1 because matches may overlap.
	const FindCase cases[] = {
	    {U"abcbc", U"bc", npos, 3}, {U"abcbc", U"bc", 2, 1},  {U"abcbc", U"bc", 0, npos},  {U"abcbc", U"ab", 0, 0},
	    {U"abc", U"", npos, 3},     {U"abc", U"", 1, 1},      {U"ab", U"abc", npos, npos}, {U"", U"a", npos, npos},
	    {U"abc", U"abc", npos, 0},  {U"aaa", U"aa", npos, 1},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(String{c.text}.rfind(StringView{c.pattern}, c.pos), c.expected)
		    << "rfind in " << String{c.text}.toUTF8() << " of " << String{c.pattern}.toUTF8() << " from " << c.pos;
	}
}

TEST(StringSearch, RfindByCodePoint)
{
	EXPECT_EQ(String{}.rfind(U'a'), npos);
	EXPECT_EQ(String{U"abca"}.rfind(U'a'), 3u);
	EXPECT_EQ(String{U"abca"}.rfind(U'a', 2), 0u);
	// A pos past the end is clamped, so 100 searches all of "abca" and finds 3.
	EXPECT_EQ(String{U"abca"}.rfind(U'a', 100), 3u);
	EXPECT_EQ(String{U"abca"}.rfind(U'z'), npos);
}

TEST(StringSearch, SetSearches)
{
	// Indices are a 0, b 1, space 2, c 3, U+3000 4, d 5, for a length of 6.
	const String text{U"ab c\u3000d"};
	// Small sets use the flag table, sets with a member of 256 or more the nested comparison.
	EXPECT_EQ(text.findFirstOf(U" "), 2u);
	EXPECT_EQ(text.findFirstOf(U"\u3000 "), 2u);
	EXPECT_EQ(text.findFirstOf(U"\u3000"), 4u);
	EXPECT_EQ(text.findFirstOf(U"\u3000", 5), npos);
	EXPECT_EQ(text.findFirstOf(U""), npos);
	EXPECT_EQ(text.findFirstOf(U"a", 6), npos);
	EXPECT_EQ(String{U"\u0161x"}.findFirstOf(U"a"), npos); // 0x161 must not alias the flag of 0x61

	// An empty set excludes nothing, so the first position not in it is pos itself.
	EXPECT_EQ(text.findFirstNotOf(U""), 0u);
	EXPECT_EQ(text.findFirstNotOf(U"", 3), 3u);
	EXPECT_EQ(text.findFirstNotOf(U"ab"), 2u);
	EXPECT_EQ(text.findFirstNotOf(U"ab c\u3000"), 5u);
	EXPECT_EQ(text.findFirstNotOf(U"abcd \u3000"), npos);
	EXPECT_EQ(text.findFirstNotOf(U"x", 6), npos);

	EXPECT_EQ(text.findLastOf(U" \u3000"), 4u);
	EXPECT_EQ(text.findLastOf(U" "), 2u);
	// For findLastOf, pos is inclusive: from 0 the 'a' at 0 is still found, while from 3 the 'd'
	// at 5 lies beyond it.
	EXPECT_EQ(text.findLastOf(U"a", 0), 0u);
	EXPECT_EQ(text.findLastOf(U"d", 3), npos);
	EXPECT_EQ(text.findLastOf(U""), npos);
	EXPECT_EQ(String{}.findLastOf(U"a"), npos);
}

TEST(StringSearch, Tests)
{
	const String text{U"hello"};
	EXPECT_TRUE(text.contains(U'l'));
	EXPECT_FALSE(text.contains(U'z'));
	EXPECT_TRUE(text.startsWith(U"he"));
	EXPECT_TRUE(text.startsWith(U""));
	EXPECT_TRUE(text.startsWith(U"hello"));
	EXPECT_FALSE(text.startsWith(U"hello!"));
	EXPECT_FALSE(text.startsWith(U"hE"));
	EXPECT_TRUE(text.endsWith(U'o'));
	EXPECT_FALSE(text.endsWith(U'l'));
	// The terminator is not part of the text, so an empty string ends with nothing.
	EXPECT_FALSE(String{}.endsWith(U'\0'));
}

TEST(StringTransform, LowercaseOnlyAsciiCapitals)
{
	// Only A to Z change. '@' and '[' sit just outside that range, and U+00C4 is outside ASCII.
	// lowercase edits in place and returns the same object.
	String s{U"ABC-xyz-\u00C4@[Z"};
	EXPECT_EQ(&s.lowercase(), &s);
	EXPECT_EQ(s, U"abc-xyz-\u00C4@[z");
}

TEST(StringTransform, PadLeft)
{
	String seven{U"7"};
	// Padding fills up to the given length; text already that long or longer comes back as it was.
	EXPECT_EQ(seven.padLeft(4, U'0'), U"0007");
	String longer{U"12345"};
	EXPECT_EQ(longer.padLeft(4, U'0'), U"12345");
	EXPECT_EQ(String{}.padLeft(2, U' '), U"  ");
	EXPECT_EQ(String{U"ab"}.padLeft(2, U' '), U"ab");
}

TEST(StringTransform, RemoveAndReplaceCodePoints)
{
	String s{U"\r\na\r\rb\r"};
	s.remove(U'\r');
	EXPECT_EQ(s, U"\nab");
	EXPECT_EQ(s.data()[s.length()], U'\0');
	String none{U"abc"};
	EXPECT_EQ(none.remove(U'x'), U"abc");
	String all{U"xxxx"};
	EXPECT_TRUE(all.remove(U'x').isEmpty());

	String path{U"C:\\a\\b"};
	EXPECT_EQ(path.replace(U'\\', U'/'), U"C:/a/b");
	// replaced works on a copy, so a const source stays unchanged, unlike with replace.
	const String source{U"a-b-c"};
	EXPECT_EQ(source.replaced(U'-', U'+'), U"a+b+c");
	EXPECT_EQ(source, U"a-b-c");
	EXPECT_EQ(String{U"a-b"}.replaced(U'-', U'_'), U"a_b");
}

TEST(StringTransform, ReplacedText)
{
	struct Case
	{
		const char32* text;
		const char32* from;
		const char32* to;
		const char32* expected;
	};
	// Matches are taken left to right without overlap, and inserted text is not searched again. So
	// "aaa" gives "ba", and "xabcx" with x to xx gives "xxabcxx".
	const Case cases[] = {
	    {U"abab", U"ab", U"x", U"xx"},       {U"aaa", U"aa", U"b", U"ba"}, {U"a.b.c", U".", U"::", U"a::b::c"},
	    {U"abc", U"x", U"y", U"abc"},        {U"abc", U"abc", U"", U""},   {U"", U"a", U"b", U""},
	    {U"abc", U"", U"x", U"abc"}, // an empty pattern matches nothing
	    {U"xabcx", U"x", U"xx", U"xxabcxx"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(String{c.text}.replaced(StringView{c.from}, StringView{c.to}), String{c.expected})
		    << String{c.text}.toUTF8() << " / " << String{c.from}.toUTF8();
	}
}

TEST(StringTransform, Split)
{
	struct Case
	{
		const char32* text;
		std::vector<String> expected;
	};
	// n separators give n+1 parts, empty ones included, but empty text gives no parts at all.
	const Case cases[] = {
	    {U"a,,b", {U"a", U"", U"b"}}, {U"a,", {U"a", U""}}, {U",a", {U"", U"a"}},
	    {U",", {U"", U""}},           {U"abc", {U"abc"}},   {U"", {}},
	};
	for (const auto& c : cases)
	{
		const Array<String> parts = String{c.text}.split(U',');
		EXPECT_EQ(std::vector<String>(parts.begin(), parts.end()), c.expected) << String{c.text}.toUTF8();
	}
}

TEST(StringTransform, XmlEscaped)
{
	// The five XML special characters become entities; every other code point, non-ASCII included,
	// is copied as is.
	EXPECT_EQ(String{U"a<b & 'c'"}.xmlEscaped(), U"a&lt;b &amp; &apos;c&apos;");
	EXPECT_EQ(String{U"\"x\">"}.xmlEscaped(), U"&quot;x&quot;&gt;");
	EXPECT_EQ(String{U"plain \u00e9"}.xmlEscaped(), U"plain \u00e9");
	EXPECT_EQ(String{}.xmlEscaped(), U"");
}
