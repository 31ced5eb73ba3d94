#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	// Image file formats; values are stable (scripts see them by name).
	enum class ImageFormat : int32
	{
		Unknown = 0,
		Unspecified = 0,
		DDS = 1,
		PNG = 2,
		JPEG = 3,
		JPEG2000 = 4,
		BMP = 5,
		WebP = 6,
		GIF = 7,
		TIFF = 8,
		TGA = 9,
		PPM = 10,
	};

	// libpng filter bits, combined as a mask.
	enum class PNGFilter : int32
	{
		None = 0x08,
		Sub = 0x10,
		Up = 0x20,
		Average = 0x40,
		Paeth = 0x80,
		Default = 0xF8,
	};

	constexpr PNGFilter operator|(PNGFilter a, PNGFilter b)
	{
		return static_cast<PNGFilter>(static_cast<int32>(a) | static_cast<int32>(b));
	}

	// Netpbm variants: P1 .. P6.
	enum class PPMType : int32
	{
		AsciiPBM = 0,
		AsciiPGM = 1,
		AsciiPPM = 2,
		BinaryPBM = 3,
		BinaryPGM = 4,
		BinaryPPM = 5,
		Default = BinaryPPM,
	};

	// Speed and quality trade-off of the WebP encoder.
	enum class WebPMethod : int32
	{
		Fast = 0,
		Default = 1,
		Quality = 2,
		MostQuality = 3,
	};
} // namespace orb
