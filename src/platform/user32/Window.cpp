// user32 windows: window classes, creation and destruction, placement, style, text and the frame, and the
// default window procedure.
#include "platform/user32/User32.hpp"
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "platform/WideText.hpp"
#include "platform/imm32/Imm.hpp"
#include "platform/user32/Icon.hpp"
#include "platform/user32/VideoStart.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "platform/user32/WindowThread.hpp"
#include "platform/x11/Connections.hpp"

using namespace orb::platform::user32;

namespace
{
	using orb::platform::WindowSnapshot;

	// As SetWindowPos does on Windows, the procedure hears of a new position or size at once, not only when the
	// desktop reports it later (which some video drivers never do).
	void NotifyPlacement(const HWND hwnd)
	{
		// Takes a snapshot, calls PublishWindow and takes a second one, then compares the two
		// rectangles; a handle with no snapshot at either point sends nothing.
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
		if (a.left != b.left || a.top != b.top)
		{
			// MAKELPARAM keeps each coordinate as a 16-bit word, so a left edge of -10 travels as
			// 0xFFF6 and a procedure that reads the low word as a signed short gets -10 back.
			SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(a.left), static_cast<WORD>(a.top)));
		}
		if ((a.right - a.left) != (b.right - b.left) || (a.bottom - a.top) != (b.bottom - b.top))
		{
			// The window was just placed, so wParam is only ever SIZE_MAXIMIZED or SIZE_RESTORED.
			// For example, the rectangle 100,50,900,650 gives 800 by 600, which is lParam
			// 0x02580320.
			SendMessageW(hwnd, WM_SIZE, after.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
			             MAKELPARAM(static_cast<WORD>(a.right - a.left), static_cast<WORD>(a.bottom - a.top)));
		}
	}

	// CreateWindowExW uses the same mapping for its flags: WS_CAPTION gives a border and
	// WS_THICKFRAME makes the window resizable.
	void ApplyFrame(SDL_Window* window, const DWORD style)
	{
		SDL_SetWindowBordered(window, (style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
		SDL_SetWindowResizable(window, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
	}

	// Asks the procedure for its minimum tracking size and gives it to SDL (window thread).
	void ApplyMinimumSize(const HWND hwnd)
	{
		MINMAXINFO info{};
		SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
		// The MINMAXINFO starts zeroed, so a procedure that leaves the minimum alone sends nothing
		// to SDL, and any minimum set earlier stays in force.
		if (SDL_Window* window = Sdl(hwnd); window && info.ptMinTrackSize.x > 0 && info.ptMinTrackSize.y > 0)
		{
			SDL_SetWindowMinimumSize(window, info.ptMinTrackSize.x, info.ptMinTrackSize.y);
		}
	}
} // namespace

// ---------------------------------------------------------------- class and window

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
	// Zero is the failure atom: a class needs both a name and a procedure.
	if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
	{
		return 0;
	}
	auto& s = S();
	bool first = false;
	{
		std::lock_guard lock{s.mutex};
		// Only the check for the first registration is made under this lock. The thread is
		// recorded as the window thread further down, and only once video has started.
		first = (s.windowThread == std::thread::id{});
	}
	if (first)
	{
		// Touch stays touch and the mouse stays the mouse: the engine reads both itself.
		SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
		SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
		// Without the layer's own IBus client, SDL composes: compositions of any length, and the input method's own
		// candidate window.
		SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
		SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
		// The input method and X connection hooks are called on each side of StartVideo, in nested
		// order, whether or not the start succeeds.
		orb::platform::imm32::StartInputMethod();
		orb::platform::x11::VideoStarting();
		const bool started = StartVideo();
		orb::platform::x11::VideoStarted();
		orb::platform::imm32::InputMethodStarted();
		if (!started)
		{
			// The window thread stays unset, so the next registration tries the whole start again,
			// and VideoStartFailure says why this one failed.
			return 0;
		}
		{
			std::lock_guard lock{s.mutex};
			s.windowThread = std::this_thread::get_id();
			s.windowThreadId = GetCurrentThreadId();
			// Touch devices are counted once, at start. SM_DIGITIZER in GetSystemMetrics reads
			// this value, so devices attached later are not counted.
			s.touchDevices = SDL_GetNumTouchDevices() > 0;
		}
		ReadDisplays();
	}
	const std::u16string name{wc->lpszClassName, orb::platform::WideLength(wc->lpszClassName)};
	std::lock_guard lock{s.mutex};
	// A duplicate name returns 0 and keeps the first registration's procedure and icon.
	if (s.classes.contains(name))
	{
		return 0;
	}
	s.classes.emplace(name, ClassRecord{wc->lpfnWndProc, wc->hIcon});
	// The atom comes from the class count after insertion: the first class gets 0xC001 and the
	// second 0xC002.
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
		// An unknown name erases nothing and fails.
		if (s.classes.erase(std::u16string{className, orb::platform::WideLength(className)}) == 0)
		{
			return FALSE;
		}
		// Teardown happens only when the last class is gone, no windows remain and the call comes
		// from the window thread. Resetting the window thread makes the next RegisterClassExW
		// start everything again, as a first registration.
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
		// SDL is shut down outside the mutex, with the X hooks called on either side as they are
		// at start.
		orb::platform::x11::VideoStopping();
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
		orb::platform::x11::VideoStopped();
	}
	return TRUE;
}

