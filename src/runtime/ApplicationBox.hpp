#pragma once
#include "foundation/String.hpp"

namespace orb
{
	// The fixed "Application Error" boxes used while the program is failing; no owner window.
	void ShowApplicationNoticeBox(StringView text);
	void ShowApplicationErrorBox(StringView text);
}
