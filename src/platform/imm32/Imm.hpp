#pragma once
// imm32 over SDL's text editing events. A window's input context holds the composition SDL reports; editing
// events become WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (GCS_COMPSTR | GCS_CURSORPOS | GCS_COMPATTR) and
// WM_IME_ENDCOMPOSITION, and committed text arrives as typed characters. A window whose context was taken away
// (ImmAssociateContext with none) gets no compositions but keeps its typed text. There are no candidate lists:
// the input method shows its own.
#include <string>
#include <vector>
#include "platform/Windows.hpp"

struct HIMC__;
using HIMC = HIMC__*;

inline constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
inline constexpr UINT WM_IME_SETCONTEXT = 0x0281;
inline constexpr UINT WM_IME_NOTIFY = 0x0282;

inline constexpr DWORD GCS_COMPSTR = 0x0008;
inline constexpr DWORD GCS_COMPATTR = 0x0010;
inline constexpr DWORD GCS_CURSORPOS = 0x0080;
inline constexpr DWORD GCS_RESULTSTR = 0x0800;

inline constexpr BYTE ATTR_INPUT = 0x00;
inline constexpr BYTE ATTR_TARGET_CONVERTED = 0x01;

inline constexpr WPARAM IMN_CLOSECANDIDATE = 0x0004;
inline constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;
inline constexpr WPARAM IMN_CHANGECANDIDATE = 0x0003;
inline constexpr WPARAM IMN_SETCONVERSIONMODE = 0x0006;
inline constexpr WPARAM IMN_SETOPENSTATUS = 0x0008;
inline constexpr WPARAM IMN_PRIVATE = 0x000E;

inline constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
inline constexpr DWORD NI_CLOSECANDIDATE = 0x0011;
inline constexpr DWORD CPS_CANCEL = 0x0004;

inline constexpr LONG IMM_ERROR_NODATA = -1;

HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// Returns the context the window had before.
HIMC ImmAssociateContext(HWND hwnd, HIMC context);
// Bytes for strings and attributes, the UTF-16 position for GCS_CURSORPOS.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);

namespace orb::platform::imm32
{
	// Window thread: the messages an SDL editing event becomes for the window (start = cursor and
	// length = selected clause, both in code points).
	void TranslateEditing(HWND hwnd, const char* utf8, int start, int length, std::vector<MSG>& out);
	// Window thread: typed text ends a running composition (the committed text follows as characters).
	void EndCompositionBeforeText(HWND hwnd, std::vector<MSG>& out);
} // namespace orb::platform::imm32
