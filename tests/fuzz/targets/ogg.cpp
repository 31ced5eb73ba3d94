// The Ogg Vorbis decoder.
#include "AudioTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	return orb::fuzz::DecodeAudio<orb::AudioFormat_OggVorbis>(data, size);
}
