#include "CDragDrop.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakDragDrop* IOrbakDragDrop::Create() { return new CDragDrop(); }

	CDragDrop::CDragDrop() = default;

	CDragDrop::~CDragDrop() { LOG_TRACE(U"CDragDrop::~CDragDrop()"); }

	void CDragDrop::init()
	{
		LOG_TRACE(U"CDragDrop::init()");
	}

	void CDragDrop::update()
	{
		
	}
}
