/*
 * Reads a borrowed byte block through ReaderView. Every read and peek goes through ReadMemory,
 * which copies what lies inside the block. A read moves the position, while a peek leaves it.
 * Overloads without a position start at the current one. skip relies on SkipMemory to move the
 * position without overflowing.
 */
#include "ReaderView.hpp"
#include <algorithm>
#include <cstring>

namespace orb
{
	namespace detail
	{
		int64 ReadMemory(const uint8* data, const int64 size, int64& position, void* dst, const int64 start,
		                 const int64 n, const bool advance) noexcept
		{
			int64 count = 0;
			// A null destination or block, a start outside [0, size) or a non-positive n copies
			// nothing, and count stays 0.
			if (dst && data && 0 <= start && start < size && n > 0)
			{
				// Example: size 10, start 7, n 5 copies 3 bytes, leaving the position at 10.
				count = std::min(n, size - start);
				std::memcpy(dst, data + start, static_cast<size_t>(count));
			}
			if (advance)
			{
				// The position follows the requested start even when nothing was copied: start -4
				// leaves it at 0, and start 20 with size 10 leaves it at 10.
				position = std::clamp<int64>(start + count, 0, std::max<int64>(size, 0));
			}
			return count;
		}

		int64 SkipMemory(const int64 position, const int64 offset, const int64 size) noexcept
		{
			const int64 end = std::max<int64>(size, 0);
			const int64 from = std::clamp<int64>(position, 0, end);
			if (offset >= 0)
			{
				// Comparing offset with the room left avoids forming from + offset: end 10, from
				// 4, offset INT64_MAX gives 10.
				return (offset >= end - from) ? end : from + offset;
			}
			// -from cannot overflow because from is at least 0: from 4 with offset -6 gives 0.
			return (offset <= -from) ? 0 : from + offset;
		}
	} // namespace detail

	bool ReaderView::setPos(const int64 pos)
	{
		// The end of the block is a valid position; anything outside leaves the position
		// unchanged.
		if (pos < 0 || pos > m_size)
		{
			return false;
		}
		m_position = pos;
		return true;
	}

	void ReaderView::skip(const int64 offset)
	{
		m_position = detail::SkipMemory(m_position, offset, m_size);
	}

	int64 ReaderView::read(void* dst, const int64 pos, const int64 n)
	{
		return detail::ReadMemory(m_data, m_size, m_position, dst, pos, n, true);
	}

	int64 ReaderView::read(void* dst, const int64 n)
	{
		return detail::ReadMemory(m_data, m_size, m_position, dst, m_position, n, true);
	}

	int64 ReaderView::peek(void* dst, const int64 pos, const int64 n)
	{
		return detail::ReadMemory(m_data, m_size, m_position, dst, pos, n, false);
	}

	int64 ReaderView::peek(void* dst, const int64 n)
	{
		return detail::ReadMemory(m_data, m_size, m_position, dst, m_position, n, false);
	}
} // namespace orb
