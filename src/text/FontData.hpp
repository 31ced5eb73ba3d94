#pragma once
// The record behind one font ID: a face at one pixel size with its monochrome emoji fallback, the metrics, the
// glyph cache (a CPU atlas mirrored by a dynamic texture), and the glyphs kept for painting text into images.
#include <utility>
#include "FontFace.hpp"
#include "FontTypes.hpp"
#include "Glyph.hpp"
#include "foundation/Color.hpp"
#include "foundation/Hash.hpp"
#include "foundation/Optional.hpp"
#include "graphics/DynamicTexture.hpp"
#include "image/Image.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	struct GlyphInfo
	{
		Rect bitmapRect{0, 0, 0, 0};
		// The bitmap's top-left corner from the pen at the top of the line.
		Point offset{0, 0};
		int32 bearingY = 0;
		int32 xAdvance = 0;
		int32 yAdvance = 0;
		int32 index = 0;
	};

	// A glyph kept for painting into images: its coverage as white pixels, no wider than the atlas holds one.
	struct PaintedGlyph
	{
		Image image;
		int32 left = 0;
		int32 top = 0;
		// The rendered bitmap's whole width, for the painted rectangle.
		int32 width = 0;
		int64 advance = 0;
	};

	struct GlyphCodeHasher
	{
		[[nodiscard]] std::size_t operator()(const uint32 key) const noexcept
		{
			return static_cast<std::size_t>(Hash::FNV1a(key));
		}
	};

	class FontData : Uncopyable
	{
	public:
		// The null font: initialised, without faces.
		FontData();
		FontData(FT_Library library, const String& path, const String& fallbackPath, int32 size, FontStyle style);
		~FontData();

		[[nodiscard]] bool isInitialized() const noexcept { return m_initialized; }

		// Renders every code point of the text that has no glyph yet; false only without a face.
		bool prepareGlyphs(StringView text);
		// The same for vertical layout (keys with bit 31 set, the face's 'vert' substitutes).
		bool prepareVerticalGlyphs(StringView text);
		// Brings the atlas texture up to date.
		void updateTexture();

		[[nodiscard]] const String& getFamilyName() const noexcept { return m_familyName; }
		[[nodiscard]] const String& getStyleName() const noexcept { return m_styleName; }
		[[nodiscard]] int32 getFontSize() const noexcept { return m_fontSize; }
		[[nodiscard]] int32 getAscent() const noexcept { return m_ascent; }
		[[nodiscard]] int32 getDescent() const noexcept { return m_descent; }
		[[nodiscard]] int32 getHeight() const noexcept { return m_height; }
		[[nodiscard]] int32 getTabWidth() const noexcept { return m_tabWidth; }
		[[nodiscard]] const Texture& getTexture();
		[[nodiscard]] const Image& getAtlas() const noexcept { return m_atlas; }
		[[nodiscard]] const Array<GlyphInfo>& getGlyphInfos() const noexcept { return m_glyphs; }
		[[nodiscard]] uint64 verticalTableSize() const noexcept { return m_verticalGlyphTable.size(); }
		// How many entries (records, indices, covered glyphs) reading the vertical table took.
		[[nodiscard]] uint64 verticalTableReads() const noexcept { return m_verticalTableReads; }
		// How many glyphs were loaded for the atlas or for painting, refused ones included.
		[[nodiscard]] uint64 glyphLoadCount() const noexcept { return m_glyphLoadCount; }
		// The atlas area the glyphs kept for painting are charged, in pixels; never more than paintedAreaLimit().
		[[nodiscard]] uint64 paintedArea() const noexcept { return m_paintedArea; }
		[[nodiscard]] uint64 paintedAreaLimit() const noexcept;
		// The cached glyph of a key; null when it has none (never rendered, or rendering failed).
		[[nodiscard]] const GlyphInfo* findGlyph(uint32 key) const;

		// Text layout (TextLayout.cpp).
		[[nodiscard]] RectF boundingRect(StringView text, double lineSpacing);
		[[nodiscard]] RectF region(StringView text, double lineSpacing);
		[[nodiscard]] Array<int32> getXAdvances(StringView text);
		RectF draw(StringView text, const Vec2& pos, const ColorF& color, double lineSpacing);
		bool draw(StringView text, const RectF& area, const ColorF& color, double lineSpacing);
		Rect paint(Image& dst, StringView text, Point pos, const Color& color, double lineSpacing, bool overwrite);

		// Glyph queries (GlyphQueries.cpp).
		[[nodiscard]] Array<Glyph> getGlyphs(StringView text);
		[[nodiscard]] Array<Glyph> getVerticalGlyphs(StringView text);
		[[nodiscard]] GlyphOutline getGlyphOutline(uint32 codePoint) const;

	private:
		// The face that has the code point (the fallback when only it has one) and its glyph index there; the
		// font's own face and index 0 when neither has it.
		[[nodiscard]] std::pair<FT_Face, uint32> findFaceGlyph(char32 codePoint) const;
		// The glyph loaded with the font's flags and synthetic styles and rendered to a bitmap; null on a
		// FreeType error, or when the bitmap would be wider or taller than allowed (refused before rendering).
		FT_GlyphSlot loadRenderedGlyph(FT_Face face, uint32 glyphIndex, Point maxSize) const;
		// The glyph for painting into an image, rendered on first use and kept, bounded as the atlas bounds it and
		// by the image side; null when refused, and a refused glyph is remembered and never loaded again.
		const PaintedGlyph* paintedGlyph(FT_Face face, uint32 glyphIndex);
		bool renderGlyph(FT_Face face, uint32 glyphIndex);
		// The index of the glyph just added to the atlas, or RefusedGlyph when it could not be.
		uint32 addGlyph(FT_Face face, uint32 glyphIndex);
		// Renders the notdef glyph once; its index, or RefusedGlyph when it cannot be rendered (also only tried
		// once).
		uint32 nullCharacter();
		void buildVerticalTable();
		uint32 loadFlags() const noexcept;
		[[nodiscard]] Array<Glyph> makeGlyphs(StringView text, bool vertical);

		// Marks a key whose glyph could not be added: it has no glyph, and is not rendered again.
		static constexpr uint32 RefusedGlyph = UINT32_MAX;

		HashTable<uint32, uint32, GlyphCodeHasher> m_glyphIndexTable;
		HashTable<uint16, uint16> m_verticalGlyphTable;
		bool m_verticalTableBuilt = false;
		uint64 m_verticalTableReads = 0;
		FontFace m_face;
		FontFace m_fallbackFace;
		Array<GlyphInfo> m_glyphs;
		Optional<uint32> m_nullCharacterIndex;
		bool m_nullCharacterRefused = false;
		uint64 m_glyphLoadCount = 0;
		// Glyphs kept for painting and glyphs painting refused (keys: the glyph index, bit 32 set for the
		// fallback face's).
		HashTable<uint64, PaintedGlyph> m_paintedGlyphs;
		HashSet<uint64> m_unpaintable;
		uint64 m_paintedArea = 0;
		String m_familyName;
		String m_styleName;
		int32 m_fontSize = 0;
		int32 m_height = 0;
		int32 m_ascent = 0;
		int32 m_descent = 0;
		int32 m_tabWidth = 0;
		bool m_bold = false;
		bool m_italic = false;
		bool m_noBitmap = true;
		Point m_penPos{0, 2};
		// The lowest bitmap row taken in the cursor's atlas row.
		int32 m_rowBottom = 2;
		Image m_atlas;
		bool m_textureDirty = false;
		DynamicTexture m_texture;
		bool m_initialized = false;
	};

	namespace detail
	{
		// Code points that take no space and draw nothing: controls other than tab and line feed, and C1.
		[[nodiscard]] constexpr bool IsSkippedCodePoint(const char32 c) noexcept
		{
			return ((c <= 31) && (c != U'\t') && (c != U'\n')) || ((0x7F <= c) && (c <= 0x9F));
		}
	} // namespace detail
} // namespace orb
