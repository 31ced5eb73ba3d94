#include "platform/user32/VideoStart.hpp"
#include <SDL.h>
#include <cstdlib>
#include <mutex>

namespace
{
	std::mutex g_mutex;
	std::string g_failure;

	std::string Environment(const char* name)
	{
		const char* value = std::getenv(name);
		return value ? value : "";
	}

	bool OnDisplay(const char* driver)
	{
		const std::string name = driver ? driver : "";
		return name == "x11" || name == "wayland";
	}

	std::string Describe(const std::string& asked)
	{
		const std::string x = Environment("DISPLAY");
		std::string text = x.empty() ? "No window can be opened: DISPLAY is not set"
		                             : "No window can be opened: the X display \"" + x + "\" could not be opened";
		if (const std::string wayland = Environment("WAYLAND_DISPLAY"); !wayland.empty())
		{
			text += ", nor the Wayland display \"" + wayland + "\"";
		}
		if (!asked.empty())
		{
			text += " (SDL_VIDEODRIVER=" + asked + ": " + SDL_GetError() + ")";
		}
		return text;
	}
} // namespace

namespace orb::platform::user32
{
	bool StartVideo()
	{
		// The environment's SDL_VIDEODRIVER, or the hint a program set itself.
		const char* hinted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
		const std::string asked = hinted ? hinted : "";
		if (asked.empty())
		{
			// Only while SDL starts, and over an empty SDL_VIDEODRIVER (which SDL would read as every driver).
			SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER,
			                        Environment("WAYLAND_DISPLAY").empty() ? "x11" : "x11,wayland", SDL_HINT_OVERRIDE);
		}
		bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
		if (asked.empty())
		{
			SDL_ResetHint(SDL_HINT_VIDEODRIVER);
			// Video already running keeps its driver: a device made before any window may have started it offscreen.
			if (started && !OnDisplay(SDL_GetCurrentVideoDriver()))
			{
				SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
				started = false;
			}
		}
		std::lock_guard lock{g_mutex};
		g_failure = started ? std::string{} : Describe(asked);
		return started;
	}
} // namespace orb::platform::user32

namespace orb::platform
{
	std::string VideoStartFailure()
	{
		std::lock_guard lock{g_mutex};
		return g_failure;
	}
} // namespace orb::platform
