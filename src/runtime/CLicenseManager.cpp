#include "CLicenseManager.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakLicenseManager* IOrbakLicenseManager::Create() { return new CLicenseManager(); }

	CLicenseManager::CLicenseManager() = default;

	// Destroyed after the logger: nothing to log to.
	CLicenseManager::~CLicenseManager() = default;

	void CLicenseManager::update()
	{
		
	}
}