HWND CreateWindowExW(DWORD, const LPCWSTR className, const LPCWSTR windowName, const DWORD style, const int x,
                     const int y, const int width, const int height, HWND, HMENU, HINSTANCE, LPVOID)
{
	// Creation must run on the window thread itself and is not forwarded there, unlike
	// DestroyWindow or ShowWindow, which go through OnWindowThread.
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
		// The class record is copied under the lock, so this window keeps the procedure and icon
		// it found here.
		windowClass = it->second;
		// The first window of an empty table becomes the main window below.
		firstWindow = s.windows.empty();
	}
	const std::u16string title = windowName ? std::u16string{windowName, orb::platform::WideLength(windowName)} : u"";

	// OpenGL-capable for the graphics layer, which creates its context on this window later.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	// The window starts hidden and is shown only after its procedure and minimum size are in
	// place, and only for WS_VISIBLE.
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
	const HWND hwnd = orb::platform::RegisterSdlWindow(window);
	{
		std::lock_guard lock{s.mutex};
		WindowRecord record;
		record.sdl = window;
		record.style = style;
		record.title = title;
		s.windows.emplace(hwnd, std::move(record));
	}
	// The procedure must be set before ApplyMinimumSize, because that sends WM_GETMINMAXINFO to
	// it.
	orb::platform::SetWindowProcedure(hwnd, windowClass.procedure);
	if (firstWindow)
	{
		orb::platform::SetMainWindow(hwnd);
	}
	ApplyMinimumSize(hwnd);
	// Found now, so that the check on other programs' messages is in place before the window can be sent any.
	(void)orb::platform::x11::SdlDisplay();
	if (style & WS_VISIBLE)
	{
		SDL_ShowWindow(window);
	}
	// Publishing the window lets GetWindowSnapshot readers such as GetWindowRect, IsIconic and
	// IsZoomed see it.
	PublishWindow(hwnd);
	return hwnd;
}

