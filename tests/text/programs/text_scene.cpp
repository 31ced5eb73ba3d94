// A whole-engine program that draws, in one frame, a Japanese line, the cat emoji and an icon as textures, an
// area text that overflows into "...", and three printed lines; it saves the frame with the engine's screen
// capture and prints where each item went, one "NAME x y w h" line each.
#include <Orbak.hpp>
#include <string>
#include "graphics/IOrbakGraphics.hpp"
#include "graphics/IOrbakScreenCapture.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"
#include "text/IOrbakPrint.hpp"

using namespace orb;
using orbtest::Say;

namespace
{
	void SayRect(const std::string& name, const RectF& r)
	{
		Say(name + " " + std::to_string(int(r.x)) + " " + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) +
		    " " + std::to_string(int(r.h)));
	}
} // namespace

void Main()
{
	auto* graphics = detail::Engine<IOrbakGraphics>();
	auto* capture = detail::Engine<IOrbakScreenCapture>();
	auto* print = detail::Engine<IOrbakPrint>();
	graphics->setBackgroundColor(ColorF{0.2, 0.3, 0.4, 1.0});

	const Font font{30, Typeface::Regular};
	const String greeting = U"こんにちは、世界";
	const Vec2 greetingPos{40, 140};
	const Texture cat{Emoji{U"\U0001F408"}};
	const Texture icon{Icon{0xF007, 64}};
	const ColorF textColor{1.0, 1.0, 0.0, 1.0};
	const ColorF iconColor{0.0, 1.0, 0.5, 1.0};
	const RectF area{40, 300, 200, 100};
	const String areaText = U"The quick brown fox jumps over the lazy dog again and again";

	print->add(U"first printed line");
	print->add(U"second printed line");
	print->add(U"third printed line");

	bool reported = false;
	for (int frame = 0; frame < 6; ++frame)
	{
		if (frame == 1)
		{
			capture->requestScreenCapture(FileSystem::InitialDirectory() + U"text_scene.png");
		}
		const RectF drawn = font(greeting).draw(greetingPos, textColor);
		const RectF catRect = cat.draw(Vec2{400, 60});
		const RectF iconRect = icon.draw(Vec2{600, 80}, iconColor);
		const bool fitted = font(areaText).draw(area, textColor);
		if (!reported)
		{
			reported = true;
			SayRect("TEXT", drawn);
			double penX = greetingPos.x;
			for (const Glyph& g : font.getGlyphs(greeting))
			{
				SayRect("GLYPH", RectF{penX + g.offset.x, greetingPos.y + g.offset.y, g.texture.size.x,
				                       g.texture.size.y});
				penX += g.xAdvance;
			}
			SayRect("CAT", catRect);
			SayRect("ICON", iconRect);
			SayRect(fitted ? "AREA_FITTED" : "AREA_OVERFLOWED", area);
			Say("CAT_MIPPED " + std::to_string(cat.isMipped()));
		}
		if (!System::Update())
		{
			Say("UPDATE FAILED");
			return;
		}
		if (capture->hasNewFrame())
		{
			Say("CAPTURED");
			return;
		}
	}
	Say("NO CAPTURE");
}
