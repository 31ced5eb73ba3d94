#pragma once
// Named colours.
#include "Color.hpp"

namespace orb::Palette
{
	// The default colour of every shape draw.
	inline constexpr Color White{255, 255, 255, 255};
} // namespace orb::Palette
