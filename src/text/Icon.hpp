#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class Image;

	// A glyph of the icon fonts at a pixel size.
	struct Icon
	{
		uint32 code = 0;
		int32 size = 0;

		Icon() = default;
		Icon(const uint32 _code, const int32 _size) : code{_code}, size{_size} {}

		// The icon glyph in white with a one-pixel transparent border; the empty image when it cannot be
		// rendered. Icon codes are 16-bit: a larger code is looked up by its low 16 bits.
		[[nodiscard]] static Image CreateImage(uint32 code, int32 size);
		// The icon glyph as a multi-channel distance field (range 4 units) at the scale in pixels per unit, with a
		// one-unit margin; the empty image when it cannot be made or a side would exceed 8192 pixels.
		[[nodiscard]] static Image CreateMSDFImage(uint32 code, double scale);
	};
} // namespace orb
