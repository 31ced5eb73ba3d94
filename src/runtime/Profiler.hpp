#pragma once
#include "foundation/Types.hpp"

namespace orb::Profiler
{
	// Each does nothing (FPS gives 0) while no engine context exists.
	[[nodiscard]] int32 FPS();
	void EnableAssetCreationWarning(bool enabled);
	// Called by every asset handle that is made or released, from any thread.
	void ReportAssetCreation();
	void ReportAssetRelease();
} // namespace orb::Profiler
