// The glyph cache of a distance-field font: the JSON half of a saved cache, loaded beside a blank atlas into the
// regular built-in face at base size 32 (the identity the seeds carry). A cache that loads is then used: laid out,
// and extended with glyphs rendered from its packing cursor.
#include <string>
#include "FuzzSupport.hpp"
#include "foundation/Unicode.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "text/IOrbakSDFFont.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 20;
	constexpr orb::int32 BaseSize = 32;
	// The atlas size the engine makes at that base size, so that a saved cache's rectangles fit.
	constexpr size_t AtlasWidth = 768, AtlasHeight = 256;

	const orb::String& AtlasPath()
	{
		static const orb::String path = orb::fuzz::SetUp(
		    []
		    {
			    const std::string file = orb::fuzz::ScratchFolder() + "/atlas.png";
			    if (!orb::Image{AtlasWidth, AtlasHeight, orb::Color{0, 0, 0, 0}}.save(orb::Unicode::FromUTF8(file)))
			    {
				    orb::fuzz::Violated("the atlas could not be saved");
			    }
			    return orb::Unicode::FromUTF8(file);
		    });
		return path;
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	if (size > MaxInput)
	{
		return 0;
	}
	fuzz::NeedFonts();
	IOrbakSDFFont& sdf = *detail::Engine<IOrbakSDFFont>();
	const fuzz::MemoryFile json{data, size};
	const AssetID id =
	    sdf.create(MSDFFontCache{AtlasPath(), json.path()}, Typeface::Regular, BaseSize, FontStyle::Default);
	if (id == 0)
	{
		return 0;
	}
	const StringView text = U"Ag\u3042\u6F22\n\t?";
	(void)sdf.getGlyphs(id, text);
	(void)sdf.boundingRect(id, 48.0, text, 1.2);
	(void)sdf.getXAdvances(id, 12.0, text);
	(void)sdf.preload(id, U"0123456789Zz\u30AB");
	(void)sdf.getGlyphs(id, U"0123456789Zz\u30AB");
	sdf.release(id);
	return 0;
}
