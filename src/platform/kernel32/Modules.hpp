#pragma once
// kernel32 library loading over a built-in table of modules: system libraries are not files on Linux.
// Modules without a Linux counterpart (the HLSL compiler, shcore) are absent, so callers take their own fallbacks.
#include <string_view>
#include "platform/Windows.hpp"

// The name is compared without regard to case; ".dll" is implied when it has no extension. A name with a
// directory part never loads. Each successful call adds one reference.
HMODULE LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags);
// Null for an unknown handle, a released module, an unknown name or an ordinal.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

namespace orb::platform
{
	// Test controls. Handles stay valid across all of them.
	void SetModuleAbsent(std::string_view module, bool absent);
	void SetModuleFunctionAbsent(std::string_view module, std::string_view function, bool absent);
	// Adds (or replaces) an export, creating the module when it is not in the table.
	void RegisterModuleFunction(std::string_view module, std::string_view function, FARPROC address);
	// Back to the built-in table: every flag cleared, registered exports removed, nothing loaded.
	void ResetModuleTable();
} // namespace orb::platform
