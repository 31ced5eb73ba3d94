/*
 * Reads the mouse component's wheel vector on each call: y for Wheel, x for WheelH, 0.0 when no
 * component exists.
 */
#include "Mouse.hpp"
#include "IOrbakMouse.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::Mouse
{
	double Wheel()
	{
		const auto* mouse = detail::Engine<IOrbakMouse>();
		return mouse ? mouse->wheel().y : 0.0;
	}

	double WheelH()
	{
		const auto* mouse = detail::Engine<IOrbakMouse>();
		return mouse ? mouse->wheel().x : 0.0;
	}
} // namespace orb::Mouse
