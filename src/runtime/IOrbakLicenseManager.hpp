#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakLicenseManager
	{
	public:
		static IOrbakLicenseManager* Create();

		virtual ~IOrbakLicenseManager() = default;
		virtual void update() = 0;
	};
}
