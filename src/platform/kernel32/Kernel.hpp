#pragma once
// kernel32 / winmm / ole32 subset over POSIX.
#include <functional>
#include <string_view>
#include "platform/Windows.hpp"

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
void OutputDebugStringW(LPCWSTR text);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD milliseconds);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

// COM and OLE apartments are bookkeeping only: nothing on Linux needs them, but the engine's
// pairing of initialise and uninitialise calls is kept observable for tests.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

namespace orb::platform
{
	// Per-thread COM initialisation depth (tests).
	[[nodiscard]] int ComInitDepth();
	[[nodiscard]] int OleInitDepth();

	// Test hook: receives every debugger-output text (UTF-8) instead of stderr; empty restores stderr.
	void SetDebugOutputHook(std::function<void(std::string_view utf8)> hook);

	// Test hook: makes GetModuleFileNameW report this path (UTF-8); empty restores the real one.
	void SetModulePathOverride(const char* utf8Path);
}
