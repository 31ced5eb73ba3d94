#include "CLicenseManager.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakLicenseManager* IOrbakLicenseManager::Create() { return new CLicenseManager(); }

	CLicenseManager::CLicenseManager() = default;

	CLicenseManager::~CLicenseManager() { LOG_TRACE(U"CLicenseManager::~CLicenseManager()"); }

	void CLicenseManager::update()
	{
		
	}
}
