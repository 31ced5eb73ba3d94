/*
 * Maps made-up HWND values to SDL windows in one process-wide table, with every lookup and change
 * taken under its mutex. RegisterSdlWindow hands out a new handle, GetSdlWindow and GetHwnd look a
 * mapping up in either direction, and UnregisterSdlWindow drops it.
 */
#include "platform/user32/WindowHandle.hpp"
#include <mutex>
#include <unordered_map>

namespace orb::platform
{
	namespace
	{
		struct Table
		{
			std::mutex mutex;
			// Handles start at 0x1000 and step by 0x10 (0x1000, 0x1010, 0x1020), and next only
			// grows, so a handle is not handed out again after it is unregistered.
			std::uintptr_t next = 0x1000;
			std::unordered_map<HWND, SDL_Window*> windows;
		};

		Table& GetTable()
		{
			static Table table;
			return table;
		}
	}

	HWND RegisterSdlWindow(SDL_Window* window)
	{
		if (!window)
		{
			return nullptr;
		}
		auto& t = GetTable();
		std::lock_guard lock{t.mutex};
		// Handles are opaque numbers, never pointers to anything: a stale HWND cannot reach freed memory.
		const HWND hwnd = reinterpret_cast<HWND>(t.next);
		t.next += 0x10;
		t.windows[hwnd] = window;
		return hwnd;
	}

	void UnregisterSdlWindow(const HWND hwnd)
	{
		auto& t = GetTable();
		std::lock_guard lock{t.mutex};
		t.windows.erase(hwnd);
	}

	SDL_Window* GetSdlWindow(const HWND hwnd)
	{
		auto& t = GetTable();
		std::lock_guard lock{t.mutex};
		const auto it = t.windows.find(hwnd);
		return (it == t.windows.end()) ? nullptr : it->second;
	}

	HWND GetHwnd(SDL_Window* window)
	{
		auto& t = GetTable();
		std::lock_guard lock{t.mutex};
		// Linear scan: a window registered twice has two handles, and whichever the map yields
		// first is returned.
		for (const auto& [hwnd, w] : t.windows)
		{
			if (w == window)
			{
				return hwnd;
			}
		}
		return nullptr;
	}
}
