#pragma once
// The record behind one SDF font ID: a face whose glyphs are rendered once, at the base size, as multi-channel
// distance fields into a colour atlas (mirrored by an SDF texture), and text laid out at any size by scaling.
// Glyphs are read only through the code-point table, whose every entry names a glyph inside the atlas.
#include "FontFace.hpp"
#include "FontTypes.hpp"
#include "SDFFontTypes.hpp"
#include "foundation/Color.hpp"
#include "foundation/Hash.hpp"
#include "foundation/Optional.hpp"
#include "graphics/DynamicTexture.hpp"
#include "image/Image.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	struct SDFGlyphInfo
	{
		// Lengths in pixels at the base size.
		RectF bitmapRect{0, 0, 0, 0};
		// The bitmap's top-left corner from the pen at the top of the line.
		Vec2 offset{0, 0};
		double bearingY = 0;
		double xAdvance = 0;
		double yAdvance = 0;
	};

	class SDFFontData : Uncopyable
	{
	public:
		// The null font: initialised, without faces.
		explicit SDFFontData(FT_Library library);
		SDFFontData(FT_Library library, const String& path, const String& fallbackPath, int32 baseSize,
		            FontStyle style);
		~SDFFontData();

		[[nodiscard]] bool isInitialized() const noexcept { return m_initialized; }

		// Renders every code point of the text that has no glyph yet; false only without a face.
		bool prepareGlyphs(StringView text);
		bool preload(StringView text) { return prepareGlyphs(text); }

		RectF draw(double fontSize, StringView text, const Vec2& pos, const ColorF& color, double lineSpacing);
		[[nodiscard]] RectF boundingRect(double fontSize, StringView text, double lineSpacing);
		[[nodiscard]] RectF region(double fontSize, StringView text, double lineSpacing);
		[[nodiscard]] Array<double> getXAdvances(double fontSize, StringView text);
		[[nodiscard]] Array<SDFGlyph> getGlyphs(StringView text);

		// The glyph cache: the atlas image beside a JSON description of the font and its glyphs.
		bool saveGlyphs(StringView imagePath, StringView jsonPath) const;
		// Only for a font that has no glyphs yet; false, and the font unchanged, when the pair does not load or
		// does not belong to this font.
		bool loadGlyphs(const String& imagePath, const String& jsonPath);

		[[nodiscard]] const String& getFamilyName() const noexcept { return m_familyName; }
		[[nodiscard]] const String& getStyleName() const noexcept { return m_styleName; }
		[[nodiscard]] int32 getBaseSize() const noexcept { return m_baseSize; }
		[[nodiscard]] double getAscender() const noexcept { return m_ascender; }
		[[nodiscard]] double getDescender() const noexcept { return m_descender; }
		[[nodiscard]] double getHeight() const noexcept { return m_height; }
		[[nodiscard]] double getTabWidth() const noexcept { return m_tabWidth; }
		[[nodiscard]] double getScale() const noexcept { return m_scale; }
		[[nodiscard]] const DynamicTexture& getTexture() const noexcept { return m_texture; }
		[[nodiscard]] const Image& getAtlas() const noexcept { return m_atlas; }
		[[nodiscard]] Point getPenPos() const noexcept { return m_penPos; }
		[[nodiscard]] const Array<SDFGlyphInfo>& getGlyphInfos() const noexcept { return m_glyphs; }
		[[nodiscard]] const Optional<uint32>& getNullCharacterIndex() const noexcept { return m_nullCharacterIndex; }
		// The glyph of a code point; null when it has none (never rendered, or rendering failed).
		[[nodiscard]] const SDFGlyphInfo* findGlyph(char32 codePoint) const;
		// Tests: how many code points have a glyph.
		[[nodiscard]] uint64 mappedCount() const noexcept { return m_glyphIndexTable.size(); }

	private:
		bool renderGlyph(FT_Face face, uint32 glyphIndex);
		void refreshTexture();

		uint64 m_resourceSize = 0;
		const void* m_resourceData = nullptr;
		FontFace m_face;
		FontFace m_fallbackFace;
		String m_familyName;
		String m_styleName;
		int32 m_baseSize = 0;
		double m_scale = 1.0;
		double m_ascender = 0;
		double m_descender = 0;
		double m_height = 0;
		double m_tabWidth = 0;
		bool m_bold = false;
		bool m_italic = false;
		Image m_atlas;
		Point m_penPos{0, 1};
		// The lowest bitmap row taken in the cursor's atlas row.
		int32 m_rowBottom = 1;
		DynamicTexture m_texture;
		HashTable<char32, uint32> m_glyphIndexTable;
		Array<SDFGlyphInfo> m_glyphs;
		Optional<uint32> m_nullCharacterIndex;
		bool m_initialized = false;
	};
} // namespace orb
