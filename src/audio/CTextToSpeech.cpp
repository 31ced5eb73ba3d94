#include "CTextToSpeech.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakTextToSpeech* IOrbakTextToSpeech::Create() { return new CTextToSpeech(); }

	CTextToSpeech::CTextToSpeech() = default;

	CTextToSpeech::~CTextToSpeech() { LOG_TRACE(U"CTextToSpeech::~CTextToSpeech()"); }

	void CTextToSpeech::init()
	{
		LOG_TRACE(U"CTextToSpeech::init()");
	}
}
