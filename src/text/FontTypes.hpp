#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	// The row of the engine's built-in text faces.
	enum class Typeface : int32
	{
		Thin = 0,
		Light = 1,
		Regular = 2,
		Medium = 3,
		Bold = 4,
		Heavy = 5,
		Black = 6,
		Default = Regular,
	};

	// Bit 0 synthetic bold, bit 1 synthetic italic, bit 2 allows a face's embedded bitmaps.
	enum class FontStyle : int32
	{
		Default = 0,
		Bold = 1,
		Italic = 2,
		BoldItalic = 3,
		Bitmap = 4,
		BoldBitmap = 5,
		ItalicBitmap = 6,
		BoldItalicBitmap = 7,
	};
} // namespace orb
