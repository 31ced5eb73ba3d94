#include "CObjectDetection.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakObjectDetection* IOrbakObjectDetection::Create() { return new CObjectDetection(); }

	CObjectDetection::CObjectDetection() = default;

	CObjectDetection::~CObjectDetection() { LOG_TRACE(U"CObjectDetection::~CObjectDetection()"); }

	void CObjectDetection::init()
	{
		LOG_TRACE(U"CObjectDetection::init()");
	}
}
