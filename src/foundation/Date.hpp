#pragma once
#include "String.hpp"

namespace orb
{
	struct FormatBuffer;

	// A calendar date in the proleptic Gregorian calendar.
	struct Date
	{
		int32 year = 0;
		int32 month = 1;
		int32 day = 1;

		Date() = default;
		constexpr Date(int32 _year, int32 _month = 1, int32 _day = 1) noexcept : year{_year}, month{_month}, day{_day}
		{
		}

		[[nodiscard]] static Date Today();
		[[nodiscard]] static Date Tomorrow();
		[[nodiscard]] static Date Yesterday();

		[[nodiscard]] bool isToday() const;
		[[nodiscard]] bool isLeapYear() const noexcept;
		[[nodiscard]] int32 daysInYear() const noexcept;
		[[nodiscard]] int32 daysInMonth() const noexcept;
		[[nodiscard]] bool isValid() const noexcept;
		// 0 for Sunday to 6 for Saturday.
		[[nodiscard]] int32 dayOfWeek() const noexcept;

		[[nodiscard]] String format(StringView pattern = U"yyyy/M/d") const;

		friend bool operator==(const Date&, const Date&) = default;
	};

	// "yyyy/M/d"
	void AppendFormatted(FormatBuffer& buffer, const Date& value);

	namespace detail
	{
		// Days since 1 January of year 1 (day 0), and back; valid from year 1 on.
		[[nodiscard]] int64 DayNumber(const Date& date) noexcept;
		[[nodiscard]] Date DateFromDayNumber(int64 n) noexcept;

		// Called for every run of one repeated ASCII letter of a pattern; appends the run's text.
		using PatternTokenFn = void (*)(const void* context, char32 letter, uint64 count, String& out);

		// Splits a date/duration pattern into letter runs and literal text ('quoted' text, '' for one apostrophe).
		[[nodiscard]] String ExpandPattern(StringView pattern, PatternTokenFn token, const void* context);

		// Appends the text of a date token (y, M, d, E runs); other tokens give nothing.
		void AppendDateToken(const Date& date, char32 letter, uint64 count, String& out);
	} // namespace detail
} // namespace orb
