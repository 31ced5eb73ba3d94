/*
 * Free functions that forward display and frame-rate queries and settings to the engine's graphics
 * component, looking the component up again on every call.
 */
#include "Graphics.hpp"
#include "IOrbakGraphics.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::Graphics
{
	double GetDPIScaling()
	{
		return detail::Engine<IOrbakGraphics>()->getDPIScaling();
	}

	double GetDisplayRefreshRateHz()
	{
		return detail::Engine<IOrbakGraphics>()->getDisplayRefreshRateHz();
	}

	Optional<double> GetTargetFrameRateHz()
	{
		return detail::Engine<IOrbakGraphics>()->getTargetFrameRateHz();
	}

	// The optional is passed through unchanged, so its meaning is decided by the component.
	void SetTargetFrameRateHz(const Optional<double>& targetFrameRateHz)
	{
		detail::Engine<IOrbakGraphics>()->setTargetFrameRateHz(targetFrameRateHz);
	}

	void SkipClearScreen()
	{
		detail::Engine<IOrbakGraphics>()->skipClearScreen();
	}
} // namespace orb::Graphics
