#pragma once
// imm32 over the desktop's input method. With an IBus daemon running, the layer is an IBus client of its own
// (IBusClient.cpp): one input context for the main window that draws its preedit, auxiliary text and lookup
// table itself, so IBus shows no window of its own; the window's keys go to it first, and what it reports becomes
// the window's composition, result, reading string and candidate list with the IME messages. Without IBus, a
// window's context holds the composition SDL's text editing events report; committed text then arrives as typed
// characters and there are no candidate lists (the input method shows its own). A window whose context was taken
// away (ImmAssociateContext with none) gets no compositions but keeps its typed text.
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

inline constexpr DWORD GCS_COMPREADSTR = 0x0001;
inline constexpr DWORD GCS_COMPSTR = 0x0008;
inline constexpr DWORD GCS_COMPATTR = 0x0010;
inline constexpr DWORD GCS_CURSORPOS = 0x0080;
inline constexpr DWORD GCS_RESULTSTR = 0x0800;

// A key the input method took reaches the window as this virtual key.
inline constexpr WPARAM VK_PROCESSKEY = 0xE5;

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

inline constexpr DWORD IME_CAND_READ = 0x0001;

// dwOffset[i]: the byte offset of candidate i's terminated string from the start of the list.
struct CANDIDATELIST
{
	DWORD dwSize;
	DWORD dwStyle;
	DWORD dwCount;
	DWORD dwSelection;
	DWORD dwPageStart;
	DWORD dwPageSize;
	DWORD dwOffset[1];
};

HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// Returns the context the window had before.
HIMC ImmAssociateContext(HWND hwnd, HIMC context);
// Bytes for strings and attributes, the UTF-16 position for GCS_CURSORPOS.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);
// NI_COMPOSITIONSTR with CPS_CANCEL drops the composition (the input method is reset); NI_CLOSECANDIDATE hides
// the candidate list.
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
// List 0 only: the bytes the list needs (0 when no candidate list is shown), or the bytes copied into the buffer.
DWORD ImmGetCandidateListW(HIMC context, DWORD index, CANDIDATELIST* list, DWORD bufferBytes);

namespace orb::platform::imm32
{
	// Window thread: the messages an SDL editing event becomes for the window (start = cursor and
	// length = selected clause, both in code points).
	void TranslateEditing(HWND hwnd, const char* utf8, int start, int length, std::vector<MSG>& out);
	// Window thread: typed text ends a running composition (the committed text follows as characters).
	void EndCompositionBeforeText(HWND hwnd, std::vector<MSG>& out);

	// Window thread, before SDL's video starts: starts connecting to the IBus daemon when one runs. Then the layer
	// is the only composer: SDL's own input method support is kept out of the process. True when started.
	bool StartInputMethod();
	// Window thread, after SDL's video started: undoes what StartInputMethod changed in the environment.
	void InputMethodStarted();
	// Whether the layer's own IBus client runs.
	[[nodiscard]] bool InputMethodActive();
	// Window thread: the main window gained or lost the keyboard focus.
	void SetWindowFocus(HWND hwnd, bool focused);
	enum class KeyFilter
	{
		// The key is the window's as it is.
		Passed,
		// The input method took it: the window gets the WM_KEYDOWN of VK_PROCESSKEY in place of the key (`out` of
		// AwaitKeyAnswer), and the text of the key must be dropped.
		Taken,
		// The input method has not answered yet: the key, and every event after it, waits for AwaitKeyAnswer.
		Waiting,
	};
	// Window thread: offers a key event of the window to the input method.
	KeyFilter FilterKeyEvent(HWND hwnd, bool down, int scancode, unsigned short modifiers, DWORD time);
	// Window thread: the answer to the key left Waiting, waited for a moment; Waiting until it comes. A key the
	// input method leaves unanswered for a second is Passed.
	KeyFilter AwaitKeyAnswer(std::vector<MSG>& out);
	// Window thread: runs what the input method reported and sends the window its IME messages.
	void PumpInputMethod();
	// The input language as an HKL (language in both words).
	[[nodiscard]] HKL CurrentKeyboardLayout();

	// Test hook: the candidate list an input method shows in the context (none when empty); no message is sent.
	void SetCandidateList(HIMC context, std::vector<std::u16string> candidates, DWORD selection, DWORD pageSize);
} // namespace orb::platform::imm32
