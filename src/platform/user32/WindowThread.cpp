#include "platform/user32/WindowThread.hpp"
#include <SDL.h>
#include <X11/Xlib.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <limits>
#include "platform/WideText.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/Keys.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "platform/x11/Connections.hpp"

using namespace orb::platform::user32;

namespace orb::platform::user32
{
	namespace
	{
		constexpr std::size_t MaxStoredTouchInputs = 256;
		// Long enough never to fire while the pump runs, however loaded the machine; it only ends a wait for a
		// window thread that stopped pumping.
		constexpr std::chrono::milliseconds DefaultCommandTimeout = std::chrono::minutes{1};
		std::atomic<std::chrono::milliseconds::rep> g_commandTimeout{DefaultCommandTimeout.count()};
		// A frame read the pointer since the pump last asked the server where it is.
		std::atomic<bool> g_pointerWanted{true};

		WindowSnapshot ReadWindow(SDL_Window* window, int& displayIndex)
		{
			WindowSnapshot snap;
			int x = 0, y = 0, w = 0, h = 0;
			SDL_GetWindowPosition(window, &x, &y);
			SDL_GetWindowSize(window, &w, &h);
			// A window placed near the end of the int range keeps its far edges at the limit instead of wrapping
			// around (the sizes derived from the rectangle stay representable).
			const auto edge = [](const int origin, const int size) {
				return static_cast<int>(std::clamp<long long>(static_cast<long long>(origin) + size, std::numeric_limits<int>::min(),
				                                               std::numeric_limits<int>::max()));
			};
			snap.rect = RECT{x, y, edge(x, w), edge(y, h)};
			const Uint32 flags = SDL_GetWindowFlags(window);
			snap.visible = (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN);
			snap.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
			snap.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
			snap.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
			snap.exclusiveFullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
			snap.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
			displayIndex = std::max(0, SDL_GetWindowDisplayIndex(window));
			return snap;
		}
	} // namespace

	State& S()
	{
		static State state;
		return state;
	}

	MessageQueue& Queue()
	{
		static MessageQueue queue;
		return queue;
	}

