// Fonts from outside: a font file loaded at a small and a large size, then its glyphs asked for as text layout
// asks for them (a line long enough to wrap the atlas, vertical forms, an outline), and the line painted and
// overwritten into an image twice, the second time from the glyphs the first kept.
#include "FuzzSupport.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "text/IOrbakFont.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 20;

	// 100 distinct characters in one line, then kana, kanji, punctuation that has vertical forms, and controls.
	constexpr orb::StringView Text =
	    U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
	    U"\u00E9\u00DF\u0416\u03A9\u2026\u3001\u3002\n\u3042\u30FC\u6F22\u5B57\uFF08\uFF09\u300C\u300D\t\u200B";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	if (size > MaxInput)
	{
		return 0;
	}
	fuzz::NeedFonts();
	IOrbakFont& fonts = *detail::Engine<IOrbakFont>();
	const fuzz::MemoryFile file{data, size};
	for (const int32 pixels : {16, 64})
	{
		const AssetID id = fonts.create(file.path(), pixels, FontStyle::Default);
		if (id == 0)
		{
			continue;
		}
		(void)fonts.getGlyphs(id, Text);
		(void)fonts.getVerticalGlyphs(id, Text);
		(void)fonts.getXAdvances(id, Text);
		(void)fonts.boundingRect(id, Text, 1.0);
		(void)fonts.getGlyphOutline(id, U'g');
		Image canvas{64, 32, Color{255, 255, 255, 255}};
		for (int round = 0; round < 2; ++round)
		{
			(void)fonts.paint(id, canvas, Text, Point{-3, 2}, Color{0, 0, 0, 255}, 1.0);
			(void)fonts.overwrite(id, canvas, Text, Point{-40, -5}, Color{200, 0, 0, 128}, 1.0);
		}
		fonts.release(id);
	}
	return 0;
}
