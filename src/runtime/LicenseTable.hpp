#pragma once
#include "LicenseInfo.hpp"
#include "foundation/Array.hpp"

namespace orb::detail
{
	// The engine's own notice first, then the libraries and data it is built from.
	[[nodiscard]] const Array<LicenseInfo>& BuiltinLicenses();
} // namespace orb::detail
