/*
 * Checks Date and DateTime: pattern formatting, 12-hour hours, year padding, Gregorian calendar
 * rules, the mapping between dates and day numbers with 0001-01-01 as 0, the clock-based
 * constructors, and text through Format and Fmt. Each pattern table pairs a pattern with its exact
 * output and prints the pattern on failure.
 */
#include <gtest/gtest.h>
#include "foundation/Date.hpp"
#include "foundation/DateTime.hpp"
#include "foundation/Format.hpp"

using namespace orb;

namespace
{
	struct PatternCase
	{
		const char32* pattern;
		const char32* expected;
	};

	// Truncates each character to char; readable only for ASCII, which is all the patterns hold.
	std::string Narrow(const String& s)
	{
		return std::string(s.begin(), s.end());
	}
} // namespace

TEST(Date, PatternTableForADate)
{
	const Date date{2021, 2, 13};
	// Supported tokens are y, yy, yyyy, M to MMMM, d and E, EEE, EEEE; other lengths and time
	// tokens print nothing for a Date. Quoted text is copied, and a doubled quote gives one quote
	// inside or outside quotes.
	const PatternCase cases[] = {
	    {U"yyyy/M/d", U"2021/2/13"},
	    {U"yyyy-MM-dd", U"2021-02-13"},
	    {U"MMMM d, yyyy", U"February 13, 2021"},
	    {U"MMM", U"Feb"},
	    {U"EEEE", U"Saturday"},
	    {U"EEE", U"Sat"},
	    {U"E", U"土"},
	    {U"yy|y", U"21|2021"},
	    {U"HH:mm", U":"},
	    {U"a|h|S", U"||"},
	    {U"'Day' d", U"Day 13"},
	    {U"d''M", U"13'2"},
	    {U"'it''s' d", U"it's 13"},
	    {U"yyyyy|yyy|MMMMM|EEEEE|EE|ddd", U"|||||"},
	    {U"d.M", U"13.2"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(date.format(c.pattern), String{c.expected}) << Narrow(String{c.pattern});
	}
	EXPECT_EQ(date.format(), String{U"2021/2/13"});
	// Saturday is 6; further down, Monday is 1 and Friday 5.
	EXPECT_EQ(date.dayOfWeek(), 6);
}

TEST(DateTime, PatternTableForADateTime)
{
	const DateTime dt{2021, 2, 13, 13, 5, 9, 42};
	// S tokens print the leading digits of the three-digit milliseconds, so 42 gives 042, 04 and
	// 0; single m and s, aa and SSSS print nothing.
	const PatternCase cases[] = {
	    {U"HH:mm:ss", U"13:05:09"},
	    {U"h:mm a", U"1:05 PM"},
	    {U"SSS", U"042"},
	    {U"SS", U"04"},
	    {U"S", U"0"},
	    {U"yyyyMMdd-HHmmss-SSS", U"20210213-130509-042"},
	    {U"H|hh|m|s|aa|SSSS", U"13|01||||"},
	    {U"EEEE, MMMM d", U"Saturday, February 13"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(dt.format(c.pattern), String{c.expected}) << Narrow(String{c.pattern});
	}
	EXPECT_EQ(dt.format(), String{U"2021/2/13 13:05:09"});
}

TEST(DateTime, TwelveHourTokensAtNoonAndMidnight)
{
	// With hh, hours 12 and 0 both print as 00; PM starts at noon and AM covers the hours before
	// it.
	EXPECT_EQ((DateTime{2021, 1, 1, 12, 30}.format(U"hh a")), String{U"00 PM"});
	EXPECT_EQ((DateTime{2021, 1, 1, 0, 30}.format(U"hh a")), String{U"00 AM"});
	EXPECT_EQ((DateTime{2021, 1, 1, 11, 59}.format(U"h a")), String{U"11 AM"});
}

TEST(Date, YearPaddingAndNegativeNumbers)
{
	// yyyy pads to four digits but never cuts, and yy keeps the last two; the padding goes before
	// the sign of -5. Month 13 has no name, while MM still prints 13.
	EXPECT_EQ(Date(5).format(U"yyyy"), String{U"0005"});
	EXPECT_EQ(Date(2005).format(U"yy"), String{U"05"});
	EXPECT_EQ(Date(12345).format(U"yyyy"), String{U"12345"});
	EXPECT_EQ(Date(-5).format(U"yyyy"), String{U"00-5"});
	EXPECT_EQ(Date(2021, 13, 1).format(U"MMMM|MMM|MM"), String{U"||13"});
}

TEST(Date, CalendarRules)
{
	// Months outside 1..12 have no days; century years are leap years only when divisible by 400.
	EXPECT_EQ(Date(2021, 13).daysInMonth(), 0);
	EXPECT_EQ(Date(2021, 0).daysInMonth(), 0);
	EXPECT_FALSE(Date(2021, 2, 29).isValid());
	EXPECT_TRUE(Date(2020, 2, 29).isValid());
	EXPECT_FALSE(Date(2020, 4, 31).isValid());
	EXPECT_FALSE(Date(2020, 4, 0).isValid());
	EXPECT_FALSE(Date(1900).isLeapYear());
	EXPECT_TRUE(Date(2000).isLeapYear());
	EXPECT_TRUE(Date(2024).isLeapYear());
	EXPECT_EQ(Date(1900).daysInYear(), 365);
	EXPECT_EQ(Date(2000).daysInYear(), 366);
	EXPECT_EQ(Date(1, 1, 1).dayOfWeek(), 1);
	EXPECT_EQ(Date(2000, 1, 1).dayOfWeek(), 6);
	EXPECT_EQ(Date(2024, 3, 1).dayOfWeek(), 5);
}

TEST(Date, DayNumbersRoundTripAcrossCycleEdges)
{
	EXPECT_EQ(detail::DayNumber(Date{1, 1, 1}), 0);
	EXPECT_EQ(detail::DateFromDayNumber(detail::DayNumber(Date{2020, 12, 31}) + 1), (Date{2021, 1, 1}));
	EXPECT_EQ(detail::DateFromDayNumber(detail::DayNumber(Date{2021, 3, 1}) - 1), (Date{2021, 2, 28}));
	EXPECT_EQ(detail::DateFromDayNumber(detail::DayNumber(Date{2020, 3, 1}) - 1), (Date{2020, 2, 29}));
	for (const Date d : {Date{400, 12, 31}, Date{401, 1, 1}, Date{2000, 12, 31}, Date{1900, 12, 31}, Date{2100, 3, 1},
	                     Date{1600, 2, 29}, Date{2004, 12, 31}})
	{
		EXPECT_EQ(detail::DateFromDayNumber(detail::DayNumber(d)), d) << d.year << "-" << d.month << "-" << d.day;
	}
	// every day of four centuries converts back to itself, one day apart
	int64 n = detail::DayNumber(Date{1999, 1, 1});
	// Walks every day from 1999 to the end of 2400, through the leap years 2000 and 2400 and the
	// non-leap 2100, advancing the date by hand with daysInMonth; ASSERT stops at the first
	// mismatch.
	for (Date d{1999, 1, 1}; d.year < 2401; ++n)
	{
		ASSERT_EQ(detail::DateFromDayNumber(n), d);
		d = (d.day < d.daysInMonth()) ? Date{d.year, d.month, d.day + 1}
		    : (d.month < 12)          ? Date{d.year, d.month + 1, 1}
		                              : Date{d.year + 1, 1, 1};
	}
}

TEST(Date, DayNumbersBeforeYearOneStayInTheCalendar)
{
	EXPECT_EQ(detail::DateFromDayNumber(-1), (Date{0, 12, 31}));
	EXPECT_EQ(detail::DayNumber(Date{0, 12, 31}), -1);
	EXPECT_EQ(detail::DayNumber(Date{0, 1, 1}), -366); // year 0 is a leap year
	EXPECT_EQ(detail::DateFromDayNumber(detail::DayNumber(Date{-1200, 2, 29})), (Date{-1200, 2, 29}));
	// Three 400-year cycles of 146097 days each step back from 0001-01-01 to year 1 - 1200 =
	// -1199.
	EXPECT_EQ(detail::DateFromDayNumber(-146097 * 3), (Date{-1199, 1, 1}));
}

TEST(Date, TodayTomorrowYesterdayAgreeWithNow)
{
	const Date today = Date::Today();
	EXPECT_TRUE(today.isValid());
	EXPECT_TRUE(today.isToday());
	// Tomorrow and yesterday lie exactly one day number away from today.
	EXPECT_EQ(detail::DayNumber(Date::Tomorrow()) - detail::DayNumber(today), 1);
	EXPECT_EQ(detail::DayNumber(today) - detail::DayNumber(Date::Yesterday()), 1);
	const DateTime now = DateTime::Now();
	EXPECT_EQ(now.date(), today);
	EXPECT_TRUE(0 <= now.milliseconds && now.milliseconds < 1000);
	const DateTime utc = DateTime::NowUTC();
	EXPECT_TRUE(0 <= utc.hour && utc.hour < 24);
}

TEST(Date, TextFormsThroughFormatAndFmt)
{
	EXPECT_EQ(Format(Date{2021, 2, 13}), String{U"2021/2/13"});
	// The time part pads hours, minutes and seconds to two digits.
	EXPECT_EQ(Format(U"at ", DateTime{2021, 2, 13, 7, 5, 9, 42}), String{U"at 2021/2/13 07:05:09"});
	EXPECT_EQ(Fmt(U"[{}]", Date{2021, 12, 1}), String{U"[2021/12/1]"});
}
