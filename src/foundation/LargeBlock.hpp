#pragma once
// Arrays of 1 MiB and more (an image's pixels, a wave, a grid) lie on whole 2 MiB pages advised as transparent
// huge pages: the first touch of such a block costs one fault a 2 MiB page instead of one a 4 KiB page.
#include <cstddef>

namespace orb::detail
{
	inline constexpr std::size_t LargeBlockFrom = std::size_t{1} << 20;

	// Whether an array's block of `bytes` is a large block (never under AddressSanitizer).
	[[nodiscard]] bool IsLargeBlock(std::size_t bytes) noexcept;

	// The bytes an array's block of `bytes` asks of operator new.
	[[nodiscard]] std::size_t BlockBytes(std::size_t bytes) noexcept;

	// For a large block; throws std::bad_alloc as operator new does.
	[[nodiscard]] void* AllocateLargeBlock(std::size_t bytes);

	void FreeLargeBlock(void* block) noexcept;
} // namespace orb::detail
