/*
 * Implements the pacing rules that need no device: DecidePresentMode picks how to present,
 * WaitForFrame blocks on the performance counter until a paced frame is due, and ComputeLetterbox
 * fits the scene into the back buffer.
 */
#include "D3D11FramePacing.hpp"
#include <algorithm>
#include <cmath>
#include "platform/kernel32/Kernel.hpp"

namespace orb::detail
{
	PresentMode DecidePresentMode(const Optional<double>& target, const double refresh) noexcept
	{
		if (!target)
		{
			return PresentMode::VSync;
		}
		const double hz = *target;
		if (!std::isfinite(hz) || hz <= 0.0)
		{
			return PresentMode::Immediate;
		}
		// A 75 Hz target on a 60 Hz display differs by 15 and is paced in software, while 62 Hz
		// stays on vertical sync. A refresh rate that is not a number also fails the comparison.
		if (hz < 30.0 || !(std::abs(hz - refresh) <= 3.0))
		{
			return PresentMode::SoftwarePacing;
		}
		return PresentMode::VSync;
	}

	double UsableRefreshRate(const double measuredHz) noexcept
	{
		return (std::isfinite(measuredHz) && measuredHz > 0.0) ? measuredHz : 60.0;
	}

	double RemainingFrameTimeMs(const double targetFrameRateHz, const double elapsedMs) noexcept
	{
		return (1000.0 / targetFrameRateHz) - elapsedMs;
	}

	namespace
	{
		double MillisecondsPerTick() noexcept
		{
			// The counter frequency is fixed while the system runs, so it is read only once; a 10
			// MHz frequency gives 0.0001 ms per tick.
			static const double ms = []
			{
				LARGE_INTEGER f{};
				::QueryPerformanceFrequency(&f);
				return 1000.0 / static_cast<double>(f.QuadPart);
			}();
			return ms;
		}
	} // namespace

	int64 WaitForFrame(const double targetFrameRateHz, const int64 lastPresentCounter)
	{
		LARGE_INTEGER now{};
		::timeBeginPeriod(1);
		double remaining = 0.0;
		do
		{
			::QueryPerformanceCounter(&now);
			const double elapsed = static_cast<double>(now.QuadPart - lastPresentCounter) * MillisecondsPerTick();
			remaining = RemainingFrameTimeMs(targetFrameRateHz, elapsed);
			if (remaining > 0.0)
			{
				// A sleep may end late on a busy machine; the last millisecond is covered by short sleeps instead.
				::Sleep(static_cast<DWORD>(std::max(0.0, remaining - 1.0)));
			}
		} while (remaining > 0.5);
		::timeEndPeriod(1);
		return now.QuadPart;
	}

	LetterboxRect ComputeLetterbox(const float sw, const float sh, const float bw, const float bh) noexcept
	{
		const float sy = bh / sh, sx = bw / sw;
		const float scale = std::min(sy, sx);
		if (sy >= sx)
		{
			const float y = (bh - sh * scale) * 0.5f;
			return {scale, 0.0f, y, bw, bh - 2.0f * y};
		}
		// Example: an 800x600 scene in a 1920x1080 buffer gives sx 2.4, sy 1.8 and scale 1.8, so
		// the bars go left and right: x 240, width 1440, height 1080.
		const float x = (bw - sw * scale) * 0.5f;
		return {scale, x, 0.0f, bw - 2.0f * x, bh};
	}
} // namespace orb::detail
