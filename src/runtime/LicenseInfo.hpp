#pragma once
#include "foundation/String.hpp"

namespace orb
{
	// One entry of the licence page. The rights notice may be empty; both it and the text may hold line feeds.
	struct LicenseInfo
	{
		String title;
		String copyright;
		String text;
	};
} // namespace orb
