/*
 * Checks the clock functions, duration formatting, Stopwatch and Transition. Formatting cases pair
 * a number of seconds and a pattern with the exact text expected. Stopwatch tests build fixed
 * durations so readings compare exactly, and they use only lower bounds while the clock runs.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include "foundation/Format.hpp"
#include "foundation/Stopwatch.hpp"
#include "foundation/Time.hpp"

using namespace orb;

namespace
{
	struct DurationCase
	{
		double seconds;
		const char32* pattern;
		const char32* expected;
	};

	// Narrows each code point to a char so the ASCII patterns can appear in failure messages.
	std::string TraceText(const String& s)
	{
		return std::string(s.begin(), s.end());
	}
} // namespace

TEST(Time, CounterClocksAgreeAndMoveForward)
{
	const uint64 ns = Time::GetNanosec();
	const uint64 us = Time::GetMicrosec();
	const uint64 ms = Time::GetMillisec();
	const uint64 s = Time::GetSec();
	EXPECT_LE(ns / 1000, us);
	EXPECT_LE(us / 1000, ms);
	EXPECT_LE(ms / 1000, s);
	// Readings taken one after another may cross a second boundary, so one second of slack is
	// allowed.
	EXPECT_LE(s, ns / 1000000000 + 1);
	EXPECT_GE(Time::GetNanosec(), ns);
}

TEST(Time, EpochClocksMatchTheSystemClock)
{
	const uint64 before = static_cast<uint64>(std::time(nullptr));
	const uint64 sec = Time::GetSecSinceEpoch();
	const uint64 ms = Time::GetMillisecSinceEpoch();
	const uint64 us = Time::GetMicrosecSinceEpoch();
	EXPECT_GE(sec, before);
	// This allows one tick of std::time between the two readings.
	EXPECT_LE(sec, before + 1);
	EXPECT_GE(ms / 1000, sec);
	EXPECT_GE(us / 1000000, sec);
	EXPECT_LE(us / 1000000, sec + 1);
}

TEST(Time, UTCOffsetFollowsTheSystemZoneWithSign)
{
	const char* old = std::getenv("TZ");
	const std::string saved = old ? old : "";
	setenv("TZ", "JST-9", 1);
	// The offset is in minutes east of UTC: the POSIX zone JST-9 gives +540 and EST5EDT gives
	// -300.
	EXPECT_EQ(Time::UTCOffsetMinutes(), 540);
	setenv("TZ", "EST5EDT", 1);
	EXPECT_EQ(Time::UTCOffsetMinutes(), -300);
	setenv("TZ", "UTC0", 1);
	EXPECT_EQ(Time::UTCOffsetMinutes(), 0);
	// Restores or removes TZ and calls tzset so that later tests see the original zone.
	old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
	tzset();
}

TEST(FormatDuration, PatternTable)
{
	// Upper-case tokens give the total in that unit and lower-case ones the remainder within the
	// next larger unit, padded to the letter count: 90061 s is 25 total hours but 01 as hh. X is
	// total milliseconds, and x, xx and xxx give one, two or three truncated fraction digits, so
	// 59.999999 shows 59.999. Unknown letters and over-long runs print nothing. Quoted text is
	// literal, and '' gives one quote. Days have no larger unit, so dd shows 800.
	const DurationCase cases[] = {
	    {3725.5, U"H:mm:ss.xx", U"1:02:05.50"},
	    {0, U"H:mm:ss.xx", U"0:00:00.00"},
	    {-1.25, U"H:mm:ss.xx", U"-0:00:01.25"},
	    {90061, U"H:mm:ss.xx", U"25:01:01.00"},
	    {90061, U"D'd 'hh:mm", U"1d 01:01"},
	    {59.999999, U"ss.xxx", U"59.999"},
	    {90061.25, U"DD|dd|D|d", U"01|01|1|1"},
	    {90061.25, U"HH|H|hh|h", U"25|25|01|1"},
	    {3725.5, U"MM|M|mm|m", U"62|62|02|2"},
	    {3725.5, U"SS|S|ss|s", U"3725|3725|05|5"},
	    {5.4321, U"X|x|xx|xxx", U"5432|4|43|432"},
	    {5, U"yyyy|sss|xxxx|Q", U"|||"},
	    {1.5, U"s''s", U"1'1"},
	    {8 * 86400.0 * 100, U"dd", U"800"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(FormatDuration(c.seconds, c.pattern), String{c.expected}) << TraceText(String{c.pattern});
	}
	// The default pattern matches H:mm:ss.xx.
	EXPECT_EQ(FormatDuration(Duration{61.0}), String{U"0:01:01.00"});
	// absurd inputs saturate instead of overflowing
	EXPECT_EQ(FormatDuration(std::nan(""), U"S"), String{U"0"});
	// 9223372036854775 is the int64 maximum divided by 1000 with the remainder dropped; NaN reads
	// as zero.
	EXPECT_EQ(FormatDuration(1e300, U"X"), String{U"9223372036854775"});
	EXPECT_EQ(FormatDuration(-1e300, U"X"), String{U"-9223372036854775"});
}

TEST(Stopwatch, NewStopwatchReadsZeroInEveryUnit)
{
	const Stopwatch sw;
	EXPECT_FALSE(sw.isStarted());
	EXPECT_FALSE(sw.isPaused());
	EXPECT_FALSE(sw.isRunning());
	EXPECT_EQ(sw.us(), 0);
	EXPECT_EQ(sw.ms(), 0);
	EXPECT_EQ(sw.s64(), 0);
	EXPECT_EQ(sw.d(), 0);
	EXPECT_EQ(sw.sF(), 0.0);
	EXPECT_EQ(sw.format(), String{U"0:00:00.00"});
}

TEST(Stopwatch, PauseResumeKeepsCountingFromPausedValue)
{
	Stopwatch sw;
	sw.start();
	EXPECT_TRUE(sw.isRunning());
	sw.pause();
	const int64 paused = sw.us();
	EXPECT_TRUE(sw.isPaused());
	EXPECT_EQ(sw.us(), paused);
	sw.resume();
	EXPECT_TRUE(sw.isRunning());
	EXPECT_GE(sw.us(), paused);
	sw.reset();
	EXPECT_FALSE(sw.isStarted());
	EXPECT_EQ(sw.us(), 0);
	// resume on a stopwatch that was never started does nothing
	sw.resume();
	EXPECT_FALSE(sw.isStarted());
}

TEST(Stopwatch, SetAndConstructFromDuration)
{
	Stopwatch paused;
	paused.start();
	paused.pause();
	// set on a paused stopwatch gives the exact value and keeps it paused; on a running one it
	// counts on from that value.
	paused.set(Duration{2.5});
	EXPECT_EQ(paused.sF(), 2.5);
	EXPECT_EQ(paused.sF(), 2.5);
	EXPECT_TRUE(paused.isPaused());

	Stopwatch running{true};
	running.set(Duration{2.5});
	EXPECT_GE(running.sF(), 2.5);
	EXPECT_TRUE(running.isRunning());

	const Stopwatch fromDuration{Duration{1.5}};
	EXPECT_TRUE(fromDuration.isStarted());
	EXPECT_TRUE(fromDuration.isPaused());
	EXPECT_EQ(fromDuration.sF(), 1.5);
	EXPECT_EQ(fromDuration.ms64(), 1500);
	EXPECT_EQ(fromDuration.elapsed().count(), 1.5);
	// The comparison is in microseconds: 1.5 s is 1500000, which is above 1499999 but not above
	// itself.
	EXPECT_TRUE(fromDuration > 1499999.0);
	EXPECT_FALSE(fromDuration > 1500000.0);

	const Stopwatch fromDurationRunning{Duration{1.5}, true};
	EXPECT_TRUE(fromDurationRunning.isRunning());
	EXPECT_GE(fromDurationRunning.us(), 1500000);
}

TEST(Stopwatch, ReadingsTruncateInEveryUnit)
{
	const Stopwatch sw{Duration{2 * 86400.0 + 3 * 3600 + 4 * 60 + 5.678}};
	// The duration is 2 d 3 h 4 min 5.678 s. h64 is the 51 total hours, and the default format
	// truncates it to 51:04:05.67.
	EXPECT_EQ(sw.d64(), 2);
	EXPECT_EQ(sw.h64(), 51);
	EXPECT_EQ(sw.min64(), 51 * 60 + 4);
	EXPECT_EQ(sw.s(), (51 * 60 + 4) * 60 + 5);
	EXPECT_EQ(sw.ms64() % 1000, 678);
	EXPECT_NEAR(sw.hF(), 51.0 + 4.0 / 60 + 5.678 / 3600, 1e-9);
	EXPECT_EQ(sw.format(), String{U"51:04:05.67"});
	EXPECT_EQ(sw.format(U"D'd 'h'h'"), String{U"2d 3h"});
}

TEST(Transition, UpdateCapsAndZeroDurations)
{
	Transition t{Duration{0.5}, Duration{0.0}, 0.9};
	// The third argument starts the value at 0.9. A step of 0.1 s on a 0.5 s rise adds 0.2, and
	// the result is capped at 1.0. A zero fall duration drops the value to 0 at once.
	EXPECT_DOUBLE_EQ(t.update(true, 0.1), 1.0);
	EXPECT_EQ(t.update(false, 0.0001), 0.0);

	Transition slow{Duration{2.0}, Duration{4.0}};
	// 0.5 s of a 2 s rise gives 0.25, then 0.5 s of a 4 s fall takes 0.125 off. A long fall stops
	// at 0.
	EXPECT_DOUBLE_EQ(slow.update(true, 0.5), 0.25);
	EXPECT_DOUBLE_EQ(slow.update(false, 0.5), 0.125);
	EXPECT_EQ(slow.update(false, 10.0), 0.0);

	Transition instant{Duration{0.0}, Duration{1.0}};
	// A zero rise duration jumps to 1 even with no elapsed time.
	EXPECT_EQ(instant.update(true, 0.0), 1.0);
}

TEST(Stopwatch, TextFormThroughFormat)
{
	EXPECT_EQ(Format(Stopwatch{Duration{3725.5}}), String{U"1:02:05.50"});
}
