#include "CProfiler.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakProfiler* IOrbakProfiler::Create() { return new CProfiler(); }

	CProfiler::CProfiler() = default;

	CProfiler::~CProfiler() { LOG_TRACE(U"CProfiler::~CProfiler()"); }

	void CProfiler::init()
	{
		LOG_TRACE(U"CProfiler::init()");
	}

	void CProfiler::beforePresent()
	{
		
	}

	bool CProfiler::endFrame()
	{
		return true;
	}
}
