#pragma once
#include "IOrbakAudio.hpp"

namespace orb
{
	// Accepts every call and plays nothing.
	class CAudio_Null final : public IOrbakAudio
	{
	public:
		CAudio_Null();
		~CAudio_Null() override;
		void init() override;
		[[nodiscard]] bool hasAudioDevice() const override { return false; }
	};
}
