/*
 * Formats a length of time by handing a microsecond count to ExpandPattern with a duration token
 * callback, and advances Transition values between 0 and 1. Negative lengths are written as '-'
 * followed by the magnitude, so the callback only ever sees a non-negative count.
 */
#include "Duration.hpp"
#include <algorithm>
#include "Date.hpp"
#include "FilesSupport.hpp"

namespace orb
{
	namespace
	{
		// Upper-case D, H, M and S give whole totals; lower-case h, m and s give the remainder
		// within the next larger unit, and d equals D. X gives total milliseconds, and x gives one
		// to three fraction digits. Example: 3725.678 s gives H 1, m 2, s 5 and xx 67.
		void AppendDurationToken(const void* context, const char32 letter, const uint64 count, String& out)
		{
			const int64 us = *static_cast<const int64*>(context);
			const int64 D = us / 86400000000;
			const int64 H = us / 3600000000;
			const int64 M = us / 60000000;
			const int64 S = us / 1000000;
			int64 value = 0;
			uint64 width = 0;
			switch (letter)
			{
			case U'D':
			case U'd':
				if (count > 2)
				{
					return;
				}
				value = D, width = count;
				break;
			case U'H':
			case U'M':
			case U'S':
				if (count > 2)
				{
					return;
				}
				value = (letter == U'H') ? H : (letter == U'M') ? M : S, width = count;
				break;
			case U'h':
			case U'm':
			case U's':
				if (count > 2)
				{
					return;
				}
				value = (letter == U'h') ? (H - 24 * D) : (letter == U'm') ? (M - 60 * H) : (S - 60 * M);
				width = count;
				break;
			case U'X':
				if (count != 1)
				{
					return;
				}
				value = us / 1000, width = 1;
				break;
			case U'x':
				if (count == 1)
				{
					value = us / 100000 - 10 * S;
				}
				else if (count == 2)
				{
					value = us / 10000 - 100 * S;
				}
				else if (count == 3)
				{
					value = us / 1000 - 1000 * S;
				}
				else
				{
					return;
				}
				width = count;
				break;
			default:
				return;
			}
			detail::AppendPadded(out, value, width);
		}
	} // namespace

	String FormatDuration(const double seconds, const StringView pattern)
	{
		int64 us = detail::SecondsToMicroseconds(seconds);
		String out;
		if (us < 0)
		{
			out.push_back(U'-');
			us = -us;
		}
		out += detail::ExpandPattern(pattern, AppendDurationToken, &us);
		return out;
	}

	double Transition::update(const bool in, const double deltaSec) noexcept
	{
		if (in)
		{
			// A zero or negative duration jumps straight to the end value; otherwise each step is
			// deltaSec / duration, clamped to the range 0 to 1.
			m_value = (m_inDuration > 0) ? std::min(m_value + deltaSec / m_inDuration, 1.0) : 1.0;
		}
		else
		{
			m_value = (m_outDuration > 0) ? std::max(m_value - deltaSec / m_outDuration, 0.0) : 0.0;
		}
		return m_value;
	}
} // namespace orb