BOOL DestroyWindow(const HWND hwnd)
{
	return OnWindowThread(
	    [hwnd]() -> BOOL
	    {
		    // The body runs on the window thread; an unknown handle fails without sending
		    // WM_DESTROY.
		    SDL_Window* window = Sdl(hwnd);
		    if (!window)
		    {
			    return FALSE;
		    }
		    // The procedure sees WM_DESTROY while the window still exists.
		    SendMessageW(hwnd, WM_DESTROY, 0, 0);
		    // Teardown goes in order: clear the procedure, drop the handle, then the record, and
		    // destroy the SDL window last, so no step after this finds a handle pointing at a
		    // freed SDL window.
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
	// A handle counts as a window exactly while Sdl finds an SDL window for it.
	return Sdl(hwnd) ? TRUE : FALSE;
}

LRESULT SendMessageW(const HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
{
	return SendToWindow(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcW(const HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
{
	switch (message)
	{
	// By default a close request destroys the window.
	case WM_CLOSE:
		DestroyWindow(hwnd);
		return 0;
	case WM_SYSKEYDOWN:
		// Alt+F4 asks to close, as the system menu does.
		if ((wParam == VK_F4) && (lParam & (LPARAM{1} << 29)))
		{
			// Bit 29 of lParam is the Alt context flag. The request is queued, not sent, so it
			// arrives after this message returns, and then goes WM_SYSCOMMAND, WM_CLOSE,
			// DestroyWindow, each step passing through the procedure, which can stop it.
			orb::platform::QueueMessage(MSG{hwnd, WM_SYSCOMMAND, SC_CLOSE, 0, 0, {}});
		}
		return 0;
	case WM_SYSCOMMAND:
		// The low four bits of a system command are masked off before the command is compared.
		switch (wParam & 0xFFF0)
		{
		case SC_CLOSE:
			orb::platform::QueueMessage(MSG{hwnd, WM_CLOSE, 0, 0, 0, {}});
			break;
		case SC_SCREENSAVE:
		case SC_MONITORPOWER:
		{
			auto& s = S();
			std::lock_guard lock{s.mutex};
			// A screen-saver or monitor-power request that reaches the default procedure sets
			// screenSaverAllowed; nothing here sets it back.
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
	// The address of a static gives one stable, non-null handle for the executable; any named
	// module gives null.
	return moduleName ? nullptr : reinterpret_cast<HMODULE>(&self);
}

HGDIOBJ GetStockObject(const int object)
{
	// The handle is the index plus one, so index 0 (WHITE_BRUSH) gives handle 1 rather than null,
	// and BLACK_BRUSH (4) gives 5.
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
		    // The return value is whether the window was visible before the command.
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
		    // Any other command just shows the window and leaves its minimized or maximized state
		    // as it is.
		    default:
			    SDL_ShowWindow(window);
			    break;
		    }
		    PublishWindow(hwnd);
		    return wasVisible;
	    });
}

BOOL UpdateWindow(const HWND hwnd)
{
	// Nothing is painted here; the call only reports whether the handle is a window.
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
		    // The record can be gone by now; GetWindowTextW reads the title from the record, not
		    // from SDL.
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
	// The count is clipped to maxCount - 1: a title "Main" with maxCount 3 returns 2.
	return static_cast<int>(std::min<std::size_t>(record->title.size(), maxCount - 1));
}

LONG_PTR SetWindowLongPtrW(const HWND hwnd, const int index, const LONG_PTR value)
{
	// Only the style is stored; any other index stores nothing and returns 0.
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
		    // A fullscreen window keeps the new style in its record only; SetWindowPos applies it
		    // as the frame when the window leaves fullscreen.
		    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
		    {
			    ApplyFrame(window, static_cast<DWORD>(value));
		    }
		    // A new style can change the procedure's answer to WM_GETMINMAXINFO, so the minimum
		    // size is asked for again.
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
		    // GetWindowLongPtrW takes s.mutex itself, so the lock must not be held here.
		    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
		    const bool fullscreenNow = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
		    // Fullscreen is considered only when the call both moves and sizes the window and
		    // FullscreenTarget names a display for that style and rectangle.
		    const bool placing = !(flags & SWP_NOMOVE) && !(flags & SWP_NOSIZE);
		    if (const auto display = placing ? FullscreenTarget(style, x, y, cx, cy) : std::nullopt)
		    {
			    EnterFullscreen(window, *display);
		    }
		    else
		    {
			    // Leaving fullscreen happens only on a full placement that targets no display; the
			    // frame then comes back from the stored style.
			    if (fullscreenNow && placing)
			    {
				    SDL_SetWindowFullscreen(window, 0);
				    ApplyFrame(window, style);
			    }
			    // A size of zero or less is ignored, even without SWP_NOSIZE.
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
			    // Only HWND_TOPMOST and HWND_NOTOPMOST change anything; any other insertAfter
			    // leaves the stacking as it is.
			    if (insertAfter == HWND_TOPMOST)
			    {
				    SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);
			    }
			    else if (insertAfter == HWND_NOTOPMOST)
			    {
				    SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);
			    }
		    }
		    // NotifyPlacement runs even for a z-order-only change, but sends messages only when
		    // the rectangle actually changed.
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
	// An unknown handle is never iconic.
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
		// The screen is the first display that ReadDisplays found at the first registration;
		// before that, or after the last class is unregistered, the list is empty and the size is
		// 0.
		return s.displays.empty() ? 0 : s.displays[0].bounds.right - s.displays[0].bounds.left;
	case SM_CYSCREEN:
		return s.displays.empty() ? 0 : s.displays[0].bounds.bottom - s.displays[0].bounds.top;
	case SM_DIGITIZER:
		// The digitizer answer reflects only the touch devices counted when video started.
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
	// WantPointer is called first; the position returned is the stored s.cursor, copied under the
	// lock.
	orb::platform::WantPointer();
	auto& s = S();
	std::lock_guard lock{s.mutex};
	*point = s.cursor;
	return TRUE;
}
