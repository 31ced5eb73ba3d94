/*
 * Emulates the Win32 window, class, monitor, keyboard-state and touch-handle functions on SDL,
 * with all shared data in one mutex-guarded State. The first RegisterClassExW starts SDL and makes
 * its caller the window thread. Calls from other threads that must touch SDL are queued as
 * commands through OnWindowThread or PostWindowCommand, and they run when that thread calls
 * RunWindowCommands. Window geometry and flags are read on the window thread into per-window
 * snapshots by PublishWindow and PublishSnapshot, so getters on any thread answer from those
 * copies under the lock. Messages reach window procedures through SendMessageW, which moves the
 * call to the window thread and calls DispatchMessageW there.
 */
#include "platform/user32/User32.hpp"
#include <SDL.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include "platform/user32/Icon.hpp"
#include "platform/user32/Keys.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/WideText.hpp"
#include "platform/user32/WindowHandle.hpp"

namespace
{
	using orb::platform::WindowSnapshot;

	// Per-window data kept beside the SDL window. style is the last Win32 style set, while
	// snapshot and displayIndex hold what PublishWindow last read, so other threads never query
	// SDL directly.
	struct WindowRecord
	{
		SDL_Window* sdl = nullptr;
		DWORD style = 0;
		std::u16string title;
		WindowSnapshot snapshot;
		int displayIndex = 0;
		bool touch = false;
	};

	// A registered class: the procedure each of its windows gets, and the icon put on each SDL
	// window.
	struct ClassRecord
	{
		WNDPROC procedure = nullptr;
		HICON icon = nullptr;
	};

	// One SDL display as ReadDisplays saw it: full and usable bounds, desktop size and refresh
	// rate, and the size of each mode SDL lists.
	struct DisplayRecord
	{
		RECT bounds{};
		RECT workArea{};
		std::u16string name;
		SIZE current{};
		int refreshRate = 60;
		std::vector<SIZE> modes;
	};

	// All shared state, guarded by mutex. A default-constructed windowThread id means no window
	// thread exists yet.
	struct State
	{
		std::mutex mutex;
		std::thread::id windowThread{};
		DWORD windowThreadId = 0;
		std::map<std::u16string, ClassRecord> classes;
		std::unordered_map<HWND, WindowRecord> windows;
		std::vector<DisplayRecord> displays;
		// Indexed by virtual key: bit 7 is set while the key is down, and bit 0 flips on each new
		// press.
		std::array<BYTE, 256> keys{};
		// Thread ids besides the window thread that may read the key table.
		std::set<DWORD> attachedThreads;
		POINT cursor{};
		bool touchDevices = false;
		// Work queued for the window thread, run in order by RunWindowCommands.
		std::deque<std::function<void()>> commands;
		// Display size set by ChangeDisplaySettingsW and used only when a window goes fullscreen;
		// empty means the desktop mode.
		std::optional<SIZE> pendingMode;
		// Touch records behind each HTOUCHINPUT, keyed by ids taken from nextTouch, which starts
		// at 1 so that no handle is null.
		std::map<std::uintptr_t, std::vector<TOUCHINPUT>> touches;
		std::uintptr_t nextTouch = 1;
		// Set by DefWindowProcW when a screensaver request reaches it, and read back by
		// AskScreenSaver.
		bool screenSaverAllowed = false;
	};

	State& S()
	{
		// A function-local static, so the state is built on first use by whichever thread calls
		// first.
		static State state;
		return state;
	}

	constexpr std::size_t MaxStoredTouchInputs = 256;
	constexpr auto CommandTimeout = std::chrono::seconds{5};

