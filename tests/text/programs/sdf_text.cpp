// A whole-engine program that draws, in one frame, one line of a base-32 distance-field font at 16, 32, 64 and
// 128 pixels and a distance-field icon, and saves the frame with the engine's screen capture. Without a glyph
// cache in its working folder it renders the glyphs and saves the cache after drawing; with one it makes the
// font from the cache. It prints where each item went ("NAME x y w h") and what it did.
#include <Orbak.hpp>
#include <string>
#include "graphics/CellFrameProgram.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"
#include "text/CSDFFont.hpp"
#include "text/Icon.hpp"

using namespace orb;
using orbtest::Say;

namespace
{
	void SayRect(const std::string& name, const RectF& r)
	{
		Say(name + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
		    std::to_string(r.h));
	}
} // namespace

void Main()
{
	auto* renderer = detail::Engine<IOrbakRenderer2D>();
	auto& sdf = static_cast<CSDFFont&>(*detail::Engine<IOrbakSDFFont>());

	const String folder = FileSystem::InitialDirectory();
	const MSDFFontCache cache{folder + U"sdf_atlas.png", folder + U"sdf_glyphs.json"};
	const bool fromCache = FileSystem::Exists(cache.jsonPath);
	constexpr int32 BaseSize = 32;
	const AssetID font = fromCache ? sdf.create(cache, Typeface::Regular, BaseSize, FontStyle::Default)
	                               : sdf.create(Typeface::Regular, BaseSize, FontStyle::Default);
	if (font == 0)
	{
		Say("NO FONT");
		return;
	}
	SDFFontData& data = sdf.getFontDataForTest(font);
	Say("FROM_CACHE " + std::to_string(fromCache) + " GLYPHS " + std::to_string(data.getGlyphInfos().size()));
	Say("ASCENDER " + std::to_string(data.getAscender()));

	// The shader's range is in texels: two shape units of t pixels each (t = base size / units per em * 64).
	const double t = BaseSize / data.getScale();
	const Float4 textParameters{float(2.0 * t), 0, 0, 0};
	constexpr double IconScale = 3.0;
	const Float4 iconParameters{float(4.0 * IconScale), 0, 0, 0};
	const Texture icon{Icon::CreateMSDFImage(0xF007, IconScale), TextureDesc::SDF};

	const String line = U"Aあ漢g";
	const ColorF white{1.0, 1.0, 1.0, 1.0};
	const struct
	{
		double size;
		Vec2 pos;
	} lines[] = {{16, {40, 20}}, {32, {40, 60}}, {64, {40, 120}}, {128, {40, 230}}};
	const Vec2 iconPos{600, 60};

	bool reported = false;
	orbtest::cell_frame::DrawAndCapture(fromCache ? "sdf_frame_cache.png" : "sdf_frame_fresh.png", [&] {
		renderer->setSDFParameters(textParameters);
		for (const auto& l : lines)
		{
			sdf.draw(font, l.size, line, l.pos, white, 1.0);
		}
		renderer->setSDFParameters(iconParameters);
		const RectF iconRect = icon.draw(iconPos, white);
		if (reported)
		{
			return;
		}
		reported = true;
		for (const auto& l : lines)
		{
			const RectF bounds = sdf.boundingRect(font, l.size, line, 1.0);
			SayRect("LINE", RectF{l.pos.x + bounds.x, l.pos.y + bounds.y, bounds.w, bounds.h});
		}
		SayRect("ICON", iconRect);
		Say("GLYPHS_DRAWN " + std::to_string(data.getGlyphInfos().size()));
		if (!fromCache)
		{
			Say("SAVED " + std::to_string(sdf.saveGlyphs(font, cache.imagePath, cache.jsonPath)));
		}
	});
}