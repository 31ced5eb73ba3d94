// Text painted into an image: each glyph rendered by FreeType for the call, without the atlas, within the
// atlas's bounds.
#include <cmath>
#include <limits>
#include "FontData.hpp"
#include "FreeTypeBitmap.hpp"

namespace orb
{
	Rect FontData::paint(Image& dst, const StringView text, const Point pos, const Color& color,
	                     const double lineSpacing, const bool overwrite)
	{
		if (!m_face.isLoaded())
		{
			return Rect{pos.x, pos.y, 0, 0};
		}
		constexpr double Lowest = std::numeric_limits<double>::lowest();
		double penX = pos.x, penY = pos.y, right = Lowest;
		int32 lines = 0;
		for (const char32 c : text)
		{
			if (c == U'\n')
			{
				penX = pos.x;
				penY += m_height * lineSpacing;
				++lines;
				continue;
			}
			if (c == U'\t')
			{
				penX += m_tabWidth;
				right = std::max(right, penX);
				continue;
			}
			if (detail::IsSkippedCodePoint(c))
			{
				continue;
			}
			const auto [face, index] = findFaceGlyph(c);
			const FT_GlyphSlot slot = paintedGlyph(face, index);
			if (!slot)
			{
				continue;
			}
			const FT_Bitmap& bitmap = slot->bitmap;
			Image glyph{size_t(bitmap.width), size_t(bitmap.rows), Color{255, 255, 255, 0}};
			if (!glyph.isEmpty())
			{
				detail::ForEachCoverage(bitmap,
				                        [&](const uint32 x, const uint32 y, const uint8 coverage) { glyph(x, y).a = coverage; });
				const Point target{slot->bitmap_left + int32(std::trunc(penX)),
				                   (m_ascent - slot->bitmap_top) + int32(std::trunc(penY))};
				if (overwrite)
				{
					glyph.overwrite(dst, target, color);
				}
				else
				{
					glyph.paint(dst, target, color);
				}
			}
			right = std::max(right, penX + bitmap.width);
			penX += double(slot->metrics.horiAdvance / 64);
			lines = (lines == 0) ? 1 : lines;
		}
		if (lines == 0)
		{
			return Rect{pos.x, pos.y, 0, 0};
		}
		// Line feeds alone open lines but leave no right edge.
		const double width = (right == Lowest) ? 0.0 : std::trunc(right - pos.x);
		return Rect{pos.x, pos.y, int32(width), int32(std::trunc((lines * m_height) * lineSpacing))};
	}
} // namespace orb
