#pragma once
#include "WindowState.hpp"
#include "foundation/Array.hpp"

namespace orb
{
	namespace System
	{
		// The monitors attached to the desktop, adapter by adapter.
		[[nodiscard]] Array<Monitor> EnumerateMonitors();
		// Index, in EnumerateMonitors' order, of the monitor that holds the window; 0 when none does.
		[[nodiscard]] size_t GetCurrentMonitorIndex();
	} // namespace System

	// Sets the DPI awareness of the window thread (or process). The engine keeps it off.
	void SetHighDPIAwareness(bool aware);
} // namespace orb