	bool OnWindowThreadNow()
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		return (s.windowThread == std::thread::id{}) || (s.windowThread == std::this_thread::get_id());
	}

	std::chrono::milliseconds CommandTimeout()
	{
		return std::chrono::milliseconds{g_commandTimeout.load()};
	}

	void ReportCommandTimeout()
	{
		::OutputDebugStringW(u"user32: a window call from another thread found no window thread pumping messages "
		                     u"and gave up waiting\n");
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
		const std::size_t n = std::min(capacity - 1, text.size());
		std::copy_n(text.data(), n, dest);
		dest[n] = 0;
	}

	// Window thread.
	void ReadDisplays()
	{
		std::vector<DisplayRecord> displays;
		const int count = SDL_GetNumVideoDisplays();
		for (int i = 0; i < count; ++i)
		{
			DisplayRecord d;
			SDL_Rect r{};
			SDL_GetDisplayBounds(i, &r);
			d.bounds = ToRect(r);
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
		if (auto it = s.windows.find(hwnd); it != s.windows.end())
		{
			it->second.snapshot = snap;
			it->second.displayIndex = displayIndex;
		}
	}

	// As SetWindowPos does on Windows, the procedure hears of a new position or size at once, not only when the

	// The fullscreen pattern: a popup (no caption, no sizing frame) covering a whole display, or the
	// display's origin with the size of a pending display-mode change. Returns the display index.
	std::optional<int> FullscreenTarget(const DWORD style, const int x, const int y, const int cx, const int cy)
	{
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
			if (SDL_GetClosestDisplayMode(display, &want, &closest))
			{
				SDL_SetWindowDisplayMode(window, &closest);
				SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
				return;
			}
		}
		SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
	}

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

	WindowRecord* FindWindow(const HWND hwnd)
	{
		auto& s = S();
		const auto it = s.windows.find(hwnd);
		return (it == s.windows.end()) ? nullptr : &it->second;
	}

	LRESULT SendToWindow(const HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
	{
		return OnWindowThread(
		    [=]() -> LRESULT
		    {
			    const MSG msg{hwnd, message, wParam, lParam, 0, {}};
			    return DeliverMessage(msg);
		    });
	}

	// GetKeyboardState: the window thread's table for that thread and threads attached to it, zeros elsewhere.
	void CopyKeyTable(BYTE* keyState)
	{
		const DWORD self = CurrentThreadId();
		auto& s = S();
		std::lock_guard lock{s.mutex};
		if (self == s.windowThreadId || s.attachedThreads.contains(self))
		{
			std::copy(s.keys.begin(), s.keys.end(), keyState);
		}
		else
		{
			std::fill_n(keyState, 256, BYTE{0});
		}
	}
} // namespace orb::platform::user32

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
				if (s.commands.empty() || s.windowThread != std::this_thread::get_id())
				{
					return;
				}
				command = std::move(s.commands.front());
				s.commands.pop_front();
			}
			command();
		}
	}

	void PostWindowCommand(std::function<void()> command)
	{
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
		if (!IsWindowThread())
		{
			return;
		}
		for (const HWND hwnd : WindowHandles())
		{
			PublishWindow(hwnd);
		}
		// SDL reads the global position again only after raw motion, which a pointer warped by another program
		// never makes: on X11 the server is asked once for each frame that read the pointer and on each pass that
		// took a move or click of it (a round trip on every pass doubled an idle pass's cost).
		std::optional<POINT> pointer;
		if (Display* display = x11::SdlDisplay())
		{
			// A move or click this pass takes is seen with the position it went to, not the last frame's read.
			const bool mouseEvents = SDL_HasEvents(SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP);
			if (g_pointerWanted.exchange(false) || mouseEvents)
			{
				::Window root = 0, child = 0;
				int x = 0, y = 0, windowX = 0, windowY = 0;
				unsigned int buttons = 0;
				// Relative to the root of the screen the pointer is on, even when that is not the window's.
				XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &buttons);
				pointer = POINT{x, y};
			}
		}
		else
		{
			int x = 0, y = 0;
			SDL_GetGlobalMouseState(&x, &y);
			pointer = POINT{x, y};
		}
		const bool touch = SDL_GetNumTouchDevices() > 0;
		auto& s = S();
		std::lock_guard lock{s.mutex};
		if (pointer)
		{
			s.cursor = *pointer;
		}
		s.touchDevices = touch;
	}

	void WantPointer()
	{
		g_pointerWanted = true;
	}

	void RefreshDisplays()
	{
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
			const BYTE sided = ScancodeToVirtualKey(static_cast<int>((msg.lParam >> 16) & 0xFF));
			// A key the input method took (VK_PROCESSKEY) is down as itself: its release comes as the key.
			constexpr BYTE ProcessKey = 0xE5;
			const BYTE vk = (msg.wParam == ProcessKey) ? GenericVirtualKey(sided) : static_cast<BYTE>(msg.wParam);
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
		return record && record->touch;
	}

	void AskScreenSaver(const HWND hwnd)
	{
		auto& s = S();
		{
			std::lock_guard lock{s.mutex};
			s.screenSaverAllowed = false;
		}
		SendToWindow(hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
		bool allowed = false;
		{
			std::lock_guard lock{s.mutex};
			allowed = s.screenSaverAllowed;
		}
		if (allowed)
		{
			SDL_EnableScreenSaver();
		}
		else
		{
			SDL_DisableScreenSaver();
		}
	}

	SHORT KeyStateOfCallingThread(const int virtualKey)
	{
		BYTE keys[256];
		CopyKeyTable(keys);
		const BYTE k = keys[virtualKey & 0xFF];
		return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
	}

	DWORD CurrentThreadId()
	{
		return static_cast<DWORD>(::syscall(SYS_gettid));
	}

	void SetWindowProcedure(HWND hwnd, WNDPROC procedure)
	{
		auto& q = Queue();
		std::lock_guard lock{q.mutex};
		if (procedure)
		{
			q.procedures[hwnd] = procedure;
		}
		else
		{
			q.procedures.erase(hwnd);
			if (q.mainWindow == hwnd)
			{
				q.mainWindow = nullptr;
			}
		}
	}

	void SetMainWindow(HWND hwnd)
	{
		auto& q = Queue();
		std::lock_guard lock{q.mutex};
		q.mainWindow = hwnd;
	}

	LRESULT DeliverMessage(const MSG& msg)
	{
		WNDPROC procedure = nullptr;
		{
			auto& q = Queue();
			std::lock_guard lock{q.mutex};
			if (const auto it = q.procedures.find(msg.hwnd); it != q.procedures.end())
			{
				procedure = it->second;
			}
		}
		return procedure ? procedure(msg.hwnd, msg.message, msg.wParam, msg.lParam) : 0;
	}

	void QueueMessage(const MSG& msg)
	{
		auto& q = Queue();
		std::lock_guard lock{q.mutex};
		q.messages.push_back(msg);
	}

	void SetWindowCommandTimeout(const std::chrono::milliseconds timeout)
	{
		g_commandTimeout = (timeout.count() > 0) ? timeout.count() : DefaultCommandTimeout.count();
	}
} // namespace orb::platform
