/*
 * Keeps one process-wide MSG queue behind a mutex, fed by PostMessageW, PostQuitMessage and by SDL
 * quit events that PumpSdl turns into WM_CLOSE for the main window. PeekMessageW pumps SDL first,
 * then copies the front message and pops it only with PM_REMOVE; it does not filter by window or
 * message range. DispatchMessageW finds the window's procedure in the table filled by
 * SetWindowProcedure and calls it.
 */
#include "Messages.hpp"
#include <SDL.h>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace
{
	std::mutex g_mutex;
	std::deque<MSG> g_queue;
	std::unordered_map<HWND, WNDPROC> g_procedures;
	HWND g_mainWindow = nullptr;
	bool g_eventsReady = false;

	// SDL owns SIGINT and SIGTERM once its event subsystem runs: both arrive as SDL_QUIT, which
	// becomes the close-button message of the main window, so Ctrl+C ends the program the same
	// way the close button does.
	void PumpSdl()
	{
		if (!g_eventsReady)
		{
			// Reuses an events subsystem that is already running, or starts one; on failure the
			// next pump tries again.
			g_eventsReady = (SDL_WasInit(SDL_INIT_EVENTS) != 0) || (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0);
			if (!g_eventsReady)
			{
				return;
			}
		}
		SDL_PumpEvents();
		SDL_Event event;
		// Only SDL_QUIT is taken from SDL's queue; other events stay there for other readers.
		while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0)
		{
			std::lock_guard lock{g_mutex};
			g_queue.push_back(MSG{g_mainWindow, WM_CLOSE, 0, 0, SDL_GetTicks(), {}});
		}
	}
}

BOOL PeekMessageW(MSG* msg, HWND, UINT, UINT, const UINT removeMsg)
{
	PumpSdl();
	std::lock_guard lock{g_mutex};
	if (g_queue.empty())
	{
		return FALSE;
	}
	*msg = g_queue.front();
	if (removeMsg & PM_REMOVE)
	{
		g_queue.pop_front();
	}
	return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg)
{
	WNDPROC procedure = nullptr;
	{
		std::lock_guard lock{g_mutex};
		if (const auto it = g_procedures.find(msg->hwnd); it != g_procedures.end())
		{
			procedure = it->second;
		}
	}
	// The procedure runs after the lock is released, so it may post messages itself; a window with
	// no procedure yields 0.
	return procedure ? procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL PostMessageW(HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
{
	std::lock_guard lock{g_mutex};
	g_queue.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
	return TRUE;
}

void PostQuitMessage(const int exitCode)
{
	std::lock_guard lock{g_mutex};
	g_queue.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {}});
}

namespace orb::platform
{
	void SetWindowProcedure(HWND hwnd, WNDPROC procedure)
	{
		std::lock_guard lock{g_mutex};
		if (procedure)
		{
			g_procedures[hwnd] = procedure;
		}
		else
		{
			g_procedures.erase(hwnd);
		}
	}

	void SetMainWindow(HWND hwnd)
	{
		std::lock_guard lock{g_mutex};
		g_mainWindow = hwnd;
	}
}
