#include "CAudio_Null.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakAudio* IOrbakAudio::Create()
	{
		::CoInitialize(nullptr);
		return new CAudio_Null();
	}

	CAudio_Null::CAudio_Null() = default;

	CAudio_Null::~CAudio_Null() { LOG_TRACE(U"CAudio_Null::~CAudio_Null()"); }

	void CAudio_Null::init() { LOG_TRACE(U"CAudio_Null::init()"); }
}
