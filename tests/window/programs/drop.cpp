// A whole-engine program for the drag-and-drop tests: a 1000 x 600 client letterboxing an 800 x 600 scene, the
// pointer at client (600, 300). It pushes SDL drops of files and text itself, reports what the component hands
// out, drags a file out onto itself, then reports every change of the drag over the window that the test makes on
// the display and every file dropped from there.
#include <Orbak.hpp>
#include <SDL.h>
#include <string>
#include "foundation/Unicode.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramFrames.hpp"
#include "support/ProgramIO.hpp"
#include "window/IOrbakDragDrop.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;
using orbtest::UpdateUntil;

namespace
{
	IOrbakDragDrop& Drops() { return *detail::Engine<IOrbakDragDrop>(); }

	void Push(const Uint32 type, const char* item = nullptr)
	{
		SDL_Event e{};
		e.type = e.drop.type = type;
		e.drop.windowID = orbtest::EngineWindowId();
		// The receiver frees the item, as it frees SDL's own.
		e.drop.file = item ? SDL_strdup(item) : nullptr;
		SDL_PushEvent(&e);
	}

	std::string Position(const Point& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
} // namespace

void Main()
{
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	Window::Resize(1000, 600, WindowResizeOption::KeepSceneSize);
	UpdateUntil([] { return detail::Engine<IOrbakGraphics>()->getBackBufferSize() == Point{1000, 600}; });
	Cursor::SetPos(600, 300);
	UpdateUntil([] { return Cursor::PosRaw() == Point{600, 300}; });

	Push(SDL_DROPBEGIN);
	for (const char* file : {"a.txt", "/tmp/b.txt", "c d.png"})
	{
		Push(SDL_DROPFILE, file);
	}
	Push(SDL_DROPCOMPLETE);
	UpdateUntil([] { return Drops().hasNewFilePaths(); });
	const auto files = Drops().getDroppedFilePaths();
	for (const auto& f : files)
	{
		Say("FILE " + Unicode::ToUTF8(f.path) + " AT " + Position(f.position) +
		    (f.time == files.front().time ? " SAME_TIME" : " OTHER_TIME"));
	}
	Say("AGAIN " + std::to_string(Drops().getDroppedFilePaths().size()));

	// Text is refused until accepted; a file dropped after it shows that the text has been handled.
	Push(SDL_DROPBEGIN);
	Push(SDL_DROPTEXT, "hello");
	Push(SDL_DROPCOMPLETE);
	Push(SDL_DROPFILE, "marker");
	UpdateUntil([] { return Drops().hasNewFilePaths(); });
	Say(Drops().hasNewText() ? "TEXT_TAKEN" : "TEXT_REFUSED");
	Drops().clear();

	Drops().acceptText(true);
	Push(SDL_DROPBEGIN);
	Push(SDL_DROPTEXT, "hello");
	Push(SDL_DROPTEXT, "world");
	Push(SDL_DROPCOMPLETE);
	UpdateUntil([] { return Drops().hasNewText(); });
	for (const auto& t : Drops().getDroppedText())
	{
		std::string text = Unicode::ToUTF8(t.text);
		for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n'))
		{
			text.replace(at, 1, "\\n");
		}
		Say("TEXT " + text + " AT " + Position(t.position));
	}
	// No button is held: the drag drops at once, on this window under the pointer, whose drop side answers
	// meanwhile on the window thread.
	const auto out = Drops().makeDragDrop(U"/tmp/b.txt");
	Say(out ? "DRAGGED_OUT " + std::to_string(*out) : "NO_DRAG_OUT");
	UpdateUntil([] { return Drops().hasNewFilePaths(); });
	for (const auto& f : Drops().getDroppedFilePaths())
	{
		Say("SELF_DROP " + Unicode::ToUTF8(f.path) + " AT " + Position(f.position));
	}

	std::string last;
	Say(Drops().dragOver() ? "DRAG_BEFORE_ANY" : "DRAG_READY");
	while (System::Update())
	{
		const auto over = Drops().dragOver();
		const std::string now = over ? std::string{"DRAG_OVER "} + (over->itemType == DragItemType::File ? "FILE " : "TEXT ") +
		                                   Position(over->cursor)
		                             : "DRAG_NONE";
		if (now != last)
		{
			Say((now == "DRAG_NONE" && !last.empty()) ? "DRAG_LEFT" : now);
			last = now;
		}
		for (const auto& f : Drops().getDroppedFilePaths())
		{
			Say("DROPPED " + Unicode::ToUTF8(f.path));
		}
	}
}
