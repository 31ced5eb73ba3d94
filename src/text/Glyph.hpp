#pragma once
#include "foundation/Array.hpp"
#include "foundation/PointVector.hpp"
#include "graphics/TextureRegion.hpp"

namespace orb
{
	// One code point of a text laid out for a program's own drawing.
	struct Glyph
	{
		// The glyph's rectangle of the font's atlas texture; empty for characters without a glyph.
		TextureRegion texture;
		char32 codePoint = 0;
		// Where the region's top-left corner lies from the pen at the top of the line.
		Point offset{0, 0};
		int32 bearingY = 0;
		int32 xAdvance = 0;
		int32 yAdvance = 0;
		// Position of the code point in the text.
		int32 index = 0;
	};

	// A segment of 2 (line), 3 (quadratic) or 4 (cubic) points, in pixels from the pen on the baseline, y down.
	using GlyphSegment = Array<Vec2>;
	using GlyphContour = Array<GlyphSegment>;
	using GlyphOutline = Array<GlyphContour>;
} // namespace orb
