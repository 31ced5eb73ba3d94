/*
 * Keeps user32 cursor handles in one mutex-guarded table and applies their effects to SDL on the
 * window thread. Callers on any thread change the table (records, the current cursor, the show
 * counter) and queue a command with PostWindowCommand. The queued commands, Realize and ApplyClip
 * run on the window thread, where SDL cursors are made lazily and freed. A standard cursor's
 * handle is its IDC value, while image cursors get rising ids from FirstImageCursor. The clip
 * state is touched only on the window thread, without the mutex.
 */
#include "platform/user32/Cursor.hpp"
#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>
#include "platform/user32/User32.hpp"
#include "platform/user32/WindowThread.hpp"

namespace
{
	// Above every IDC value (the largest is 32649), so image ids never meet standard handles.
	constexpr std::uintptr_t FirstImageCursor = 0x10000;
	// Larger cursors than this are refused: no system shows them, and the pixels are copied.
	constexpr int MaxImageCursorSide = 1024;

	struct CursorRecord
	{
		// System records use systemId; image records use the pixels, size and hot spot.
		bool system = false;
		SDL_SystemCursor systemId = SDL_SYSTEM_CURSOR_ARROW;
		std::vector<std::uint8_t> rgba;
		int width = 0, height = 0, hotX = 0, hotY = 0;
		SDL_Cursor* sdl = nullptr; // made and used on the window thread only
	};

	// The clip as asked for, and as last given to SDL: SDL puts its barriers where the window is when they are
	// made, drops them when the window loses the focus, and makes them again only when the pointer enters the
	// window, so a move, or the focus given back with the pointer inside, needs them made anew.
	struct ClipState
	{
		// active means a ClipCursor rectangle is wanted; windowId 0 means no window holds an SDL
		// rectangle.
		bool active = false;
		RECT requested{};
		Uint32 windowId = 0;
		SDL_Rect rect{};
		SDL_Point windowPos{};
		bool focused = false;
	};

	struct State
	{
		std::mutex mutex;
		std::unordered_map<std::uintptr_t, CursorRecord> cursors;
		// Only ever increases, so an image id is never reused after DestroyCursor.
		std::uintptr_t nextImage = FirstImageCursor;
		HCURSOR current = nullptr;
		// Separates "never set", when the system pointer is in use, from a cursor set to null.
		bool currentSet = false;
		int showCount = 0;
		ClipState clip; // window thread
	};

	State& S()
	{
		static State state;
		return state;
	}

	std::uintptr_t Id(const HCURSOR cursor)
	{
		return reinterpret_cast<std::uintptr_t>(cursor);
	}
	HCURSOR Handle(const std::uintptr_t id)
	{
		return reinterpret_cast<HCURSOR>(id);
	}

	bool VideoReady()
	{
		return SDL_WasInit(SDL_INIT_VIDEO) != 0;
	}

