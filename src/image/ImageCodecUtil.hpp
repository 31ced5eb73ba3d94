#pragma once
#include <cstdint>
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"
#include "image/Image.hpp"

namespace orb::detail
{
	[[nodiscard]] inline uint16 LoadLE16(const uint8* p)
	{
		return static_cast<uint16>(p[0] | (p[1] << 8));
	}

	[[nodiscard]] inline uint32 LoadLE32(const uint8* p)
	{
		return uint32{p[0]} | (uint32{p[1]} << 8) | (uint32{p[2]} << 16) | (uint32{p[3]} << 24);
	}

	[[nodiscard]] inline uint16 LoadBE16(const uint8* p)
	{
		return static_cast<uint16>((p[0] << 8) | p[1]);
	}

	[[nodiscard]] inline uint32 LoadBE32(const uint8* p)
	{
		return (uint32{p[0]} << 24) | (uint32{p[1]} << 16) | (uint32{p[2]} << 8) | uint32{p[3]};
	}

	inline void StoreLE16(uint8* p, uint32 v)
	{
		p[0] = static_cast<uint8>(v);
		p[1] = static_cast<uint8>(v >> 8);
	}

	inline void StoreLE32(uint8* p, uint32 v)
	{
		StoreLE16(p, v);
		StoreLE16(p + 2, v >> 16);
	}

	// What a size probe reports: (0, 0) unless both sides are positive numbers that a Point can hold.
	[[nodiscard]] inline Point ProbedSize(int64 width, int64 height)
	{
		const bool valid = (1 <= width) && (width <= INT32_MAX) && (1 <= height) && (height <= INT32_MAX);
		return valid ? Point{static_cast<int32>(width), static_cast<int32>(height)} : Point{0, 0};
	}

	// Every decoder refuses a side of 0 or above the image limit before it allocates anything.
	[[nodiscard]] inline bool IsDecodableSize(int64 width, int64 height)
	{
		return (1 <= width) && (width <= Image::MaxSide) && (1 <= height) && (height <= Image::MaxSide);
	}
} // namespace orb::detail
