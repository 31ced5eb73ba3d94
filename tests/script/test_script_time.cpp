/*
 * Checks the time bindings from scripts: each type's method count; Date and DateTime construction,
 * validity, formatting and ordering; Stopwatch, Timer and the clocks, through single expressions
 * and whole scripts. It also checks that no measure type can be copied and that the UTC offset
 * keeps its sign. Most cases run a short script through the host and compare its formatted result
 * with the expected text.
 */
#include <cstdlib>
#include <ctime>
#include <string>
#include "ScriptTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		// Returns -1 for an unregistered type, so the comparison fails with a readable count
		// instead of dereferencing null.
		int MethodCount(AngelScript::asIScriptEngine* engine, const char* type)
		{
			const AngelScript::asITypeInfo* info = engine->GetTypeInfoByName(type);
			return info ? static_cast<int>(info->GetMethodCount()) : -1;
		}
	} // namespace

	TEST_F(ScriptHostTest, TimeTypesRegisterCleanlyWithTheirMethods)
	{
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		struct Row
		{
			const char* type;
			int methods;
		};
		for (const Row& row : {Row{"Duration", 1}, Row{"Date", 8}, Row{"DateTime", 4}, Row{"Stopwatch", 29},
		                       Row{"CustomStopwatch", 1}, Row{"Timer", 33}, Row{"MillisecClock", 3},
		                       Row{"MicrosecClock", 3}, Row{"RDTSCClock", 3}})
		{
			EXPECT_EQ(MethodCount(host.getEngine(), row.type), row.methods) << row.type;
		}
	}

	TEST_F(ScriptHostTest, TimeExpressions)
	{
		// February follows the leap-year rule: 2000 gives 29 days and 1900 gives 28. -4, divisible
		// by 4 but not by 100, allows 29 February. Month 13 gives 0 days, and the default Date
		// formats as 0000/0/0 and is invalid. DateTime rejects hour 24, minute 60, second 60,
		// millisecond 1000 and a negative hour.
		expectExpressions({
		    {"Duration().count()", "0"},
		    {"Duration(1.5).count()", "1.5"},
		    {"Date()", "0000/0/0"},
		    {"Date().isValid()", "false"},
		    {"Date(2021).format()", "2021/1/1"},
		    {"Date(2021, 5, 1).format()", "2021/5/1"},
		    {"Date(2000, 2, 1).daysInMonth()", "29"},
		    {"Date(1900, 2, 1).daysInMonth()", "28"},
		    {"Date(2024, 13, 1).daysInMonth()", "0"},
		    {"Date(1900, 1, 1).daysInYear()", "365"},
		    {"Date(2000, 1, 1).daysInYear()", "366"},
		    {"Date(2023, 2, 29).isValid()", "false"},
		    {"Date(2024, 2, 29).isValid()", "true"},
		    {"Date(-4, 2, 29).isValid()", "true"},
		    {"Date(2021, 1, 2).opCmp(Date(2021, 1, 3))", "-1"},
		    {"Date(2021, 1, 2) == Date(2021, 1, 2)", "true"},
		    {"Date(2021, 1, 2) < Date(2021, 2, 1)", "true"},
		    // Chronological across a change in the year's upper bytes, and for negative years.
		    {"Date(2047, 12, 31).opCmp(Date(2048, 1, 1))", "-1"},
		    {"Date(-1, 1, 1) < Date(1, 1, 1)", "true"},
		    {"Date::Today().isToday()", "true"},
		    {"Date::Tomorrow().isToday()", "false"},
		    {"Date::Yesterday() < Date::Today()", "true"},
		    {"DateTime(2021, 1, 1, 23, 59, 59, 999).isValid()", "true"},
		    {"DateTime(2021, 1, 1, 24).isValid()", "false"},
		    {"DateTime(2021, 1, 1, 0, 60).isValid()", "false"},
		    {"DateTime(2021, 1, 1, 0, 0, 60).isValid()", "false"},
		    {"DateTime(2021, 1, 1, 0, 0, 0, 1000).isValid()", "false"},
		    {"DateTime(2021, 1, 1, -1).isValid()", "false"},
		    {"DateTime(2021, 5, 1, 7, 8, 9).format()", "2021/5/1 07:08:09"},
		    {"DateTime(Date(2021, 5, 1), 7).hour", "7"},
		    {"DateTime().year + DateTime().second", "0"},
		    {"DateTime(2047, 12, 31, 23).opCmp(DateTime(2048, 1, 1))", "-1"},
		    {"DateTime(2021, 1, 1, 1, 1, 1, 2) > DateTime(2021, 1, 1, 1, 1, 1, 1)", "true"},
		    {"DateTime(2021, 1, 1) == DateTime(Date(2021))", "true"},
		    {"DateTime::Now().isValid() && DateTime::NowUTC().isValid()", "true"},
		    {"Time::GetMillisec() <= Time::GetMicrosec() / 1000 + 1", "true"},
		    {"Time::GetSecSinceEpoch() > 1600000000", "true"},
		});
	}

	// Each row declares one measure `m`, which its expression may read more than once.
	TEST_F(ScriptHostTest, MeasureExpressions)
	{
		// One case: a declaration of m, an expression reading it, and the text Format must
		// produce.
		struct Row
		{
			std::string declaration;
			std::string expression;
			std::string text;
		};
		// A Stopwatch built from a Duration and a Timer built from a length start paused, so their
		// readings hold still. Duration(90000) is 25 hours, so d64() is 1 and h() is 25, summing
		// to 26. Timer(7200) gives hF() 2 plus min() 120, which is 122. A default Timer has zero
		// length, so progress1_0 is nan and it has already reached zero.
		const Row rows[] = {
		    {"Stopwatch m", "m.isStarted()", "false"},
		    {"Stopwatch m", "Stopwatch(true).isRunning()", "true"},
		    {"Stopwatch m", "m.isPaused()", "false"},
		    {"Stopwatch m", "m.isRunning()", "false"},
		    {"Stopwatch m", "m.us()", "0"},
		    {"Stopwatch m(Duration(2.5))", "m.sF()", "2.5"},
		    {"Stopwatch m(Duration(2.5))", "m.ms()", "2500"},
		    {"Stopwatch m(Duration(2.5))", "m.isPaused()", "true"},
		    {"Stopwatch m(Duration(2.5))", "m.elapsed().count()", "2.5"},
		    {"Stopwatch m(Duration(90000))", "m.d64() + m.h()", "26"},
		    {"Stopwatch m(Duration(90000))", "m.minF()", "1500"},
		    {"Stopwatch m(Duration(90000))", "m.us64() / m.msF()", "1000"},
		    {"Stopwatch m(true)", "m.isRunning()", "true"},
		    {"CustomStopwatch m", "m.ms()", "0"},
		    {"Timer m(10)", "m.remaining().count()", "10"},
		    {"Timer m(10)", "m.duration().count()", "10"},
		    {"Timer m(10)", "m.progress1_0()", "1"},
		    {"Timer m(10)", "m.progress0_1()", "0"},
		    {"Timer m(10)", "m.isStarted()", "true"},
		    {"Timer m(10)", "m.isPaused()", "true"},
		    {"Timer m(Duration(3))", "m.s()", "3"},
		    {"Timer m(Duration(7200))", "m.hF() + m.min()", "122"},
		    {"Timer m(0.5, true)", "m.ms() <= 500", "true"},
		    {"Timer m", "m.progress1_0()", "nan"},
		    {"Timer m", "m.reachedZero()", "true"},
		    {"MillisecClock m", "m.ms() < 60000", "true"},
		    {"MicrosecClock m", "m.us() < 60000000", "true"},
		};
		for (const Row& row : rows)
		{
			// Splices the row into a script, e.g. "String Main() { Timer m(10); return
			// Format(m.progress1_0()); }", and compares its result with the row's text.
			EXPECT_EQ(evaluate("String Main() { " + row.declaration + "; return Format(" + row.expression + "); }"), row.text)
			    << row.declaration << "; " << row.expression;
		}
	}

	TEST_F(ScriptHostTest, StopwatchAndTimerScripts)
	{
		// Duration(3723.5) formats as 1:02:03.50, since 3723.5 s is 1 h, 2 min and 3.5 s. A paused
		// stopwatch keeps its reading through a 5 ms busy wait. Timer(10).restart(Duration(5))
		// keeps the 10-second duration with 5 seconds remaining, so progress1_0 lies in (0.49,
		// 0.5]. A running timer spun until reachedZero gives "0" and "0:00:00.00", which Format
		// joins into 00:00:00.00.
		expectScripts({
		    {"String Main() { Stopwatch s; s.set(Duration(3723.5)); return Format(s.format(), ' ', s.isPaused()); }",
		     "1:02:03.50 true"},
		    {"String Main() { Stopwatch s(Duration(2.5)); double a = s.sF(); uint64 t = Time::GetMillisec(); "
		     "while (Time::GetMillisec() < t + 5) {} return Format(a == s.sF()); }",
		     "true"},
		    {"bool Main() { Stopwatch s; s.start(); return s.isRunning(); }", "true"},
		    {"String Main() { Stopwatch s(Duration(1.2)); s.resume(); s.pause(); return Format(s.sF() >= 1.2, s.isPaused()); }",
		     "truetrue"},
		    {"String Main() { Stopwatch s(Duration(1.2)); s.restart(); return Format(s.sF() < 1.2, s.isRunning()); }",
		     "truetrue"},
		    {"String Main() { Stopwatch s(Duration(1.2), true); s.reset(); return Format(s.us(), s.isStarted()); }",
		     "0false"},
		    {"String Main() { Timer t(10); t.restart(Duration(5)); return Format(t.progress1_0() <= 0.5, t.progress1_0() > 0.49, "
		     "t.duration().count(), t.isRunning()); }",
		     "truetrue10true"},
		    {"String Main() { Timer t(10); t.set(Duration(4)); return Format(t.remaining().count(), t.isPaused()); }",
		     "4true"},
		    {"String Main() { Timer t(10); t.start(); t.pause(); t.restart(); return Format(t.remaining().count() > 9.9, t.isRunning()); }",
		     "truetrue"},
		    {"String Main() { Timer t(0.001, true); while (!t.reachedZero()) {} return Format(t.us(), t.format()); }",
		     "00:00:00.00"},
		    {"bool Main() { CustomStopwatch c(true); uint64 t = Time::GetMillisec(); while (Time::GetMillisec() < t + 3) {} "
		     "return c.ms() >= 2; }",
		     "true"},
		    {"bool Main() { MillisecClock c; uint64 a = c.ms(); uint64 b = c.ms(); return a <= b; }", "true"},
		    {"bool Main() { RDTSCClock c; return c.cycles() < c.cycles(); }", "true"},
		});
	}

	// Every measure type must reject both assignment and copy construction; compile gives 0 for
	// each script.
	TEST_F(ScriptHostTest, MeasuresCannotBeCopied)
	{
		for (const char* type : {"Stopwatch", "CustomStopwatch", "Timer", "MillisecClock", "MicrosecClock", "RDTSCClock"})
		{
			const std::string t{type};
			EXPECT_EQ(compile("void Main() { " + t + " a; " + t + " b; b = a; }"), 0u) << type;
			EXPECT_EQ(compile("void Main() { " + t + " a; " + t + " b(a); }"), 0u) << type;
		}
	}

	// getenv's pointer may be overwritten by setenv, so the old TZ is copied first; after the loop
	// it is restored, or unset if it was absent. POSIX TZ strings count hours west of UTC: EST5 is
	// 5 hours behind, which is -300 minutes, and JST-9 is 9 hours ahead, which is 540. The
	// script's result must therefore be signed. tzset then applies the restored zone.
	TEST_F(ScriptHostTest, UTCOffsetIsSignedInTheScript)
	{
		const char* previous = std::getenv("TZ");
		const std::string saved = previous ? previous : "";
		struct Zone
		{
			const char* tz;
			const char* minutes;
		};
		for (const Zone& zone : {Zone{"EST5", "-300"}, Zone{"JST-9", "540"}, Zone{"UTC0", "0"}})
		{
			::setenv("TZ", zone.tz, 1);
			EXPECT_EQ(expression("int64(Time::UTCOffsetMinutes())"), zone.minutes) << zone.tz;
		}
		previous ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
		::tzset();
	}
} // namespace orb::test
