#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakAudio
	{
	public:
		// Chooses the back-end: the device back-end when it has an output device, else the silent one.
		static IOrbakAudio* Create();

		virtual ~IOrbakAudio() = default;
		virtual void init() = 0;
		[[nodiscard]] virtual bool hasAudioDevice() const = 0;
	};
}
