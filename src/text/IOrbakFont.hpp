/*
 * An abstract service for bitmap fonts identified by AssetID. Create is the static factory, and
 * every other member is pure virtual, so all behaviour lives in an implementation. Fonts come from
 * the two create overloads and are ended by release. The metric, layout, glyph and drawing calls
 * all take the AssetID that create returned.
 */
#pragma once
#include "FontTypes.hpp"
#include "Glyph.hpp"
#include "foundation/Color.hpp"
#include "foundation/String.hpp"
#include "runtime/AssetHandle.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	class Image;
	class Texture;
	struct FontFace;

	// Fonts by ID: creation, metrics, layout and drawing, emoji and icon pictures, glyph queries.
	class IOrbakFont
	{
	public:
		static IOrbakFont* Create();

		virtual ~IOrbakFont() = default;
		virtual void init() = 0;

		virtual Image renderEmoji(StringView emoji) = 0;
		virtual Image renderEmojiSilhouette(StringView emoji) = 0;
		virtual Image renderIcon(uint32 code, int32 size) = 0;
		// Icon::CreateMSDFImage takes a null result to mean the code has no icon, and otherwise
		// loads the glyph from the FreeType face held in the returned FontFace.
		virtual const FontFace* getIconFace(uint32 code) = 0;

		virtual AssetID create(const String& path, int32 fontSize, FontStyle style) = 0;
		virtual AssetID create(Typeface typeface, int32 fontSize, FontStyle style) = 0;
		virtual void release(AssetID id) = 0;

		virtual const String& getFamilyName(AssetID id) = 0;
		virtual const String& getStyleName(AssetID id) = 0;
		virtual int32 getFontSize(AssetID id) = 0;
		virtual int32 getAscent(AssetID id) = 0;
		virtual int32 getDescent(AssetID id) = 0;

		// The horizontal and vertical variants take the same arguments and differ only in the
		// layout direction their names give.
		virtual Array<Glyph> getGlyphs(AssetID id, StringView text) = 0;
		virtual Array<Glyph> getVerticalGlyphs(AssetID id, StringView text) = 0;
		virtual GlyphOutline getGlyphOutline(AssetID id, uint32 codePoint) = 0;
		virtual const Texture& getTexture(AssetID id) = 0;

		virtual RectF boundingRect(AssetID id, StringView text, double lineSpacing) = 0;
		virtual RectF region(AssetID id, StringView text, double lineSpacing) = 0;
		virtual Array<int32> getXAdvances(AssetID id, StringView text) = 0;
		virtual bool draw(AssetID id, StringView text, const RectF& area, const ColorF& color, double lineSpacing) = 0;
		virtual RectF draw(AssetID id, StringView text, const Vec2& pos, const ColorF& color, double lineSpacing) = 0;
		// Draws into a CPU image rather than onto the screen, with integer positions and the
		// return value in pixels.
		virtual Rect paint(AssetID id, Image& dst, StringView text, Point pos, const Color& color,
		                   double lineSpacing) = 0;
		virtual Rect overwrite(AssetID id, Image& dst, StringView text, Point pos, const Color& color,
		                       double lineSpacing) = 0;
	};
} // namespace orb
