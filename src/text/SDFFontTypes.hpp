#pragma once
// The records SDF fonts hand to programs: the glyph cache's two paths and one laid-out character.
#include "foundation/PointVector.hpp"
#include "foundation/String.hpp"
#include "graphics/TextureRegion.hpp"

namespace orb
{
	// A saved glyph cache: the atlas image and the JSON file that describes it.
	struct MSDFFontCache
	{
		String imagePath;
		String jsonPath;
	};

	// One code point of a text, with lengths at the font's base size.
	struct SDFGlyph
	{
		// The glyph's rectangle of the atlas texture; empty for characters without a glyph.
		TextureRegion texture;
		char32 codePoint = 0;
		// Where the region's top-left corner lies from the pen at the top of the line.
		Vec2 offset{0, 0};
		// Not used by distance-field fonts; always 0.
		double reserved0 = 0;
		double reserved1 = 0;
		double bearingY = 0;
		double xAdvance = 0;
		double yAdvance = 0;
		// Position of the code point in the text.
		int32 index = 0;
	};
} // namespace orb
