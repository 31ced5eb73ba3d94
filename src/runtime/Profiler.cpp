/*
 * Forwards frame-rate queries and reports of asset creation and release to the engine's profiler,
 * which is looked up again on each call.
 */
#include "Profiler.hpp"
#include "EngineContext.hpp"
#include "IOrbakProfiler.hpp"

namespace orb::Profiler
{
	int32 FPS()
	{
		const auto* profiler = detail::Engine<IOrbakProfiler>();
		return profiler ? profiler->getFPS() : 0;
	}

	void EnableAssetCreationWarning(const bool enabled)
	{
		if (auto* profiler = detail::Engine<IOrbakProfiler>())
		{
			// The switch is stored in the profiler; with no engine it is dropped, not kept for
			// later.
			profiler->setAssetCreationWarningEnabled(enabled);
		}
	}

	void ReportAssetCreation()
	{
		if (auto* profiler = detail::Engine<IOrbakProfiler>())
		{
			profiler->reportAssetCreation();
		}
	}

	void ReportAssetRelease()
	{
		if (auto* profiler = detail::Engine<IOrbakProfiler>())
		{
			profiler->reportAssetRelease();
		}
	}
} // namespace orb::Profiler
