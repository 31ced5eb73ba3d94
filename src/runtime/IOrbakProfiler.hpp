#pragma once
#include "foundation/String.hpp"

namespace orb
{
	// Draw calls and triangles of one frame.
	struct ProfilerStat
	{
		uint64 drawCalls = 0;
		uint64 triangleCount = 0;
	};

	class IOrbakProfiler
	{
	public:
		static IOrbakProfiler* Create();

		virtual ~IOrbakProfiler() = default;
		virtual void init() = 0;
		// False ends the application (assets created and released in every one of the last 30 frames).
		[[nodiscard]] virtual bool endFrame() = 0;
		virtual void beforePresent() = 0;
		[[nodiscard]] virtual int32 getFPS() const noexcept = 0;
		// "{fps} FPS | W {client width}x{height} | S {scene width}x{height}"
		[[nodiscard]] virtual String getSimpleStatistics() const = 0;
		virtual void reportDrawcalls(uint64 drawCalls, uint64 triangleCount) = 0;
		// The statistics of the last finished frame.
		[[nodiscard]] virtual ProfilerStat getStatistics() const noexcept = 0;
		virtual void setAssetCreationWarningEnabled(bool enabled) = 0;
		// Both may be called from any thread.
		virtual void reportAssetCreation() = 0;
		virtual void reportAssetRelease() = 0;
	};
} // namespace orb
