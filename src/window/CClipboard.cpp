#include "CClipboard.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakClipboard* IOrbakClipboard::Create() { return new CClipboard(); }

	CClipboard::CClipboard() = default;

	CClipboard::~CClipboard() { LOG_TRACE(U"CClipboard::~CClipboard()"); }

	void CClipboard::init()
	{
		LOG_TRACE(U"CClipboard::init()");
	}
}
