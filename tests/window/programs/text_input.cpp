// A whole-engine program for the text-input tests. ORB_TEST_CASE "type" reports each frame's characters and
// Delete repeats while the test types on the display; "compose" drives the input method through SDL editing
// events it pushes itself and reports what the text-input component and the print overlay saw; "deadkey" reports
// characters like "type" and when the apostrophe key (a dead key on the test's display) goes down and up; with
// ORB_TEST_RESET=1 it switches the input method off and on again before it reports the key up.
#include <Orbak.hpp>
#include <SDL.h>
#include <cstdio>
#include <string>
#include <thread>
#include "foundation/Unicode.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramFrames.hpp"
#include "support/ProgramIO.hpp"
#include "text/IOrbakPrint.hpp"
#include "window/IOrbakTextInput.hpp"
#include "window/IOrbakWindow.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;
using orbtest::EngineWindowId;
using orbtest::Hex;
using orbtest::PushKey;
using orbtest::UpdateUntil;

namespace
{
	// The print overlay, reduced to the editing text it was given.
	struct RecordingPrint final : IOrbakPrint
	{
		void init() override {}
		void add(const String&) override {}
		void draw() override {}
		void clear() override {}
		void setEditingText(const String& text) override { editingText = text; }
		String editingText;
	};

	const bool g_printReplaced = [] {
		EngineContext::SetFactoryOverride(2, []() -> void* { return static_cast<IOrbakPrint*>(new RecordingPrint()); });
		return true;
	}();

	RecordingPrint& Print() { return *static_cast<RecordingPrint*>(detail::Engine<IOrbakPrint>()); }
	IOrbakTextInput& Text() { return *detail::Engine<IOrbakTextInput>(); }

	void PushEditing(const char* utf8, const int start, const int length)
	{
		SDL_Event e{};
		e.type = e.edit.type = SDL_TEXTEDITING;
		e.edit.windowID = EngineWindowId();
		SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
		e.edit.start = start;
		e.edit.length = length;
		SDL_PushEvent(&e);
	}

	void PushText(const char* utf8)
	{
		SDL_Event e{};
		e.type = e.text.type = SDL_TEXTINPUT;
		e.text.windowID = EngineWindowId();
		SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
		SDL_PushEvent(&e);
	}

	void Typing()
	{
		const Key del{InputDeviceType::Keyboard, 0x2E};
		bool ready = false;
		std::string all;
		while (System::Update())
		{
			if (!ready)
			{
				ready = true;
				Say("READY");
			}
			const String& chars = Text().getChars();
			if (chars.isEmpty())
			{
				continue;
			}
			std::string line = "CHARS " + Hex(chars);
			all += " " + Hex(chars);
			if (chars.contains(U'\u007F'))
			{
				// The key's own time held, as the repeat reads it: a clock of the program's would also count how much
				// longer the down frame took than this one after the input was read.
				const auto held = del.down() ? 0 : static_cast<long long>(del.pressedDuration().count() * 1000.0);
				line += " DEL_AT " + std::to_string(held) + (del.down() ? " DOWN_FRAME" : "");
				if (held >= 1000)
				{
					line += " HELD_1S";
				}
			}
			Say(line);
			Say("ALL" + all);
		}
	}

	void DeadKey()
	{
		const Key apostrophe{InputDeviceType::Keyboard, 0xDE};
		const bool reset = Env("ORB_TEST_RESET") == "1";
		bool wentDown = false, wentUp = false;
		Say("READY");
		while (System::Update())
		{
			if (const String& chars = Text().getChars(); !chars.isEmpty())
			{
				Say("CHARS " + Hex(chars));
			}
			if (!wentDown && apostrophe.pressed())
			{
				wentDown = true;
				Say("DEAD_DOWN");
			}
			if (wentDown && !wentUp && !apostrophe.pressed())
			{
				wentUp = true;
				if (reset)
				{
					Text().enableIME(false);
					Text().enableIME(true);
				}
				Say("DEAD_UP");
			}
		}
	}

	void Composing()
	{
		String committed;
		const auto collect = [&] { committed += Text().getChars(); };
		// The overlay shows the composition until the game asks for it.
		PushEditing("かんじ", 1, 2);
		Say(UpdateUntil([] { return Print().editingText == U"かんじ"; }) ? "OVERLAY かんじ" : "NO_OVERLAY");
		const auto state = Text().getCandidateState();
		Say("STATE " + std::to_string(state.first) + " " + std::to_string(state.second));
		Say("CANDIDATES " + std::to_string(Text().getCandidates().size()));

		// Delete is the input method's while it composes.
		const Key del{InputDeviceType::Keyboard, 0x2E};
		PushKey(SDL_KEYDOWN, SDL_SCANCODE_DELETE);
		bool sawDelete = false;
		UpdateUntil([&] { sawDelete |= Text().getChars().contains(U'\u007F'); return del.pressed(); });
		UpdateUntil([&] { sawDelete |= Text().getChars().contains(U'\u007F'); return del.pressedDuration().count() > 0.5; });
		PushKey(SDL_KEYUP, SDL_SCANCODE_DELETE);
		UpdateUntil([&] { sawDelete |= Text().getChars().contains(U'\u007F'); return !del.pressed(); });
		Say(sawDelete ? "DELETE_WHILE_COMPOSING" : "NO_DELETE_WHILE_COMPOSING");

		// Asked for, it leaves the overlay from the next frame on.
		Say("EDITING " + Unicode::ToUTF8(Text().getEditingText()));
		Say(UpdateUntil([] { return Text().getEditingText(), Print().editingText.isEmpty(); }) ? "OVERLAY_CLEARED"
		                                                                                      : "OVERLAY_KEPT");

		// A two-character commit ends the composition.
		PushText("漢字");
		Say(UpdateUntil([&] { collect(); return committed == U"漢字"; }) && Text().getEditingText().isEmpty()
		        ? "COMMITTED 漢字"
		        : "NOT_COMMITTED " + Unicode::ToUTF8(committed));

		// Switching the input method off mid-composition publishes an empty text; typing goes on.
		PushEditing("へ", 1, 0);
		Say(UpdateUntil([] { return Text().getEditingText() == U"へ"; }) ? "EDITING へ" : "NO_EDITING");
		Text().enableIME(false);
		Say(UpdateUntil([] { return Text().getEditingText().isEmpty(); }) ? "DISABLED_EMPTY" : "DISABLED_KEPT");
		PushEditing("ほ", 1, 0);
		PushText("x");
		committed.clear();
		bool composed = false;
		Say(UpdateUntil([&] { collect(); composed |= !Text().getEditingText().isEmpty(); return committed == U"x"; }) &&
		            !composed
		        ? "TYPING_WITHOUT_COMPOSITION"
		        : "COMPOSED_WHILE_DISABLED");
		Text().enableIME(true);
		PushEditing("に", 1, 0);
		Say(UpdateUntil([] { return Text().getEditingText() == U"に"; }) ? "ENABLED_AGAIN" : "NOT_ENABLED");
		Say("DONE");
		UpdateUntil([] { return false; });
	}
} // namespace

void Main()
{
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	if (Env("ORB_TEST_CASE") == "compose")
	{
		Composing();
	}
	else if (Env("ORB_TEST_CASE") == "deadkey")
	{
		DeadKey();
	}
	else
	{
		Typing();
	}
}
