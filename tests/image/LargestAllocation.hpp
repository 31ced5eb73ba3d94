#pragma once
// The test executable's global operator new records the largest block asked for on the thread while a probe
// is alive. libpng's blocks go through operator new too, so a probe sees what a decoder and its library ask.
#include <cstddef>

namespace orb::test
{
	class LargestAllocation
	{
	public:
		LargestAllocation();
		~LargestAllocation();
		LargestAllocation(const LargestAllocation&) = delete;
		LargestAllocation& operator=(const LargestAllocation&) = delete;

		[[nodiscard]] std::size_t bytes() const noexcept { return m_bytes; }

	private:
		std::size_t m_bytes = 0;
		std::size_t* m_outer = nullptr;
	};
} // namespace orb::test
