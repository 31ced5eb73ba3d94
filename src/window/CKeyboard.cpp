#include "CKeyboard.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakKeyboard* IOrbakKeyboard::Create() { return new CKeyboard(); }

	CKeyboard::CKeyboard() = default;

	CKeyboard::~CKeyboard() { LOG_TRACE(U"CKeyboard::~CKeyboard()"); }

	void CKeyboard::init()
	{
		LOG_TRACE(U"CKeyboard::init()");
	}

	void CKeyboard::update()
	{
		
	}
}
