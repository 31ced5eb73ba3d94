#include "FontData.hpp"
#include "FreeTypeBitmap.hpp"
#include FT_SYNTHESIS_H
#include "foundation/FileSystem.hpp"
#include "foundation/Format.hpp"
#include "foundation/ResourceLookup.hpp"
#include "foundation/Unicode.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		constexpr int32 MaxAtlasHeight = 4096;
		// The tallest bitmap the atlas can take, between its 2-pixel margins; a taller one is never rendered.
		constexpr int32 MaxGlyphRows = MaxAtlasHeight - 4;
		constexpr Color Transparent{255, 255, 255, 0};

		[[nodiscard]] int32 AtlasWidth(const int32 fontSize) noexcept
		{
			return (fontSize <= 16) ? 512 : (fontSize <= 32) ? 768 : (fontSize <= 48) ? 1024 : (fontSize <= 64) ? 1536 : 2048;
		}
	} // namespace

	FontData::FontData() : m_initialized{true} {}

	FontData::FontData(const FT_Library library, const String& path, const String& fallbackPath, const int32 size,
	                   const FontStyle style)
	{
		if ((size < 1) || (256 < size))
		{
			return;
		}

		if (FileSystem::IsResource(path))
		{
			// FreeType reads the embedded bytes in place; they live as long as the program.
			const auto resource = detail::FindEmbeddedResource(StringView{path}.substr(1));
			FT_Face face = nullptr;
			if (FT_New_Memory_Face(library, resource.data, FT_Long(resource.size), 0, &face) == 0)
			{
				m_face.face = face;
			}
		}
		else
		{
			m_face.open(library, path);
		}

		if (!m_face.isLoaded() || (FT_Set_Pixel_Sizes(m_face.face, 0, FT_UInt(size)) != 0))
		{
			return;
		}

		if (m_fallbackFace.open(library, fallbackPath))
		{
			FT_Set_Pixel_Sizes(m_fallbackFace.face, 0, FT_UInt(size));
		}

		m_familyName = Unicode::Widen(m_face.face->family_name ? m_face.face->family_name : "");
		m_styleName = Unicode::Widen(m_face.face->style_name ? m_face.face->style_name : "");
		m_fontSize = size;
		m_ascent = int32(m_face.face->size->metrics.ascender / 64);
		m_descent = int32(m_face.face->size->metrics.descender / -64);
		m_height = m_ascent + m_descent;
		m_bold = (int32(style) & 1) != 0;
		m_italic = (int32(style) & 2) != 0;
		m_noBitmap = (int32(style) & 4) == 0;

		if (FT_Load_Glyph(m_face.face, FT_Get_Char_Index(m_face.face, U' '), FT_Int32(loadFlags())) != 0)
		{
			m_tabWidth = 4 * size;
		}
		else
		{
			m_tabWidth = int32((m_face.face->glyph->metrics.horiAdvance * 4) / 64);
		}
		m_initialized = true;
	}

	FontData::~FontData() = default;

	uint32 FontData::loadFlags() const noexcept
	{
		return m_noBitmap ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
	}

	const GlyphInfo* FontData::findGlyph(const uint32 key) const
	{
		const auto it = m_glyphIndexTable.find(key);
		return ((it != m_glyphIndexTable.end()) && (it->second != RefusedGlyph)) ? &m_glyphs[it->second] : nullptr;
	}

	uint32 FontData::addGlyph(const FT_Face face, const uint32 glyphIndex)
	{
		return renderGlyph(face, glyphIndex) ? uint32(m_glyphs.size() - 1) : RefusedGlyph;
	}

	uint32 FontData::nullCharacter()
	{
		if (!m_nullCharacterIndex && !m_nullCharacterRefused)
		{
			if (const uint32 index = addGlyph(m_face.face, 0); index != RefusedGlyph)
			{
				m_nullCharacterIndex = index;
			}
			m_nullCharacterRefused = !m_nullCharacterIndex;
		}
		return m_nullCharacterIndex.value_or(RefusedGlyph);
	}

	bool FontData::prepareGlyphs(const StringView text)
	{
		if (!m_face.isLoaded())
		{
			return false;
		}
		for (const char32 c : text)
		{
			if (m_glyphIndexTable.contains(c))
			{
				continue;
			}
			// A glyph that cannot be added is remembered as refused: it takes no space and costs no second try.
			const auto [face, index] = findFaceGlyph(c);
			m_glyphIndexTable.emplace(c, (index != 0) ? addGlyph(face, index) : nullCharacter());
		}
		return true;
	}

	std::pair<FT_Face, uint32> FontData::findFaceGlyph(const char32 codePoint) const
	{
		const FT_UInt index = FT_Get_Char_Index(m_face.face, codePoint);
		if ((index == 0) && m_fallbackFace.isLoaded())
		{
			if (const FT_UInt fallbackIndex = FT_Get_Char_Index(m_fallbackFace.face, codePoint); fallbackIndex != 0)
			{
				return {m_fallbackFace.face, fallbackIndex};
			}
		}
		return {m_face.face, index};
	}

	FT_GlyphSlot FontData::loadRenderedGlyph(const FT_Face face, const uint32 glyphIndex, const Point maxSize) const
	{
		if (FT_Load_Glyph(face, glyphIndex, FT_Int32(loadFlags())) != 0)
		{
			return nullptr;
		}
		const FT_GlyphSlot slot = face->glyph;
		if (m_bold)
		{
			FT_GlyphSlot_Embolden(slot);
		}
		if (m_italic)
		{
			FT_GlyphSlot_Oblique(slot);
		}
		// An embedded bitmap (only with the bitmap style bit) is already rendered.
		if (slot->format != FT_GLYPH_FORMAT_BITMAP)
		{
			const Point least = detail::MinimumBitmapSize(slot);
			if ((least.x > maxSize.x) || (least.y > maxSize.y) || (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0))
			{
				return nullptr;
			}
		}
		return slot;
	}

	uint64 FontData::paintedAreaLimit() const noexcept
	{
		return uint64(AtlasWidth(m_fontSize)) * MaxAtlasHeight;
	}

	const PaintedGlyph* FontData::paintedGlyph(const FT_Face face, const uint32 glyphIndex)
	{
		const uint64 key = (uint64{face == m_fallbackFace.face} << 32) | glyphIndex;
		if (const auto it = m_paintedGlyphs.find(key); it != m_paintedGlyphs.end())
		{
			return &it->second;
		}
		if (m_unpaintable.contains(key))
		{
			return nullptr;
		}
		++m_glyphLoadCount;
		// A glyph image passing the image side would be empty: such a glyph is not rendered either.
		const FT_GlyphSlot slot = loadRenderedGlyph(face, glyphIndex, Point{int32(Image::MaxSide), MaxGlyphRows});
		if (!slot)
		{
			m_unpaintable.insert(key);
			return nullptr;
		}
		// Kept as the atlas keeps it: cut at the atlas's right edge, and charged the area it takes there (its
		// width and the gap beside it, at most a whole row, by its rows and the gap below). Past one atlas's area
		// a new glyph is refused, as a full atlas refuses it.
		const FT_Bitmap& bitmap = slot->bitmap;
		const uint32 atlasWidth = uint32(AtlasWidth(m_fontSize));
		const uint32 columns = std::min<uint32>(bitmap.width, atlasWidth - 2);
		const uint64 area = std::min<uint64>(uint64{columns} + 4, atlasWidth) * (uint64{bitmap.rows} + 4);
		if (paintedAreaLimit() - m_paintedArea < area)
		{
			m_unpaintable.insert(key);
			return nullptr;
		}
		PaintedGlyph glyph;
		glyph.image = Image{size_t(columns), size_t(bitmap.rows), Transparent};
		if (!glyph.image.isEmpty())
		{
			detail::ForEachCoverage(bitmap,
			                        [&](const uint32 x, const uint32 y, const uint8 coverage)
			                        {
				                        if (x < columns)
				                        {
					                        glyph.image(x, y).a = coverage;
				                        }
			                        });
		}
		glyph.left = slot->bitmap_left;
		glyph.top = slot->bitmap_top;
		glyph.width = int32(bitmap.width);
		glyph.advance = int64(slot->metrics.horiAdvance / 64);
		m_paintedArea += area;
		return &m_paintedGlyphs.emplace(key, std::move(glyph)).first->second;
	}

	bool FontData::renderGlyph(const FT_Face face, const uint32 glyphIndex)
	{
		++m_glyphLoadCount;
		// A glyph wider than the atlas is cut, not refused.
		const FT_GlyphSlot slot = loadRenderedGlyph(face, glyphIndex, Point{INT32_MAX, MaxGlyphRows});
		if (!slot)
		{
			return false;
		}
		const FT_Bitmap& bitmap = slot->bitmap;
		const int32 width = int32(bitmap.width), rows = int32(bitmap.rows);

		if (m_atlas.isEmpty())
		{
			// Address space for the tallest atlas up front: growing then never copies the rows already there,
			// and pages are only touched as rows are added.
			m_atlas.pixels().reserve(size_t(AtlasWidth(m_fontSize)) * MaxAtlasHeight);
			m_atlas.resize(size_t(AtlasWidth(m_fontSize)), 256, Transparent);
		}
		m_penPos.x += 2;
		if (int64(m_penPos.x) + 2 + width > int64(m_atlas.width()))
		{
			// The next row lies one vertical advance lower, and never higher than 4 pixels below the row's
			// tallest glyph. A damaged face's advance counts as 0 when negative and as the glyph's own height
			// when no atlas could hold it: it would otherwise stack rows over each other, move the cursor above
			// the atlas, or end the atlas. Past the last row every glyph is refused anyway.
			const int64 vertAdvance = slot->metrics.vertAdvance / 64;
			const int64 advance = (vertAdvance < 0) ? 0 : (vertAdvance > MaxAtlasHeight) ? rows : vertAdvance;
			const int64 next = std::max<int64>(m_penPos.y + advance, m_rowBottom) + 4;
			m_penPos.x = 2;
			m_penPos.y = int32(std::min<int64>(next, MaxAtlasHeight));
			m_rowBottom = m_penPos.y;
		}
		if (int64(m_penPos.y) + rows + 2 > int64(m_atlas.height()))
		{
			const int64 newHeight = ((int64(m_penPos.y) + rows + 257) / 256) * 256;
			if (MaxAtlasHeight < newHeight)
			{
				return false;
			}
			m_atlas.resizeRows(size_t(newHeight), Transparent);
		}
		m_rowBottom = std::max(m_rowBottom, m_penPos.y + rows);

		// A glyph wider than the atlas is cut at its right edge rather than written past it; its rectangle
		// keeps to the atlas too.
		const int32 columns = std::min(width, int32(m_atlas.width()) - m_penPos.x);
		GlyphInfo info;
		info.bitmapRect = Rect{m_penPos.x, m_penPos.y, columns, rows};
		info.offset = Point{slot->bitmap_left, m_ascent - slot->bitmap_top};
		info.bearingY = slot->bitmap_top;
		info.xAdvance = int32(slot->metrics.horiAdvance / 64);
		info.yAdvance = int32(slot->metrics.vertAdvance / 64);

		const Rect target = info.bitmapRect;
		if ((target.x < 0) || (target.y < 0) || (int64(target.x) + target.w > int64(m_atlas.width())) ||
		    (int64(target.y) + target.h > int64(m_atlas.height())))
		{
			return false;
		}
		detail::ForEachCoverage(bitmap,
		                        [&](const uint32 column, const uint32 row, const uint8 coverage)
		                        {
			                        if ((int64(column) < target.w) && (int64(row) < target.h))
			                        {
				                        m_atlas(size_t(target.x) + column, size_t(target.y) + row).a = coverage;
			                        }
		                        });

		m_penPos.x += width + 2;
		m_glyphs.push_back(info);
		m_textureDirty = true;
		return true;
	}

	void FontData::updateTexture()
	{
		if (!m_textureDirty)
		{
			return;
		}
		if (m_texture.size() == m_atlas.size())
		{
			m_texture.fill(m_atlas);
		}
		else
		{
			const bool wasEmpty = m_texture.isEmpty();
			const Point oldSize = wasEmpty ? Point{0, 0} : m_texture.size();
			// The old texture is released before the grown one is made, so the two are not held at once.
			m_texture.release();
			m_texture = DynamicTexture{m_atlas, TextureDesc::UnmippedSRGB};
			if (wasEmpty)
			{
				LOG_DEBUG(Format(U"ℹ️ Created font texture (size: ", m_atlas.width(), U"x", m_atlas.height(), U")"));
			}
			else
			{
				LOG_DEBUG(Format(U"ℹ️ Font texture resized (", oldSize.x, U"x", oldSize.y, U" -> ", m_atlas.width(),
				                 U"x", m_atlas.height(), U")"));
			}
		}
		m_textureDirty = false;
	}

	const Texture& FontData::getTexture()
	{
		updateTexture();
		return m_texture;
	}
} // namespace orb
