/*
 * Tests ParseInt<uint32> on accepted and rejected text, and the Error types its failures belong
 * to. A rejection throws ParseError, whose message quotes the caller's text untrimmed. The Error
 * types carry a String message, are not caught as std::exception, and keep their own message after
 * the caller's String is cleared.
 */
#include <gtest/gtest.h>
#include <string>
#include "foundation/Parse.hpp"

using namespace orb;

TEST(ParseInt, Accepted)
{
	struct Case
	{
		const char32* text;
		int32 radix;
		uint32 expected;
	};
	// Radix 0 picks the base from the prefix: 0x for 16, a leading 0 for 8, otherwise 10. Blanks
	// around the number, including U+3000 and vertical tab, are trimmed. A plus sign is allowed,
	// -0 is accepted as zero, and letters of either case serve as digits up to radix 36.
	const Case cases[] = {
	    {U"42", 0, 42},
	    {U"  42\t\n", 0, 42},
	    {U"+42", 0, 42},
	    {U"42\u3000", 0, 42},
	    {U"\u3000\r\v\f 42", 10, 42},
	    {U"0x1F", 0, 31},
	    {U"0X1f", 0, 31},
	    {U"017", 0, 15},
	    {U"0", 0, 0},
	    {U"00", 0, 0},
	    {U"1F", 16, 31},
	    {U"0x1F", 16, 31},
	    {U"ff", 16, 255},
	    {U"4294967295", 0, 4294967295u},
	    {U"0xFFFFFFFF", 0, 4294967295u},
	    {U"-0", 0, 0},
	    {U"-000", 10, 0},
	    {U"101", 2, 5},
	    {U"zz", 36, 1295},
	    {U"Zz", 36, 1295},
	    {U"017", 10, 17}, // a leading zero means octal only with radix 0
	    {U"+0x10", 0, 16},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(ParseInt<uint32>(c.text, c.radix), c.expected) << String{c.text}.toUTF8() << " radix " << c.radix;
	}
}

TEST(ParseInt, RejectedWithMessage)
{
	struct Case
	{
		const char32* text;
		int32 radix;
	};
	// A minus before any nonzero value fails for uint32, as do values above 4294967295. Digits
	// outside the radix fail too, such as 8 in octal or 2 in binary. So do blanks between digits,
	// a doubled sign, and radixes other than 0 outside 2 to 36.
	const Case cases[] = {
	    {U"", 0},   {U"   ", 0},   {U"-", 0},    {U"+", 0},          {U"0x", 0},          {U"0x", 16},
	    {U"08", 0}, {U"12a", 0},   {U"12a", 10}, {U"4294967296", 0}, {U"99999999999", 0}, {U"0x100000000", 0},
	    {U"-1", 0}, {U"-0x1", 0},  {U"1 2", 0},  {U"42", 1},         {U"42", 37},         {U"42", -1},
	    {U"2", 2},  {U"0x1G", 16}, {U"--1", 0},  {U"\u0131", 10},    {U"1\u0161", 36}, // letters beyond Latin-1 are not
	                                                                                   // digits
	};
	for (const auto& c : cases)
	{
		try
		{
			(void)ParseInt<uint32>(c.text, c.radix);
			ADD_FAILURE() << String{c.text}.toUTF8() << " radix " << c.radix << " was accepted";
		}
		catch (const ParseError& e)
		{
			// The text stands in the message as given, blanks and all.
			EXPECT_EQ(e.what(), String{U"ParseInt<uint32>(\""} + c.text + U"\") failed");
		}
	}
}

TEST(ParseInt, MessageKeepsTheUntrimmedText)
{
	try
	{
		(void)ParseInt<uint32>(U" 12a ");
		FAIL();
	}
	catch (const Error& e)
	{
		EXPECT_EQ(e.what().toUTF8(), "ParseInt<uint32>(\" 12a \") failed");
	}
}

TEST(Errors, HierarchyAndMessages)
{
	// The lambda throws its argument by value and catches it as Error, proving each type derives
	// from Error.
	const auto throwAndCatch = [](auto error) -> String
	{
		try
		{
			throw error;
		}
		catch (const Error& e)
		{
			return e.what();
		}
	};
	EXPECT_EQ(throwAndCatch(Error{U"Scene::Resize(): bad size"}), U"Scene::Resize(): bad size");
	EXPECT_EQ(throwAndCatch(EngineError{U"ID3D11Device::CreateTexture2D() failed"}),
	          U"ID3D11Device::CreateTexture2D() failed");
	EXPECT_EQ(throwAndCatch(ParseError{U"p"}), U"p");

	// Not a standard exception: a handler for std::exception does not see it.
	bool seenAsStd = false;
	try
	{
		try
		{
			throw EngineError{U"x"};
		}
		catch (const std::exception&)
		{
			seenAsStd = true;
		}
	}
	catch (const EngineError&)
	{
	}
	EXPECT_FALSE(seenAsStd);

	// The String is cleared after constructing the Error, so the Error must hold its own copy of
	// the text.
	String message{U"a message long enough to live on the heap"};
	const Error original{message};
	message.clear();
	const Error copy{original};
	EXPECT_EQ(copy.what(), U"a message long enough to live on the heap");
	EXPECT_EQ(original.what(), copy.what());
}
