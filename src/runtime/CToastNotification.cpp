#include "CToastNotification.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakToastNotification* IOrbakToastNotification::Create() { return new CToastNotification(); }

	CToastNotification::CToastNotification() = default;

	CToastNotification::~CToastNotification() { LOG_TRACE(U"CToastNotification::~CToastNotification()"); }

	void CToastNotification::init()
	{
		LOG_TRACE(U"CToastNotification::init()");
	}
}
