#include "LargeBlock.hpp"
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace orb::detail
{
	namespace
	{
		constexpr std::size_t HugePage = std::size_t{2} << 20;
		// So that the aligned address, past the kept start, still lies within the huge page of room.
		static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 2 * sizeof(void*));

		constexpr std::size_t RoundedToHugePages(const std::size_t bytes)
		{
			return (bytes + HugePage - 1) & ~(HugePage - 1);
		}
	} // namespace

	std::size_t BlockBytes(const std::size_t bytes) noexcept
	{
		// Array sizes stay below half the address space, so this cannot wrap.
		return IsLargeBlock(bytes) ? (RoundedToHugePages(bytes) + HugePage) : bytes;
	}

	void* AllocateLargeBlock(const std::size_t bytes)
	{
		// A plain block with a huge page of room to align in, rather than an aligned one: glibc keeps reusing
		// freed plain blocks of a size, but maps an aligned one afresh each time (its leading slack keeps its
		// reuse threshold below the next request), and fresh pages are what costs. The block's start is kept
		// just before the aligned address.
		const std::size_t size = RoundedToHugePages(bytes);
		auto* const raw = static_cast<unsigned char*>(::operator new(size + HugePage));
		const auto start = reinterpret_cast<std::uintptr_t>(raw);
		const std::uintptr_t aligned = (start + sizeof(void*) + HugePage - 1) & ~(HugePage - 1);
		std::memcpy(reinterpret_cast<void*>(aligned - sizeof(void*)), &raw, sizeof(void*));
		// Without transparent huge pages (or with them off) this fails and the block keeps small pages.
		::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
		return reinterpret_cast<void*>(aligned);
	}

	void FreeLargeBlock(void* const block) noexcept
	{
		void* raw = nullptr;
		std::memcpy(&raw, static_cast<unsigned char*>(block) - sizeof(void*), sizeof(void*));
		::operator delete(raw);
	}
} // namespace orb::detail
