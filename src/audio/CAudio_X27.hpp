#pragma once
#include "CAudio_XAudio2.hpp"

namespace orb
{
	// The back-end over XAudio2 2.7, made through COM when "xaudio2_8.dll" is missing.
	class CAudio_X27 final : public CAudio_XAudio2<detail::XAudio27>
	{
	public:
		CAudio_X27();
	};
}
