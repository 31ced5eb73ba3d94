// A whole-engine program for the window tests; ORB_TEST_CASE picks what its Main does.
#include <Orbak.hpp>
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include "foundation/Unicode.hpp"
#include "support/ProgramFrames.hpp"
#include "support/ProgramIO.hpp"
#include "platform/user32/MessageBox.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "runtime/EngineContext.hpp"
#include "window/IOrbakWindow.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;
using orbtest::EngineWindowId;
using orbtest::PushKey;
using orbtest::UpdateUntil;

namespace
{

	void PushButton(const Uint32 type, const Uint8 button)
	{
		SDL_Event e{};
		e.type = e.button.type = type;
		e.button.windowID = EngineWindowId();
		e.button.button = button;
		e.button.state = (type == SDL_MOUSEBUTTONDOWN) ? SDL_PRESSED : SDL_RELEASED;
		SDL_PushEvent(&e);
	}

	void PushWheel(const float x, const float y)
	{
		SDL_Event e{};
		e.type = e.wheel.type = SDL_MOUSEWHEEL;
		e.wheel.windowID = EngineWindowId();
		e.wheel.x = static_cast<Sint32>(x);
		e.wheel.y = static_cast<Sint32>(y);
		e.wheel.preciseX = x;
		e.wheel.preciseY = y;
		SDL_PushEvent(&e);
	}


	// Injected input through SDL's own queue: keyboard and mouse states of the frames that follow.
	void PushedInput()
	{
		const Key keyA{InputDeviceType::Keyboard, 'A'};
		PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
		PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
		// The two may reach the window thread in different pump passes, so in different frames.
		bool aDown = false, lDown = false;
		Say(UpdateUntil([&] { return (aDown |= keyA.down()) & (lDown |= MouseL.down()); }) ? "A_DOWN MOUSEL_DOWN"
		                                                                                   : "NO_DOWN");
		Say((System::Update() && keyA.pressed() && !keyA.down() && MouseL.pressed()) ? "HELD" : "NOT_HELD");
		PushKey(SDL_KEYUP, SDL_SCANCODE_A);
		PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
		bool aUp = false, lUp = false;
		Say(UpdateUntil([&] { return (aUp |= keyA.up()) & (lUp |= MouseL.up()); }) ? "A_UP MOUSEL_UP" : "NO_UP");
		// Two notches toward the user, one to the right.
		PushWheel(0.0f, -1.0f);
		PushWheel(0.0f, -1.0f);
		PushWheel(1.0f, 0.0f);
		double notches = 0.0, across = 0.0;
		const bool wheeled = UpdateUntil(
		    [&]
		    {
			    notches += Mouse::Wheel();
			    across += Mouse::WheelH();
			    return notches >= 2.0 && across >= 1.0;
		    });
		Say(wheeled ? "WHEEL " + std::to_string(int(notches)) + " WHEELH " + std::to_string(int(across)) : "NO_WHEEL");
		// A real click also raises the mouse-button user action.
		System::SetTerminationTriggers(UserAction::MouseButtonDown);
		PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
		UpdateUntil([] { return false; });
	}
} // namespace

void Main()
{
	const std::string c = Env("ORB_TEST_CASE");
	const std::string title = Env("ORB_TEST_TITLE");
	if (!title.empty())
	{
		Window::SetTitle(Unicode::FromUTF8(title));
	}
	if (c == "error_in_fullscreen")
	{
		// The error box comes after the window has left fullscreen.
		platform::SetMessageBoxHook(
		    [](const std::string& caption, const std::string&, UINT)
		    {
			    const bool fullscreen = detail::Engine<IOrbakWindow>()->getWindowState().fullscreen;
			    Say(caption + " fullscreen=" + (fullscreen ? "1" : "0"));
			    return IDOK;
		    });
		Say(Window::SetFullscreen(true) && System::Update() ? "FULLSCREEN" : "NOT_FULLSCREEN");
		throw Error{U"boom"};
	}
	if (c == "pushed")
	{
		PushedInput();
		return;
	}
	if (c == "slow_start")
	{
		// The window stays hidden until the first frame, which waits until the test has looked.
		Say("BEFORE_FIRST_UPDATE");
		const std::string go = Env("ORB_TEST_GO_FILE");
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes{2};
		while (!go.empty() && !std::filesystem::exists(go) && std::chrono::steady_clock::now() < deadline)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds{20});
		}
	}
	int frames = 0;
	while (System::Update())
	{
		if (++frames == 1)
		{
			Say("FIRST_FRAME");
		}
		if (c == "close_event" && frames == 2)
		{
			// What the desktop sends when the close button is clicked.
			SDL_Event e{};
			e.type = SDL_WINDOWEVENT;
			e.window.event = SDL_WINDOWEVENT_CLOSE;
			e.window.windowID = EngineWindowId();
			SDL_PushEvent(&e);
		}
		if (c == "exit" && frames == 3)
		{
			System::Exit();
		}
		if (c == "keys")
		{
			// What the injected real keys and clicks gave, once each.
			static bool a = false, l = false;
			if (!a && Key{InputDeviceType::Keyboard, 'A'}.down())
			{
				a = true;
				Say("REAL_A_DOWN");
			}
			if (!l && MouseL.down())
			{
				l = true;
				Say("REAL_MOUSEL_DOWN");
			}
		}
		std::this_thread::sleep_for(std::chrono::milliseconds{2});
	}
	Say("LOOP_ENDED");
}
