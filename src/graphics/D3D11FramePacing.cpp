#include "D3D11FramePacing.hpp"
#include <algorithm>
#include <cmath>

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

	LetterboxRect ComputeLetterbox(const float sw, const float sh, const float bw, const float bh) noexcept
	{
		const float sy = bh / sh, sx = bw / sw;
		const float scale = std::min(sy, sx);
		if (sy >= sx)
		{
			const float y = (bh - sh * scale) * 0.5f;
			return {scale, 0.0f, y, bw, bh - 2.0f * y};
		}
		const float x = (bw - sw * scale) * 0.5f;
		return {scale, x, 0.0f, bw - 2.0f * x, bh};
	}
}
