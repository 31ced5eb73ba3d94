#pragma once
#include "foundation/Duration.hpp"
#include "foundation/Stopwatch.hpp"

namespace orb
{
	// The per-frame record of one key or button, refreshed once per frame by its input component.
	struct InputState
	{
		// How long the key has been held; in the frame of `up`, the length of the whole press.
		Duration pressedDuration{0.0};
		// Measures the current press.
		Stopwatch stopwatch{true};
		// True only in the frame in which the key was released.
		bool up = false;
		// The state read this frame.
		bool pressed = false;
		// True only in the frame in which the key went down.
		bool down = false;

		// Applies the raw state read for this frame (true = held).
		void update(bool now);
	};
} // namespace orb
