#pragma once
#include <utility>
#include "CAudio_XAudio2.hpp"

namespace orb
{
	// The back-end over XAudio2 2.8 from "xaudio2_8.dll" in the system folder.
	class CAudio_X28 final : public CAudio_XAudio2<detail::XAudio28>
	{
	public:
		CAudio_X28();

	private:
		explicit CAudio_X28(std::pair<HMODULE, IXAudio2*> made);
	};
}
