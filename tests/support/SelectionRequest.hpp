#pragma once
// Asks the clipboard's owner on the X display for each target on behalf of a window that no longer exists, as a
// program that quit right after asking would. False when there is no display or no owner.
#include <string>
#include <vector>

namespace orbtest
{
	bool RequestClipboardForAGoneWindow(const std::vector<std::string>& targets);
}
