/*
 * Holds a calendar date with the time of day and milliseconds as plain fields, reads the clock as
 * local time or UTC, and formats through a letter pattern whose date letters are the ones Date
 * uses.
 */
#pragma once
#include "Date.hpp"

namespace orb
{
	// A calendar date with the time of day and milliseconds.
	struct DateTime
	{
		int32 year = 0;
		// Unlike Date, a default DateTime has month and day 0, so date().isValid() is false for
		// it.
		int32 month = 0;
		int32 day = 0;
		int32 hour = 0;
		int32 minute = 0;
		int32 second = 0;
		int32 milliseconds = 0;

		DateTime() = default;
		constexpr DateTime(int32 _year, int32 _month, int32 _day, int32 _hour = 0, int32 _minute = 0, int32 _second = 0,
		                   int32 _milliseconds = 0) noexcept
		    : year{_year}, month{_month}, day{_day}, hour{_hour}, minute{_minute}, second{_second}, milliseconds{
		                                                                                                _milliseconds}
		{
		}
		constexpr DateTime(const Date& date, int32 _hour = 0, int32 _minute = 0, int32 _second = 0,
		                   int32 _milliseconds = 0) noexcept
		    : DateTime{date.year, date.month, date.day, _hour, _minute, _second, _milliseconds}
		{
		}

		// Drops the time fields.
		[[nodiscard]] constexpr Date date() const noexcept { return Date{year, month, day}; }

		// Local time and UTC, with milliseconds.
		[[nodiscard]] static DateTime Now();
		[[nodiscard]] static DateTime NowUTC();

		[[nodiscard]] String format(StringView pattern = U"yyyy/M/d HH:mm:ss") const;

		friend bool operator==(const DateTime&, const DateTime&) = default;
	};

	// "yyyy/M/d HH:mm:ss"
	void AppendFormatted(FormatBuffer& buffer, const DateTime& value);
} // namespace orb
