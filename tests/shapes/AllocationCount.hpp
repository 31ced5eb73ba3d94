#pragma once
// Counts every global operator new of the test executable, so that a test can show a path allocates nothing.
// Blocks above 1 GiB are refused with std::bad_alloc.
#include <cstdint>

namespace orbtest
{
	[[nodiscard]] std::uint64_t AllocationCount() noexcept;
}
