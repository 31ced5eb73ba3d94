// Text painted into an image from the font's painted glyphs (rendered by FreeType on first use, apart from the
// atlas, within its bounds).
#include <cmath>
#include <limits>
#include "FontData.hpp"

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
			const PaintedGlyph* glyph = paintedGlyph(face, index);
			if (!glyph)
			{
				continue;
			}
			if (!glyph->image.isEmpty())
			{
				const Point target{glyph->left + int32(std::trunc(penX)),
				                   (m_ascent - glyph->top) + int32(std::trunc(penY))};
				if (overwrite)
				{
					glyph->image.overwrite(dst, target, color);
				}
				else
				{
					glyph->image.paint(dst, target, color);
				}
			}
			right = std::max(right, penX + glyph->width);
			penX += double(glyph->advance);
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
