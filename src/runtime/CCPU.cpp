#include "CCPU.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakCPU* IOrbakCPU::Create() { return new CCPU(); }

	CCPU::CCPU() = default;

	CCPU::~CCPU() { LOG_TRACE(U"CCPU::~CCPU()"); }

	void CCPU::init()
	{
		LOG_TRACE(U"CCPU::init()");
	}
}
