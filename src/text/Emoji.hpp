#pragma once
#include "foundation/PointVector.hpp"
#include "foundation/String.hpp"

namespace orb
{
	class Image;

	// One emoji as its code points (a base with selectors, modifiers, joiners or regional indicators).
	struct Emoji
	{
		// The size of a picture from the built-in colour face's strike.
		static constexpr Point ImageSize{136, 128};

		String codePoints;

		Emoji() = default;
		explicit Emoji(const String& _codePoints) : codePoints{_codePoints} {}

		// The emoji rendered with the colour-emoji face; the empty image when it cannot be rendered (no face,
		// or a text that does not shape to exactly one glyph).
		[[nodiscard]] static Image CreateImage(const Emoji& emoji);
		// The same picture in white, keeping the emoji's alpha.
		[[nodiscard]] static Image CreateSilhouetteImage(const Emoji& emoji);
	};
} // namespace orb
