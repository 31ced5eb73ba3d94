// Per-code-point text layout on the glyph cache: measuring, drawing at a position and in an area.
#include <limits>
#include "FontData.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		// Sentinels for running extremes: Lowest marks a right or bottom edge that nothing has set
		// yet, and Largest marks an unset left or top edge. The functions below test for them to
		// tell an empty text from a measured one.
		constexpr double Lowest = std::numeric_limits<double>::lowest();
		constexpr double Largest = std::numeric_limits<double>::max();

		// Draws cached glyphs from the atlas; the texture coordinates come from the atlas size, which the
		// texture has once it is up to date.
		class GlyphPainter
		{
		public:
			// The reciprocals of the atlas size turn pixel rectangles into texture coordinates. An
			// atlas with a zero side gives 0 instead of dividing by zero.
			GlyphPainter(const Texture& texture, const Image& atlas, const ColorF& color)
			    : m_renderer{detail::Engine<IOrbakRenderer2D>()}, m_texture{texture},
			      m_invW{atlas.width() ? 1.0 / atlas.width() : 0.0}, m_invH{atlas.height() ? 1.0 / atlas.height() : 0.0},
			      m_color{color.toFloat4()}
			{
			}

			void operator()(const GlyphInfo& glyph, const double x, const double y) const
			{
				const Rect& r = glyph.bitmapRect;
				// Without a renderer, or for a glyph with an empty bitmap such as a space, nothing
				// is drawn. The caller still advances the pen.
				if (!m_renderer || (r.w == 0) || (r.h == 0))
				{
					return;
				}
				// Atlas coordinates are normalised: a bitmap at x 10 and width 20 in an atlas 100
				// wide spans u 0.1 to 0.3. The destination keeps the bitmap's pixel size.
				const FloatRect uv{r.x * m_invW, r.y * m_invH, (r.x + r.w) * m_invW, (r.y + r.h) * m_invH};
				m_renderer->addTextureRegion(m_texture, FloatRect{x, y, x + r.w, y + r.h}, uv, m_color);
			}

		private:
			IOrbakRenderer2D* m_renderer;
			const Texture& m_texture;
			double m_invW, m_invH;
			Float4 m_color;
		};

		// Lines of a position draw or a region: a glyph opens the first line, each line feed adds one.
		struct LineCounter
		{
			int32 count = 0;
			void lineFeed() noexcept { ++count; }
			// Glyphs after the first leave the count alone, so "ab\ncd" counts 2 lines, "\n\n"
			// counts 2, and a text of tabs only counts 0.
			void glyph() noexcept { count = (count == 0) ? 1 : count; }
		};
	} // namespace

	// One advance per code point, in text order. Tabs give the tab width; line feeds, skipped code
	// points and code points without a glyph give 0. The result is empty when the font has no
	// face.
	Array<int32> FontData::getXAdvances(const StringView text)
	{
		Array<int32> advances;
		if (!prepareGlyphs(text))
		{
			return advances;
		}
		advances.reserve(text.size());
		for (const char32 c : text)
		{
			if (c == U'\t')
			{
				advances.push_back(m_tabWidth);
			}
			else if ((c == U'\n') || detail::IsSkippedCodePoint(c))
			{
				advances.push_back(0);
			}
			else
			{
				const GlyphInfo* glyph = findGlyph(c);
				advances.push_back(glyph ? glyph->xAdvance : 0);
			}
		}
		return advances;
	}

	RectF FontData::region(const StringView text, const double lineSpacing)
	{
		if (!prepareGlyphs(text))
		{
			return RectF{0, 0, 0, 0};
		}
		// The width is the furthest pen position on any line, and the height is one line height
		// per counted line, scaled by lineSpacing. "ab\nc" with advances of 10 gives width 20 and
		// height 2 × m_height × lineSpacing.
		double penX = 0, right = Lowest;
		LineCounter lines;
		for (const char32 c : text)
		{
			if (c == U'\n')
			{
				penX = 0;
				lines.lineFeed();
			}
			else if (c == U'\t')
			{
				penX += m_tabWidth;
				right = std::max(right, penX);
			}
			else if (!detail::IsSkippedCodePoint(c))
			{
				if (const GlyphInfo* glyph = findGlyph(c))
				{
					penX += glyph->xAdvance;
					right = std::max(right, penX);
					lines.glyph();
				}
			}
		}
		// With no tab and no glyph, the region is empty even when line feeds were counted.
		if (right == Lowest)
		{
			return RectF{0, 0, 0, 0};
		}
		return RectF{0, 0, right, (lines.count * m_height) * lineSpacing};
	}

	RectF FontData::boundingRect(const StringView text, const double lineSpacing)
	{
		if (!prepareGlyphs(text))
		{
			return RectF{0, 0, 0, 0};
		}
		// lineTop is the top of the current line, and glyph offsets place each bitmap's corner
		// relative to it. The result is therefore the ink box, which may start away from 0.
		double penX = 0, lineTop = 0;
		double minX = Largest, minY = Largest, maxX = Lowest, maxY = Lowest;
		for (const char32 c : text)
		{
			if (c == U'\n')
			{
				penX = 0;
				lineTop += m_height * lineSpacing;
			}
			else if (c == U'\t')
			{
				// A tab has no ink: it spans its advance on the baseline.
				minX = std::min(minX, penX);
				maxX = std::max(maxX, penX + m_tabWidth);
				minY = std::min(minY, lineTop + m_ascent);
				maxY = std::max(maxY, lineTop + m_ascent);
				penX += m_tabWidth;
			}
			else if (!detail::IsSkippedCodePoint(c))
			{
				const GlyphInfo* glyph = findGlyph(c);
				if (!glyph)
				{
					continue;
				}
				const double left = penX + glyph->offset.x, top = lineTop + glyph->offset.y;
				// A glyph with an empty bitmap counts as a flat span of its advance at its top, so
				// trailing spaces widen the box without making it taller.
				const bool blank = (glyph->bitmapRect.w == 0) && (glyph->bitmapRect.h == 0);
				const double width = blank ? glyph->xAdvance : glyph->bitmapRect.w;
				const double height = blank ? 0 : glyph->bitmapRect.h;
				minX = std::min(minX, left);
				minY = std::min(minY, top);
				maxX = std::max(maxX, left + width);
				maxY = std::max(maxY, top + height);
				penX += glyph->xAdvance;
			}
		}
		// Both minima still at Largest means no tab or glyph was seen.
		if ((minX == Largest) && (minY == Largest))
		{
			return RectF{0, 0, 0, 0};
		}
		return RectF{minX, minY, maxX - minX, maxY - minY};
	}

	RectF FontData::draw(const StringView text, const Vec2& pos, const ColorF& color, const double lineSpacing)
	{
		if (!prepareGlyphs(text))
		{
			return RectF{pos.x, pos.y, 0, 0};
		}
		// prepareGlyphs may have added glyphs to the atlas, so the texture is brought up to date
		// before anything is drawn.
		updateTexture();
		const GlyphPainter paint{m_texture, m_atlas, color};
		Vec2 pen = pos;
		double right = Lowest;
		LineCounter lines;
		for (const char32 c : text)
		{
			if (c == U'\n')
			{
				pen.x = pos.x;
				pen.y += m_height * lineSpacing;
				lines.lineFeed();
			}
			else if (c == U'\t')
			{
				pen.x += m_tabWidth;
				right = std::max(right, pen.x);
			}
			else if (!detail::IsSkippedCodePoint(c))
			{
				const GlyphInfo* glyph = findGlyph(c);
				if (!glyph)
				{
					continue;
				}
				const double x = pen.x + glyph->offset.x;
				paint(*glyph, x, pen.y + glyph->offset.y);
				// The right edge is the glyph's offset position plus its advance, so a negative
				// offset.x pulls it left.
				right = std::max(right, x + glyph->xAdvance);
				pen.x += glyph->xAdvance;
				lines.glyph();
			}
		}
		if (lines.count == 0)
		{
			return RectF{pos.x, pos.y, 0, 0};
		}
		// Line feeds alone open lines but leave no right edge.
		const double width = (right == Lowest) ? 0.0 : (right - pos.x);
		return RectF{pos.x, pos.y, width, (lines.count * m_height) * lineSpacing};
	}

	bool FontData::draw(const StringView text, const RectF& area, const ColorF& color, const double lineSpacing)
	{
		if (!prepareGlyphs(text))
		{
			return false;
		}
		updateTexture();
		// An area shorter than one line draws nothing and reports failure.
		if (area.h < m_height)
		{
			return false;
		}

		const double lineHeight = m_height * lineSpacing;
		String laidOut;
		laidOut.reserve(text.size() + 3);
		// e is the pen x on the current line and t is the top of the current line. laidOut
		// collects the text with a line feed inserted at each wrap point and is drawn only after
		// layout ends.
		double e = 0, t = 0;
		bool overflow = false;
		// True when the next line still fits; otherwise the text overflows at this point.
		const auto nextLine = [&]() {
			// With m_height 20 and lineSpacing 1.5, an area 60 high takes lines at t 0 and t 30,
			// whose bottom is 50. The next line, at t 60, would end at 80, so it sets overflow.
			t += lineHeight;
			overflow = (area.h < t + m_height);
			return !overflow;
		};

		for (const char32 c : text)
		{
			if (c == U'\n')
			{
				if (!nextLine())
				{
					break;
				}
				e = 0;
				laidOut.push_back(c);
			}
			else if (c == U'\t')
			{
				if (e + m_tabWidth <= area.w)
				{
					e += m_tabWidth;
					laidOut.push_back(c);
					continue;
				}
				if (!nextLine())
				{
					break;
				}
				// A tab that did not fit starts the next line. A tab wider than the area fails the
				// whole draw, and nothing is drawn.
				if (m_tabWidth > area.w)
				{
					return false;
				}
				e = m_tabWidth;
				laidOut.push_back(U'\n');
				laidOut.push_back(c);
			}
			else if (!detail::IsSkippedCodePoint(c))
			{
				const GlyphInfo* glyph = findGlyph(c);
				if (!glyph)
				{
					continue;
				}
				// A glyph fits when its ink ends inside the area, even if its advance reaches past
				// the edge; otherwise it wraps to a new line. A glyph wider than the whole area
				// after wrapping aborts the draw, and nothing is drawn.
				if (e + glyph->offset.x + glyph->bitmapRect.w <= area.w)
				{
					e += glyph->xAdvance;
					laidOut.push_back(c);
					continue;
				}
				if (!nextLine())
				{
					break;
				}
				if (glyph->xAdvance > area.w)
				{
					return false;
				}
				e = glyph->xAdvance;
				laidOut.push_back(U'\n');
				laidOut.push_back(c);
			}
		}

		if (overflow)
		{
			// On overflow, the last fitted line is cut back to make room for an ellipsis. "." may
			// be new to the atlas, hence the second texture update.
			if (!prepareGlyphs(U"."))
			{
				return false;
			}
			updateTexture();
			if (const GlyphInfo* dot = findGlyph(U'.'))
			{
				// Room for "..." is two full advances plus the ink of the last dot. Characters are
				// removed from the end of the last line only, never past a line feed, until that
				// room is free. The ellipsis is dropped if even an empty line is too narrow, and
				// without a "." glyph the text is cut with no ellipsis.
				const double dots = dot->offset.x + dot->bitmapRect.w + 2.0 * dot->xAdvance;
				while (!laidOut.isEmpty() && (laidOut.back() != U'\n') && (area.w - e < dots))
				{
					const char32 last = laidOut.back();
					laidOut.pop_back();
					if (last == U'\t')
					{
						e -= m_tabWidth;
					}
					else if (const GlyphInfo* glyph = findGlyph(last))
					{
						e -= glyph->xAdvance;
					}
				}
				if (area.w - e >= dots)
				{
					laidOut.append(U"...");
				}
			}
		}

		// The laid-out text is drawn from the area's corner, and each line feed, original or
		// inserted, moves down one line height.
		const GlyphPainter paint{m_texture, m_atlas, color};
		Vec2 pen = area.pos;
		for (const char32 c : laidOut)
		{
			if (c == U'\n')
			{
				pen.x = area.x;
				pen.y += lineHeight;
			}
			else if (c == U'\t')
			{
				pen.x += m_tabWidth;
			}
			else if (const GlyphInfo* glyph = findGlyph(c))
			{
				paint(*glyph, pen.x + glyph->offset.x, pen.y + glyph->offset.y);
				pen.x += glyph->xAdvance;
			}
		}
		// True only when the whole text fitted.
		return !overflow;
	}
} // namespace orb
