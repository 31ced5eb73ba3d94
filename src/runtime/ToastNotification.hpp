#pragma once
// What a program hands to a toast and what becomes of it.
#include "foundation/Array.hpp"
#include "foundation/String.hpp"

namespace orb
{
	struct ToastNotificationItem
	{
		String title;
		String message;
		// Shown only when the file exists.
		String imagePath;
		// One button each, in order.
		Array<String> actions;
	};

	enum class ToastNotificationState : int32
	{
		None = 0,
		Shown = 1,
		Activated = 2,
		UserCanceled = 3,
		ApplicationHidden = 4,
		TimedOut = 5,
		Failed = 6,
	};

	// A toast's ID; -1 means nothing was shown.
	using ToastNotificationID = int64;
} // namespace orb
