#pragma once
#include <array>
#include <atomic>
#include "IOrbakProfiler.hpp"

namespace orb
{
	class CProfiler final : public IOrbakProfiler
	{
	public:
		// Frames of asset churn in a row that end the application.
		static constexpr std::size_t AssetHistoryLength = 30;

		// Microsecond clock; tests pass their own.
		using Clock = uint64 (*)();

		CProfiler();
		explicit CProfiler(Clock clock);
		~CProfiler() override;
		void init() override;
		[[nodiscard]] bool endFrame() override;
		void beforePresent() override;
		[[nodiscard]] int32 getFPS() const noexcept override;
		[[nodiscard]] String getSimpleStatistics() const override;
		void reportDrawcalls(uint64 drawCalls, uint64 triangleCount) override;
		[[nodiscard]] ProfilerStat getStatistics() const noexcept override;
		void setAssetCreationWarningEnabled(bool enabled) override;
		void reportAssetCreation() override;
		void reportAssetRelease() override;

	private:
		Clock m_clock;
		int32 m_frameCount = 0;
		int32 m_fps = 1;

		// FPS window stopwatch, in microseconds.
		int64 m_startTime = 0;
		int64 m_accumulated = 0;
		bool m_started = false;
		bool m_paused = true;

		ProfilerStat m_current;
		ProfilerStat m_last;
		bool m_assetCreationWarningEnabled = true;

		// Entry 0 is the frame in progress; bumped from whichever thread makes or releases a handle.
		std::array<std::atomic<int32>, AssetHistoryLength> m_assetCreations{};
		std::array<std::atomic<int32>, AssetHistoryLength> m_assetReleases{};

		[[nodiscard]] int64 elapsedMicrosec() const;
		void restartStopwatch();
		[[nodiscard]] bool assetsChurnedEveryFrame() const;
		void shiftAssetHistories();
	};
} // namespace orb
