#include "CSoundFont.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakSoundFont* IOrbakSoundFont::Create() { return new CSoundFont(); }

	CSoundFont::CSoundFont() = default;

	CSoundFont::~CSoundFont() { LOG_TRACE(U"CSoundFont::~CSoundFont()"); }

	void CSoundFont::init()
	{
		LOG_TRACE(U"CSoundFont::init()");
	}
}
