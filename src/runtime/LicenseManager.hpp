#pragma once

namespace orb::LicenseManager
{
	// Writes the licence page (UTF-8 with BOM) into the user's local application data and opens it in the
	// browser. A page that cannot be written is logged at Fail level and not opened.
	void ShowLicenses();
} // namespace orb::LicenseManager