	// Window thread: the SDL cursor behind a handle, made on first use.
	SDL_Cursor* Realize(const HCURSOR cursor)
	{
		auto& s = S();
		// The lock is held while the SDL cursor is made. A handle with no record, destroyed or
		// unknown, gives null, and the SDL cursor already set then stays.
		std::lock_guard lock{s.mutex};
		const auto it = s.cursors.find(Id(cursor));
		if (it == s.cursors.end())
		{
			return nullptr;
		}
		CursorRecord& r = it->second;
		if (!r.sdl)
		{
			if (r.system)
			{
				r.sdl = SDL_CreateSystemCursor(r.systemId);
			}
			else if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(r.rgba.data(), r.width, r.height, 32,
			                                                                   r.width * 4, SDL_PIXELFORMAT_RGBA32))
			{
				// The surface only wraps the record's pixels and is freed once the cursor exists.
				// If creation fails, sdl stays null and the next call tries again.
				r.sdl = SDL_CreateColorCursor(surface, r.hotX, r.hotY);
				SDL_FreeSurface(surface);
			}
		}
		return r.sdl;
	}

	// Window thread.
	void ShowPointer(const HCURSOR cursor)
	{
		if (!VideoReady())
		{
			return;
		}
		if (cursor)
		{
			if (SDL_Cursor* c = Realize(cursor))
			{
				SDL_SetCursor(c);
			}
		}
		int count = 0;
		{
			auto& s = S();
			std::lock_guard lock{s.mutex};
			count = s.showCount;
		}
		// The pointer shows only while the counter is non-negative and a cursor is set, so a null
		// cursor hides it.
		SDL_ShowCursor(((count >= 0) && cursor) ? SDL_ENABLE : SDL_DISABLE);
	}

	int ClampToInt(const std::int64_t v)
	{
		return static_cast<int>(
		    std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
	}

	BOOL Offset(const HWND hwnd, POINT* point, const int sign)
	{
		RECT r{};
		if (!point || !GetWindowRect(hwnd, &r))
		{
			return FALSE;
		}
		// The sum is done in 64 bits and clamped, so a large point plus the window offset
		// saturates at INT_MAX instead of overflowing. sign -1 converts screen to client, and +1
		// converts client to screen.
		point->x = ClampToInt(std::int64_t{point->x} + sign * std::int64_t{r.left});
		point->y = ClampToInt(std::int64_t{point->y} + sign * std::int64_t{r.top});
		return TRUE;
	}

	// Window thread.
	void ApplyClip(const bool clip, const RECT rect)
	{
		if (!VideoReady())
		{
			return;
		}
		auto& state = S().clip;
		if (!clip)
		{
			if (state.windowId != 0)
			{
				if (SDL_Window* previous = SDL_GetWindowFromID(state.windowId))
				{
					SDL_SetWindowMouseRect(previous, nullptr);
				}
			}
			// Resetting everything also clears active, so RestoreCursorClip does nothing after a
			// release.
			state = {};
			return;
		}
		state.active = true;
		state.requested = rect;
		// With neither focus, the request is still remembered as active, so RestoreCursorClip can
		// give it to SDL later.
		SDL_Window* window = SDL_GetKeyboardFocus();
		if (!window)
		{
			window = SDL_GetMouseFocus();
		}
		if (!window)
		{
			return;
		}
		int x = 0, y = 0, w = 0, h = 0;
		SDL_GetWindowPosition(window, &x, &y);
		SDL_GetWindowSize(window, &w, &h);
		// The rectangle is inclusive of its right and bottom edge here, and kept within the window.
		const std::int64_t left = std::clamp<std::int64_t>(std::int64_t{rect.left} - x, 0, std::max(0, w - 1));
		const std::int64_t top = std::clamp<std::int64_t>(std::int64_t{rect.top} - y, 0, std::max(0, h - 1));
		const std::int64_t right = std::clamp<std::int64_t>(std::int64_t{rect.right} - x, left, std::max(0, w - 1));
		const std::int64_t bottom = std::clamp<std::int64_t>(std::int64_t{rect.bottom} - y, top, std::max(0, h - 1));
		const SDL_Rect r{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
		                 static_cast<int>(bottom - top + 1)};
		const Uint32 id = SDL_GetWindowID(window);
		const bool focused = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
		// When window, rectangle, position and focus are all unchanged, SDL is not called again; a
		// change in any of them makes new barriers.
		if (state.windowId == id && SDL_RectEquals(&state.rect, &r) && state.windowPos.x == x &&
		    state.windowPos.y == y && state.focused == focused)
		{
			return;
		}
		// Only one window holds a clip at a time.
		if (state.windowId != 0 && state.windowId != id)
		{
			if (SDL_Window* previous = SDL_GetWindowFromID(state.windowId))
			{
				SDL_SetWindowMouseRect(previous, nullptr);
			}
		}
		// Without the focus SDL keeps the rectangle and makes no barriers; RestoreCursorClip makes them when the
		// focus comes.
		SDL_SetWindowMouseRect(window, &r);
		state.windowId = id;
		state.rect = r;
		state.windowPos = {x, y};
		state.focused = focused;
	}

	struct StandardCursor
	{
		LPCWSTR name;
		SDL_SystemCursor id;
	};
} // namespace

