#include "CAudioFormat.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakAudioFormat* IOrbakAudioFormat::Create() { return new CAudioFormat(); }

	CAudioFormat::CAudioFormat() = default;

	CAudioFormat::~CAudioFormat() { LOG_TRACE(U"CAudioFormat::~CAudioFormat()"); }

	void CAudioFormat::init()
	{
		LOG_TRACE(U"CAudioFormat::init()");
	}
}
