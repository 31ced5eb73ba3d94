/*
 * Declares the font service that creates fonts from a file path or a built-in Typeface, keeps them
 * in a handle table under an AssetID, and answers every metric, glyph, measuring, drawing and
 * image-painting call by that ID. Three faces live outside the table: one for colour emoji and two
 * for icons. They back the emoji and icon rendering calls. The file table at the end is shared
 * with the distance-field service, which turns a Typeface into a file by indexing it, so a
 * Typeface counts only while it lies inside the eleven rows.
 */
#pragma once
#include <memory>
#include "FontData.hpp"
#include "FontFace.hpp"
#include "IOrbakFont.hpp"

namespace orb
{
	class CFont final : public IOrbakFont
	{
	public:
		CFont();
		~CFont() override;
		void init() override;

		Image renderEmoji(StringView emoji) override;
		Image renderEmojiSilhouette(StringView emoji) override;
		Image renderIcon(uint32 code, int32 size) override;
		const FontFace* getIconFace(uint32 code) override;

		AssetID create(const String& path, int32 fontSize, FontStyle style) override;
		// Unlike the path overload, the font file comes from a row of EngineFontFiles.
		AssetID create(Typeface typeface, int32 fontSize, FontStyle style) override;
		void release(AssetID id) override;

		const String& getFamilyName(AssetID id) override;
		const String& getStyleName(AssetID id) override;
		int32 getFontSize(AssetID id) override;
		int32 getAscent(AssetID id) override;
		int32 getDescent(AssetID id) override;

		Array<Glyph> getGlyphs(AssetID id, StringView text) override;
		Array<Glyph> getVerticalGlyphs(AssetID id, StringView text) override;
		GlyphOutline getGlyphOutline(AssetID id, uint32 codePoint) override;
		const Texture& getTexture(AssetID id) override;

		RectF boundingRect(AssetID id, StringView text, double lineSpacing) override;
		RectF region(AssetID id, StringView text, double lineSpacing) override;
		Array<int32> getXAdvances(AssetID id, StringView text) override;
		bool draw(AssetID id, StringView text, const RectF& area, const ColorF& color, double lineSpacing) override;
		RectF draw(AssetID id, StringView text, const Vec2& pos, const ColorF& color, double lineSpacing) override;
		Rect paint(AssetID id, Image& dst, StringView text, Point pos, const Color& color,
		           double lineSpacing) override;
		Rect overwrite(AssetID id, Image& dst, StringView text, Point pos, const Color& color,
		               double lineSpacing) override;

		// Tests: the record behind an ID (the null font for an ID the table does not hold).
		[[nodiscard]] FontData& getFontDataForTest(AssetID id) { return data(id); }

	private:
		[[nodiscard]] FontData& data(AssetID id);
		bool loadColorEmojiFace();
		bool loadIconFaces();
		// The colour glyph of an emoji text, loaded into the emoji face's slot; false when it has none.
		bool loadEmojiGlyph(StringView emoji);

		// FreeType library handle, nullptr until one exists.
		FT_Library m_library = nullptr;
		// These faces are kept apart from m_fonts, so release() of an AssetID never reaches them.
		FontFace m_colorEmoji;
		FontFace m_iconSolid;
		FontFace m_iconBrands;
		// The created fonts; the label tells this table apart from the distance-field one, which
		// uses its own.
		AssetHandleManager<FontData> m_fonts{U"Font"};
	};

	// The built-in font files, relative to "engine/font/"; a Typeface is a row.
	inline constexpr StringView EngineFontFiles[11] = {
	    U"mplus/mplus-1p-thin.ttf",      U"mplus/mplus-1p-light.ttf",          U"mplus/mplus-1p-regular.ttf",
	    U"mplus/mplus-1p-medium.ttf",    U"mplus/mplus-1p-bold.ttf",           U"mplus/mplus-1p-heavy.ttf",
	    U"mplus/mplus-1p-black.ttf",     U"noto/NotoEmoji-Regular.ttf",        U"noto/NotoColorEmoji.ttf",
	    U"fontawesome/fontawesome-solid.otf", U"fontawesome/fontawesome-brands.otf",
	};
} // namespace orb
