#include "CGamepad.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakGamepad* IOrbakGamepad::Create() { return new CGamepad(); }

	CGamepad::CGamepad() = default;

	CGamepad::~CGamepad() { LOG_TRACE(U"CGamepad::~CGamepad()"); }

	void CGamepad::init()
	{
		LOG_TRACE(U"CGamepad::init()");
	}

	void CGamepad::update(bool deviceChanged)
	{
		(void)deviceChanged;
	}
}
