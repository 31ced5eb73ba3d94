#pragma once
// Counts every global operator new of the test executable, so that a test can show a path allocates nothing.
#include <cstdint>

namespace orbtest
{
	[[nodiscard]] std::uint64_t AllocationCount() noexcept;
}
