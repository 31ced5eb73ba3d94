#include "CCursor.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakCursor* IOrbakCursor::Create() { return new CCursor(); }

	CCursor::CCursor() = default;

	CCursor::~CCursor() { LOG_TRACE(U"CCursor::~CCursor()"); }

	void CCursor::init()
	{
		LOG_TRACE(U"CCursor::init()");
	}

	void CCursor::update()
	{
		
	}
}
