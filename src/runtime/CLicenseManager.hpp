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
	};
}
