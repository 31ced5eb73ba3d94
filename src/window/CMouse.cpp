#include "CMouse.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakMouse* IOrbakMouse::Create() { return new CMouse(); }

	CMouse::CMouse() = default;

	CMouse::~CMouse() { LOG_TRACE(U"CMouse::~CMouse()"); }

	void CMouse::init()
	{
		LOG_TRACE(U"CMouse::init()");
	}

	void CMouse::update()
	{
		
	}
}
