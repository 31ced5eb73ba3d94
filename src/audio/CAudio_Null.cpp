/*
 * Lifetime and logging for the silent back-end: init always succeeds, and every caller of
 * EmptyWave shares one static Wave.
 */
#include "CAudio_Null.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	CAudio_Null::CAudio_Null() = default;

	CAudio_Null::~CAudio_Null() { LOG_TRACE(U"CAudio_Null::~CAudio_Null()"); }

	bool CAudio_Null::init()
	{
		LOG_TRACE(U"CAudio_Null::init()");
		return true;
	}

	const Wave& CAudio_Null::EmptyWave()
	{
		static const Wave wave;
		return wave;
	}
}
