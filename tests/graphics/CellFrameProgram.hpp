#pragma once
// The frame loop of the one-frame cell programs: draws each frame, asks for a screen capture during the second
// and says "CAPTURED" once it is saved, or a line that says why not.
#include <Orbak.hpp>
#include "CellFrame.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Unicode.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "graphics/IOrbakScreenCapture.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"

namespace orbtest::cell_frame
{
	template <class Draw> void DrawAndCapture(const char* captureFile, Draw&& draw)
	{
		auto* graphics = orb::detail::Engine<orb::IOrbakGraphics>();
		auto* capture = orb::detail::Engine<orb::IOrbakScreenCapture>();
		if (!graphics || !capture)
		{
			Say("NO ENGINE");
			return;
		}
		if (graphics->getSceneSize() != orb::Point{SceneWidth, SceneHeight})
		{
			Say("UNEXPECTED SCENE SIZE");
			return;
		}
		graphics->setBackgroundColor(orb::ColorF{Background.r / 255.0, Background.g / 255.0, Background.b / 255.0, 1.0});
		for (int frame = 0; frame < 4; ++frame)
		{
			// The first frame was cleared before the background colour was set. A capture asked for during the
			// second frame is taken at its present and saved in the update of the third.
			if (frame == 1)
			{
				capture->requestScreenCapture(orb::FileSystem::InitialDirectory() + orb::Unicode::Widen(captureFile));
			}
			draw();
			if (!orb::System::Update())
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
} // namespace orbtest::cell_frame
