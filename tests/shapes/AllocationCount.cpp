#include "AllocationCount.hpp"
#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
	std::atomic<std::uint64_t> allocations{0};

	// No shape test needs a block this large: a runaway request fails its test instead of filling the machine.
	constexpr std::size_t LargestBlock = std::size_t{1} << 30;

	void* Allocate(const std::size_t size)
	{
		allocations.fetch_add(1, std::memory_order_relaxed);
		if (size > LargestBlock) throw std::bad_alloc{};
		if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
		throw std::bad_alloc{};
	}
} // namespace

std::uint64_t orbtest::AllocationCount() noexcept
{
	return allocations.load(std::memory_order_relaxed);
}

// The aligned forms are not replaced: nothing the counted paths could reach over-aligns.
void* operator new(const std::size_t size)
{
	return Allocate(size);
}

void* operator new[](const std::size_t size)
{
	return Allocate(size);
}

void operator delete(void* p) noexcept
{
	std::free(p);
}

void operator delete[](void* p) noexcept
{
	std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
	std::free(p);
}