HCURSOR LoadCursorW(const HINSTANCE instance, const LPCWSTR name)
{
	static const StandardCursor standard[] = {
	    {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},     {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
	    {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR}, {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},
	    {IDC_NO, SDL_SYSTEM_CURSOR_NO},           {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},
	    {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE}};
	// A non-null instance is refused, because no cursor resources exist.
	if (instance)
	{
		return nullptr;
	}
	for (const auto& c : standard)
	{
		// Names are compared as pointer values, and the handle returned is the IDC value itself.
		if (c.name == name)
		{
			auto& s = S();
			std::lock_guard lock{s.mutex};
			// operator[] creates the record or reuses it, so loading the same cursor twice gives
			// the same handle and keeps any SDL cursor already made.
			auto& record = s.cursors[Id(Handle(reinterpret_cast<std::uintptr_t>(name)))];
			record.system = true;
			record.systemId = c.id;
			return Handle(reinterpret_cast<std::uintptr_t>(name));
		}
	}
	return nullptr;
}

HCURSOR SetCursor(const HCURSOR cursor)
{
	HCURSOR previous = nullptr;
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		previous = s.current;
		s.current = cursor;
		// The table changes now, while SDL changes only when the window thread runs the command.
		// An unknown or destroyed handle is stored as well.
		s.currentSet = true;
	}
	orb::platform::PostWindowCommand([cursor] { ShowPointer(cursor); });
	return previous;
}

int ShowCursor(const BOOL show)
{
	int count = 0;
	bool pointer = true;
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		// Visibility is decided here under the lock and captured, so the queued command reads no
		// state. Starting at 0, ShowCursor(FALSE) gives -1 (hidden) and ShowCursor(TRUE) then
		// gives 0 (shown).
		count = (s.showCount += show ? 1 : -1);
		// Before any SetCursor the system's own pointer is in use.
		pointer = !s.currentSet || s.current;
	}
	orb::platform::PostWindowCommand(
	    [visible = pointer && (count >= 0)]
	    {
		    if (VideoReady())
		    {
			    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
		    }
	    });
	return count;
}

BOOL SetCursorPos(const int x, const int y)
{
	orb::platform::PostWindowCommand(
	    [x, y]
	    {
		    if (VideoReady())
		    {
			    SDL_WarpMouseGlobal(x, y);
		    }
	    });
	// TRUE is returned before the warp has happened; x and y are global screen pixels.
	return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
	const bool clip = rect != nullptr;
	// The rectangle is captured by value, so the caller's RECT need not outlive the call.
	const RECT r = rect ? *rect : RECT{};
	orb::platform::PostWindowCommand([clip, r] { ApplyClip(clip, r); });
	return TRUE;
}

BOOL ScreenToClient(const HWND hwnd, POINT* point)
{
	return Offset(hwnd, point, -1);
}

BOOL ClientToScreen(const HWND hwnd, POINT* point)
{
	return Offset(hwnd, point, 1);
}

BOOL DestroyCursor(const HCURSOR cursor)
{
	SDL_Cursor* sdl = nullptr;
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		const auto it = s.cursors.find(Id(cursor));
		if (it == s.cursors.end())
		{
			return FALSE;
		}
		// The standard cursors are shared and stay.
		if (it->second.system)
		{
			return TRUE;
		}
		sdl = it->second.sdl;
		// The record goes before the SDL cursor is freed, so Realize cannot hand the freed cursor
		// out again.
		s.cursors.erase(it);
		if (s.current == cursor)
		{
			s.current = nullptr;
		}
	}
	if (sdl)
	{
		orb::platform::PostWindowCommand([sdl] { SDL_FreeCursor(sdl); });
	}
	return TRUE;
}

namespace orb::platform
{
	void RestoreCursorClip()
	{
		auto& state = S().clip;
		if (state.active)
		{
			// Marking the state unfocused makes the comparison in ApplyClip fail, so the rectangle
			// is given to SDL again even when nothing else changed.
			state.focused = false;
			ApplyClip(true, state.requested);
		}
	}

	HCURSOR CreateImageCursor(const std::uint8_t* rgba, const int width, const int height, const int hotX,
	                          const int hotY)
	{
		if (!rgba || width <= 0 || height <= 0 || width > MaxImageCursorSide || height > MaxImageCursorSide ||
		    hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
		{
			return nullptr;
		}
		CursorRecord record;
		// Copies width*height*4 bytes, at most 1024*1024*4; the caller's buffer is needed only
		// during this call.
		record.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
		record.width = width;
		record.height = height;
		record.hotX = hotX;
		record.hotY = hotY;
		auto& s = S();
		std::lock_guard lock{s.mutex};
		const std::uintptr_t id = s.nextImage++;
		s.cursors.emplace(id, std::move(record));
		return Handle(id);
	}
} // namespace orb::platform
