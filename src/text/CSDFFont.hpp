/*
 * Declares the distance-field font service: one FreeType library, a table of SDFFontData records
 * reached by AssetID, and create overloads that each return either a new ID or
 * detail::NullAssetID.
 */
#pragma once
#include <memory>
#include "IOrbakSDFFont.hpp"
#include "SDFFontData.hpp"

namespace orb
{
	class CSDFFont final : public IOrbakSDFFont
	{
	public:
		CSDFFont();
		~CSDFFont() override;
		void init() override;

		// The cache overloads also load the atlas from cache.imagePath and cache.jsonPath, and
		// they fail when those do not load.
		AssetID create(const MSDFFontCache& cache, const String& path, int32 baseSize, FontStyle style) override;
		AssetID create(const MSDFFontCache& cache, Typeface typeface, int32 baseSize, FontStyle style) override;
		AssetID create(const String& path, int32 baseSize, FontStyle style) override;
		// Typeface overloads accept only rows of EngineFontFiles.
		AssetID create(Typeface typeface, int32 baseSize, FontStyle style) override;
		void release(AssetID id) override;

		const String& getFamilyName(AssetID id) override;
		const String& getStyleName(AssetID id) override;
		int32 getBaseSize(AssetID id) override;
		double getAscender(AssetID id) override;
		double getDescender(AssetID id) override;
		double getHeight(AssetID id) override;

		bool preload(AssetID id, StringView text) override;
		bool saveGlyphs(AssetID id, StringView imagePath, StringView jsonPath) override;
		Array<SDFGlyph> getGlyphs(AssetID id, StringView text) override;
		const DynamicTexture& getTexture(AssetID id) override;

		RectF boundingRect(AssetID id, double fontSize, StringView text, double lineSpacing) override;
		RectF region(AssetID id, double fontSize, StringView text, double lineSpacing) override;
		Array<double> getXAdvances(AssetID id, double fontSize, StringView text) override;
		RectF draw(AssetID id, double fontSize, StringView text, const Vec2& pos, const ColorF& color,
		           double lineSpacing) override;

		// Tests: the record behind an ID (the null font for an ID the table does not hold).
		[[nodiscard]] SDFFontData& getFontDataForTest(AssetID id) { return data(id); }
		// How many records the table holds, for tests of create() and release().
		[[nodiscard]] uint64 fontCountForTest() const { return m_fonts.size(); }

	private:
		[[nodiscard]] SDFFontData& data(AssetID id);
		// Adds a font whose face loaded (and, with a cache, whose cache loaded); 0 otherwise.
		AssetID add(std::unique_ptr<SDFFontData> font);

		// Made by init(); the destructor shuts it down after destroying m_fonts.
		FT_Library m_library = nullptr;
		// Label for this table; each entry's description comes from add().
		AssetHandleManager<SDFFontData> m_fonts{U"SDFFont"};
	};
} // namespace orb
