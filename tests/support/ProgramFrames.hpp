#pragma once
// For whole-engine test programs: running frames until something happened, and pushing input into SDL's queue
// for the engine's window (the window thread takes it with its next pass).
#include <Orbak.hpp>
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include "platform/user32/WindowHandle.hpp"
#include "runtime/EngineContext.hpp"
#include "window/IOrbakWindow.hpp"

namespace orbtest
{
	// Runs frames until the condition holds after one; false when the loop ends or the timeout passes.
	template <class Condition>
	bool UpdateUntil(Condition condition, const std::chrono::milliseconds timeout = std::chrono::minutes{1})
	{
		const auto deadline = std::chrono::steady_clock::now() + timeout;
		while (std::chrono::steady_clock::now() < deadline)
		{
			if (!orb::System::Update())
			{
				return false;
			}
			if (condition())
			{
				return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds{2});
		}
		return false;
	}

	// The code points of a text in hex, separated by blanks ("61 E9").
	inline std::string Hex(const orb::String& s)
	{
		std::string out;
		for (const orb::char32 c : s)
		{
			char buffer[16];
			std::snprintf(buffer, sizeof(buffer), "%s%X", out.empty() ? "" : " ", static_cast<unsigned>(c));
			out += buffer;
		}
		return out;
	}

	inline Uint32 EngineWindowId()
	{
		return SDL_GetWindowID(
		    orb::platform::GetSdlWindow(orb::detail::Engine<orb::IOrbakWindow>()->getHWND()));
	}

	inline void PushKey(const Uint32 type, const SDL_Scancode scancode)
	{
		SDL_Event e{};
		e.type = e.key.type = type;
		e.key.windowID = EngineWindowId();
		e.key.state = (type == SDL_KEYDOWN) ? SDL_PRESSED : SDL_RELEASED;
		e.key.keysym.scancode = scancode;
		SDL_PushEvent(&e);
	}
} // namespace orbtest
