#pragma once
// Arrays of 1 MiB and more (an image's pixels, a wave, a grid) lie on whole 2 MiB pages advised as transparent
// huge pages: the first touch of such a block costs one fault a 2 MiB page instead of one a 4 KiB page.
#include <cstddef>

// Under AddressSanitizer an array's block stays an ordinary one of its exact size, so that a write past its end
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ORB_PLAIN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_PLAIN_BLOCKS 1
#endif
#endif

namespace orb::detail
{
	inline constexpr std::size_t LargeBlockFrom = std::size_t{1} << 20;

	// Whether an array's block of `bytes` is a large block.
	[[nodiscard]] constexpr bool IsLargeBlock(const std::size_t bytes) noexcept
	{
#ifdef ORB_PLAIN_BLOCKS
		static_cast<void>(bytes);
		return false;
#else
		return bytes >= LargeBlockFrom;
#endif
	}

	// The bytes an array's block of `bytes` asks of operator new.
	[[nodiscard]] std::size_t BlockBytes(std::size_t bytes) noexcept;

	// For a large block; throws std::bad_alloc as operator new does.
	[[nodiscard]] void* AllocateLargeBlock(std::size_t bytes);

	void FreeLargeBlock(void* block) noexcept;
} // namespace orb::detail
