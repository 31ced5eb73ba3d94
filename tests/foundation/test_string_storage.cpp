/*
 * Pins down how String stores its text: the exact capacity growth, what copying and moving do to
 * capacity, bounds errors and their messages, code-point ordering, the length limit and the forms
 * of concatenation.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>
#include "foundation/String.hpp"

using namespace orb;

TEST(StringStorage, GrowthSequenceWhenAppendingOneAtATime)
{
	String s;
	std::vector<uint64> seen{s.capacity()};
	for (int i = 0; i < 60; ++i)
	{
		s.push_back(U'a' + (i % 26));
		if (s.capacity() != seen.back())
		{
			seen.push_back(s.capacity());
		}
	}
	// This is the exact run of capacities while appending 60 code points one at a time; a default
	// string starts at 3.
	EXPECT_EQ(seen, (std::vector<uint64>{3, 7, 11, 16, 24, 36, 54, 81}));
	EXPECT_EQ(s.length(), 60u);
	EXPECT_EQ(s[59], U'a' + (59 % 26));
	EXPECT_EQ(s.data()[60], U'\0');
}

TEST(StringStorage, CopyDropsSpareCapacityMoveEmptiesSource)
{
	String big;
	big.reserve(30);
	big = U"hello";
	// reserve(30) leaves room for 31, yet a copy of "hello" gets only 7 and a copy of "abc" gets
	// 3. A copy is sized to the content, not to the source's capacity.
	ASSERT_EQ(big.capacity(), 31u);
	const String copy{big};
	EXPECT_EQ(copy.capacity(), 7u);
	EXPECT_EQ(copy, U"hello");

	const String small{U"abc"};
	EXPECT_EQ(String{small}.capacity(), 3u);

	String moved{std::move(big)};
	EXPECT_EQ(moved, U"hello");
	EXPECT_EQ(big.length(), 0u);
	// The moved-from string is empty with capacity 3, the same as a new string.
	EXPECT_EQ(big.capacity(), 3u);
	EXPECT_TRUE(big.isEmpty());
}

TEST(StringStorage, InsertEraseSubstrResize)
{
	String s{U"abcd"};
	// Inserting a string into itself gives "ab" + "abcd" + "cd", so the source is read as it was
	// before the insert.
	s.insert(2, s);
	EXPECT_EQ(s, U"ababcdcd");

	String h{U"hello"};
	EXPECT_EQ(String{h}.erase(2), U"he");
	// Erasing at the end position removes nothing. A start past the end throws, as substr(6) and
	// insert(6) show, and a failed insert leaves the text unchanged.
	EXPECT_EQ(String{h}.erase(5, 3), U"hello");
	EXPECT_EQ(h.substr(5), U"");
	EXPECT_THROW((void)h.substr(6), std::out_of_range);
	try
	{
		h.insert(6, U"x");
		FAIL();
	}
	catch (const std::out_of_range& e)
	{
		EXPECT_STREQ(e.what(), "invalid string position");
		EXPECT_EQ(h, U"hello");
	}
	try
	{
		(void)StringView{h}.substr(6);
		FAIL();
	}
	catch (const std::out_of_range& e)
	{
		EXPECT_STREQ(e.what(), "StringView::substr()");
	}

	String ab{U"ab"};
	ab.resize(5);
	EXPECT_EQ(ab.length(), 5u);
	EXPECT_EQ(ab[1], U'b');
	// resize fills the new code points with zero.
	EXPECT_EQ(ab[2], U'\0');
	EXPECT_EQ(ab[4], U'\0');
}

TEST(StringStorage, OrderIsUnsignedCodePointOrder)
{
	EXPECT_LT(String{U"a"}, String{U"b"});
	EXPECT_LT(String{U"ab"}, String{U"abc"});
	EXPECT_LT(String{U"B"}, String{U"a"});
	EXPECT_GT(String(1, char32(0x10000)), String(1, char32(0xFFFF)));
	// Code points compare as unsigned values, so 0xFFFFFFFF sorts above 1 and 'B' sorts before
	// 'a'.
	EXPECT_GT(String(1, char32(0xFFFFFFFF)), String(1, char32(1)));
}

TEST(StringStorage, TooLongThrowsAndKeepsText)
{
	String s{U"abc"};
	try
	{
		s.reserve(String::MaxLength + 1);
		FAIL();
	}
	catch (const std::length_error& e)
	{
		EXPECT_STREQ(e.what(), "string too long");
	}
	EXPECT_EQ(s, U"abc");
}

TEST(StringStorage, ConcatenationForms)
{
	const String a{U"ab"}, b{U"cd"};
	EXPECT_EQ(a + b, U"abcd");
	EXPECT_EQ(a + U"x", U"abx");
	EXPECT_EQ(U"x" + a, U"xab");
	EXPECT_EQ(a + U'!', U"ab!");
	EXPECT_EQ(U'!' + a, U"!ab");
	EXPECT_EQ(String{U"long text here"} + b, U"long text herecd");
	EXPECT_EQ(a + String{U"tail"}, U"abtail");
	EXPECT_EQ(a + StringView{b}, U"abcd");
}
