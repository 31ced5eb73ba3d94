// Glyphs handed out for a program's own layout, vertical forms from the face's GSUB 'vert' feature, outlines.
#include "FontData.hpp"
#include "FreeTypeBitmap.hpp"
#include FT_OUTLINE_H
#include FT_OPENTYPE_VALIDATE_H
#include FT_TRUETYPE_TABLES_H
#include "foundation/Format.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		constexpr uint32 VerticalKeyBit = 0x8000'0000u;

		// Bounds-checked big-endian reads of a validated OpenType table.
		class TableReader
		{
		public:
			TableReader(const uint8* data, const uint64 size) : m_data{data}, m_size{size} {}

			[[nodiscard]] uint16 u16(const uint64 offset) const noexcept
			{
				return (offset + 2 <= m_size) ? uint16((m_data[offset] << 8) | m_data[offset + 1]) : 0;
			}
			[[nodiscard]] uint32 tag(const uint64 offset) const noexcept
			{
				return (uint32(u16(offset)) << 16) | u16(offset + 2);
			}

		private:
			const uint8* m_data;
			uint64 m_size;
		};

		// The single substitutions of a GSUB table's 'vert' features. Each Feature and each Lookup is read once
		// however often it is named, and the whole walk reads at most a fixed multiple of the table's size plus
		// the glyph range: a damaged table that names one lookup 200,000 times, or many lookups over the same
		// glyphs, costs no more than that (what is past the limit is not read).
		class VerticalSubstitutions
		{
		public:
			VerticalSubstitutions(const TableReader& gsub, const uint64 length)
			    : m_gsub{gsub}, m_limit{4 * (length + 0x10000)}
			{
			}

			// Adds the substitutions to the table in reading order; a glyph keeps its first one.
			void read(HashTable<uint16, uint16>& table)
			{
				const uint64 featureList = m_gsub.u16(6), lookupList = m_gsub.u16(8);
				const uint16 featureCount = m_gsub.u16(featureList);
				HashSet<uint64> features, lookups;
				for (uint32 f = 0; (f < featureCount) && spend(); ++f)
				{
					const uint64 record = featureList + 2 + 6 * f;
					const uint64 feature = featureList + m_gsub.u16(record + 4);
					if ((m_gsub.tag(record) != FT_MAKE_TAG('v', 'e', 'r', 't')) || !features.insert(feature).second)
					{
						continue;
					}
					const uint16 lookupCount = m_gsub.u16(feature + 2);
					for (uint32 l = 0; (l < lookupCount) && spend(); ++l)
					{
						const uint16 lookupIndex = m_gsub.u16(feature + 4 + 2 * l);
						const uint64 lookup = lookupList + m_gsub.u16(lookupList + 2 + 2 * uint64(lookupIndex));
						if (lookups.insert(lookup).second)
						{
							readLookup(lookup, table);
						}
					}
				}
			}

			// Entries read so far: records, indices, covered glyphs.
			[[nodiscard]] uint64 reads() const noexcept { return m_reads; }

		private:
			// Counts one read; false once the limit is reached.
			bool spend() noexcept
			{
				if (m_reads == m_limit)
				{
					return false;
				}
				++m_reads;
				return true;
			}

			void readLookup(const uint64 lookup, HashTable<uint16, uint16>& table)
			{
				if (m_gsub.u16(lookup) != 1)
				{
					return;
				}
				const uint16 subtableCount = m_gsub.u16(lookup + 4);
				for (uint32 s = 0; (s < subtableCount) && spend(); ++s)
				{
					const uint64 subtable = lookup + m_gsub.u16(lookup + 6 + 2 * s);
					const uint16 format = m_gsub.u16(subtable);
					if ((format != 1) && (format != 2))
					{
						continue;
					}
					const Array<uint16> covered = coveredGlyphs(subtable + m_gsub.u16(subtable + 2));
					// Format 2 lists as many substitutes as it says, whatever its coverage holds.
					const size_t count =
					    (format == 1) ? covered.size() : std::min<size_t>(covered.size(), m_gsub.u16(subtable + 4));
					for (size_t i = 0; i < count; ++i)
					{
						const uint16 substitute = (format == 1) ? uint16(covered[i] + m_gsub.u16(subtable + 4))
						                                        : m_gsub.u16(subtable + 6 + 2 * i);
						table.emplace(covered[i], substitute);
					}
				}
			}

			// The covered glyphs of a coverage table in coverage order. Coverage indices are 16-bit, so a table
			// that claims more glyphs is cut there.
			Array<uint16> coveredGlyphs(const uint64 coverage)
			{
				constexpr size_t MaxCovered = 0x10000;
				Array<uint16> glyphs;
				const uint16 format = m_gsub.u16(coverage), count = m_gsub.u16(coverage + 2);
				if (format == 1)
				{
					for (uint32 i = 0; (i < count) && spend(); ++i)
					{
						glyphs.push_back(m_gsub.u16(coverage + 4 + 2 * i));
					}
				}
				else if (format == 2)
				{
					for (uint32 i = 0; (i < count) && spend(); ++i)
					{
						const uint64 record = coverage + 4 + 6 * i;
						const uint32 last = m_gsub.u16(record + 2);
						for (uint32 g = m_gsub.u16(record); (g <= last) && (glyphs.size() < MaxCovered) && spend(); ++g)
						{
							glyphs.push_back(uint16(g));
						}
					}
				}
				return glyphs;
			}

			TableReader m_gsub;
			uint64 m_limit;
			uint64 m_reads = 0;
		};

		// How far into the validated GSUB we may read: FreeType hands out the table without its length, so
		// take it from the face's table directory.
		uint64 GsubLength(const FT_Face face)
		{
			FT_ULong length = 0;
			if (FT_Load_Sfnt_Table(face, FT_MAKE_TAG('G', 'S', 'U', 'B'), 0, nullptr, &length) != 0)
			{
				return 0;
			}
			return length;
		}

		struct OutlineBuilder
		{
			GlyphOutline outline;
			Vec2 current{0, 0};

			static Vec2 ToPixels(const FT_Vector* v) { return Vec2{v->x / 64.0, v->y / -64.0}; }

			void add(std::initializer_list<Vec2> points)
			{
				if (outline.isEmpty())
				{
					outline.emplace_back();
				}
				outline.back().emplace_back(points);
				current = *(points.end() - 1);
			}

			static int MoveTo(const FT_Vector* to, void* user)
			{
				auto* self = static_cast<OutlineBuilder*>(user);
				self->outline.emplace_back();
				self->current = ToPixels(to);
				return 0;
			}
			static int LineTo(const FT_Vector* to, void* user)
			{
				auto* self = static_cast<OutlineBuilder*>(user);
				self->add({self->current, ToPixels(to)});
				return 0;
			}
			static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
			{
				auto* self = static_cast<OutlineBuilder*>(user);
				self->add({self->current, ToPixels(control), ToPixels(to)});
				return 0;
			}
			static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
			{
				auto* self = static_cast<OutlineBuilder*>(user);
				self->add({self->current, ToPixels(control1), ToPixels(control2), ToPixels(to)});
				return 0;
			}
		};
	} // namespace

	Array<Glyph> FontData::getGlyphs(const StringView text)
	{
		return makeGlyphs(text, false);
	}

	Array<Glyph> FontData::getVerticalGlyphs(const StringView text)
	{
		return makeGlyphs(text, true);
	}

	Array<Glyph> FontData::makeGlyphs(const StringView text, const bool vertical)
	{
		// Without a face every record stays zero, code point and position included.
		Array<Glyph> glyphs(text.size());
		if (!(vertical ? prepareVerticalGlyphs(text) : prepareGlyphs(text)))
		{
			return glyphs;
		}
		updateTexture();
		for (size_t i = 0; i < glyphs.size(); ++i)
		{
			const char32 c = text[i];
			Glyph& glyph = glyphs[i];
			glyph.codePoint = c;
			glyph.index = int32(i);
			if (c == U'\t')
			{
				glyph.xAdvance = m_tabWidth;
				glyph.yAdvance = vertical ? m_tabWidth : 0;
			}
			else if ((c != U'\n') && !detail::IsSkippedCodePoint(c))
			{
				if (const GlyphInfo* info = findGlyph(vertical ? (c | VerticalKeyBit) : c))
				{
					glyph.texture = m_texture(RectF{info->bitmapRect});
					glyph.offset = info->offset;
					glyph.bearingY = info->bearingY;
					glyph.xAdvance = info->xAdvance;
					glyph.yAdvance = vertical ? info->yAdvance : 0;
				}
			}
		}
		return glyphs;
	}

	bool FontData::prepareVerticalGlyphs(const StringView text)
	{
		if (!m_face.isLoaded())
		{
			return false;
		}
		if (!m_verticalTableBuilt)
		{
			buildVerticalTable();
		}
		for (const char32 c : text)
		{
			const uint32 key = c | VerticalKeyBit;
			if (m_glyphIndexTable.contains(key))
			{
				continue;
			}
			// The horizontal glyph of c when it has one, else c's glyph added now under both keys; a refused glyph
			// is remembered under them as in the horizontal list.
			const auto shareHorizontal = [&](const FT_Face face, const uint32 index)
			{
				if (const auto horizontal = m_glyphIndexTable.find(c); horizontal != m_glyphIndexTable.end())
				{
					m_glyphIndexTable.emplace(key, horizontal->second);
					return;
				}
				const uint32 added = addGlyph(face, index);
				m_glyphIndexTable.emplace(c, added);
				m_glyphIndexTable.emplace(key, added);
			};
			if (const FT_UInt index = FT_Get_Char_Index(m_face.face, c); index != 0)
			{
				if (const auto it = m_verticalGlyphTable.find(uint16(index));
				    (index <= 0xFFFF) && (it != m_verticalGlyphTable.end()))
				{
					m_glyphIndexTable.emplace(key, addGlyph(m_face.face, it->second));
				}
				else
				{
					shareHorizontal(m_face.face, index);
				}
			}
			else if (const FT_UInt fallback = m_fallbackFace.isLoaded() ? FT_Get_Char_Index(m_fallbackFace.face, c) : 0;
			         fallback != 0)
			{
				shareHorizontal(m_fallbackFace.face, fallback);
			}
			else
			{
				m_glyphIndexTable.emplace(key, nullCharacter());
			}
		}
		return true;
	}

	void FontData::buildVerticalTable()
	{
		m_verticalTableBuilt = true;
		FT_Bytes base = nullptr, gdef = nullptr, gpos = nullptr, gsubTable = nullptr, jstf = nullptr;
		if (FT_OpenType_Validate(m_face.face, FT_VALIDATE_GSUB, &base, &gdef, &gpos, &gsubTable, &jstf) != 0)
		{
			return;
		}
		// A face without a GSUB validates fine and hands out no table.
		if (gsubTable)
		{
			const uint64 length = GsubLength(m_face.face);
			VerticalSubstitutions walk{TableReader{gsubTable, length}, length};
			walk.read(m_verticalGlyphTable);
			m_verticalTableReads = walk.reads();
		}
		FT_OpenType_Free(m_face.face, base);
		FT_OpenType_Free(m_face.face, gdef);
		FT_OpenType_Free(m_face.face, gpos);
		FT_OpenType_Free(m_face.face, gsubTable);
		FT_OpenType_Free(m_face.face, jstf);
		LOG_DEBUG(Format(U"ℹ️ Vertical glyph table generated (table size: ", m_verticalGlyphTable.size(), U")"));
	}

	GlyphOutline FontData::getGlyphOutline(const uint32 codePoint) const
	{
		if (!m_face.isLoaded())
		{
			return {};
		}
		const FT_UInt index = FT_Get_Char_Index(m_face.face, codePoint);
		if ((index == 0) || (FT_Load_Glyph(m_face.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT) != 0) ||
		    (m_face.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE))
		{
			return {};
		}
		const FT_Outline_Funcs funcs{&OutlineBuilder::MoveTo, &OutlineBuilder::LineTo, &OutlineBuilder::ConicTo,
		                             &OutlineBuilder::CubicTo, 0, 0};
		OutlineBuilder builder;
		FT_Outline_Decompose(&m_face.face->glyph->outline, &funcs, &builder);
		return std::move(builder.outline);
	}
} // namespace orb
