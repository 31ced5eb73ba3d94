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

		// The icon glyph rendered at `size` pixels; the empty image when it cannot be rendered.
		[[nodiscard]] static Image CreateImage(uint32 code, int32 size);
	};
} // namespace orb
