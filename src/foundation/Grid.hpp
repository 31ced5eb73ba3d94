/*
 * Stores a width x height grid in one flat Array, row by row, so element (x, y) lives at index
 * y*width + x; with width 4, element (1, 2) is index 9. The constructor and assign set the size
 * fields together with the data, and begin/end walk the flat array in that row order. A default
 * grid is 0 x 0 and empty.
 */
#pragma once
#include "Array.hpp"
#include "PointVector.hpp"

namespace orb
{
	// Row-major two-dimensional array: width x height elements, row 0 first.
	template <class T> class Grid
	{
	public:
		using value_type = T;

		Grid() = default;
		Grid(const uint64 width, const uint64 height, const T& value = T{})
		    : m_data(width * height, value), m_width{width}, m_height{height}
		{
		}

		[[nodiscard]] uint64 width() const noexcept { return m_width; }
		[[nodiscard]] uint64 height() const noexcept { return m_height; }
		[[nodiscard]] Point size() const noexcept
		{
			return Point{static_cast<int32>(m_width), static_cast<int32>(m_height)};
		}
		[[nodiscard]] uint64 num_elements() const noexcept { return m_data.size(); }
		[[nodiscard]] bool isEmpty() const noexcept { return m_data.empty(); }

		[[nodiscard]] T* data() noexcept { return m_data.data(); }
		[[nodiscard]] const T* data() const noexcept { return m_data.data(); }
		[[nodiscard]] T* begin() noexcept { return m_data.data(); }
		[[nodiscard]] T* end() noexcept { return m_data.data() + m_data.size(); }
		[[nodiscard]] const T* begin() const noexcept { return m_data.data(); }
		[[nodiscard]] const T* end() const noexcept { return m_data.data() + m_data.size(); }

		// There is no bounds check: x must be below width and y below height, or the index lands
		// in another row or past the data.
		[[nodiscard]] T& operator()(const uint64 x, const uint64 y) { return m_data[y * m_width + x]; }
		[[nodiscard]] const T& operator()(const uint64 x, const uint64 y) const { return m_data[y * m_width + x]; }

		// Every element becomes `value`, whatever was stored before.
		void assign(const uint64 width, const uint64 height, const T& value = T{})
		{
			m_data.assign(width * height, value);
			m_width = width;
			m_height = height;
		}

	private:
		Array<T> m_data;
		uint64 m_width = 0;
		uint64 m_height = 0;
	};
} // namespace orb
