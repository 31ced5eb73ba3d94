#include "CFont.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakFont* IOrbakFont::Create() { return new CFont(); }

	CFont::CFont() = default;

	CFont::~CFont() { LOG_TRACE(U"CFont::~CFont()"); }

	void CFont::init()
	{
		LOG_TRACE(U"CFont::init()");
	}
}
