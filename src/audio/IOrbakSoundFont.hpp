#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class Wave;

	class IOrbakSoundFont
	{
	public:
		static IOrbakSoundFont* Create();

		virtual ~IOrbakSoundFont() = default;
		// Loads the built-in bank once; a failed load is not tried again.
		virtual bool init() = 0;
		// Holds the note for `noteOnLength` samples of the wave, then lets it ring out in the rest; the wave's
		// samples are replaced. Without a bank the wave is left as it is.
		virtual void render(Wave& wave, uint64 noteOnLength, uint32 samplingRate, uint8 instrument, uint8 key,
		                    double velocity) = 0;
	};
}
