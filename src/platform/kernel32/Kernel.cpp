/*
 * Implements a kernel32, winmm and ole32 subset over POSIX: the module path from /proc/self/exe,
 * debugger text to stderr, a nanosecond monotonic performance counter, sleeping, and per-thread
 * COM and OLE initialisation counts. Two test hooks, a module path override and a debug output
 * sink, live in one shared Hooks record, and every read or write of them holds its mutex. The COM
 * and OLE depths are thread_local, so each thread pairs its own calls, and OleInitialize nests one
 * COM initialisation that OleUninitialize undoes.
 */
#include "platform/kernel32/Kernel.hpp"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <unistd.h>
#include "platform/WideText.hpp"

namespace
{
	// Function-local so that hooks installed during static initialisation of another file survive.
	struct Hooks
	{
		std::mutex mutex;
		std::string modulePathOverride;
		std::function<void(std::string_view)> debugOutput;
	};

	Hooks& GetHooks()
	{
		static Hooks hooks;
		return hooks;
	}
	// Per-thread counts of initialise calls not yet matched by an uninitialise; they never go
	// below zero.
	thread_local int t_comDepth = 0;
	thread_local int t_oleDepth = 0;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, const DWORD size)
{
	std::string path;
	{
		std::lock_guard lock{GetHooks().mutex};
		// Copied under the lock so that a concurrent SetModulePathOverride cannot change the
		// string while it is converted.
		path = GetHooks().modulePathOverride;
	}
	if (path.empty())
	{
		char raw[4096];
		const ssize_t n = ::readlink("/proc/self/exe", raw, sizeof(raw));
		if (n <= 0)
		{
			return 0;
		}
		path.assign(raw, static_cast<std::size_t>(n));
	}
	const std::u16string wide = orb::platform::Utf8ToUtf16(path);
	// The path is found and converted before this check, so a null or empty buffer returns 0
	// without writing anything.
	if (size == 0 || buffer == nullptr)
	{
		return 0;
	}
	// Like Windows: a buffer too small gets a truncated, terminated text and the result equals the size.
	const std::size_t n = std::min<std::size_t>(wide.size(), size - 1);
	wide.copy(buffer, n);
	buffer[n] = 0;
	// Example: a 10-unit path with size 5 copies four units plus the terminator and returns 5;
	// with size 11 it copies all 10 and returns 10.
	return (wide.size() >= size) ? size : static_cast<DWORD>(n);
}

void OutputDebugStringW(LPCWSTR text)
{
	const std::string utf8 = orb::platform::Utf16ToUtf8({text, orb::platform::WideLength(text)});
	{
		std::lock_guard lock{GetHooks().mutex};
		if (GetHooks().debugOutput)
		{
			// The hook runs with the mutex held, so it must not call SetDebugOutputHook,
			// SetModulePathOverride or this function.
			GetHooks().debugOutput(utf8);
			return;
		}
	}
	std::fwrite(utf8.data(), 1, utf8.size(), stderr);
	std::fflush(stderr);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
	timespec ts{};
	::clock_gettime(CLOCK_MONOTONIC, &ts);
	// Seconds and nanoseconds fold into one nanosecond count to match the fixed frequency below; 2
	// s and 500 ns give 2000000500.
	count->QuadPart = static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
	return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
	frequency->QuadPart = 1'000'000'000;
	return TRUE;
}

void Sleep(const DWORD milliseconds)
{
	timespec req{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000};
	// nanosleep writes the unslept remainder back into req, so an interrupted sleep resumes with
	// only what is left.
	while (::nanosleep(&req, &req) == -1 && errno == EINTR)
	{
	}
}

// The Linux scheduler already sleeps with fine granularity; nothing to raise.
UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }

HRESULT CoInitialize(void*) { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(void*, DWORD)
{
	// The first call on a thread returns S_OK and nested ones S_FALSE, but each raises the depth,
	// so every call needs its own CoUninitialize.
	return (t_comDepth++ == 0) ? S_OK : S_FALSE;
}

void CoUninitialize()
{
	if (t_comDepth > 0)
	{
		--t_comDepth;
	}
}

HRESULT OleInitialize(void*)
{
	++t_oleDepth;
	return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void OleUninitialize()
{
	// An unmatched OleUninitialize does nothing, so it never lowers a COM depth that only
	// CoInitialize raised.
	if (t_oleDepth > 0)
	{
		--t_oleDepth;
		CoUninitialize();
	}
}

namespace orb::platform
{
	int ComInitDepth() { return t_comDepth; }
	int OleInitDepth() { return t_oleDepth; }

	void SetDebugOutputHook(std::function<void(std::string_view)> hook)
	{
		std::lock_guard lock{GetHooks().mutex};
		GetHooks().debugOutput = std::move(hook);
	}

	void SetModulePathOverride(const char* utf8Path)
	{
		std::lock_guard lock{GetHooks().mutex};
		GetHooks().modulePathOverride = utf8Path ? utf8Path : "";
	}
}
