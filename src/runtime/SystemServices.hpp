#pragma once
#include "foundation/Duration.hpp"
#include "foundation/String.hpp"

namespace orb::System
{
	// Opens an http:// or https:// address, or a file with the extension html or htm, in the user's browser.
	// Anything else is refused (false) without launching anything.
	bool LaunchBrowser(const String& url);

	// A negative time returns at once.
	void Sleep(int32 milliseconds);
	// Whole milliseconds, truncated toward zero.
	void Sleep(const Duration& duration);
} // namespace orb::System
