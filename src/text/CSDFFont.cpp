/*
 * Implements the distance-field font service. Each created font is an SDFFontData record built on
 * the one FreeType library from init(), stored in a handle table and then reached by AssetID for
 * every query, preload, save, measuring and drawing call. Fonts come from a file path or from a
 * built-in Typeface resolved in the engine's cached font directory, and every font is handed the
 * same fallback file. The cache overloads also fill the glyph atlas from a saved image and JSON
 * pair and refuse the font when that fails. init() must run first, since it creates the library
 * and the table's null record.
 */
#include "CSDFFont.hpp"
#include <ft2build.h>
#include FT_FREETYPE_H
#include "CFont.hpp"
#include "foundation/Error.hpp"
#include "foundation/Resource.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakSDFFont* IOrbakSDFFont::Create() { return new CSDFFont(); }

	namespace
	{
		// Row of EngineFontFiles handed to every font as its fallback file.
		constexpr size_t FallbackRow = 7;

		[[nodiscard]] String CachedFontPath(const size_t row)
		{
			return EngineCacheDirectory() + U"font/" + EngineFontFiles[row];
		}

		// Only the rows of the font table name a file.
		[[nodiscard]] bool IsTypefaceRow(const Typeface typeface)
		{
			// Rejects a Typeface cast from outside 0..10, which would read past the table.
			return (0 <= int32(typeface)) && (int32(typeface) < int32(std::size(EngineFontFiles)));
		}
	} // namespace

	CSDFFont::CSDFFont() = default;

	CSDFFont::~CSDFFont()
	{
		LOG_TRACE(U"CSDFFont::~CSDFFont()");
		// The fonts go first: each was built with m_library, which is shut down only after them.
		m_fonts.destroy();
		if (m_library)
		{
			FT_Done_FreeType(m_library);
		}
	}

	void CSDFFont::init()
	{
		LOG_TRACE(U"CSDFFont::init()");
		if (FT_Init_FreeType(&m_library) != 0)
		{
			// Cleared so the destructor skips FT_Done_FreeType for a library that was never made.
			m_library = nullptr;
			throw EngineError{U"FT_Init_FreeType() faild"};
		}
		auto nullFont = std::make_unique<SDFFontData>(m_library);
		if (!nullFont->isInitialized())
		{
			throw EngineError{U"Null SDFFont initialization failed"};
		}
		// Reached only once the null font has initialized; otherwise init() has already thrown.
		m_fonts.setNullData(std::move(nullFont));
		LOG_INFO(U"ℹ️ CSDFFont initialized");
	}

	AssetID CSDFFont::add(std::unique_ptr<SDFFontData> font)
	{
		// The label reads like (`Family Style` baseSize: 32), filled from the record's own names
		// and base size.
		const String description = Format(U"(`", font->getFamilyName(), U" ", font->getStyleName(),
		                                  U"` baseSize: ", font->getBaseSize(), U")");
		return m_fonts.add(std::move(font), description);
	}

	AssetID CSDFFont::create(const MSDFFontCache& cache, const String& path, const int32 baseSize,
	                         const FontStyle style)
	{
		auto font = std::make_unique<SDFFontData>(m_library, path, CachedFontPath(FallbackRow), baseSize, style);
		// A cache that does not load leaves no font: there is no fall back to an empty atlas.
		if (!font->isInitialized() || !font->loadGlyphs(cache.imagePath, cache.jsonPath))
		{
			return detail::NullAssetID;
		}
		return add(std::move(font));
	}

	AssetID CSDFFont::create(const MSDFFontCache& cache, const Typeface typeface, const int32 baseSize,
	                         const FontStyle style)
	{
		if (!IsTypefaceRow(typeface))
		{
			return detail::NullAssetID;
		}
		// Only the font file comes from the table; the atlas files still come from the cache.
		return create(cache, CachedFontPath(size_t(typeface)), baseSize, style);
	}

	AssetID CSDFFont::create(const String& path, const int32 baseSize, const FontStyle style)
	{
		auto font = std::make_unique<SDFFontData>(m_library, path, CachedFontPath(FallbackRow), baseSize, style);
		// Unlike the cache overload, only the face has to load.
		if (!font->isInitialized())
		{
			return detail::NullAssetID;
		}
		return add(std::move(font));
	}

	AssetID CSDFFont::create(const Typeface typeface, const int32 baseSize, const FontStyle style)
	{
		if (!IsTypefaceRow(typeface))
		{
			return detail::NullAssetID;
		}
		return create(CachedFontPath(size_t(typeface)), baseSize, style);
	}

	void CSDFFont::release(const AssetID id)
	{
		m_fonts.erase(id);
	}

	// Every per-font call below resolves its ID here and hands back the record's result unchanged.
	SDFFontData& CSDFFont::data(const AssetID id)
	{
		return *m_fonts[id];
	}

	const String& CSDFFont::getFamilyName(const AssetID id) { return data(id).getFamilyName(); }
	const String& CSDFFont::getStyleName(const AssetID id) { return data(id).getStyleName(); }
	int32 CSDFFont::getBaseSize(const AssetID id) { return data(id).getBaseSize(); }
	double CSDFFont::getAscender(const AssetID id) { return data(id).getAscender(); }
	double CSDFFont::getDescender(const AssetID id) { return data(id).getDescender(); }
	double CSDFFont::getHeight(const AssetID id) { return data(id).getHeight(); }

	bool CSDFFont::preload(const AssetID id, const StringView text) { return data(id).preload(text); }
	// Takes the same kind of image and JSON pair that loadGlyphs() reads in the cache overloads of
	// create().
	bool CSDFFont::saveGlyphs(const AssetID id, const StringView imagePath, const StringView jsonPath)
	{
		return data(id).saveGlyphs(imagePath, jsonPath);
	}
	Array<SDFGlyph> CSDFFont::getGlyphs(const AssetID id, const StringView text) { return data(id).getGlyphs(text); }
	const DynamicTexture& CSDFFont::getTexture(const AssetID id) { return data(id).getTexture(); }

	// The size comes with each measuring or drawing call, while the base size stays fixed per
	// record.
	RectF CSDFFont::boundingRect(const AssetID id, const double fontSize, const StringView text,
	                             const double lineSpacing)
	{
		return data(id).boundingRect(fontSize, text, lineSpacing);
	}
	RectF CSDFFont::region(const AssetID id, const double fontSize, const StringView text, const double lineSpacing)
	{
		return data(id).region(fontSize, text, lineSpacing);
	}
	Array<double> CSDFFont::getXAdvances(const AssetID id, const double fontSize, const StringView text)
	{
		return data(id).getXAdvances(fontSize, text);
	}
	RectF CSDFFont::draw(const AssetID id, const double fontSize, const StringView text, const Vec2& pos,
	                     const ColorF& color, const double lineSpacing)
	{
		return data(id).draw(fontSize, text, pos, color, lineSpacing);
	}
} // namespace orb
