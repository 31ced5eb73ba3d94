#pragma once
#include "UserAction.hpp"
#include "foundation/Types.hpp"

namespace orb::System
{
	// Ends the frame that was drawn and prepares the next; false once the application should end.
	[[nodiscard]] bool Update();
	// Ends the application at the next System::Update.
	void Exit();
	void SetTerminationTriggers(uint32 userActionFlags);
	[[nodiscard]] uint32 GetTerminationTriggers();
	// The user-action bits taken by the latest frame.
	[[nodiscard]] uint32 GetUserActions();
}
