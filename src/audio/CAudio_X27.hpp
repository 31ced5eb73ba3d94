#pragma once
#include "CAudio_X28.hpp"

namespace orb
{
	// The back-end over XAudio2 2.7, made through COM when "xaudio2_8.dll" is missing. Its engine class is not
	// registered on this system, so it never has a mastering voice and the factory falls back to silence.
	class CAudio_X27 final : public CAudio_X28
	{
	public:
		CAudio_X27();
	};
}