	bool OnWindowThreadNow()
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		// Before any class is registered there is no window thread, so every thread counts as it
		// and work runs inline.
		return (s.windowThread == std::thread::id{}) || (s.windowThread == std::this_thread::get_id());
	}

	// Runs f on the window thread and returns its result; the pump runs queued commands. f must own
	// everything it uses: after a timeout (no pump running) it may still run later.
	template <class F> auto OnWindowThread(F f) -> decltype(f())
	{
		using R = decltype(f());
		if (OnWindowThreadNow())
		{
			return f();
		}
		// The shared task keeps the callable alive inside the queued command even after this
		// caller has timed out and returned.
		auto task = std::make_shared<std::packaged_task<R()>>(std::move(f));
		auto future = task->get_future();
		{
			auto& s = S();
			std::lock_guard lock{s.mutex};
			s.commands.push_back([task] { (*task)(); });
		}
		// After five seconds without the pump, the caller gets a value-initialized result (FALSE
		// or 0 here) while the command stays queued.
		if (future.wait_for(CommandTimeout) != std::future_status::ready)
		{
			return R{};
		}
		return future.get();
	}

	SDL_Window* Sdl(const HWND hwnd)
	{
		return orb::platform::GetSdlWindow(hwnd);
	}

	RECT ToRect(const SDL_Rect& r)
	{
		return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
	}

	std::u16string DisplayDeviceName(const std::size_t index)
	{
		return u"\\\\.\\DISPLAY" + orb::platform::Utf8ToUtf16(std::to_string(index + 1));
	}

	void CopyWide(WCHAR* dest, const std::size_t capacity, const std::u16string_view text)
	{
		// capacity must be at least 1. With capacity 4 and an eight-character text, three
		// characters are copied and dest[3] gets the terminator.
		const std::size_t n = std::min(capacity - 1, text.size());
		std::copy_n(text.data(), n, dest);
		dest[n] = 0;
	}

	// Window thread.
	void ReadDisplays()
	{
		// Displays are read without the lock and swapped in at once, so readers never see a
		// half-built list.
		std::vector<DisplayRecord> displays;
		const int count = SDL_GetNumVideoDisplays();
		for (int i = 0; i < count; ++i)
		{
			DisplayRecord d;
			SDL_Rect r{};
			SDL_GetDisplayBounds(i, &r);
			d.bounds = ToRect(r);
			// When SDL cannot give the usable area, the work area falls back to the full bounds.
			if (SDL_GetDisplayUsableBounds(i, &r) != 0)
			{
				SDL_GetDisplayBounds(i, &r);
			}
			d.workArea = ToRect(r);
			const char* name = SDL_GetDisplayName(i);
			d.name = orb::platform::Utf8ToUtf16(name ? name : "Display");
			SDL_DisplayMode mode{};
			if (SDL_GetDesktopDisplayMode(i, &mode) == 0)
			{
				d.current = SIZE{mode.w, mode.h};
				// A refresh rate of 0 from SDL means unknown and is stored as 60.
				d.refreshRate = mode.refresh_rate ? mode.refresh_rate : 60;
			}
			const int modes = SDL_GetNumDisplayModes(i);
			for (int k = 0; k < modes; ++k)
			{
				if (SDL_GetDisplayMode(i, k, &mode) == 0)
				{
					d.modes.push_back(SIZE{mode.w, mode.h});
				}
			}
			displays.push_back(std::move(d));
		}
		auto& s = S();
		std::lock_guard lock{s.mutex};
		s.displays = std::move(displays);
	}

	WindowSnapshot ReadWindow(SDL_Window* window, int& displayIndex)
	{
		WindowSnapshot snap;
		int x = 0, y = 0, w = 0, h = 0;
		SDL_GetWindowPosition(window, &x, &y);
		SDL_GetWindowSize(window, &w, &h);
		snap.rect = RECT{x, y, x + w, y + h};
		const Uint32 flags = SDL_GetWindowFlags(window);
		// A window counts as visible only when SHOWN is set and HIDDEN is clear.
		snap.visible = (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN);
		snap.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
		snap.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
		snap.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
		// SDL's desktop-fullscreen flag includes the fullscreen bit, so masking with it and
		// comparing to the plain fullscreen bit is true only for exclusive fullscreen.
		snap.exclusiveFullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
		snap.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
		// SDL returns a negative index on failure, and that is clamped to the primary display.
		displayIndex = std::max(0, SDL_GetWindowDisplayIndex(window));
		return snap;
	}

	void PublishWindow(const HWND hwnd)
	{
		SDL_Window* window = Sdl(hwnd);
		if (!window)
		{
			return;
		}
		int displayIndex = 0;
		const WindowSnapshot snap = ReadWindow(window, displayIndex);
		auto& s = S();
		std::lock_guard lock{s.mutex};
		// If DestroyWindow has already removed the record, the fresh read is dropped.
		if (auto it = s.windows.find(hwnd); it != s.windows.end())
		{
			it->second.snapshot = snap;
			it->second.displayIndex = displayIndex;
		}
	}

	// As SetWindowPos does on Windows, the procedure hears of a new position or size at once, not only when the
	// desktop reports it later (which some video drivers never do).
	void NotifyPlacement(const HWND hwnd)
	{
		// The before copy is the last published state, so the comparison catches whatever the
		// caller's SDL calls changed since then.
		WindowSnapshot before;
		if (!orb::platform::GetWindowSnapshot(hwnd, before))
		{
			return;
		}
		PublishWindow(hwnd);
		WindowSnapshot after;
		if (!orb::platform::GetWindowSnapshot(hwnd, after))
		{
			return;
		}
		const RECT& b = before.rect;
		const RECT& a = after.rect;
		// Moving an 800x600 window from (0,0) to (100,50) sends only WM_MOVE, with 100 in the low
		// word and 50 in the high word. Coordinates are cut to 16 bits, so -10 becomes 0xFFF6.
		if (a.left != b.left || a.top != b.top)
		{
			SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(a.left), static_cast<WORD>(a.top)));
		}
		// A size change sends WM_SIZE with SIZE_MAXIMIZED when the new snapshot is maximized, and
		// SIZE_RESTORED otherwise.
		if ((a.right - a.left) != (b.right - b.left) || (a.bottom - a.top) != (b.bottom - b.top))
		{
			SendMessageW(hwnd, WM_SIZE, after.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
			             MAKELPARAM(static_cast<WORD>(a.right - a.left), static_cast<WORD>(a.bottom - a.top)));
		}
	}

	void ApplyFrame(SDL_Window* window, const DWORD style)
	{
		// WS_CAPTION gives a border and WS_THICKFRAME allows resizing; callers skip this while a
		// window is fullscreen.
		SDL_SetWindowBordered(window, (style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
		SDL_SetWindowResizable(window, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
	}

	// Asks the procedure for its minimum tracking size and gives it to SDL (window thread).
	void ApplyMinimumSize(const HWND hwnd)
	{
		MINMAXINFO info{};
		SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
		// A procedure that leaves the structure zeroed, or gives a non-positive size, sets no
		// minimum.
		if (SDL_Window* window = Sdl(hwnd); window && info.ptMinTrackSize.x > 0 && info.ptMinTrackSize.y > 0)
		{
			SDL_SetWindowMinimumSize(window, info.ptMinTrackSize.x, info.ptMinTrackSize.y);
		}
	}

	// Looks up a display by its generated device name. The caller must hold the mutex. A null name
	// means index 0 when any display exists.
	std::optional<std::size_t> DisplayIndexByName(const LPCWSTR deviceName)
	{
		auto& s = S();
		if (!deviceName)
		{
			return s.displays.empty() ? std::nullopt : std::optional<std::size_t>{0};
		}
		const std::u16string_view name{deviceName, orb::platform::WideLength(deviceName)};
		for (std::size_t i = 0; i < s.displays.size(); ++i)
		{
			if (DisplayDeviceName(i) == name)
			{
				return i;
			}
		}
		return std::nullopt;
	}

	// The fullscreen pattern: a popup (no caption, no sizing frame) covering a whole display, or the
	// display's origin with the size of a pending display-mode change. Returns the display index.
	std::optional<int> FullscreenTarget(const DWORD style, const int x, const int y, const int cx, const int cy)
	{
		// A window with a caption or a sizing frame never counts as fullscreen.
		if (style & (WS_CAPTION | WS_THICKFRAME))
		{
			return std::nullopt;
		}
		auto& s = S();
		std::lock_guard lock{s.mutex};
		for (std::size_t i = 0; i < s.displays.size(); ++i)
		{
			const RECT& b = s.displays[i].bounds;
			if (b.left != x || b.top != y)
			{
				continue;
			}
			// Example: a popup at (0,0) sized 1920x1080, on a display with bounds {0,0,1920,1080},
			// gives index 0. A popup at (0,0) sized 1280x720 gives index 0 only while 1280x720 is
			// the pending mode.
			const bool whole = (b.right - b.left == cx) && (b.bottom - b.top == cy);
			const bool mode = s.pendingMode && (s.pendingMode->cx == cx) && (s.pendingMode->cy == cy);
			if (whole || mode)
			{
				return static_cast<int>(i);
			}
		}
		return std::nullopt;
	}

	// Window thread: desktop fullscreen, or exclusive fullscreen when a display mode is pending.
	void EnterFullscreen(SDL_Window* window, const int display)
	{
		// The pending mode is copied under the lock so that SDL is called without holding it.
		std::optional<SIZE> mode;
		{
			auto& s = S();
			std::lock_guard lock{s.mutex};
			mode = s.pendingMode;
		}
		if (mode)
		{
			SDL_DisplayMode want{};
			want.w = mode->cx;
			want.h = mode->cy;
			SDL_DisplayMode closest{};
			// If SDL finds no mode near the wanted size, the window falls back to desktop
			// fullscreen.
			if (SDL_GetClosestDisplayMode(display, &want, &closest))
			{
				SDL_SetWindowDisplayMode(window, &closest);
				SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
				return;
			}
		}
		SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
	}

	// Handles are copied so callers can loop, call SDL and send messages without holding the
	// mutex.
	std::vector<HWND> WindowHandles()
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		std::vector<HWND> handles;
		for (const auto& [hwnd, record] : s.windows)
		{
			handles.push_back(hwnd);
		}
		return handles;
	}

	// The caller must hold the mutex; the pointer stays valid only until the map changes.
	WindowRecord* FindWindow(const HWND hwnd)
	{
		auto& s = S();
		const auto it = s.windows.find(hwnd);
		return (it == s.windows.end()) ? nullptr : &it->second;
	}
} // namespace

// ---------------------------------------------------------------- class and window

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
	if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
	{
		return 0;
	}
	auto& s = S();
	bool first = false;
	{
		std::lock_guard lock{s.mutex};
		// The first registration comes before any window thread exists, and it sets up SDL on the
		// calling thread.
		first = (s.windowThread == std::thread::id{});
	}
	if (first)
	{
		// Touch stays touch and the mouse stays the mouse: the engine reads both itself.
		SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
		SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
		if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
		{
			// If SDL fails, no window thread is recorded, so the next registration tries again.
			return 0;
		}
		{
			std::lock_guard lock{s.mutex};
			s.windowThread = std::this_thread::get_id();
			s.windowThreadId = GetCurrentThreadId();
			s.touchDevices = SDL_GetNumTouchDevices() > 0;
		}
		ReadDisplays();
	}
	const std::u16string name{wc->lpszClassName, orb::platform::WideLength(wc->lpszClassName)};
	std::lock_guard lock{s.mutex};
	// A name that is already registered fails with 0.
	if (s.classes.contains(name))
	{
		return 0;
	}
	s.classes.emplace(name, ClassRecord{wc->lpfnWndProc, wc->hIcon});
	// Atoms count up with the number of classes: the first class gets 0xC001 and the third gets
	// 0xC003.
	return static_cast<ATOM>(0xC000 + s.classes.size());
}

