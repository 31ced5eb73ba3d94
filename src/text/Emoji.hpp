#pragma once
#include "foundation/String.hpp"

namespace orb
{
	class Image;

	// One emoji as its code points.
	struct Emoji
	{
		String codePoints;

		// The emoji rendered with the colour-emoji face; the empty image when it cannot be rendered.
		[[nodiscard]] static Image CreateImage(const Emoji& emoji);
	};
} // namespace orb
