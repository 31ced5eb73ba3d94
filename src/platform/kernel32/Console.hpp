#pragma once
// kernel32 consoles over the controlling terminal. AllocConsole points the process's console at /dev/tty
// (keeping the old standard descriptors); freopen_s on "CONOUT$" / "CONIN$" moves a standard stream onto it;
// FreeConsole puts the old descriptors back. Without a terminal there is no console.
#include <cstdio>
#include "platform/Windows.hpp"

using errno_t = int;

// FALSE when a console is already allocated or the process has no terminal.
BOOL AllocConsole();
// Restores the standard descriptors AllocConsole replaced; FALSE when no console is allocated.
BOOL FreeConsole();
// "CONOUT$" and "CONIN$" name the allocated console (the stream keeps its FILE object, only its descriptor
// changes); any other path reopens the stream on that file. 0 on success, with *result the stream.
errno_t freopen_s(FILE** result, const char* path, const char* mode, FILE* stream);
