#pragma once
// Decisions of the swap chain and the scene composition that need no device.
#include "foundation/Optional.hpp"
#include "foundation/Types.hpp"

namespace orb::detail
{
	enum class PresentMode
	{
		VSync,          // Present(1, 0)
		SoftwarePacing, // wait until the frame time has passed, then Present(0, 0)
		Immediate,      // Present(0, 0) without waiting
	};

	// Vertical sync unless a target is set that is below 30 Hz or more than 3 Hz away from the display's rate.
	// A target that is not a positive finite number cannot give a frame time, so it presents at once.
	[[nodiscard]] PresentMode DecidePresentMode(const Optional<double>& targetFrameRateHz,
	                                            double displayRefreshRateHz) noexcept;

	// A refresh rate the system could not tell (0, negative or not finite) is taken as 60 Hz.
	[[nodiscard]] double UsableRefreshRate(double measuredHz) noexcept;

	// Milliseconds still to wait before a paced present.
	[[nodiscard]] double RemainingFrameTimeMs(double targetFrameRateHz, double elapsedMs) noexcept;

	// Software pacing: sleeps in whole milliseconds (1 ms timer resolution) until the frame time since
	// lastPresentCounter has passed, spinning only for the last half millisecond. Returns the counter reading
	// of the final pass, which becomes the next frame's last present time.
	int64 WaitForFrame(double targetFrameRateHz, int64 lastPresentCounter);

	struct LetterboxRect
	{
		float scale, x, y, width, height;
	};

	// Where a scene of sceneW x sceneH sits, aspect kept and centred, in a back buffer of backW x backH.
	[[nodiscard]] LetterboxRect ComputeLetterbox(float sceneW, float sceneH, float backW, float backH) noexcept;
} // namespace orb::detail
