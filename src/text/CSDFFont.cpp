#include "CSDFFont.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakSDFFont* IOrbakSDFFont::Create() { return new CSDFFont(); }

	CSDFFont::CSDFFont() = default;

	CSDFFont::~CSDFFont() { LOG_TRACE(U"CSDFFont::~CSDFFont()"); }

	void CSDFFont::init()
	{
		LOG_TRACE(U"CSDFFont::init()");
	}
}