BOOL UnregisterClassW(const LPCWSTR className, HINSTANCE)
{
	if (!className)
	{
		return FALSE;
	}
	auto& s = S();
	bool lastGone = false;
	{
		std::lock_guard lock{s.mutex};
		if (s.classes.erase(std::u16string{className, orb::platform::WideLength(className)}) == 0)
		{
			return FALSE;
		}
		// Teardown happens only when the last class goes while no window remains, and only on the
		// window thread. The next registration then starts SDL again.
		lastGone = s.classes.empty() && s.windows.empty() && (s.windowThread == std::this_thread::get_id());
		if (lastGone)
		{
			s.windowThread = std::thread::id{};
			s.windowThreadId = 0;
			s.displays.clear();
			s.keys.fill(0);
			s.attachedThreads.clear();
			s.pendingMode.reset();
		}
	}
	if (lastGone)
	{
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
	}
	return TRUE;
}

HWND CreateWindowExW(DWORD, const LPCWSTR className, const LPCWSTR windowName, const DWORD style, const int x,
                     const int y, const int width, const int height, HWND, HMENU, HINSTANCE, LPVOID)
{
	// Windows can be created only on the window thread; other threads get null.
	if (!className || !OnWindowThreadNow())
	{
		return nullptr;
	}
	auto& s = S();
	ClassRecord windowClass;
	bool firstWindow = false;
	{
		std::lock_guard lock{s.mutex};
		const auto it = s.classes.find(std::u16string{className, orb::platform::WideLength(className)});
		if (it == s.classes.end())
		{
			return nullptr;
		}
		windowClass = it->second;
		// A window created while the table is empty becomes the main window.
		firstWindow = s.windows.empty();
	}
	const std::u16string title = windowName ? std::u16string{windowName, orb::platform::WideLength(windowName)} : u"";

	// OpenGL-capable for the graphics layer, which creates its context on this window later.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	// The window starts hidden so its minimum size is applied before it is first shown.
	Uint32 flags = SDL_WINDOW_HIDDEN;
	flags |= (style & WS_CAPTION) ? 0 : SDL_WINDOW_BORDERLESS;
	flags |= (style & WS_THICKFRAME) ? SDL_WINDOW_RESIZABLE : 0;
	const std::string utf8Title = orb::platform::Utf16ToUtf8(title);
	SDL_Window* window = SDL_CreateWindow(utf8Title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
	if (!window)
	{
		// A video driver without OpenGL (the dummy driver) still gives a window, as Windows would;
		// only the graphics device creation fails then.
		window = SDL_CreateWindow(utf8Title.c_str(), x, y, width, height, flags);
	}
	if (!window)
	{
		return nullptr;
	}
	if (windowClass.icon)
	{
		orb::platform::SetSdlWindowIcon(window, windowClass.icon);
	}
	// The record is added before the procedure is attached, so the WM_GETMINMAXINFO that
	// ApplyMinimumSize sends already finds the window.
	const HWND hwnd = orb::platform::RegisterSdlWindow(window);
	{
		std::lock_guard lock{s.mutex};
		WindowRecord record;
		record.sdl = window;
		record.style = style;
		record.title = title;
		s.windows.emplace(hwnd, std::move(record));
	}
	orb::platform::SetWindowProcedure(hwnd, windowClass.procedure);
	if (firstWindow)
	{
		orb::platform::SetMainWindow(hwnd);
	}
	ApplyMinimumSize(hwnd);
	if (style & WS_VISIBLE)
	{
		SDL_ShowWindow(window);
	}
	// Publishing last gives getters a snapshot that already reflects WS_VISIBLE.
	PublishWindow(hwnd);
	return hwnd;
}

BOOL DestroyWindow(const HWND hwnd)
{
	return OnWindowThread(
	    [hwnd]() -> BOOL
	    {
		    SDL_Window* window = Sdl(hwnd);
		    if (!window)
		    {
			    return FALSE;
		    }
		    // The procedure sees WM_DESTROY while the window still exists.
		    SendMessageW(hwnd, WM_DESTROY, 0, 0);
		    // The SDL window is freed only after the procedure, the handle and the record are
		    // gone.
		    orb::platform::SetWindowProcedure(hwnd, nullptr);
		    orb::platform::UnregisterSdlWindow(hwnd);
		    {
			    auto& s = S();
			    std::lock_guard lock{s.mutex};
			    s.windows.erase(hwnd);
		    }
		    SDL_DestroyWindow(window);
		    return TRUE;
	    });
}

BOOL IsWindow(const HWND hwnd)
{
	return Sdl(hwnd) ? TRUE : FALSE;
}

LRESULT SendMessageW(const HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
{
	// Every send, from any thread, is moved to the window thread and dispatched there before
	// returning. Off that thread it returns 0 if the pump does not run within the timeout.
	return OnWindowThread(
	    [=]() -> LRESULT
	    {
		    MSG msg{hwnd, message, wParam, lParam, 0, {}};
		    return DispatchMessageW(&msg);
	    });
}

LRESULT DefWindowProcW(const HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
{
	switch (message)
	{
	case WM_CLOSE:
		// Closing destroys the window; a procedure that handles WM_CLOSE itself keeps the window
		// open.
		DestroyWindow(hwnd);
		return 0;
	case WM_SYSKEYDOWN:
		// Alt+F4 asks to close, as the system menu does.
		if ((wParam == VK_F4) && (lParam & (LPARAM{1} << 29)))
		{
			// Bit 29 of lParam is set while Alt is held. Alt+F4 thus goes to WM_SYSCOMMAND
			// SC_CLOSE, then WM_CLOSE, then DestroyWindow, and the procedure sees each step.
			PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
		}
		return 0;
	case WM_SYSCOMMAND:
		// The low four bits of the command are masked off, as Win32 reserves them.
		switch (wParam & 0xFFF0)
		{
		case SC_CLOSE:
			PostMessageW(hwnd, WM_CLOSE, 0, 0);
			break;
		case SC_SCREENSAVE:
		case SC_MONITORPOWER:
		{
			auto& s = S();
			std::lock_guard lock{s.mutex};
			// Reaching here means the procedure passed the request on; AskScreenSaver reads this
			// flag to allow the screensaver.
			s.screenSaverAllowed = true;
			break;
		}
		default:
			break;
		}
		return 0;
	default:
		return 0;
	}
}

HMODULE GetModuleHandleW(const LPCWSTR moduleName)
{
	// The executable's own module; named modules are not loaded ones here.
	static char self;
	// The address of a static gives a unique non-null handle for the executable.
	return moduleName ? nullptr : reinterpret_cast<HMODULE>(&self);
}

HGDIOBJ GetStockObject(const int object)
{
	// Offset by one so that stock object 0 still gets the non-null handle 1.
	return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(object + 1));
}

// ---------------------------------------------------------------- placement, style and text

BOOL ShowWindow(const HWND hwnd, const int command)
{
	return OnWindowThread(
	    [=]() -> BOOL
	    {
		    SDL_Window* window = Sdl(hwnd);
		    if (!window)
		    {
			    return FALSE;
		    }
		    const Uint32 flags = SDL_GetWindowFlags(window);
		    // The return value is whether the window was shown before the command, read before
		    // anything changes.
		    const BOOL wasVisible = (flags & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
		    const bool fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
		    switch (command)
		    {
		    case SW_HIDE:
			    SDL_HideWindow(window);
			    break;
		    case SW_SHOWNORMAL:
		    case SW_RESTORE:
			    SDL_ShowWindow(window);
			    // Restoring only undoes a minimized or maximized state; a normal window is just
			    // shown.
			    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
			    {
				    SDL_RestoreWindow(window);
			    }
			    break;
		    case SW_SHOWMAXIMIZED:
			    SDL_ShowWindow(window);
			    // A fullscreen window already covers its display.
			    if (!fullscreen)
			    {
				    SDL_MaximizeWindow(window);
			    }
			    break;
		    case SW_MINIMIZE:
		    case SW_SHOWMINIMIZED:
			    SDL_MinimizeWindow(window);
			    break;
		    default:
			    // Any other show command simply shows the window.
			    SDL_ShowWindow(window);
			    break;
		    }
		    PublishWindow(hwnd);
		    return wasVisible;
	    });
}

BOOL UpdateWindow(const HWND hwnd)
{
	// There is nothing to repaint, so both calls succeed for any live window.
	return IsWindow(hwnd);
}

BOOL ValidateRect(const HWND hwnd, const RECT*)
{
	return IsWindow(hwnd);
}

BOOL SetForegroundWindow(const HWND hwnd)
{
	return OnWindowThread(
	    [=]() -> BOOL
	    {
		    SDL_Window* window = Sdl(hwnd);
		    if (!window)
		    {
			    return FALSE;
		    }
		    SDL_RaiseWindow(window);
		    return TRUE;
	    });
}

BOOL SetWindowTextW(const HWND hwnd, const LPCWSTR text)
{
	// The title is copied into the lambda, which must own its data in case it runs after a
	// timeout.
	const std::u16string title = text ? std::u16string{text, orb::platform::WideLength(text)} : u"";
	return OnWindowThread(
	    [hwnd, title]() -> BOOL
	    {
		    SDL_Window* window = Sdl(hwnd);
		    if (!window)
		    {
			    return FALSE;
		    }
		    SDL_SetWindowTitle(window, orb::platform::Utf16ToUtf8(title).c_str());
		    auto& s = S();
		    std::lock_guard lock{s.mutex};
		    if (auto* record = FindWindow(hwnd))
		    {
			    record->title = title;
		    }
		    return TRUE;
	    });
}

int GetWindowTextW(const HWND hwnd, const LPWSTR buffer, const int maxCount)
{
	if (!buffer || maxCount <= 0)
	{
		return 0;
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	const auto* record = FindWindow(hwnd);
	if (!record)
	{
		buffer[0] = 0;
		return 0;
	}
	CopyWide(buffer, static_cast<std::size_t>(maxCount), record->title);
	// Returns the number of characters copied, not counting the terminator: a ten-character title
	// with maxCount 5 copies four and returns 4.
	return static_cast<int>(std::min<std::size_t>(record->title.size(), maxCount - 1));
}

LONG_PTR SetWindowLongPtrW(const HWND hwnd, const int index, const LONG_PTR value)
{
	// Only the style is kept; any other index returns 0 and changes nothing.
	if (index != GWL_STYLE)
	{
		return 0;
	}
	return OnWindowThread(
	    [=]() -> LONG_PTR
	    {
		    SDL_Window* window = Sdl(hwnd);
		    if (!window)
		    {
			    return 0;
		    }
		    DWORD previous = 0;
		    {
			    auto& s = S();
			    std::lock_guard lock{s.mutex};
			    auto* record = FindWindow(hwnd);
			    if (!record)
			    {
				    return 0;
			    }
			    previous = record->style;
			    record->style = static_cast<DWORD>(value);
		    }
		    // While the window is fullscreen the frame is left alone; SetWindowPos applies the
		    // stored style when the window leaves fullscreen.
		    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
		    {
			    ApplyFrame(window, static_cast<DWORD>(value));
		    }
		    // A new style may change the minimum size the procedure reports.
		    ApplyMinimumSize(hwnd);
		    return static_cast<LONG_PTR>(previous);
	    });
}

LONG_PTR GetWindowLongPtrW(const HWND hwnd, const int index)
{
	if (index != GWL_STYLE)
	{
		return 0;
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	const auto* record = FindWindow(hwnd);
	return record ? static_cast<LONG_PTR>(record->style) : 0;
}

BOOL SetWindowPos(const HWND hwnd, const HWND insertAfter, const int x, const int y, const int cx, const int cy,
                  const UINT flags)
{
	return OnWindowThread(
	    [=]() -> BOOL
	    {
		    SDL_Window* window = Sdl(hwnd);
		    if (!window)
		    {
			    return FALSE;
		    }
		    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
		    const bool fullscreenNow = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
		    // Only a call that both moves and sizes the window can enter or leave fullscreen.
		    const bool placing = !(flags & SWP_NOMOVE) && !(flags & SWP_NOSIZE);
		    if (const auto display = placing ? FullscreenTarget(style, x, y, cx, cy) : std::nullopt)
		    {
			    EnterFullscreen(window, *display);
		    }
		    else
		    {
			    // Placing a fullscreen window at a rectangle that is not fullscreen leaves
			    // fullscreen and restores the frame from the stored style.
			    if (fullscreenNow && placing)
			    {
				    SDL_SetWindowFullscreen(window, 0);
				    ApplyFrame(window, style);
			    }
			    // A zero or negative size is ignored.
			    if (!(flags & SWP_NOSIZE) && cx > 0 && cy > 0)
			    {
				    SDL_SetWindowSize(window, cx, cy);
			    }
			    if (!(flags & SWP_NOMOVE))
			    {
				    SDL_SetWindowPosition(window, x, y);
			    }
		    }
		    if (!(flags & SWP_NOZORDER))
		    {
			    // Only HWND_TOPMOST and HWND_NOTOPMOST change anything; other insertAfter values
			    // are ignored.
			    if (insertAfter == HWND_TOPMOST)
			    {
				    SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);
			    }
			    else if (insertAfter == HWND_NOTOPMOST)
			    {
				    SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);
			    }
		    }
		    // Sends WM_MOVE and WM_SIZE now for whatever changed.
		    NotifyPlacement(hwnd);
		    return TRUE;
	    });
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL)
{
	// The desktop draws the frame outside SDL's client area: the window rectangle is the client's.
	return rect ? TRUE : FALSE;
}

BOOL GetWindowRect(const HWND hwnd, RECT* rect)
{
	orb::platform::WindowSnapshot snap;
	// Geometry comes from the last published snapshot, not from SDL.
	if (!rect || !orb::platform::GetWindowSnapshot(hwnd, snap))
	{
		return FALSE;
	}
	*rect = snap.rect;
	return TRUE;
}

BOOL GetClientRect(const HWND hwnd, RECT* rect)
{
	orb::platform::WindowSnapshot snap;
	if (!rect || !orb::platform::GetWindowSnapshot(hwnd, snap))
	{
		return FALSE;
	}
	*rect = RECT{0, 0, snap.rect.right - snap.rect.left, snap.rect.bottom - snap.rect.top};
	return TRUE;
}

BOOL IsIconic(const HWND hwnd)
{
	orb::platform::WindowSnapshot snap;
	return (orb::platform::GetWindowSnapshot(hwnd, snap) && snap.minimized) ? TRUE : FALSE;
}

BOOL IsZoomed(const HWND hwnd)
{
	orb::platform::WindowSnapshot snap;
	return (orb::platform::GetWindowSnapshot(hwnd, snap) && snap.maximized) ? TRUE : FALSE;
}

int GetSystemMetrics(const int index)
{
	auto& s = S();
	std::lock_guard lock{s.mutex};
	switch (index)
	{
	case SM_CXSCREEN:
		// The screen size is display 0's bounds, or 0 when no display is known.
		return s.displays.empty() ? 0 : s.displays[0].bounds.right - s.displays[0].bounds.left;
	case SM_CYSCREEN:
		return s.displays.empty() ? 0 : s.displays[0].bounds.bottom - s.displays[0].bounds.top;
	case SM_DIGITIZER:
		// Multi-touch ready is reported while SDL saw a touch device at registration or at the
		// last PublishSnapshot.
		return s.touchDevices ? (NID_MULTI_INPUT | NID_READY) : 0;
	default:
		// Frame, border and caption metrics: SDL places the client area, the frame is the desktop's.
		return 0;
	}
}

BOOL GetCursorPos(POINT* point)
{
	if (!point)
	{
		return FALSE;
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	*point = s.cursor;
	return TRUE;
}

// ---------------------------------------------------------------- monitors and display modes

BOOL EnumDisplayDevicesW(const LPCWSTR device, const DWORD index, DISPLAY_DEVICEW* dd, DWORD)
{
	if (!dd)
	{
		return FALSE;
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// Without a name, index selects an adapter. With a name, the adapter is the named display and
	// only monitor index 0 exists.
	std::size_t adapter = index;
	if (device)
	{
		// Each adapter has exactly one monitor.
		const auto found = DisplayIndexByName(device);
		if (!found || index != 0)
		{
			return FALSE;
		}
		adapter = *found;
	}
	if (adapter >= s.displays.size())
	{
		return FALSE;
	}
	const std::u16string adapterName = DisplayDeviceName(adapter);
	const std::u16string number = orb::platform::Utf8ToUtf16(std::to_string(adapter + 1));
	// Adapter 0 is the primary display, which matches monitor handle 1.
	dd->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | ((adapter == 0) ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
	CopyWide(dd->DeviceString, 128, s.displays[adapter].name);
	CopyWide(dd->DeviceKey, 128, u"");
	if (device)
	{
		CopyWide(dd->DeviceName, 32, adapterName + u"\\Monitor0");
		// For adapter 0 this gives an ID of MONITOR\SDL1\0, and the primary flag is dropped for
		// the monitor entry.
		CopyWide(dd->DeviceID, 128, u"MONITOR\\SDL" + number + u"\\0");
		dd->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
	}
	else
	{
		CopyWide(dd->DeviceName, 32, adapterName);
		CopyWide(dd->DeviceID, 128, u"SDL\\DISPLAY" + number);
	}
	return TRUE;
}

BOOL EnumDisplayMonitors(HDC, const RECT*, const MONITORENUMPROC callback, const LPARAM data)
{
	if (!callback)
	{
		return FALSE;
	}
	std::vector<RECT> bounds;
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		for (const auto& d : s.displays)
		{
			bounds.push_back(d.bounds);
		}
	}
	for (std::size_t i = 0; i < bounds.size(); ++i)
	{
		// Monitor handles are the display index plus one, so handle 0 never names a display.
		if (!callback(reinterpret_cast<HMONITOR>(i + 1), nullptr, &bounds[i], data))
		{
			break;
		}
	}
	return TRUE;
}

BOOL GetMonitorInfoW(const HMONITOR monitor, MONITORINFO* info)
{
	const auto index = reinterpret_cast<std::uintptr_t>(monitor);
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// A handle larger than the display count is rejected.
	if (!info || index == 0 || index > s.displays.size())
	{
		return FALSE;
	}
	const auto& d = s.displays[index - 1];
	info->rcMonitor = d.bounds;
	info->rcWork = d.workArea;
	info->dwFlags = (index == 1) ? MONITORINFOF_PRIMARY : 0;
	if (info->cbSize >= sizeof(MONITORINFOEXW))
	{
		CopyWide(static_cast<MONITORINFOEXW*>(info)->szDevice, CCHDEVICENAME, DisplayDeviceName(index - 1));
	}
	return TRUE;
}

HMONITOR MonitorFromWindow(const HWND hwnd, const DWORD flags)
{
	auto& s = S();
	std::lock_guard lock{s.mutex};
	if (const auto* record = FindWindow(hwnd);
	    record && static_cast<std::size_t>(record->displayIndex) < s.displays.size())
	{
		return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(record->displayIndex + 1));
	}
	// If the window is unknown, the primary display is returned unless MONITOR_DEFAULTTONULL was
	// asked for.
	return (flags == MONITOR_DEFAULTTONULL || s.displays.empty()) ? nullptr : reinterpret_cast<HMONITOR>(1);
}

BOOL EnumDisplaySettingsW(const LPCWSTR deviceName, const DWORD modeNum, DEVMODEW* dm)
{
	if (!dm)
	{
		return FALSE;
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	const auto index = DisplayIndexByName(deviceName);
	if (!index)
	{
		return FALSE;
	}
	const auto& d = s.displays[*index];
	// The current size includes a pending mode only for display 0; the registry setting is always
	// the desktop size.
	SIZE size = d.current;
	if (modeNum == ENUM_CURRENT_SETTINGS)
	{
		// A changed mode is the current one from the moment it was set.
		if (s.pendingMode && *index == 0)
		{
			size = *s.pendingMode;
		}
	}
	else if (modeNum != ENUM_REGISTRY_SETTINGS)
	{
		if (modeNum >= d.modes.size())
		{
			return FALSE;
		}
		size = d.modes[modeNum];
	}
	// dmSize from the caller is kept, or set to the full size when it is 0.
	const WORD size0 = dm->dmSize;
	std::memset(dm, 0, sizeof(DEVMODEW));
	dm->dmSize = size0 ? size0 : sizeof(DEVMODEW);
	dm->dmFields = DM_POSITION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
	dm->dmPosition = POINTL{d.bounds.left, d.bounds.top};
	dm->dmBitsPerPel = 32;
	dm->dmPelsWidth = static_cast<DWORD>(size.cx);
	dm->dmPelsHeight = static_cast<DWORD>(size.cy);
	dm->dmDisplayFrequency = static_cast<DWORD>(d.refreshRate);
	CopyWide(dm->dmDeviceName, CCHDEVICENAME, DisplayDeviceName(*index));
	return TRUE;
}

LONG ChangeDisplaySettingsW(DEVMODEW* dm, const DWORD flags)
{
	auto& s = S();
	if (!dm)
	{
		// Back to the desktop mode: an exclusive fullscreen window becomes a desktop-fullscreen one.
		{
			std::lock_guard lock{s.mutex};
			s.pendingMode.reset();
		}
		OnWindowThread(
		    []() -> BOOL
		    {
			    for (const HWND hwnd : WindowHandles())
			    {
				    if (SDL_Window* window = Sdl(hwnd);
				        window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN)
				    {
					    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
					    PublishWindow(hwnd);
				    }
			    }
			    return TRUE;
		    });
		return DISP_CHANGE_SUCCESSFUL;
	}
	// The size is checked only against display 0's list. CDS_TEST stops after that check without
	// storing anything.
	const SIZE wanted{static_cast<LONG>(dm->dmPelsWidth), static_cast<LONG>(dm->dmPelsHeight)};
	{
		std::lock_guard lock{s.mutex};
		if (s.displays.empty())
		{
			return DISP_CHANGE_FAILED;
		}
		const auto& modes = s.displays[0].modes;
		if (std::none_of(modes.begin(), modes.end(),
		                 [&](const SIZE& m) { return m.cx == wanted.cx && m.cy == wanted.cy; }))
		{
			return DISP_CHANGE_BADMODE;
		}
		if (flags & CDS_TEST)
		{
			return DISP_CHANGE_SUCCESSFUL;
		}
		// Applied only with exclusive fullscreen: the desktop keeps its mode otherwise.
		s.pendingMode = wanted;
	}
	// Fullscreen windows are re-entered so the stored size takes effect at once as exclusive
	// fullscreen.
	OnWindowThread(
	    []() -> BOOL
	    {
		    for (const HWND hwnd : WindowHandles())
		    {
			    if (SDL_Window* window = Sdl(hwnd); window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
			    {
				    EnterFullscreen(window, std::max(0, SDL_GetWindowDisplayIndex(window)));
				    PublishWindow(hwnd);
			    }
		    }
		    return TRUE;
	    });
	return DISP_CHANGE_SUCCESSFUL;
}

// ---------------------------------------------------------------- DPI

DPI_AWARENESS_CONTEXT SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT)
{
	// Always reports DPI unaware and ignores the requested context.
	return DPI_AWARENESS_CONTEXT_UNAWARE;
}

BOOL SetProcessDPIAware()
{
	return TRUE;
}

UINT GetDpiForWindow(const HWND hwnd)
{
	// Every live window reports the default 96 DPI.
	return IsWindow(hwnd) ? USER_DEFAULT_SCREEN_DPI : 0;
}

// ---------------------------------------------------------------- keyboard state and threads

DWORD GetCurrentThreadId()
{
	// The kernel thread id, the same value stored as the window thread id and compared by the
	// keyboard functions.
	return static_cast<DWORD>(::syscall(SYS_gettid));
}

DWORD GetWindowThreadProcessId(const HWND hwnd, DWORD* processId)
{
	if (!IsWindow(hwnd))
	{
		return 0;
	}
	if (processId)
	{
		*processId = static_cast<DWORD>(::getpid());
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// Every window belongs to the single window thread.
	return s.windowThreadId;
}

BOOL AttachThreadInput(const DWORD attach, const DWORD attachTo, const BOOL doAttach)
{
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// Attachment is symmetric: the thread that is not the window thread shares the window thread's table.
	if (s.windowThreadId == 0 || attach == attachTo || (attach != s.windowThreadId && attachTo != s.windowThreadId))
	{
		return FALSE;
	}
	// Either argument may be the window thread. With window thread 100 and worker 200, both (200,
	// 100, TRUE) and (100, 200, TRUE) add 200. A pair that does not involve the window thread, or
	// a thread paired with itself, fails.
	const DWORD other = (attach == s.windowThreadId) ? attachTo : attach;
	if (doAttach)
	{
		s.attachedThreads.insert(other);
	}
	else
	{
		s.attachedThreads.erase(other);
	}
	return TRUE;
}

BOOL GetKeyboardState(BYTE* keyState)
{
	if (!keyState)
	{
		return FALSE;
	}
	const DWORD self = GetCurrentThreadId();
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// A thread sees the window thread's key table only when it is that thread or attached to it.
	if (self == s.windowThreadId || s.attachedThreads.contains(self))
	{
		std::copy(s.keys.begin(), s.keys.end(), keyState);
	}
	else
	{
		// Other threads get an all-zero table, not an error.
		std::fill_n(keyState, 256, BYTE{0});
	}
	return TRUE;
}

SHORT GetKeyState(const int virtualKey)
{
	BYTE keys[256];
	GetKeyboardState(keys);
	// Only the low byte of the key code indexes the table.
	const BYTE k = keys[virtualKey & 0xFF];
	// A pressed key sets 0x8000, so the SHORT is negative while the key is down; bit 0 is the
	// toggle state.
	return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// ---------------------------------------------------------------- touch

BOOL RegisterTouchWindow(const HWND hwnd, ULONG)
{
	auto& s = S();
	std::lock_guard lock{s.mutex};
	auto* record = FindWindow(hwnd);
	if (!record)
	{
		return FALSE;
	}
	// Marks the window for IsTouchWindow; the flags argument is ignored.
	record->touch = true;
	return TRUE;
}

BOOL GetTouchInputInfo(const HTOUCHINPUT input, const UINT count, TOUCHINPUT* inputs, const int size)
{
	if (!inputs || size != static_cast<int>(sizeof(TOUCHINPUT)))
	{
		return FALSE;
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	const auto it = s.touches.find(reinterpret_cast<std::uintptr_t>(input));
	if (it == s.touches.end())
	{
		return FALSE;
	}
	// Copies at most count records; asking for more than are stored copies only those that exist
	// and still returns TRUE.
	const std::size_t n = std::min<std::size_t>(count, it->second.size());
	std::copy_n(it->second.begin(), n, inputs);
	return TRUE;
}

BOOL CloseTouchInputHandle(const HTOUCHINPUT input)
{
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// A handle can be closed once; closing it again fails.
	return s.touches.erase(reinterpret_cast<std::uintptr_t>(input)) ? TRUE : FALSE;
}

namespace orb::platform
{
	bool GetWindowSnapshot(const HWND hwnd, WindowSnapshot& snapshot)
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		const auto* record = FindWindow(hwnd);
		if (!record)
		{
			return false;
		}
		snapshot = record->snapshot;
		return true;
	}

	bool IsWindowThread()
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		return s.windowThread == std::this_thread::get_id();
	}

	void RunWindowCommands()
	{
		auto& s = S();
		for (;;)
		{
			std::function<void()> command;
			{
				std::lock_guard lock{s.mutex};
				// Commands run only on the window thread; on any other thread the queue is left as
				// it is.
				if (s.commands.empty() || s.windowThread != std::this_thread::get_id())
				{
					return;
				}
				// Each command is taken out and run with the lock released, so it can lock the
				// state or queue more commands, which this same loop then runs.
				command = std::move(s.commands.front());
				s.commands.pop_front();
			}
			command();
		}
	}

	void PostWindowCommand(std::function<void()> command)
	{
		// Nothing waits for the result and there is no timeout. The command runs inline on the
		// window thread, or when no window thread exists yet.
		if (OnWindowThreadNow())
		{
			command();
			return;
		}
		auto& s = S();
		std::lock_guard lock{s.mutex};
		s.commands.push_back(std::move(command));
	}

	void PublishSnapshot()
	{
		// Only the window thread reads SDL; on any other thread the call does nothing.
		if (!IsWindowThread())
		{
			return;
		}
		for (const HWND hwnd : WindowHandles())
		{
			PublishWindow(hwnd);
		}
		int x = 0, y = 0;
		// The global mouse position in desktop coordinates, stored for GetCursorPos.
		SDL_GetGlobalMouseState(&x, &y);
		const bool touch = SDL_GetNumTouchDevices() > 0;
		auto& s = S();
		std::lock_guard lock{s.mutex};
		s.cursor = POINT{x, y};
		s.touchDevices = touch;
	}

	void RefreshDisplays()
	{
		// Displays are re-read only on the window thread.
		if (IsWindowThread())
		{
			ReadDisplays();
		}
	}

	HTOUCHINPUT StoreTouchInput(std::vector<TOUCHINPUT> records)
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		// Handles of messages nobody dispatched are dropped oldest first.
		while (s.touches.size() >= MaxStoredTouchInputs)
		{
			s.touches.erase(s.touches.begin());
		}
		const std::uintptr_t id = s.nextTouch++;
		s.touches.emplace(id, std::move(records));
		return reinterpret_cast<HTOUCHINPUT>(id);
	}

	void ApplyKeyState(const MSG& msg)
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		auto& keys = s.keys;
		const auto set = [&](const BYTE vk, const bool down)
		{
			if (down)
			{
				// Bit 0 toggles on every new press (Caps Lock and Num Lock state).
				if (!(keys[vk] & 0x80))
				{
					keys[vk] ^= 0x01;
				}
				keys[vk] |= 0x80;
			}
			else
			{
				keys[vk] &= 0x7F;
			}
		};
		switch (msg.message)
		{
		case WM_KEYDOWN:
		case WM_SYSKEYDOWN:
		case WM_KEYUP:
		case WM_SYSKEYUP:
		{
			const bool down = (msg.message == WM_KEYDOWN) || (msg.message == WM_SYSKEYDOWN);
			const BYTE vk = static_cast<BYTE>(msg.wParam);
			// LParam bits 16-23 hold the scancode, which is mapped to its own virtual key.
			const BYTE sided = ScancodeToVirtualKey(static_cast<int>((msg.lParam >> 16) & 0xFF));
			// When the message carries a generic key and its scancode maps to a side of that key,
			// the side is set, and the generic key stays down while either side is down. Example:
			// left Shift down, right Shift down, left Shift up leaves VK_SHIFT down, because
			// VK_RSHIFT (left plus one) is still down.
			if (sided != vk && GenericVirtualKey(sided) == vk)
			{
				set(sided, down);
				const BYTE left = (vk == VK_SHIFT) ? VK_LSHIFT : (vk == VK_CONTROL) ? VK_LCONTROL : VK_LMENU;
				set(vk, ((keys[left] | keys[left + 1]) & 0x80) != 0);
			}
			else
			{
				set(vk, down);
			}
			break;
		}
		case WM_LBUTTONDOWN:
		case WM_LBUTTONUP:
			set(VK_LBUTTON, msg.message == WM_LBUTTONDOWN);
			break;
		case WM_RBUTTONDOWN:
		case WM_RBUTTONUP:
			set(VK_RBUTTON, msg.message == WM_RBUTTONDOWN);
			break;
		case WM_MBUTTONDOWN:
		case WM_MBUTTONUP:
			set(VK_MBUTTON, msg.message == WM_MBUTTONDOWN);
			break;
		case WM_XBUTTONDOWN:
		case WM_XBUTTONUP:
			set((HIWORD(msg.wParam) == XBUTTON2) ? VK_XBUTTON2 : VK_XBUTTON1, msg.message == WM_XBUTTONDOWN);
			break;
		default:
			break;
		}
	}

	bool IsTouchWindow(const HWND hwnd)
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		const auto* record = FindWindow(hwnd);
		// False for windows that are unknown or were never registered for touch.
		return record && record->touch;
	}

	void AskScreenSaver(const HWND hwnd)
	{
		auto& s = S();
		{
			std::lock_guard lock{s.mutex};
			// Cleared first, so only a DefWindowProcW call made during this send can set it.
			s.screenSaverAllowed = false;
		}
		SendMessageW(hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
		bool allowed = false;
		{
			std::lock_guard lock{s.mutex};
			allowed = s.screenSaverAllowed;
		}
		// A procedure that handles SC_SCREENSAVE itself without passing it on keeps the
		// screensaver disabled.
		if (allowed)
		{
			SDL_EnableScreenSaver();
		}
		else
		{
			SDL_DisableScreenSaver();
		}
	}
} // namespace orb::platform
