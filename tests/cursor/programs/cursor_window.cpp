// A whole-engine program for the cursor tests: a 1000 x 600 client showing an 800 x 600 scene letterboxed
// (bars of 100 pixels left and right). It warps the cursor (and clips it for ORB_TEST_CASE=clip), then
// reports every new scene position, with the client and screen positions, where each left click went down, and its
// release, and when the window gains and loses the keyboard focus.
#include <Orbak.hpp>
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include "foundation/Unicode.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "platform/user32/Messages.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

void Main()
{
	// Told after the window layer has handled the change, so a clip the focus brings back is in place.
	platform::AddSdlEventObserver(
	    [](const SDL_Event& e)
	    {
		    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
		    {
			    Say("FOCUS 1");
		    }
		    else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
		    {
			    Say("FOCUS 0");
		    }
	    });
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	Window::Resize(1000, 600, WindowResizeOption::KeepSceneSize);
	if (Env("ORB_TEST_CASE") == "scaled")
	{
		Cursor::SetLocalTransform(Mat3x2::Scale(2));
	}
	bool warped = false;
	Point last{-100000, -100000};
	while (System::Update())
	{
		// Client (600, 300) is where the tests expect it only once the window has its new size.
		if (!warped && detail::Engine<IOrbakGraphics>()->getBackBufferSize() == Point{1000, 600})
		{
			warped = true;
			Cursor::SetPos(600, 300);
			Say("WARPED");
			if (Env("ORB_TEST_CASE") == "clip")
			{
				Cursor::ClipToWindow(true);
			}
		}
		if (warped && Cursor::Pos() != last)
		{
			last = Cursor::Pos();
			const Vec2 f = Cursor::PosF();
			Say("SCENE " + std::to_string(last.x) + " " + std::to_string(last.y) + " F " + std::to_string(f.x) + " " +
			    std::to_string(f.y) + " RAW " + std::to_string(Cursor::PosRaw().x) + " " +
			    std::to_string(Cursor::PosRaw().y) + " SCREEN " + std::to_string(Cursor::ScreenPos().x) + " " +
			    std::to_string(Cursor::ScreenPos().y));
		}
		if (warped && MouseL.down())
		{
			Say("CLICK " + std::to_string(Cursor::Pos().x) + " " + std::to_string(Cursor::Pos().y));
		}
		if (warped && MouseL.up())
		{
			Say("RELEASED");
		}
		std::this_thread::sleep_for(std::chrono::milliseconds{5});
	}
}
