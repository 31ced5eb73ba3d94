/*
 * Implements the proleptic Gregorian calendar arithmetic, clock reads and letter-pattern
 * formatting behind Date and DateTime. Dates convert to and from a running day count, where day 0
 * is 1 January of year 1, through the month tables. That is how Tomorrow and Yesterday cross month
 * and year ends. Formatting goes through ExpandPattern, which cuts a pattern into runs of one
 * repeated letter and hands each run, with an opaque context pointer, to a token callback. The
 * Date callback handles y, M, d and E; the DateTime callback adds a, H, h, m, s and S and hands
 * every other letter to the Date callback.
 */
#include "Date.hpp"
#include <algorithm>
#include <ctime>
#include "DateTime.hpp"
#include "FilesSupport.hpp"
#include "Format.hpp"

namespace orb
{
	namespace
	{
		// Days in the months before each month, with row 0 for common years and row 1 for leap
		// years, indexed by IsLeap's bool. March is 59 or 60.
		constexpr int32 DaysBeforeMonth[2][12] = {
		    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
		    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
		};
		constexpr int32 DaysInMonthTable[2][12] = {
		    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
		    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
		};
		constexpr const char32* MonthNames[12] = {U"January",   U"February", U"March",    U"April",
		                                          U"May",       U"June",     U"July",     U"August",
		                                          U"September", U"October",  U"November", U"December"};
		constexpr const char32* WeekdayNames[8] = {U"Sunday",   U"Monday", U"Tuesday",  U"Wednesday",
		                                           U"Thursday", U"Friday", U"Saturday", U"null"};
		constexpr const char32* WeekdayShortNames[8] = {U"日", U"月", U"火", U"水", U"木", U"金", U"土", U"null"};

		// Days in one 400-year Gregorian cycle, 400 * 365 plus 97 leap days; the calendar repeats
		// after it, which both day-number functions use to move negative values into range.
		constexpr int64 DaysPer400Years = 146097;

		bool IsLeap(const int32 year) noexcept
		{
			return (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0));
		}

		bool ValidMonth(const int32 month) noexcept
		{
			return 1 <= month && month <= 12;
		}

		// dayOfWeek can come out negative for years before 1 because % keeps the sign; such values
		// pick the table's eighth entry.
		const char32* WeekdayName(const char32* const* table, const int32 dow) noexcept
		{
			return table[(dow < 0) ? 7 : dow];
		}

		// Copies at most count code points, so a name shorter than count is appended whole instead
		// of being read past its end.
		void AppendFirst(String& out, const StringView text, const uint64 count)
		{
			out.append(text.data(), std::min<uint64>(count, text.length()));
		}

		// std::tm counts years from 1900 and months from 0.
		Date FromTm(const std::tm& tm) noexcept
		{
			return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
		}

		// Reads the wall clock once, so the date and the time of day come from the same instant;
		// milliseconds are truncated from the nanoseconds.
		DateTime ReadClock(const bool local)
		{
			timespec ts{};
			clock_gettime(CLOCK_REALTIME, &ts);
			std::tm tm{};
			if (local)
			{
				localtime_r(&ts.tv_sec, &tm);
			}
			else
			{
				gmtime_r(&ts.tv_sec, &tm);
			}
			return DateTime{FromTm(tm), tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int32>(ts.tv_nsec / 1000000)};
		}

