#pragma once
#include "LicenseInfo.hpp"
#include "foundation/Array.hpp"

namespace orb
{
	class IOrbakLicenseManager
	{
	public:
		static IOrbakLicenseManager* Create();

		virtual ~IOrbakLicenseManager() = default;
		// Per frame: F1 going down shows the page, unless the default trigger is disabled.
		virtual void update() = 0;
		// The application's own notice goes first (a second call replaces it); the ID, which names the page's
		// folder, is the unique name reduced to A-Z, a-z, 0-9, '-' and '_'.
		virtual void setApplicationLicense(const String& uniqueName, const LicenseInfo& license) = 0;
		// After the application's notice and the entries added before, ahead of the built-in ones.
		virtual void addLicense(const LicenseInfo& license) = 0;
		[[nodiscard]] virtual const Array<LicenseInfo>& enumLicenses() const = 0;
		[[nodiscard]] virtual const String& getApplicationID() const = 0;
		virtual void disableDefaultTrigger() = 0;
	};
}
