#pragma once
// While a meter is alive, the test executable's operator new records what is asked for on the meter's thread: the
// largest block, and how many blocks reached a size. A damaged file must not make a decoder ask for what its bytes
// cannot back, and a decoder that knows its length allocates its output once.
#include <cstddef>
#include <limits>

namespace orb::test
{
	class AllocationMeter
	{
	public:
		explicit AllocationMeter(std::size_t countFrom = std::numeric_limits<std::size_t>::max());
		~AllocationMeter();
		AllocationMeter(const AllocationMeter&) = delete;
		AllocationMeter& operator=(const AllocationMeter&) = delete;

		[[nodiscard]] std::size_t largest() const noexcept { return m_largest; }
		[[nodiscard]] std::size_t count() const noexcept { return m_count; }

		// Called by operator new.
		void record(std::size_t bytes) noexcept;

	private:
		std::size_t m_countFrom;
		std::size_t m_largest = 0;
		std::size_t m_count = 0;
		AllocationMeter* m_outer;
	};
} // namespace orb::test
