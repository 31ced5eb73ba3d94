/*
 * Forwards the frame step, exit requests, the termination-trigger mask and the user-action mask to
 * the engine's system interface.
 */
#include "System.hpp"
#include "EngineContext.hpp"
#include "IOrbakSystem.hpp"

namespace orb::System
{
	bool Update()
	{
		auto* system = detail::Engine<IOrbakSystem>();
		// With no engine this is false, so a loop on Update ends at once.
		return system && system->update();
	}

	void Exit()
	{
		if (auto* system = detail::Engine<IOrbakSystem>())
		{
			// Sets the ExitRequest bit rather than ending anything now.
			system->reportUserActions(detail::ExitRequest);
		}
	}

	void SetTerminationTriggers(const uint32 userActionFlags)
	{
		if (auto* system = detail::Engine<IOrbakSystem>())
		{
			system->setTerminationTriggers(userActionFlags);
		}
	}

	uint32 GetTerminationTriggers()
	{
		auto* system = detail::Engine<IOrbakSystem>();
		return system ? system->getTerminationTriggers() : 0;
	}

	uint32 GetUserActions()
	{
		auto* system = detail::Engine<IOrbakSystem>();
		return system ? system->getUserActions() : 0;
	}
}
