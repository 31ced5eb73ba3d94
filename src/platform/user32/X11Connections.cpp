/*
 * Keeps the list of X connections whose errors the layer ignores, and installs a process-wide Xlib
 * error handler on the first registration. That handler swallows errors on listed connections and
 * passes any other to the handler it replaced. DropErrorsOf adds a connection and ForgetErrorsOf
 * removes it. SdlConnection finds SDL's own connection through the windows the layer has
 * registered.
 */
#include "platform/user32/X11Connections.hpp"
#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>
#include "platform/user32/WindowThread.hpp"

namespace orb::platform::x11
{
	namespace
	{
		std::mutex g_mutex;
		std::vector<Display*> g_own;
		std::once_flag g_installed;
		std::atomic<XErrorHandler> g_previous{nullptr};

		int DropOwnConnectionErrors(Display* display, XErrorEvent* error)
		{
			{
				std::lock_guard lock{g_mutex};
				if (std::find(g_own.begin(), g_own.end(), display) != g_own.end())
				{
					// Returning here means the previous handler, Xlib's default one included,
					// never sees the error.
					return 0;
				}
			}
			const XErrorHandler previous = g_previous.load();
			return previous ? previous(display, error) : 0;
		}
	} // namespace

	std::optional<SDL_SysWMinfo> SdlConnection()
	{
		for (const HWND hwnd : user32::WindowHandles())
		{
			SDL_SysWMinfo info;
			// SDL_GetWindowWMInfo needs the caller's SDL version filled in first, or it fails.
			SDL_VERSION(&info.version);
			if (SDL_Window* window = user32::Sdl(hwnd);
			    window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
			{
				return info;
			}
		}
		return std::nullopt;
	}

	bool SdlOnX11()
	{
		const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
		return driver && std::strcmp(driver, "x11") == 0;
	}

	void DropErrorsOf(Display* display)
	{
		// Installed outside the lock: Xlib may be calling the handler meanwhile.
		std::call_once(g_installed, [] { g_previous = XSetErrorHandler(DropOwnConnectionErrors); });
		std::lock_guard lock{g_mutex};
		g_own.push_back(display);
	}

	void ForgetErrorsOf(Display* display)
	{
		std::lock_guard lock{g_mutex};
		// Erase-remove drops every copy, so a connection added twice is forgotten by one call.
		g_own.erase(std::remove(g_own.begin(), g_own.end(), display), g_own.end());
	}
} // namespace orb::platform::x11
