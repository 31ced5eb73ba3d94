#pragma once
// kernel32 code-page conversions. The ANSI code page is the code set of the user's locale, converted with iconv.
#include "platform/Windows.hpp"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

// Code pages CP_ACP, CP_THREAD_ACP (the same code set: Linux has no per-thread one) and CP_UTF8; flags must be 0
// and no default character is taken. A count of -1 means a zero-terminated input, whose terminator is converted
// and counted. An output count of 0 asks for the size; a smaller non-zero buffer fails with
// ERROR_INSUFFICIENT_BUFFER. Malformed input bytes become U+FFFD one byte at a time (an encoded surrogate is one
// malformed character); characters the code page lacks get iconv's transliteration or '?'.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int multiByteCount, LPWSTR wide, int wideCount);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideCount, LPSTR multiByte, int multiByteCount,
                        LPCCH defaultChar, LPBOOL usedDefaultChar);

namespace orb::platform
{
	// The iconv code set behind CP_ACP, read from the locale once. The plain C locale's ASCII counts as UTF-8,
	// since engine text (paths above all) would otherwise lose every non-ASCII character.
	[[nodiscard]] const char* AnsiCodeSet();

	// The same conversions for a code set named as iconv names it ("ISO-8859-1", "SHIFT_JIS", ...). A name that
	// iconv cannot open fails with ERROR_INVALID_PARAMETER.
	int MultiByteToWideCharCodeSet(const char* codeSet, LPCCH multiByte, int multiByteCount, LPWSTR wide,
	                               int wideCount);
	int WideCharToMultiByteCodeSet(const char* codeSet, LPCWCH wide, int wideCount, LPSTR multiByte,
	                               int multiByteCount);
} // namespace orb::platform
