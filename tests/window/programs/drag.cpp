// A whole-engine program for the drag-out tests, a 400 x 300 window at the position the test gives, in one of two
// roles. The source starts a drag of its file (ORB_TEST_FILE, relative to its working directory) at each left
// press and reports the effect it got; the target reports the files dropped on it and each change of the drag
// over it. Positions are client pixels (the scene is the client).
#include <Orbak.hpp>
#include <string>
#include "foundation/Unicode.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramFrames.hpp"
#include "support/ProgramIO.hpp"
#include "platform/ole32/DragDrop.hpp"
#include "window/IOrbakDragDrop.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

namespace
{
	IOrbakDragDrop& Drops()
	{
		return *detail::Engine<IOrbakDragDrop>();
	}

	std::string Position(const Point& p)
	{
		return std::to_string(p.x) + " " + std::to_string(p.y);
	}

	std::string EffectName(const Optional<DWORD>& effect)
	{
		if (!effect)
		{
			return "NONE";
		}
		return (*effect == DROPEFFECT_COPY) ? "COPY" : (*effect == DROPEFFECT_MOVE) ? "MOVE" : std::to_string(*effect);
	}

	// Each left press starts a drag; the next waits until the buttons are up again.
	void Source()
	{
		const String file = Unicode::FromUTF8(Env("ORB_TEST_FILE"));
		int drags = 0;
		bool ready = false;
		while (System::Update())
		{
			if (!ready && !MouseL.pressed() && !MouseR.pressed())
			{
				Say("READY " + std::to_string(drags));
				ready = true;
			}
			else if (ready && MouseL.down())
			{
				Say("PRESSED " + std::to_string(drags));
				const auto effect = Drops().makeDragDrop(file);
				Say("DRAG " + std::to_string(drags) + " " + EffectName(effect));
				++drags;
				ready = false;
			}
		}
	}

	void Target()
	{
		Say("READY");
		std::string last;
		while (System::Update())
		{
			for (const auto& f : Drops().getDroppedFilePaths())
			{
				Say("DROPPED " + Unicode::ToUTF8(f.path) + " AT " + Position(f.position));
			}
			const auto over = Drops().dragOver();
			const std::string now = over ? "DRAG_OVER " + Position(over->cursor) : "DRAG_NONE";
			if (now != last)
			{
				Say((now == "DRAG_NONE" && !last.empty()) ? "DRAG_LEFT" : now);
				last = now;
			}
		}
	}
} // namespace

void Main()
{
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	Window::Resize(400, 300);
	Window::SetPos(std::stoi(Env("ORB_TEST_X")), 0);
	orbtest::UpdateUntil([] { return true; });
	if (Env("ORB_TEST_ROLE") == "source")
	{
		Source();
	}
	else
	{
		Target();
	}
}
