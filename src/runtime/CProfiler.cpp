/*
 * Counts frames in a one-second FPS window and publishes each finished frame's draw statistics. It
 * also watches asset creation and release over the last thirty frames. endFrame is the per-frame
 * step: it advances the FPS count, swaps the running stats into the last-frame slot, and then
 * either reports churn or shifts the asset histories. Report calls add into the frame in progress;
 * the asset counters are updated atomically from any thread.
 */
#include "CProfiler.hpp"
#include <algorithm>
#include <utility>
#include "Logger.hpp"
#include "MessageBox.hpp"
#include "EngineContext.hpp"
#include "foundation/Format.hpp"
#include "foundation/Time.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "window/Window.hpp"

namespace orb
{
	namespace
	{
		constexpr char32 AssetChurnMessage[] = U"🔥 Assets have been created and released every frame. Set "
		                                       U"Profiler::EnableAssetCreationWarning(false) to suppress this "
		                                       U"assertion.";
	}

	IOrbakProfiler* IOrbakProfiler::Create()
	{
		return new CProfiler();
	}

	CProfiler::CProfiler() : CProfiler([] { return Time::GetMicrosec(); }) {}

	CProfiler::CProfiler(const Clock clock) : m_clock{clock} {}

	CProfiler::~CProfiler()
	{
		LOG_TRACE(U"CProfiler::~CProfiler()");
	}

	void CProfiler::init()
	{
		LOG_TRACE(U"CProfiler::init()");
		// The stopwatch starts out paused and not started, so the first init call starts the first
		// FPS window.
		if (m_paused)
		{
			restartStopwatch();
		}
		LOG_INFO(U"ℹ️ CProfiler initialized");
	}

	bool CProfiler::endFrame()
	{
		// Example: with 60 calls inside the first second, the call that finds a full second
		// elapsed sets m_fps to 60.
		if (elapsedMicrosec() / 1000.0 < 1000.0)
		{
			++m_frameCount;
		}
		else
		{
			// This frame opens the next window.
			m_fps = m_frameCount;
			m_frameCount = 1;
			restartStopwatch();
		}

		// Draw counts reported since the previous endFrame become getStatistics' result, and the
		// next frame starts counting from zero.
		m_last = std::exchange(m_current, ProfilerStat{});

		// True only when each of the 30 history entries, the current frame included, saw both a
		// creation and a release. In that case endFrame returns false and the histories are left
		// unshifted.
		if (m_assetCreationWarningEnabled && assetsChurnedEveryFrame())
		{
			LOG_ERROR(AssetChurnMessage);
			System::ShowMessageBox(U"Asset creation report", AssetChurnMessage, MessageBoxStyle::Error,
			                       MessageBoxButtons::OK);
			return false;
		}

		shiftAssetHistories();
		return true;
	}

	void CProfiler::beforePresent() {}

	int32 CProfiler::getFPS() const noexcept
	{
		return m_fps;
	}

	String CProfiler::getSimpleStatistics() const
	{
		const Point client = Window::ClientSize();
		const auto* graphics = detail::Engine<IOrbakGraphics>();
		// Without a graphics service, the scene size reads 0x0.
		const Point scene = graphics ? graphics->getSceneSize() : Point{};
		return Fmt(U"{} FPS | W {}x{} | S {}x{}", m_fps, client.x, client.y, scene.x, scene.y);
	}

	void CProfiler::reportDrawcalls(const uint64 drawCalls, const uint64 triangleCount)
	{
		m_current.drawCalls += drawCalls;
		m_current.triangleCount += triangleCount;
	}

	ProfilerStat CProfiler::getStatistics() const noexcept
	{
		return m_last;
	}

	void CProfiler::setAssetCreationWarningEnabled(const bool enabled)
	{
		m_assetCreationWarningEnabled = enabled;
	}

	void CProfiler::reportAssetCreation()
	{
		m_assetCreations[0].fetch_add(1, std::memory_order_relaxed);
	}

	void CProfiler::reportAssetRelease()
	{
		m_assetReleases[0].fetch_add(1, std::memory_order_relaxed);
	}

	int64 CProfiler::elapsedMicrosec() const
	{
		if (!m_started)
		{
			return 0;
		}
		// Accumulated time plus the running span since the last start; the result is zero before
		// the first restart.
		return m_accumulated + (m_paused ? 0 : static_cast<int64>(m_clock()) - m_startTime);
	}

	void CProfiler::restartStopwatch()
	{
		m_accumulated = 0;
		m_started = true;
		m_paused = false;
		m_startTime = static_cast<int64>(m_clock());
	}

	bool CProfiler::assetsChurnedEveryFrame() const
	{
		const auto positive = [](const std::atomic<int32>& n) { return n.load(std::memory_order_relaxed) > 0; };
		return std::all_of(m_assetCreations.begin(), m_assetCreations.end(), positive) &&
		       std::all_of(m_assetReleases.begin(), m_assetReleases.end(), positive);
	}

	void CProfiler::shiftAssetHistories()
	{
		for (auto* history : {&m_assetCreations, &m_assetReleases})
		{
			auto& h = *history;
			// Walks from the oldest entry downward so each value moves one slot before it is
			// overwritten; the oldest count is dropped.
			for (std::size_t i = AssetHistoryLength - 1; i > 1; --i)
			{
				h[i].store(h[i - 1].load(std::memory_order_relaxed), std::memory_order_relaxed);
			}
			// A report racing with the shift lands in one frame or the other, never nowhere.
			h[1].store(h[0].exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
		}
	}
} // namespace orb
