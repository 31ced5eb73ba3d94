#include "InputState.hpp"

namespace orb
{
	void InputState::update(const bool now)
	{
		const bool previous = pressed;
		pressed = now;
		if (!previous && now)
		{
			// The duration of the frame before is kept: 0 unless the key was released just then.
			down = true;
			up = false;
			stopwatch.restart();
			return;
		}
		down = false;
		if (previous && !now)
		{
			up = true;
			pressedDuration = Duration{static_cast<double>(stopwatch.us()) / 1'000'000.0};
			stopwatch.reset();
		}
		else if (now)
		{
			up = false;
			pressedDuration = Duration{static_cast<double>(stopwatch.us()) / 1'000'000.0};
		}
		else
		{
			up = false;
			pressedDuration = Duration{0.0};
		}
	}
} // namespace orb
