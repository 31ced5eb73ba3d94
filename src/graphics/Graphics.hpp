#pragma once
#include "foundation/Optional.hpp"

namespace orb::Graphics
{
	[[nodiscard]] double GetDPIScaling();
	[[nodiscard]] double GetDisplayRefreshRateHz();
	[[nodiscard]] Optional<double> GetTargetFrameRateHz();
	// An empty value returns to vertical sync; a value that is not a positive finite rate presents without waiting.
	void SetTargetFrameRateHz(const Optional<double>& targetFrameRateHz);
	// The next frame keeps the scene's content instead of clearing it.
	void SkipClearScreen();
} // namespace orb::Graphics
