// A whole-engine program for the clipboard tests: it copies a text of its own, then reports every foreign
// change of the clipboard with the text (line ends written as \n), image and file list it then holds. A copied
// text "COPY_IMAGE" makes it copy a 300 x 300 image: blue, its first pixel red at half transparency.
#include <Orbak.hpp>
#include <string>
#include "foundation/Unicode.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramFrames.hpp"
#include "support/ProgramIO.hpp"
#include "image/Image.hpp"
#include "window/IOrbakClipboard.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

namespace
{
	std::string Escaped(const String& text)
	{
		std::string out;
		for (const char c : Unicode::ToUTF8(text))
		{
			out += (c == '\n') ? std::string{"\\n"} : (c == '\r') ? std::string{"\\r"} : std::string(1, c);
		}
		return out;
	}
} // namespace

void Main()
{
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	auto& clipboard = *detail::Engine<IOrbakClipboard>();
	// The window thread serves the selection once frames run.
	orbtest::UpdateUntil([] { return true; });
	clipboard.setText(U"Orbak ✓ copy\r\nline");
	Say(clipboard.hasChanged() ? "OWN_WRITE_CHANGED" : "OWN_WRITE_UNCHANGED");
	String own;
	Say(clipboard.getText(own) ? "OWN_TEXT " + Escaped(own) : "NO_OWN_TEXT");
	Say("SET");
	while (System::Update())
	{
		if (!clipboard.hasChanged())
		{
			continue;
		}
		String text;
		clipboard.getText(text);
		if (text == U"COPY_IMAGE")
		{
			Image image{300, 300, Color{0, 0, 255}};
			image.pixels()[0] = Color{255, 0, 0, 128};
			clipboard.setImage(image);
			Say(std::string{"IMAGE_SET "} + (clipboard.hasChanged() ? "CHANGED" : "UNCHANGED"));
			continue;
		}
		std::string line = "CHANGED " + Escaped(text);
		if (Image image; clipboard.getImage(image))
		{
			const Color c = image.pixels()[0];
			line += " IMAGE " + std::to_string(image.width()) + " " + std::to_string(image.height()) + " " +
			        std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
		}
		if (Array<String> paths; clipboard.getFilePaths(paths))
		{
			line += " FILES";
			for (const auto& p : paths)
			{
				line += " [" + Unicode::ToUTF8(p) + "]";
			}
		}
		Say(line);
	}
}
