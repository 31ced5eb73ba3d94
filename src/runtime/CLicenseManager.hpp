/*
 * Implements the license manager over one ordered list, with the application license and added
 * licenses kept ahead of the built-ins.
 */
#pragma once
#include "IOrbakLicenseManager.hpp"

namespace orb
{
	class CLicenseManager final : public IOrbakLicenseManager
	{
	public:
		CLicenseManager();
		~CLicenseManager() override;
		void update() override;
		void setApplicationLicense(const String& uniqueName, const LicenseInfo& license) override;
		void addLicense(const LicenseInfo& license) override;
		[[nodiscard]] const Array<LicenseInfo>& enumLicenses() const override;
		[[nodiscard]] const String& getApplicationID() const override;
		void disableDefaultTrigger() override;

	private:
		Array<LicenseInfo> m_licenses;
		bool m_hasApplicationLicense = false;
		// Number of entries ahead of the built-ins: the application license plus every added one;
		// addLicense inserts at this index.
		uint64 m_leadingCount = 0;
		String m_applicationID;
		bool m_defaultTriggerEnabled = true;
	};
}
