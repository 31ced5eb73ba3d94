// user32 keyboard state, thread attachment and touch input.
#include "platform/user32/User32.hpp"
#include <unistd.h>
#include <algorithm>
#include "platform/imm32/Imm.hpp"
#include "platform/user32/WindowThread.hpp"

using namespace orb::platform::user32;

// ---------------------------------------------------------------- keyboard state and threads

DWORD GetCurrentThreadId()
{
	return orb::platform::CurrentThreadId();
}

DWORD GetWindowThreadProcessId(const HWND hwnd, DWORD* processId)
{
	// Every window reports the single window thread; the process ID is written only for a live
	// window.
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
	const DWORD other = (attach == s.windowThreadId) ? attachTo : attach;
	if (doAttach)
	{
		// Kept in a set, so attaching twice equals attaching once, and detaching a thread that was
		// never attached still returns TRUE.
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
		// A null buffer is refused before anything is copied.
		return FALSE;
	}
	CopyKeyTable(keyState);
	return TRUE;
}

SHORT GetKeyState(const int virtualKey)
{
	return orb::platform::KeyStateOfCallingThread(virtualKey);
}

HKL GetKeyboardLayout(DWORD)
{
	return orb::platform::imm32::CurrentKeyboardLayout();
}

// ---------------------------------------------------------------- touch

BOOL RegisterTouchWindow(const HWND hwnd, ULONG)
{
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// Looked up under the mutex; the flags argument is ignored.
	auto* record = FindWindow(hwnd);
	if (!record)
	{
		return FALSE;
	}
	record->touch = true;
	return TRUE;
}

BOOL GetTouchInputInfo(const HTOUCHINPUT input, const UINT count, TOUCHINPUT* inputs, const int size)
{
	// The caller's structure size must match exactly.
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
	// Copies at most `count` entries, fewer when the handle holds fewer, leaves the rest of
	// `inputs` untouched, and still returns TRUE.
	const std::size_t n = std::min<std::size_t>(count, it->second.size());
	std::copy_n(it->second.begin(), n, inputs);
	return TRUE;
}

BOOL CloseTouchInputHandle(const HTOUCHINPUT input)
{
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// FALSE for a handle that is unknown or already closed.
	return s.touches.erase(reinterpret_cast<std::uintptr_t>(input)) ? TRUE : FALSE;
}
