// The WAVE decoder: PCM and float samples, so never more frames than bytes.
#include "AudioTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	return orb::fuzz::DecodeAudio<orb::AudioFormat_WAVE>(data, size, 1);
}
