/*
 * Keeps one font face as a multi-channel distance-field atlas built at a base size, and lays text
 * out from it at any size. The constructor opens the face from an embedded resource or a file,
 * opens a fallback face, and reads the metrics at the base size. Every text call first runs
 * prepareGlyphs. It renders each unmapped code point through renderGlyph into the shared atlas
 * image, packing left to right in rows, and uploads the texture once. Layout then walks the text
 * with a pen scaled by fontSize / baseSize, handling tab and line feed itself.
 * Icon::CreateMSDFImage makes a standalone field with the same generator.
 */
#include "SDFFontData.hpp"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <cmath>
#include <limits>
#include "DistanceField.hpp"
#include "FontData.hpp"
#include "IOrbakFont.hpp"
#include "Icon.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Format.hpp"
#include "foundation/ResourceLookup.hpp"
#include "foundation/Unicode.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// The atlas starts one step tall and only grows to multiples of this.
		constexpr int32 AtlasRowStep = 256;
		// This is the same cap that the cache loader uses for a saved cursor. Any glyph that would
		// need a taller atlas is refused.
		constexpr int32 MaxAtlasHeight = 4096;
		constexpr int32 MaxIconSide = 8192;
		constexpr double GlyphRange = 2.0;
		constexpr double IconRange = 4.0;
		constexpr double AngleThreshold = 3.0;
		constexpr double EdgeThreshold = 1.00000001;
		constexpr Color Transparent{0, 0, 0, 0};
		// These are sentinels for the min/max scans, and draw compares right with Lowest to tell
		// that no edge was found.
		constexpr double Lowest = std::numeric_limits<double>::lowest();
		constexpr double Largest = std::numeric_limits<double>::max();

		[[nodiscard]] int32 AtlasWidth(const int32 baseSize) noexcept
		{
			// For example, base size 40 gives 1024 and base size 100 gives 2048.
			return (baseSize <= 16) ? 512 : (baseSize <= 32) ? 768 : (baseSize <= 48) ? 1024 : (baseSize <= 64) ? 1536 : 2048;
		}

		// The field in an opaque image, top row first: each channel x 256, held to 0..255.
		[[nodiscard]] Image ToImage(const detail::DistanceBitmap& bitmap)
		{
			// Alpha starts at 255 and is never written, so only the colour channels carry the
			// field.
			Image image{size_t(bitmap.width), size_t(bitmap.height), Color{0, 0, 0, 255}};
			const auto channel = [](const float v) {
				// For example, 0.5 becomes 128, 1.0 becomes 256 and is held to 255, and a negative
				// value becomes 0.
				const double scaled = std::trunc(double(v) * 256.0);
				return uint8((scaled < 0.0) ? 0.0 : ((scaled > 255.0) ? 255.0 : scaled));
			};
			for (int32 y = 0; y < bitmap.height; ++y)
			{
				for (int32 x = 0; x < bitmap.width; ++x)
				{
					// The image is flipped vertically, so image row y takes bitmap row height-1-y.
					const float* texel = bitmap(x, bitmap.height - 1 - y);
					Color& pixel = image(size_t(x), size_t(y));
					pixel.r = channel(texel[0]);
					pixel.g = channel(texel[1]);
					pixel.b = channel(texel[2]);
				}
			}
			return image;
		}

		void ScaleShape(detail::DistanceShape& shape, const double k)
		{
			for (detail::ShapeContour& contour : shape.contours)
			{
				for (detail::ShapeEdge& edge : contour.edges)
				{
					for (Vec2& point : edge.p)
					{
						point *= k;
					}
				}
			}
		}

		// Tab and line feed never get a glyph; the layout loops move the pen for them.
		[[nodiscard]] bool IsLayoutControl(const char32 c) { return (c == U'\t') || (c == U'\n'); }
	} // namespace

	// A font made this way reports itself initialized but has no face, so prepareGlyphs fails and
	// every text call returns its empty result.
	SDFFontData::SDFFontData(FT_Library) : m_initialized{true} { m_glyphIndexTable.max_load_factor(0.9f); }

	SDFFontData::SDFFontData(const FT_Library library, const String& path, const String& fallbackPath,
	                         const int32 baseSize, const FontStyle style)
	{
		m_glyphIndexTable.max_load_factor(0.9f);
		// Every text operation divides by the base size.
		if (baseSize < 1)
		{
			// This returns before m_initialized is set, as do the face failures below.
			return;
		}
		if (FileSystem::IsResource(path))
		{
			// FreeType reads the embedded bytes in place; they live as long as the program.
			const auto resource = detail::FindEmbeddedResource(StringView{path}.substr(1));
			FT_Face face = nullptr;
			if (resource.data && (FT_New_Memory_Face(library, resource.data, FT_Long(resource.size), 0, &face) == 0))
			{
				m_face.face = face;
				m_resourceData = resource.data;
				m_resourceSize = resource.size;
			}
		}
		else
		{
			m_face.open(library, path);
		}
		// A units_per_EM of 0 would make m_scale 0, and renderGlyph divides the base size by it.
		if (!m_face.isLoaded() || (FT_Set_Pixel_Sizes(m_face.face, 0, FT_UInt(baseSize)) != 0) ||
		    (m_face.face->units_per_EM == 0))
		{
			return;
		}
		// A fallback that fails to open is tolerated, because prepareGlyphs checks it with
		// isLoaded before using it.
		m_fallbackFace.open(library, fallbackPath);

		const FT_Face face = m_face.face;
		m_familyName = Unicode::Widen(face->family_name ? face->family_name : "");
		m_styleName = Unicode::Widen(face->style_name ? face->style_name : "");
		// The ratio t = baseSize / m_scale is pixels per outline unit at the base size. For 2048
		// units per em at base size 32, t is 1.0.
		m_scale = face->units_per_EM / 64.0;
		m_baseSize = baseSize;
		m_ascender = face->size->metrics.ascender / 64.0;
		// The descender is negated to be positive, so height is the full line from top to bottom.
		m_descender = -face->size->metrics.descender / 64.0;
		m_height = m_ascender + m_descender;
		// Bit 0 of the style turns on emboldening and bit 1 turns on the oblique slant.
		m_bold = (int32(style) & 1) != 0;
		m_italic = (int32(style) & 2) != 0;
		// A tab is four space advances at the base size. It keeps its prior value if the space
		// glyph fails to load.
		if (FT_Load_Glyph(face, FT_Get_Char_Index(face, U' '), FT_LOAD_NO_BITMAP) == 0)
		{
			m_tabWidth = 4.0 * face->glyph->advance.x / 64.0;
		}
		LOG_DEBUG(Format(U"familyName: ", m_familyName, U"\n", U"    styleName: ", m_styleName, U"\n",
		                 U"    scale: ", m_scale, U"\n", U"    baseSize: ", m_baseSize, U"\n", U"    ascender: ",
		                 m_ascender, U"\n", U"    descender: ", m_descender, U"\n", U"    height: ", m_height, U"\n",
		                 U"    isBold: ", m_bold, U"\n", U"    isItalic: ", m_italic, U"\n", U"    tabWidth: ",
		                 m_tabWidth));
		m_initialized = true;
	}

	SDFFontData::~SDFFontData()
	{
		m_fallbackFace.destroy();
		m_face.destroy();
		// The embedded bytes are only forgotten, never freed.
		m_resourceData = nullptr;
		m_resourceSize = 0;
	}

	const SDFGlyphInfo* SDFFontData::findGlyph(const char32 codePoint) const
	{
		const auto it = m_glyphIndexTable.find(codePoint);
		// Every index in the table names an element of m_glyphs. prepareGlyphs stores only the
		// index of a glyph it has just pushed, and loadGlyphs stores only indices it has checked.
		return (it != m_glyphIndexTable.end()) ? &m_glyphs[it->second] : nullptr;
	}

	// This returns false only when there is no face. Glyphs that fail to render still leave it
	// returning true.
	bool SDFFontData::prepareGlyphs(const StringView text)
	{
		if (!m_face.isLoaded())
		{
			return false;
		}
		bool rendered = false;
		for (const char32 c : text)
		{
			// A repeated character is skipped after its first occurrence, because it is mapped by
			// then.
			if (IsLayoutControl(c) || detail::IsSkippedCodePoint(c) || m_glyphIndexTable.contains(c))
			{
				continue;
			}
			FT_Face face = m_face.face;
			FT_UInt index = FT_Get_Char_Index(face, c);
			// The fallback face is consulted only when the main face has no glyph for the
			// character.
			if ((index == 0) && m_fallbackFace.isLoaded())
			{
				face = m_fallbackFace.face;
				index = FT_Get_Char_Index(face, c);
			}
			if (index != 0)
			{
				// A glyph that cannot be added stays unmapped and is tried again by the next text that has it.
				if (renderGlyph(face, index))
				{
					m_glyphIndexTable.emplace(c, uint32(m_glyphs.size() - 1));
					rendered = true;
				}
				continue;
			}
			// A character found in neither face shares glyph 0 of the main face, rendered once. If
			// that render fails, the character stays unmapped and layout skips it.
			if (!m_nullCharacterIndex)
			{
				if (!renderGlyph(m_face.face, 0))
				{
					continue;
				}
				m_nullCharacterIndex = uint32(m_glyphs.size() - 1);
				rendered = true;
			}
			m_glyphIndexTable.emplace(c, *m_nullCharacterIndex);
		}
		if (rendered)
		{
			// The texture is uploaded once per call, however many glyphs were added.
			refreshTexture();
		}
		return true;
	}

	void SDFFontData::refreshTexture()
	{
		// When the atlas kept its size, the existing texture is refilled. After resizeRows the
		// sizes differ, so a new texture is made.
		if (!m_texture.isEmpty() && (m_texture.size() == m_atlas.size()))
		{
			m_texture.fill(m_atlas);
			return;
		}
		const bool wasEmpty = m_texture.isEmpty();
		const Point oldSize = wasEmpty ? Point{0, 0} : m_texture.size();
		// The old texture is released before the grown one is made, so the two are not held at once.
		m_texture.release();
		m_texture = DynamicTexture{m_atlas, TextureDesc::SDF};
		if (wasEmpty)
		{
			LOG_DEBUG(Format(U"ℹ️ Created SDFFont texture (size: ", m_atlas.width(), U"x", m_atlas.height(), U")"));
		}
		else
		{
			LOG_DEBUG(Format(U"ℹ️ SDFFont texture resized (", oldSize.x, U"x", oldSize.y, U" -> ", m_atlas.width(), U"x",
			                 m_atlas.height(), U")"));
		}
	}

	// On success this pushes exactly one SDFGlyphInfo, which callers address as size()-1. Every
	// failure path returns before the push.
	bool SDFFontData::renderGlyph(const FT_Face face, const uint32 glyphIndex)
	{
		// FT_LOAD_NO_SCALE leaves the outline and metrics in font units. They are turned into
		// pixels by unit below.
		if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
		{
			return false;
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
		if (m_atlas.isEmpty())
		{
			// The atlas is made lazily at the first glyph, with a width chosen by the base size.
			m_atlas = Image{size_t(AtlasWidth(m_baseSize)), size_t(AtlasRowStep), Transparent};
		}
		m_penPos.x += 1;

		detail::DistanceShape shape;
		if ((slot->format != FT_GLYPH_FORMAT_OUTLINE) || !detail::ShapeFromOutline(slot->outline, shape))
		{
			return false;
		}
		// A fallback face of another em size is brought to the main face's units, so that one pixels-per-unit,
		// margin and texel range (which the SDF shader takes once per atlas) hold for every glyph.
		const double k = (face == m_face.face) ? 1.0 : double(m_face.face->units_per_EM) / double(face->units_per_EM);
		ScaleShape(shape, k);
		shape.normalize();
		detail::ColorEdgesSimple(shape, AngleThreshold, 0);

		FT_BBox box{};
		FT_Outline_Get_CBox(&slot->outline, &box);
		FT_Glyph_Metrics metrics = slot->metrics;
		if (m_italic)
		{
			// The slant moves the outline but not the metrics: measured from the slanted outline, so that the
			// bitmap holds the whole glyph and the offset places it where it is.
			metrics.width = box.xMax - box.xMin;
			metrics.height = box.yMax - box.yMin;
			metrics.horiBearingX = box.xMin;
			metrics.horiBearingY = box.yMax;
		}
		const double t = m_baseSize / m_scale;
		// The bitmap has 3t of margin in all, 1.5t on each side. The offset subtracts p so the
		// outline lands back in place.
		const double p = 1.5 * t;
		const double unit = k * t / 64.0;
		// With t = 1 and a glyph 1280 units wide at a unit of 1/64, the bitmap is trunc(3 + 20 +
		// 0.5) = 23 pixels wide.
		const double width = std::trunc(3 * t + double(metrics.width) * unit + 0.5);
		const double height = std::trunc(3 * t + double(metrics.height) * unit + 0.5);
		const double atlasWidth = m_atlas.width();
		// Refused before anything is allocated: a bitmap that no row can hold, or taller than the atlas can grow.
		if (!(0.0 <= width) || !(width + 2.0 <= atlasWidth) || !(0.0 <= height) || !(height + 2.0 <= MaxAtlasHeight))
		{
			return false;
		}
		const int32 w = int32(width), h = int32(height);
		// The pen has passed the row's right edge, so the pen moves to a new row.
		if (m_penPos.x + w + 1 > int32(atlasWidth))
		{
			// Never up, nor over the row above (2 empty rows below its tallest glyph): a damaged face's vertical
			// advance counts as 0 when negative and as the glyph's own height when no atlas could hold it. Past
			// the last row every glyph is refused anyway.
			const double vertAdvance = std::trunc(double(metrics.vertAdvance) * unit);
			const double advance = !(vertAdvance >= 0.0)                    ? 0.0
			                       : (vertAdvance > double(MaxAtlasHeight)) ? std::trunc(double(metrics.height) * unit)
			                                                                : vertAdvance;
			// The next row starts below the current pen row by the margin, 2 pixels and the
			// advance, and at least 2 below the lowest glyph so far. It is clamped to
			// MaxAtlasHeight, where the height test below refuses further glyphs.
			const int64 next =
			    std::max<int64>(m_penPos.y + int64(std::ceil(3 * t)) + 2 + int64(advance), m_rowBottom + 2);
			m_penPos.x = 1;
			m_penPos.y = int32(std::min<int64>(next, MaxAtlasHeight));
			m_rowBottom = m_penPos.y;
		}
		if (int64(m_penPos.y) + h + 1 > int64(m_atlas.height()))
		{
			// This rounds up to a row step with room to spare. With pen y 250 and h 30, it gives
			// (250+30+256)/256 = 2, so the new height is 512.
			const int64 newHeight = ((int64(m_penPos.y) + h + AtlasRowStep) / AtlasRowStep) * AtlasRowStep;
			if (newHeight > MaxAtlasHeight)
			{
				return false;
			}
			m_atlas.resizeRows(size_t(newHeight), Transparent);
		}

		// The bitmap's height is rounded to whole pixels, so the outline is placed from the bitmap's top, where
		// the offset below puts it, rather than from its bottom: the glyph then stands on its baseline exactly.
		const double top = double(metrics.horiBearingY) * k / 64.0;
		detail::DistanceBitmap bitmap{w, h};
		detail::GenerateMultiDistanceField(bitmap, shape, GlyphRange, Vec2{t, t},
		                                   Vec2{1.5 - box.xMin * k / 64.0, h / t - 1.5 - top}, EdgeThreshold);
		m_rowBottom = std::max(m_rowBottom, m_penPos.y + h);
		ToImage(bitmap).overwrite(m_atlas, m_penPos, Color{255, 255, 255, 255});

		SDFGlyphInfo info;
		info.bitmapRect = RectF{double(m_penPos.x), double(m_penPos.y), double(w), double(h)};
		info.bearingY = double(metrics.horiBearingY) * unit;
		// The offset runs from the pen at the line's top to the bitmap's top-left corner: the left
		// bearing minus the margin, and the ascender minus the bearing minus the margin. It is
		// kept at base size, and layout multiplies it by s.
		info.offset = Vec2{double(metrics.horiBearingX) * unit - p, m_ascender - info.bearingY - p};
		info.xAdvance = double(metrics.horiAdvance) * unit;
		info.yAdvance = double(metrics.vertAdvance) * unit;
		m_penPos.x += w + 1;
		m_glyphs.push_back(info);
		return true;
	}

	RectF SDFFontData::draw(const double fontSize, const StringView text, const Vec2& pos, const ColorF& color,
	                        const double lineSpacing)
	{
		if (!prepareGlyphs(text))
		{
			return RectF{pos, 0, 0};
		}
		// For example, fontSize 48 on base size 32 gives s = 1.5.
		const double s = fontSize / m_baseSize;
		// Each glyph is the atlas region of its bitmap scaled by s, added to the renderer as one textured
		// rectangle (what TextureRegion::draw does, without a region object and a texture handle copy per
		// character).
		IOrbakRenderer2D* renderer = detail::Engine<IOrbakRenderer2D>();
		// These values guard the division when no glyph was ever rendered and the atlas is empty.
		const double invW = m_atlas.width() ? 1.0 / m_atlas.width() : 0.0;
		const double invH = m_atlas.height() ? 1.0 / m_atlas.height() : 0.0;
		const Float4 tint = color.toFloat4();
		Vec2 pen = pos;
		double right = Lowest;
		int32 lines = 0;
		for (const char32 c : text)
		{
			if (c == U'\n')
			{
				pen.x = pos.x;
				pen.y += lineSpacing * m_height * s;
				++lines;
				continue;
			}
			if (c == U'\t')
			{
				pen.x += s * m_tabWidth;
				right = std::max(right, pen.x);
				continue;
			}
			const SDFGlyphInfo* info = detail::IsSkippedCodePoint(c) ? nullptr : findGlyph(c);
			if (!info)
			{
				continue;
			}
			// A glyph makes the text count at least one line. For example, "a\nb" ends with lines
			// at 2.
			lines = std::max(lines, 1);
			const RectF& r = info->bitmapRect;
			const double x = pen.x + s * info->offset.x, y = pen.y + s * info->offset.y;
			// A glyph with an empty rectangle adds no quad but still advances the pen.
			if (renderer && (r.w > 0) && (r.h > 0))
			{
				// The texture coordinates are the bitmap rectangle divided by the atlas size.
				renderer->addTextureRegion(m_texture, FloatRect{x, y, x + s * r.w, y + s * r.h},
				                           FloatRect{r.x * invW, r.y * invH, (r.x + r.w) * invW, (r.y + r.h) * invH}, tint);
			}
			right = std::max(right, x + s * info->xAdvance);
			pen.x += s * info->xAdvance;
		}
		if (lines == 0)
		{
			return RectF{pos, 0, 0};
		}
		// Line feeds alone give lines but no right edge.
		const double width = (right == Lowest) ? 0.0 : right - pos.x;
		return RectF{pos.x, pos.y, width, lineSpacing * m_height * s * lines};
	}

	RectF SDFFontData::region(const double fontSize, const StringView text, const double lineSpacing)
	{
		if (!prepareGlyphs(text))
		{
			return RectF{0, 0, 0, 0};
		}
		const double s = fontSize / m_baseSize;
		Vec2 pen{0, 0};
		double right = Lowest;
		int32 lines = 0;
		bool seen = false;
		for (const char32 c : text)
		{
			if (c == U'\n')
			{
				pen.x = 0;
				pen.y += lineSpacing * m_height * s;
				++lines;
				continue;
			}
			if (c == U'\t')
			{
				pen.x += s * m_tabWidth;
			}
			else if (const SDFGlyphInfo* info = detail::IsSkippedCodePoint(c) ? nullptr : findGlyph(c))
			{
				pen.x += s * info->xAdvance;
				lines = std::max(lines, 1);
			}
			else
			{
				continue;
			}
			// The right edge follows the pen after each advance, so the width is the sum of
			// advances rather than the extent of the ink.
			right = std::max(right, pen.x);
			seen = true;
		}
		// Tabs do not raise lines, so a text of tabs only has width but height 0.
		return seen ? RectF{0, 0, right, lineSpacing * m_height * s * lines} : RectF{0, 0, 0, 0};
	}

	RectF SDFFontData::boundingRect(const double fontSize, const StringView text, const double lineSpacing)
	{
		if (!prepareGlyphs(text))
		{
			return RectF{0, 0, 0, 0};
		}
		const double s = fontSize / m_baseSize;
		Vec2 pen{0, 0};
		double left = Largest, top = Largest, right = Lowest, bottom = Lowest;
		bool seen = false;
		for (const char32 c : text)
		{
			if (c == U'\n')
			{
				pen.x = 0;
				pen.y += lineSpacing * m_height * s;
				continue;
			}
			if (c == U'\t')
			{
				left = std::min(left, pen.x);
				pen.x += s * m_tabWidth;
				right = std::max(right, pen.x);
				seen = true;
				continue;
			}
			const SDFGlyphInfo* info = detail::IsSkippedCodePoint(c) ? nullptr : findGlyph(c);
			if (!info)
			{
				continue;
			}
			double w = info->bitmapRect.w, h = info->bitmapRect.h;
			// A glyph with no bitmap still counts by its advance, so it widens the box.
			if ((w == 0) && (h == 0))
			{
				w = info->xAdvance;
			}
			const double gx = pen.x + s * info->offset.x, gy = pen.y + s * info->offset.y;
			left = std::min(left, gx);
			top = std::min(top, gy);
			right = std::max(right, gx + s * w);
			bottom = std::max(bottom, gy + s * h);
			pen.x += s * info->xAdvance;
			seen = true;
		}
		if (!seen)
		{
			return RectF{0, 0, 0, 0};
		}
		// Tabs take width but no height: a text of tabs only is a rectangle of height 0.
		if (top > bottom)
		{
			top = bottom = 0;
		}
		return RectF{left, top, right - left, bottom - top};
	}

	Array<double> SDFFontData::getXAdvances(const double fontSize, const StringView text)
	{
		Array<double> advances;
		if (!prepareGlyphs(text))
		{
			return advances;
		}
		const double s = fontSize / m_baseSize;
		// There is one entry per character. Line feeds, skipped code points and unmapped
		// characters give 0.
		advances.reserve(text.size());
		for (const char32 c : text)
		{
			const SDFGlyphInfo* info = (IsLayoutControl(c) || detail::IsSkippedCodePoint(c)) ? nullptr : findGlyph(c);
			advances.push_back((c == U'\t') ? s * m_tabWidth : (info ? s * info->xAdvance : 0.0));
		}
		return advances;
	}

	Array<SDFGlyph> SDFFontData::getGlyphs(const StringView text)
	{
		// The array is sized before preparation, so on failure the caller still gets one default
		// glyph per character.
		Array<SDFGlyph> glyphs(text.size());
		if (!prepareGlyphs(text))
		{
			return glyphs;
		}
		for (size_t i = 0; i < text.size(); ++i)
		{
			const char32 c = text[i];
			SDFGlyph& glyph = glyphs[i];
			glyph.codePoint = c;
			glyph.index = int32(i);
			if (c == U'\t')
			{
				// Unlike the scaled layout calls, the glyph fields here stay at base size.
				glyph.xAdvance = m_tabWidth;
			}
			else if (const SDFGlyphInfo* info = (IsLayoutControl(c) || detail::IsSkippedCodePoint(c)) ? nullptr : findGlyph(c))
			{
				glyph.texture = m_texture(info->bitmapRect);
				glyph.offset = info->offset;
				glyph.bearingY = info->bearingY;
				glyph.xAdvance = info->xAdvance;
			}
		}
		return glyphs;
	}

	Image Icon::CreateMSDFImage(const uint32 code, const double scale)
	{
		IOrbakFont* font = detail::Engine<IOrbakFont>();
		const FontFace* iconFace = font ? font->getIconFace(code) : nullptr;
		if (!iconFace || !(scale > 0.0) || !std::isfinite(scale))
		{
			return Image{};
		}
		const FT_Face face = iconFace->face;
		detail::DistanceShape shape;
		// FreeType is given only the code's low 16 bits.
		if ((FT_Load_Char(face, code & 0xFFFF, FT_LOAD_NO_SCALE) != 0) || (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) ||
		    !detail::ShapeFromOutline(face->glyph->outline, shape))
		{
			return Image{};
		}
		shape.normalize();
		detail::ShapeBounds box;
		shape.bounds(box);
		// The side is the box's extent rounded up plus one unit of margin on each side, times
		// scale. For example, a width of 10.3 at scale 4 gives (11 + 2) * 4 = 52.
		const double width = std::trunc((std::ceil(box.right - box.left) + 2) * scale);
		const double height = std::trunc((std::ceil(box.top - box.bottom) + 2) * scale);
		// The negated comparisons refuse a NaN side as well.
		if (!(width <= MaxIconSide) || !(height <= MaxIconSide) || (width < 1) || (height < 1))
		{
			return Image{};
		}
		detail::ColorEdgesSimple(shape, AngleThreshold, 0);
		detail::DistanceBitmap bitmap{int32(width), int32(height)};
		detail::GenerateMultiDistanceField(bitmap, shape, IconRange, Vec2{scale, scale},
		                                   Vec2{1 - box.left, 1 - box.bottom}, EdgeThreshold);
		return ToImage(bitmap);
	}
} // namespace orb
