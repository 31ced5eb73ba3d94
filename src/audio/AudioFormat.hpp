#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	// Audio file formats; Unspecified asks an operation to find the format itself.
	enum class AudioFormat : int32
	{
		Unspecified = 0,
		WAVE = 1,
		MP3 = 2,
		AAC = 3,
		OggVorbis = 4,
	};

	// Sample formats the WAVE writer produces; every file it writes is stereo.
	enum class WAVEFormat : int32
	{
		Stereo8U = 0,
		Stereo16S = 1,
		StereoF32 = 2,
	};
} // namespace orb
