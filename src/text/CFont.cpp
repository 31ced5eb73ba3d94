/*
 * Owns the FreeType library, the font assets kept under AssetIDs, and three extra faces: colour
 * emoji, solid icons and brand icons. init() must run before fonts are created. It opens the
 * library, writes the built-in font files into the cache folder, opens the extra faces if they are
 * present and installs the null font. Each per-id query looks up its FontData through data() and
 * forwards to it. The emoji and icon methods render a single glyph from the extra faces into an
 * Image.
 */
#include "CFont.hpp"
#include "FreeTypeBitmap.hpp"
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>
#include <cmath>
#include "foundation/Error.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Format.hpp"
#include "foundation/Resource.hpp"
#include "graphics/Texture.hpp"
#include "image/Image.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	// The object is returned without a FreeType library; init() is what opens one.
	IOrbakFont* IOrbakFont::Create() { return new CFont(); }

	namespace
	{
		// Rows of EngineFontFiles that hold the special faces; CachedFontPath joins a row's file
		// name to the cache font folder.
		constexpr size_t ColorEmojiRow = 8, IconSolidRow = 9, IconBrandsRow = 10, FallbackRow = 7;

		[[nodiscard]] String FontFolder()
		{
			return EngineCacheDirectory() + U"font/";
		}

		[[nodiscard]] String CachedFontPath(const size_t row)
		{
			return FontFolder() + EngineFontFiles[row];
		}

		// Makes the decompressed copy of every built-in font that is missing from the cache; a copy already
		// there is kept as it is, a resource left out of the build is skipped.
		bool ExtractFontFiles()
		{
			for (const StringView name : EngineFontFiles)
			{
				const String resource = Resource(U"engine/font/" + name + U".zstdcmp");
				if (!detail::PrepareCachedCopy(resource, FontFolder() + name))
				{
					// The first failure ends the loop, so later fonts are left unprepared, and
					// init() treats this as fatal.
					return false;
				}
			}
			return true;
		}
	} // namespace

	CFont::CFont() = default;

	// Assets and faces are released before FT_Done_FreeType, because FreeType faces belong to the
	// library they were opened with.
	CFont::~CFont()
	{
		LOG_TRACE(U"CFont::~CFont()");
		m_fonts.destroy();
		m_colorEmoji.destroy();
		m_iconSolid.destroy();
		m_iconBrands.destroy();
		if (m_library)
		{
			FT_Done_FreeType(m_library);
		}
	}

	void CFont::init()
	{
		LOG_TRACE(U"CFont::init()");
		if (FT_Init_FreeType(&m_library) != 0)
		{
			// Cleared so the destructor does not call FT_Done_FreeType on a library that never
			// opened.
			m_library = nullptr;
			throw EngineError{U"FT_Init_FreeType() faild"};
		}
		if (!ExtractFontFiles())
		{
			throw EngineError{U"ExtractFontFiles() faild"};
		}
		// The emoji and icon faces are optional: a failure is only logged, and the methods that
		// use them check isLoaded() first.
		if (!loadColorEmojiFace())
		{
			LOG_INFO(U"ℹ️ ColorEmoji not included");
		}
		if (!loadIconFaces())
		{
			LOG_INFO(U"ℹ️ Icon font not included");
		}
		auto nullFont = std::make_unique<FontData>();
		if (!nullFont->isInitialized())
		{
			throw EngineError{U"Null Font initialization failed"};
		}
		m_fonts.setNullData(std::move(nullFont));
		LOG_INFO(U"ℹ️ CFont initialized");
	}

	// Needs a CBDT colour-bitmap table and at least one fixed strike. It picks the strike whose
	// width is closest to 128, and a tie keeps the earlier strike. For widths 109 and 136 the gaps
	// are 19 and 8, so 136 is chosen.
	bool CFont::loadColorEmojiFace()
	{
		if (!m_colorEmoji.open(m_library, CachedFontPath(ColorEmojiRow)))
		{
			return false;
		}
		FT_Face face = m_colorEmoji.face;
		FT_ULong length = 0;
		if ((FT_Load_Sfnt_Table(face, FT_MAKE_TAG('C', 'B', 'D', 'T'), 0, nullptr, &length) != 0) || (length == 0) ||
		    (face->num_fixed_sizes < 1))
		{
			return false;
		}
		FT_Int best = 0;
		for (FT_Int i = 1; i < face->num_fixed_sizes; ++i)
		{
			if (std::abs(face->available_sizes[i].width - 128) < std::abs(face->available_sizes[best].width - 128))
			{
				best = i;
			}
		}
		if (FT_Select_Size(face, best) != 0)
		{
			return false;
		}
		m_colorEmoji.hbFont = hb_ft_font_create_referenced(face);
		return m_colorEmoji.hbFont != nullptr;
	}

	bool CFont::loadIconFaces()
	{
		// Both icon faces must open. If the solid face fails, the brands face is never opened.
		return m_iconSolid.open(m_library, CachedFontPath(IconSolidRow)) &&
		       m_iconBrands.open(m_library, CachedFontPath(IconBrandsRow));
	}

	AssetID CFont::create(const String& path, const int32 fontSize, const FontStyle style)
	{
		// Each font is also given the path of the cached fallback row.
		auto font = std::make_unique<FontData>(m_library, path, CachedFontPath(FallbackRow), fontSize, style);
		if (!font->isInitialized())
		{
			// A font that fails to initialise is dropped, and nothing is added to m_fonts.
			return detail::NullAssetID;
		}
		const String description =
		    Format(U"(`", font->getFamilyName(), U" ", font->getStyleName(), U"` size: ", fontSize, U")");
		return m_fonts.add(std::move(font), description);
	}

	AssetID CFont::create(const Typeface typeface, const int32 fontSize, const FontStyle style)
	{
		// Only the table's rows name a file.
		if ((int32(typeface) < 0) || (int32(std::size(EngineFontFiles)) <= int32(typeface)))
		{
			return detail::NullAssetID;
		}
		// The enum value is used directly as the EngineFontFiles row.
		return create(CachedFontPath(size_t(typeface)), fontSize, style);
	}

	void CFont::release(const AssetID id)
	{
		m_fonts.erase(id);
	}

	FontData& CFont::data(const AssetID id)
	{
		// Every per-id getter and drawing call below goes through this lookup.
		return *m_fonts[id];
	}

	const String& CFont::getFamilyName(const AssetID id) { return data(id).getFamilyName(); }
	const String& CFont::getStyleName(const AssetID id) { return data(id).getStyleName(); }
	int32 CFont::getFontSize(const AssetID id) { return data(id).getFontSize(); }
	int32 CFont::getAscent(const AssetID id) { return data(id).getAscent(); }
	int32 CFont::getDescent(const AssetID id) { return data(id).getDescent(); }

	Array<Glyph> CFont::getGlyphs(const AssetID id, const StringView text) { return data(id).getGlyphs(text); }
	Array<Glyph> CFont::getVerticalGlyphs(const AssetID id, const StringView text)
	{
		return data(id).getVerticalGlyphs(text);
	}
	GlyphOutline CFont::getGlyphOutline(const AssetID id, const uint32 codePoint)
	{
		return data(id).getGlyphOutline(codePoint);
	}
	const Texture& CFont::getTexture(const AssetID id) { return data(id).getTexture(); }

	RectF CFont::boundingRect(const AssetID id, const StringView text, const double lineSpacing)
	{
		return data(id).boundingRect(text, lineSpacing);
	}
	RectF CFont::region(const AssetID id, const StringView text, const double lineSpacing)
	{
		return data(id).region(text, lineSpacing);
	}
	Array<int32> CFont::getXAdvances(const AssetID id, const StringView text) { return data(id).getXAdvances(text); }
	bool CFont::draw(const AssetID id, const StringView text, const RectF& area, const ColorF& color,
	                 const double lineSpacing)
	{
		return data(id).draw(text, area, color, lineSpacing);
	}
	RectF CFont::draw(const AssetID id, const StringView text, const Vec2& pos, const ColorF& color,
	                  const double lineSpacing)
	{
		return data(id).draw(text, pos, color, lineSpacing);
	}
	Rect CFont::paint(const AssetID id, Image& dst, const StringView text, const Point pos, const Color& color,
	                  const double lineSpacing)
	{
		// paint and overwrite differ only in the last flag passed to FontData::paint.
		return data(id).paint(dst, text, pos, color, lineSpacing, false);
	}
	Rect CFont::overwrite(const AssetID id, Image& dst, const StringView text, const Point pos, const Color& color,
	                      const double lineSpacing)
	{
		return data(id).paint(dst, text, pos, color, lineSpacing, true);
	}

	// Leaves the rendered glyph in face->glyph for the caller to read. The text must shape to
	// exactly one glyph, and glyph 0, the missing-glyph slot, is refused. Only a BGRA colour
	// bitmap counts as success.
	bool CFont::loadEmojiGlyph(const StringView emoji)
	{
		if (!m_colorEmoji.isLoaded())
		{
			return false;
		}
		const Array<uint32> glyphs = m_colorEmoji.shape(emoji);
		if ((glyphs.size() != 1) || (glyphs[0] == 0))
		{
			return false;
		}
		FT_Face face = m_colorEmoji.face;
		if (FT_Load_Glyph(face, glyphs[0], FT_LOAD_COLOR) != 0)
		{
			return false;
		}
		// A picture past the image side limit is refused before it is rendered.
		const Point least = detail::MinimumBitmapSize(face->glyph);
		return (least.x <= int32(Image::MaxSide)) && (least.y <= int32(Image::MaxSide)) &&
		       (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) &&
		       (face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA);
	}

	Image CFont::renderEmoji(const StringView emoji)
	{
		if (!loadEmojiGlyph(emoji))
		{
			return Image{};
		}
		const FT_Bitmap& bitmap = m_colorEmoji.face->glyph->bitmap;
		Image image{size_t(bitmap.width), size_t(bitmap.rows)};
		// A strike past the image side limit gives the empty image, which has no pixel to write.
		if (image.isEmpty())
		{
			return Image{};
		}
		for (uint32 y = 0; y < bitmap.rows; ++y)
		{
			// Rows are pitch bytes apart, and each pixel takes four bytes in blue, green, red,
			// alpha order.
			const uint8* src = bitmap.buffer + int64(bitmap.pitch) * y;
			for (uint32 x = 0; x < bitmap.width; ++x, src += 4)
			{
				const uint8 a = src[3];
				Color& pixel = image(x, y);
				// Fully clear pixels and pixels with alpha 254 or 255 are copied without scaling.
				if ((a == 0) || (253 < a))
				{
					pixel = Color{src[2], src[1], src[0], a};
					continue;
				}
				// Un-premultiplied in single precision; a channel above its alpha (never in a sound face) is
				// held at 255 rather than wrapped.
				const float scale = 255.0f / a;
				// Example: alpha 128 and stored channel 64 give scale 1.9921875. 64 times that is
				// 127.5, which is truncated to 127.
				const auto channel = [scale](const uint8 c) {
					return uint8(std::min(255.0f, std::trunc(c * scale)));
				};
				pixel = Color{channel(src[2]), channel(src[1]), channel(src[0]), a};
			}
		}
		return image;
	}

	Image CFont::renderEmojiSilhouette(const StringView emoji)
	{
		if (!loadEmojiGlyph(emoji))
		{
			return Image{};
		}
		const FT_Bitmap& bitmap = m_colorEmoji.face->glyph->bitmap;
		// Starts as opaque white, so the glyph's coverage alone decides each pixel's alpha.
		Image image{size_t(bitmap.width), size_t(bitmap.rows), Color{255, 255, 255, 255}};
		if (image.isEmpty())
		{
			return Image{};
		}
		detail::ForEachCoverage(bitmap, [&](const uint32 x, const uint32 y, const uint8 alpha) { image(x, y).a = alpha; });
		return image;
	}

	// Looks up the low 16 bits of the code, first in the solid face and then in the brands face.
	// The glyph is sized two pixels below the request, with a minimum of 1, so size 32 renders at
	// 30. The outline is rendered and placed with a one-pixel transparent border on every side.
	Image CFont::renderIcon(const uint32 code, const int32 size)
	{
		if (!m_iconSolid.isLoaded() || !m_iconBrands.isLoaded() || (size <= 0))
		{
			return Image{};
		}
		const uint32 code16 = code & 0xFFFF;
		FT_Face face = m_iconSolid.face;
		FT_UInt index = FT_Get_Char_Index(face, code16);
		if (index == 0)
		{
			face = m_iconBrands.face;
			index = FT_Get_Char_Index(face, code16);
		}
		if (index == 0)
		{
			return Image{};
		}
		if ((FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(size - 2, 1))) != 0) ||
		    (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0))
		{
			return Image{};
		}
		// A picture that would pass the image side limit with its border is refused before it is rendered.
		const Point least = detail::MinimumBitmapSize(face->glyph);
		if ((int64(least.x) + 2 > Image::MaxSide) || (int64(least.y) + 2 > Image::MaxSide) ||
		    (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0))
		{
			return Image{};
		}
		const FT_Bitmap& bitmap = face->glyph->bitmap;
		// The image is two pixels wider and taller than the bitmap. Coverage is written at an
		// offset of one, which keeps the border transparent.
		Image image{size_t(bitmap.width) + 2, size_t(bitmap.rows) + 2, Color{255, 255, 255, 0}};
		if (image.isEmpty())
		{
			return Image{};
		}
		detail::ForEachCoverage(bitmap,
		                        [&](const uint32 x, const uint32 y, const uint8 alpha) { image(x + 1, y + 1).a = alpha; });
		return image;
	}

	// Uses the same masking and solid-then-brands order as renderIcon, so it names the face
	// renderIcon would draw from.
	const FontFace* CFont::getIconFace(const uint32 code)
	{
		if (!m_iconSolid.isLoaded() || !m_iconBrands.isLoaded())
		{
			return nullptr;
		}
		const uint32 code16 = code & 0xFFFF;
		if (FT_Get_Char_Index(m_iconSolid.face, code16) != 0)
		{
			return &m_iconSolid;
		}
		if (FT_Get_Char_Index(m_iconBrands.face, code16) != 0)
		{
			return &m_iconBrands;
		}
		return nullptr;
	}
} // namespace orb
