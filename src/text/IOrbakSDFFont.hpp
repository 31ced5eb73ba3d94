/*
 * An abstract service for distance-field fonts identified by AssetID. Create is the static
 * factory, and every other member is pure virtual. Each font is made at an integer base size. The
 * layout and drawing calls take a separate fontSize, so one font serves many sizes.
 */
#pragma once
#include "FontTypes.hpp"
#include "SDFFontTypes.hpp"
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "runtime/AssetHandle.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	class DynamicTexture;

	// Distance-field fonts by ID: glyphs rendered once at a base size into one atlas, text drawn at any size.
	// Drawing sets no shader parameters: the caller sets the SDF range of the renderer.
	class IOrbakSDFFont
	{
	public:
		static IOrbakSDFFont* Create();

		virtual ~IOrbakSDFFont() = default;
		virtual void init() = 0;

		// These overloads take an MSDFFontCache in addition to the source and base size that the
		// other two overloads take.
		virtual AssetID create(const MSDFFontCache& cache, const String& path, int32 baseSize, FontStyle style) = 0;
		virtual AssetID create(const MSDFFontCache& cache, Typeface typeface, int32 baseSize, FontStyle style) = 0;
		virtual AssetID create(const String& path, int32 baseSize, FontStyle style) = 0;
		virtual AssetID create(Typeface typeface, int32 baseSize, FontStyle style) = 0;
		virtual void release(AssetID id) = 0;

		virtual const String& getFamilyName(AssetID id) = 0;
		virtual const String& getStyleName(AssetID id) = 0;
		virtual int32 getBaseSize(AssetID id) = 0;
		virtual double getAscender(AssetID id) = 0;
		virtual double getDescender(AssetID id) = 0;
		virtual double getHeight(AssetID id) = 0;

		// Both preload and saveGlyphs report success as a bool, so a caller can tell when glyph
		// preparation or writing the atlas and its JSON fails.
		virtual bool preload(AssetID id, StringView text) = 0;
		virtual bool saveGlyphs(AssetID id, StringView imagePath, StringView jsonPath) = 0;
		virtual Array<SDFGlyph> getGlyphs(AssetID id, StringView text) = 0;
		virtual const DynamicTexture& getTexture(AssetID id) = 0;

		// boundingRect, region, getXAdvances and draw measure at fontSize, in the same units as
		// the returned rectangle and advances.
		virtual RectF boundingRect(AssetID id, double fontSize, StringView text, double lineSpacing) = 0;
		virtual RectF region(AssetID id, double fontSize, StringView text, double lineSpacing) = 0;
		virtual Array<double> getXAdvances(AssetID id, double fontSize, StringView text) = 0;
		virtual RectF draw(AssetID id, double fontSize, StringView text, const Vec2& pos, const ColorF& color,
		                   double lineSpacing) = 0;
	};
} // namespace orb
