// The PPM decoder.
#include "ImageTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// Returns whatever the shared image-decoding helper returns for the PPM format.
	return orb::fuzz::DecodeImage<orb::ImageFormat_PPM>(data, size);
}