		// Token callback of DateTime::format, with context pointing at the DateTime; run lengths
		// not handled here append nothing.
		void AppendDateTimeToken(const void* context, const char32 letter, const uint64 count, String& out)
		{
			const DateTime& dt = *static_cast<const DateTime*>(context);
			switch (letter)
			{
			case U'a':
				if (count == 1)
				{
					out += (dt.hour <= 11) ? U"AM" : U"PM";
				}
				return;
			case U'H':
				if (count <= 2)
				{
					detail::AppendPadded(out, dt.hour, count);
				}
				return;
			case U'h':
				if (count <= 2)
				{
					detail::AppendPadded(out, dt.hour % 12, count);
				}
				return;
			case U'm':
				if (count == 2)
				{
					detail::AppendPadded(out, dt.minute, 2);
				}
				return;
			case U's':
				if (count == 2)
				{
					detail::AppendPadded(out, dt.second, 2);
				}
				return;
			// One S gives tenths, two give hundredths, three give milliseconds: 987 ms gives 9, 98
			// or 987.
			case U'S':
				if (count == 1)
				{
					out += ToString(dt.milliseconds / 100);
				}
				else if (count == 2)
				{
					detail::AppendPadded(out, dt.milliseconds / 10, 2);
				}
				else if (count == 3)
				{
					detail::AppendPadded(out, dt.milliseconds, 3);
				}
				return;
			default:
				detail::AppendDateToken(dt.date(), letter, count, out);
			}
		}
	} // namespace

	namespace detail
	{
		// Counts the whole years before the date with their leap days (every 4th, not every 100th,
		// again every 400th), then adds the days before its month and the day minus one. Example:
		// 1 March 2000 gives 1 + 60 + 365 * 1999 + 499 - 19 + 4 - 1 = 730179. An invalid month
		// adds no month days.
		int64 DayNumber(const Date& date) noexcept
		{
			if (date.year < 1)
			{
				// Whole 400-year cycles have the same length, so earlier years are counted from a later cycle.
				const int64 cycles = (int64{1} - date.year) / 400 + 1;
				// Year 0 takes one cycle and is counted as year 400; year -399 takes two and is
				// counted as year 401.
				const Date shifted{static_cast<int32>(date.year + 400 * cycles), date.month, date.day};
				return DayNumber(shifted) - DaysPer400Years * cycles;
			}
			const int64 y = date.year - 1;
			const int64 before = ValidMonth(date.month) ? DaysBeforeMonth[IsLeap(date.year)][date.month - 1] : 0;
			return date.day + before + 365 * y + y / 4 - y / 100 + y / 400 - 1;
		}

		// Inverse of DayNumber. A non-negative n is split into 400-year cycles, 100-year blocks of
		// 36524 days, 4-year blocks of 1461 days and single years, which gives e, the number of
		// whole years before the date.
		Date DateFromDayNumber(const int64 n) noexcept
		{
			if (n < 0)
			{
				// Example: n = -1 takes one cycle, resolves day 146096 to 31 December 400 and
				// moves it back to 31 December of year 0.
				const int64 cycles = -n / DaysPer400Years + 1;
				Date date = DateFromDayNumber(n + DaysPer400Years * cycles);
				date.year = static_cast<int32>(date.year - 400 * cycles);
				return date;
			}
			const int64 q = n / 146097;
			const int64 r = n % 146097;
			int64 e;
			// The last day of a cycle is the leap day that ends its 400th year, the one day the
			// four 36524-day blocks cannot hold.
			if (r == 146096)
			{
				e = 400 * q + 399;
			}
			else
			{
				const int64 c = r / 36524;
				const int64 r2 = r % 36524;
				const int64 f = r2 / 1461;
				int64 g = r2 % 1461;
				// Day 1460 of a 4-year block is 31 December of its leap year; without the clamp, g
				// / 365 would give 4 and start a year too early. Example: n = 1460 gives e = 3,
				// year 4 and a = 365, which is 31 December.
				if (g == 1460)
				{
					g = 1459;
				}
				e = 400 * q + 100 * c + 4 * f + g / 365;
			}
			const int32 year = static_cast<int32>(e + 1);
			// a is the 0-based day of the year. upper_bound counts the month starts at or before
			// it, so a = 59 in a leap year gives month 2, day 29.
			const int64 a = n - (365 * e + e / 4 - e / 100 + e / 400);
			const int32* table = DaysBeforeMonth[IsLeap(year)];
			const int32 month = static_cast<int32>(std::upper_bound(table, table + 12, a) - table);
			return Date{year, month, static_cast<int32>(a - table[month - 1] + 1)};
		}

		// A letter outside quotes joins the pending run only if it repeats the previous letter, so
		// yyyyMM gives four y and then two M. Any non-letter, and the end of the pattern, flushes
		// the pending run before anything else is appended, which keeps the output in pattern
		// order. Inside quotes, letters are copied as text; an unclosed quote makes the rest of
		// the pattern literal.
		String ExpandPattern(const StringView pattern, const PatternTokenFn token, const void* context)
		{
			String out;
			char32 previous = 0;
			char32 tokenLetter = 0;
			uint64 tokenCount = 0;
			bool inQuote = false;
			const auto flush = [&]()
			{
				if (tokenCount)
				{
					token(context, tokenLetter, tokenCount, out);
					tokenCount = 0;
				}
			};
			for (uint64 i = 0; i < pattern.length(); ++i)
			{
				const char32 ch = pattern[i];
				// Only ASCII letters form tokens; every other code point is copied as it stands.
				const bool letter = (U'a' <= ch && ch <= U'z') || (U'A' <= ch && ch <= U'Z');
				if (letter)
				{
					if (inQuote)
					{
						out.push_back(ch);
					}
					else
					{
						if (tokenCount && ch != previous)
						{
							flush();
						}
						tokenLetter = ch;
						++tokenCount;
					}
				}
				else
				{
					flush();
					if (ch != U'\'')
					{
						out.push_back(ch);
					}
					else if (i + 1 < pattern.length() && pattern[i + 1] == U'\'')
					{
						out.push_back(U'\'');
						++i;
						continue; // the previous code point stays what it was
					}
					else
					{
						inQuote = !inQuote;
					}
				}
				previous = ch;
			}
			flush();
			return out;
		}

		// Counts not listed here append nothing, for example yyy, or MMM for a month outside
		// 1..12.
		void AppendDateToken(const Date& date, const char32 letter, const uint64 count, String& out)
		{
			switch (letter)
			{
			case U'y':
				if (count == 4)
				{
					AppendPadded(out, date.year, 4);
				}
				else if (count == 2)
				{
					// 2024 gives 24.
					AppendPadded(out, date.year % 100, 2);
				}
				else if (count == 1)
				{
					out += ToString(date.year);
				}
				return;
			case U'M':
				if (count == 4 && ValidMonth(date.month))
				{
					out += MonthNames[date.month - 1];
				}
				else if (count == 3 && ValidMonth(date.month))
				{
					AppendFirst(out, MonthNames[date.month - 1], 3);
				}
				else if (count <= 2)
				{
					AppendPadded(out, date.month, count);
				}
				return;
			case U'd':
				if (count <= 2)
				{
					AppendPadded(out, date.day, count);
				}
				return;
			case U'E':
				if (count == 4)
				{
					out += WeekdayName(WeekdayNames, date.dayOfWeek());
				}
				else if (count == 3)
				{
					AppendFirst(out, WeekdayName(WeekdayNames, date.dayOfWeek()), 3);
				}
				else if (count == 1)
				{
					out += WeekdayName(WeekdayShortNames, date.dayOfWeek());
				}
				return;
			default:
				return;
			}
		}
	} // namespace detail

	Date Date::Today()
	{
		return ReadClock(true).date();
	}

	Date Date::Tomorrow()
	{
		// Going through day numbers handles month and year ends: 31 December 2023 gives 1 January
		// 2024.
		return detail::DateFromDayNumber(detail::DayNumber(Today()) + 1);
	}

	Date Date::Yesterday()
	{
		return detail::DateFromDayNumber(detail::DayNumber(Today()) - 1);
	}

	bool Date::isToday() const
	{
		return *this == Today();
	}

	bool Date::isLeapYear() const noexcept
	{
		return IsLeap(year);
	}

	int32 Date::daysInYear() const noexcept
	{
		return IsLeap(year) ? 366 : 365;
	}

	int32 Date::daysInMonth() const noexcept
	{
		// Gives 0 for a month outside 1..12 instead of indexing past the table.
		return ValidMonth(month) ? DaysInMonthTable[IsLeap(year)][month - 1] : 0;
	}

	bool Date::isValid() const noexcept
	{
		return ValidMonth(month) && 1 <= day && day <= daysInMonth();
	}

	int32 Date::dayOfWeek() const noexcept
	{
		// A Zeller-type congruence. January and February count leap days only up to the year
		// before, as if they ended the previous year. Example: 1 January 2000 gives (1 + 2000 + 35
		// + 4 + 499 - 19 - 1) % 7 = 2519 % 7 = 6, Saturday.
		const int32 m = month, y = year, d = day;
		if (m == 1 || m == 2)
		{
			return (d + y + (13 * m + 164) / 5 + (y - 1) / 400 + (y - 1) / 4 - (y - 1) / 100 - 1) % 7;
		}
		return (d + y + (13 * m + 8) / 5 + y / 400 + y / 4 - y / 100) % 7;
	}

	String Date::format(const StringView pattern) const
	{
		// The lambda captures nothing, so it converts to PatternTokenFn; this is passed back to it
		// as the context.
		return detail::ExpandPattern(
		    pattern,
		    [](const void* context, char32 letter, uint64 count, String& out)
		    { detail::AppendDateToken(*static_cast<const Date*>(context), letter, count, out); },
		    this);
	}

	DateTime DateTime::Now()
	{
		return ReadClock(true);
	}

	DateTime DateTime::NowUTC()
	{
		return ReadClock(false);
	}

	String DateTime::format(const StringView pattern) const
	{
		return detail::ExpandPattern(pattern, AppendDateTimeToken, this);
	}

	void AppendFormatted(FormatBuffer& buffer, const Date& value)
	{
		buffer.string += value.format(U"yyyy/M/d");
	}

	void AppendFormatted(FormatBuffer& buffer, const DateTime& value)
	{
		buffer.string += value.format(U"yyyy/M/d HH:mm:ss");
	}
} // namespace orb
