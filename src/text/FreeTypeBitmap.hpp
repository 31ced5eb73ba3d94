#pragma once
// Private to the font sources: FreeType glyph bitmaps read as coverage, whatever their pixel mode.
#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"

namespace orb::detail
{
	// A lower bound of the bitmap that rendering the slot would give (its own bitmap when it holds one): a glyph
	// far larger than its target is refused before FreeType allocates a bitmap of up to 32767 x 32767 pixels.
	[[nodiscard]] inline Point MinimumBitmapSize(const FT_GlyphSlot slot)
	{
		if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
		{
			return Point{int32(slot->bitmap.width), int32(slot->bitmap.rows)};
		}
		FT_BBox box{};
		FT_Outline_Get_CBox(&slot->outline, &box);
		// Whole pixels inside the box: FreeType rounds the box's edges, never moving them inward past these.
		const auto span = [](const FT_Pos low, const FT_Pos high)
		{
			const int64 pixels = int64(high >> 6) - int64((low + 63) >> 6);
			return int32(std::clamp<int64>(pixels, 0, 0x7FFF));
		};
		return Point{span(box.xMin, box.xMax), span(box.yMin, box.yMax)};
	}

	// Calls f(column, row, coverage) for every pixel of the bitmap. Mono bitmaps give 0 or 255, grey levels are
	// scaled to 0..255, colour bitmaps give their alpha; rows follow the pitch (a negative pitch is bottom-up).
	template <class F> void ForEachCoverage(const FT_Bitmap& bitmap, F&& f)
	{
		const int64 pitch = bitmap.pitch;
		const uint8* first = bitmap.buffer;
		if (!first)
		{
			return;
		}
		if (pitch < 0)
		{
			first -= pitch * (int64(bitmap.rows) - 1);
		}
		for (uint32 row = 0; row < bitmap.rows; ++row)
		{
			const uint8* line = first + pitch * int64(row);
			for (uint32 column = 0; column < bitmap.width; ++column)
			{
				uint8 coverage = 0;
				switch (bitmap.pixel_mode)
				{
				case FT_PIXEL_MODE_MONO:
					coverage = ((line[column / 8] >> (7 - column % 8)) & 1) ? 255 : 0;
					break;
				case FT_PIXEL_MODE_GRAY2:
					coverage = uint8(((line[column / 4] >> (6 - 2 * (column % 4))) & 3) * 85);
					break;
				case FT_PIXEL_MODE_GRAY4:
					coverage = uint8(((line[column / 2] >> (4 - 4 * (column % 2))) & 15) * 17);
					break;
				case FT_PIXEL_MODE_BGRA:
					coverage = line[column * 4 + 3];
					break;
				case FT_PIXEL_MODE_GRAY:
				default:
					coverage = (bitmap.num_grays > 1 && bitmap.num_grays != 256)
					               ? uint8(line[column] * 255 / (bitmap.num_grays - 1))
					               : line[column];
					break;
				}
				f(column, row, coverage);
			}
		}
	}
} // namespace orb::detail
