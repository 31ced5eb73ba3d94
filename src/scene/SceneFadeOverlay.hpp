#pragma once
// The colour a fading scene is drawn under; kept out of the scene templates so that they need no renderer header.
#include "foundation/Color.hpp"

namespace orb::detail
{
	// Fills Scene::Rect in the colour's r, g and b at the given alpha, ignoring any local transform in force.
	void DrawSceneFadeOverlay(const ColorF& color, double alpha);
} // namespace orb::detail
