#include "CImageFormat.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakImageFormat* IOrbakImageFormat::Create() { return new CImageFormat(); }

	CImageFormat::CImageFormat() = default;

	CImageFormat::~CImageFormat() { LOG_TRACE(U"CImageFormat::~CImageFormat()"); }

	void CImageFormat::init()
	{
		LOG_TRACE(U"CImageFormat::init()");
	}
}
