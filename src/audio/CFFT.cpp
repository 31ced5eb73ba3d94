#include "CFFT.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakFFT* IOrbakFFT::Create() { return new CFFT(); }

	CFFT::CFFT() = default;

	CFFT::~CFFT() { LOG_TRACE(U"CFFT::~CFFT()"); }

	void CFFT::init()
	{
		LOG_TRACE(U"CFFT::init()");
	}
}
