#pragma once
// kernel32 file handles over POSIX file descriptors.
#include <string>
#include <string_view>
#include "platform/Windows.hpp"

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPOVERLAPPED = OVERLAPPED*;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

// Opens a regular file (a directory fails with ERROR_ACCESS_DENIED, as without backup semantics). Access is
// GENERIC_READ and/or GENERIC_WRITE. POSIX has no mandatory locks, so the share mode is accepted but not
// enforced. Security attributes, overlapped I/O and template files are not supported: pass null. With
// CREATE_ALWAYS and OPEN_ALWAYS the last error tells whether the file existed (ERROR_ALREADY_EXISTS).
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Synchronous only. A read returns fewer bytes than asked only at the end of the file; a write that fails
// part-way reports the bytes that reached the file. Both go on after interrupted system calls.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
// Cuts or extends the file at the current file position.
BOOL SetEndOfFile(HANDLE file);
// File handles are the only kernel handles the layer hands out.
BOOL CloseHandle(HANDLE object);

namespace orb::platform
{
	// The byte name of a UTF-16 file name: UTF-8, with an unpaired surrogate kept as its own three-byte form
	// so that distinct wide names never meet on one file.
	[[nodiscard]] std::string FileSystemName(std::u16string_view name);
} // namespace orb::platform
