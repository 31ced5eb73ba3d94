#pragma once
// The window thread and what it owns: the windows, classes, displays, key table, touch records and the message
// queue with its window procedures. The window functions (User32.hpp) and the message queue (Messages.hpp) both
// work on this state and neither includes the other.
//
// Only the window thread (the thread that registered the first window class) calls SDL video functions; calls
// from other threads are queued as commands that the window thread's message pump runs while the caller waits,
// and state read every frame comes from a snapshot the pump publishes after each pass.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>
#include "platform/Windows.hpp"

struct SDL_Window;
struct SDL_Rect;
struct SDL_SysWMinfo;

namespace orb::platform
{
	// What the layer keeps of one window; published by the window thread.
	struct WindowSnapshot
	{
		RECT rect{};
		bool visible = false;
		bool minimized = false;
		bool maximized = false;
		bool fullscreen = false;
		bool exclusiveFullscreen = false;
		bool focused = false;
	};
	[[nodiscard]] bool GetWindowSnapshot(HWND hwnd, WindowSnapshot& snapshot);

	// The window thread: the thread that registered the first window class.
	[[nodiscard]] bool IsWindowThread();

	// Runs the commands other threads queued for the window thread (called by the pump).
	void RunWindowCommands();

	// Queues a command for the window thread without waiting (runs at once on that thread, or when no
	// window thread exists yet).
	void PostWindowCommand(std::function<void()> command);

	// Re-reads window, cursor and display state from SDL and publishes it (window thread).
	void PublishSnapshot();

	// A frame reads the pointer: the pump's next pass asks the server where it is.
	void WantPointer();

	// Re-reads the display list from SDL (window thread; on display changes).
	void RefreshDisplays();

	// Touch records handed to a window procedure through a WM_TOUCH handle.
	[[nodiscard]] HTOUCHINPUT StoreTouchInput(std::vector<TOUCHINPUT> records);

	// Key-state bookkeeping of a message the window thread removed from its queue.
	void ApplyKeyState(const MSG& msg);

	// GetKeyState for the calling thread: the window thread's table when it is that thread or attached to it.
	[[nodiscard]] SHORT KeyStateOfCallingThread(int virtualKey);

	// The kernel's id of the calling thread (GetCurrentThreadId).
	[[nodiscard]] DWORD CurrentThreadId();

	// Whether touch messages are wanted for the window.
	[[nodiscard]] bool IsTouchWindow(HWND hwnd);

	// The procedure asked to refuse the screen saver (WM_SYSCOMMAND answered without DefWindowProcW).
	void AskScreenSaver(HWND hwnd);

	// Routes messages for a window to its procedure (set by window creation).
	void SetWindowProcedure(HWND hwnd, WNDPROC procedure);
	// The window that receives application-level messages such as the quit request.
	void SetMainWindow(HWND hwnd);

	// Calls the procedure of the message's window (0 when it has none), on the calling thread.
	LRESULT DeliverMessage(const MSG& msg);
	// Appends a message to the window thread's queue.
	void QueueMessage(const MSG& msg);

	// Test hook: how long a window-thread command asked from another thread may wait for the pump; zero
	// restores the default of a minute.
	void SetWindowCommandTimeout(std::chrono::milliseconds timeout);
} // namespace orb::platform

// What only the layer's user32 files use.
namespace orb::platform::user32
{
	struct WindowRecord
	{
		SDL_Window* sdl = nullptr;
		DWORD style = 0;
		std::u16string title;
		WindowSnapshot snapshot;
		int displayIndex = 0;
		bool touch = false;
	};

	struct ClassRecord
	{
		WNDPROC procedure = nullptr;
		HICON icon = nullptr;
	};

	struct DisplayRecord
	{
		RECT bounds{};
		RECT workArea{};
		std::u16string name;
		SIZE current{};
		int refreshRate = 60;
		std::vector<SIZE> modes;
	};

	struct State
	{
		std::mutex mutex;
		std::thread::id windowThread{};
		DWORD windowThreadId = 0;
		std::map<std::u16string, ClassRecord> classes;
		std::unordered_map<HWND, WindowRecord> windows;
		std::vector<DisplayRecord> displays;
		std::array<BYTE, 256> keys{};
		std::set<DWORD> attachedThreads;
		POINT cursor{};
		bool touchDevices = false;
		std::deque<std::function<void()>> commands;
		std::optional<SIZE> pendingMode;
		std::map<std::uintptr_t, std::vector<TOUCHINPUT>> touches;
		std::uintptr_t nextTouch = 1;
		bool screenSaverAllowed = false;
	};
	State& S();

	// The message queue of the window thread and the procedures its messages go to. Its own lock: a procedure
	// may post while the window state is locked elsewhere.
	struct MessageQueue
	{
		std::mutex mutex;
		std::deque<MSG> messages;
		std::unordered_map<HWND, WNDPROC> procedures;
		HWND mainWindow = nullptr;
	};
	MessageQueue& Queue();

	// True on the window thread, and before any window thread exists.
	[[nodiscard]] bool OnWindowThreadNow();

	[[nodiscard]] std::chrono::milliseconds CommandTimeout();
	// Says on the debug output that a command gave up waiting for the window thread.
	void ReportCommandTimeout();

	// Runs f on the window thread and returns its result; the pump runs queued commands. f must own
	// everything it uses: after a timeout (no pump running) it may still run later. The timeout is long enough
	// that a loaded machine never reaches it while the pump runs; when it does fire, the debug output says so.
	template <class F> auto OnWindowThread(F f) -> decltype(f())
	{
		using R = decltype(f());
		if (OnWindowThreadNow())
		{
			return f();
		}
		auto task = std::make_shared<std::packaged_task<R()>>(std::move(f));
		auto future = task->get_future();
		{
			auto& s = S();
			std::lock_guard lock{s.mutex};
			s.commands.push_back([task] { (*task)(); });
		}
		if (future.wait_for(CommandTimeout()) != std::future_status::ready)
		{
			ReportCommandTimeout();
			return R{};
		}
		return future.get();
	}

	[[nodiscard]] SDL_Window* Sdl(HWND hwnd);
	[[nodiscard]] RECT ToRect(const SDL_Rect& r);
	// "\\.\DISPLAY<n>" of a display index.
	[[nodiscard]] std::u16string DisplayDeviceName(std::size_t index);
	// Copies with truncation and a terminating zero.
	void CopyWide(WCHAR* dest, std::size_t capacity, std::u16string_view text);

	// SendMessageW: the window's procedure, called on the window thread.
	LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
	// GetKeyboardState of the calling thread.
	void CopyKeyTable(BYTE* keyState);

	// Window thread: re-reads the display list.
	void ReadDisplays();
	// Window thread: re-reads one window's snapshot from SDL.
	void PublishWindow(HWND hwnd);

	// The fullscreen pattern: a popup (no caption, no sizing frame) covering a whole display, or the
	// display's origin with the size of a pending display-mode change. Returns the display index.
	[[nodiscard]] std::optional<int> FullscreenTarget(DWORD style, int x, int y, int cx, int cy);
	// Window thread: desktop fullscreen, or exclusive fullscreen when a display mode is pending.
	void EnterFullscreen(SDL_Window* window, int display);

	[[nodiscard]] std::vector<HWND> WindowHandles();
	// The record of a window; the caller holds S().mutex.
	[[nodiscard]] WindowRecord* FindWindow(HWND hwnd);
} // namespace orb::platform::user32
