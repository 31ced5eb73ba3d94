// A whole-engine program for the clipboard tests: it copies a text of its own, then reports every foreign
// change of the clipboard with the text it then holds (line ends written as \n).
#include <Orbak.hpp>
#include <string>
#include "foundation/Unicode.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramFrames.hpp"
#include "support/ProgramIO.hpp"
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
		if (clipboard.hasChanged())
		{
			String text;
			clipboard.getText(text);
			Say("CHANGED " + Escaped(text));
		}
	}
}
