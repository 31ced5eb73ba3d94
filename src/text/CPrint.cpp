#include "CPrint.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakPrint* IOrbakPrint::Create() { return new CPrint(); }

	CPrint::CPrint() = default;

	CPrint::~CPrint() { LOG_TRACE(U"CPrint::~CPrint()"); }

	void CPrint::init()
	{
		LOG_TRACE(U"CPrint::init()");
	}

	void CPrint::draw()
	{
		
	}
}
