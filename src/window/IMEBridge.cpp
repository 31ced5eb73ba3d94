/*
 * Implements the bridge: initialize loads imm32, notes the window's input context and ends
 * disabled. Enable gives the context back, and disable takes it away again after cancelling any
 * composition. While enabled, handleMessage turns composition messages into a committed string
 * appended to the owner, or into an editing text with its cursor and converted-target length.
 * Candidate notifications become pages of at most nine entries read from the list. Shutdown
 * restores the saved context and frees the library.
 */
#include "IMEBridge.hpp"
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>
#include "CTextInput.hpp"
#include "foundation/Unicode.hpp"
#include "platform/kernel32/Modules.hpp"
#include "platform/user32/User32.hpp"
#include "runtime/DLL.hpp"

namespace orb
{
	namespace
	{
		// Types Space into the keyboard state until it gives characters: a dead key or compose sequence left
		// pending ends there instead of changing the next character typed.
		void ResetDeadKeyState()
		{
			BYTE state[256] = {};
			::GetKeyboardState(state);
			const UINT scanCode = ::MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC);
			if (scanCode == 0)
			{
				return;
			}
			// At most five tries, so a layout that never yields a character for Space cannot hold
			// the loop; ToUnicode with flags 0 also changes the keyboard state, which clears the
			// pending key.
			for (int i = 0; i < 5; ++i)
			{
				WCHAR buffer[16] = {};
				if (::ToUnicode(VK_SPACE, scanCode, state, buffer, 16, 0) > 0)
				{
					return;
				}
			}
		}

		// Returns the low ten bits of the layout's language identifier; e.g. a layout whose low
		// word is 0x0412 gives 0x12, the value tested for Korean.
		WORD PrimaryLanguage(const HKL layout)
		{
			return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(layout) & 0x3FF);
		}
	} // namespace

	void IMEBridge::reset()
	{
		// Assigning a fresh bridge clears every field, so the owner is saved and put back.
		CTextInput* owner = m_owner;
		*this = IMEBridge{};
		m_owner = owner;
	}

	void IMEBridge::initialize(const HWND hwnd)
	{
		if (m_initialized)
		{
			return;
		}
		m_associatedWindow = hwnd;
		m_window = hwnd;
		// Set before the library load, so a failed load is not retried by later calls.
		m_initialized = true;
		m_imm32 = DLL::LoadSystemLibrary(u"imm32.dll");
		if (!m_imm32)
		{
			m_imeSupported = false;
			return;
		}
		// The context is only read here and kept, for enable to re-associate later and for
		// shutdown to restore.
		const HIMC context = ::ImmGetContext(hwnd);
		::ImmReleaseContext(hwnd, context);
		m_savedContext = context;
		if (!context)
		{
			m_imeSupported = false;
			disable();
			return;
		}
		m_imeSupported = true;
		updateKeyboardLayout();
		// The caller enables when wanted.
		disable();
	}

	void IMEBridge::enable(const HWND hwnd)
	{
		if (!m_initialized || !hwnd)
		{
			return;
		}
		m_window = hwnd;
		if (!m_imeSupported)
		{
			disable();
			return;
		}
		if (hwnd == m_associatedWindow)
		{
			::ImmAssociateContext(hwnd, m_savedContext);
		}
		m_enabled = true;
		updateKeyboardLayout();
	}

	void IMEBridge::disable()
	{
		if (!m_initialized || !m_window)
		{
			return;
		}
		// Cancelling first publishes empty editing text and candidates, so the owner shows nothing
		// left over.
		cancelComposition();
		if (m_window == m_associatedWindow)
		{
			// Without a context the input method composes nothing; typed characters still arrive.
			::ImmAssociateContext(m_window, nullptr);
		}
		m_enabled = false;
	}

	void IMEBridge::enableAfterKeyReset(const HWND hwnd)
	{
		ResetDeadKeyState();
		// Initialize does nothing after its first call, so these still reset the dead key and
		// switch state on every call.
		initialize(hwnd);
		enable(hwnd);
	}

	void IMEBridge::disableAfterKeyReset(const HWND hwnd)
	{
		ResetDeadKeyState();
		initialize(hwnd);
		disable();
	}

	void IMEBridge::shutdown()
	{
		if (!m_initialized)
		{
			return;
		}
		// Puts back the context from initialize so the window's input method works as it did
		// before the bridge.
		if (m_associatedWindow)
		{
			::ImmAssociateContext(m_associatedWindow, m_savedContext);
		}
		if (m_imm32)
		{
			::FreeLibrary(m_imm32);
			m_imm32 = nullptr;
		}
		m_initialized = false;
	}

	void IMEBridge::cancelComposition()
	{
		if (!m_initialized || !m_window)
		{
			return;
		}
		// Tells the input method to drop its string and close its candidates, then clears the
		// local copies and the owner's view.
		const HIMC context = ::ImmGetContext(m_window);
		if (!context)
		{
			return;
		}
		::ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
		::ImmNotifyIME(context, NI_CLOSECANDIDATE, 0, 0);
		::ImmReleaseContext(m_window, context);
		clearComposition();
		m_candidateCount = 0;
		if (m_owner)
		{
			m_owner->setEditingText(String{}, 0, 0);
			m_owner->setCandidates({});
		}
	}

	void IMEBridge::updateKeyboardLayout()
	{
		// Nothing else follows from the layout: there are no legacy input methods to identify.
		m_keyboardLayout = ::GetKeyboardLayout(0);
	}

	void IMEBridge::inputLanguageChanged()
	{
		const WORD before = PrimaryLanguage(m_keyboardLayout);
		updateKeyboardLayout();
		// Only a change of primary language cancels, so switching between two layouts of one
		// language keeps the composition.
		if (PrimaryLanguage(m_keyboardLayout) != before)
		{
			cancelComposition();
		}
	}

	void IMEBridge::clearComposition()
	{
		m_composition.clear();
		m_attributeCount = 0;
		m_readingString.clear();
		m_cursor = 0;
	}

	void IMEBridge::readComposition(const DWORD kind)
	{
		const HIMC context = ::ImmGetContext(m_window);
		std::array<char16_t, CompositionCapacity + 1> text{};
		// The size is in bytes, and the buffer holds one more zero character; e.g. 6 bytes
		// returned gives 3 characters.
		const LONG bytes = ::ImmGetCompositionStringW(context, kind, text.data(), CompositionCapacity * 2);
		const std::size_t length = (bytes > 0) ? static_cast<std::size_t>(bytes) / 2 : 0;
		m_composition.assign(text.data(), std::min(length, CompositionCapacity));
		// The cursor is a character index into the composition; attributes come one byte per
		// character, capped at the array size.
		m_cursor = ::ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
		const LONG attributes =
		    ::ImmGetCompositionStringW(context, GCS_COMPATTR, m_attributes.data(), AttributeCapacity);
		m_attributeCount = (attributes > 0) ? std::min<std::size_t>(attributes, AttributeCapacity) : 0;
		::ImmReleaseContext(m_window, context);
	}

	void IMEBridge::readReadingString()
	{
		const HIMC context = ::ImmGetContext(m_window);
		std::array<char16_t, ReadingCapacity + 1> text{};
		const LONG bytes = ::ImmGetCompositionStringW(context, GCS_COMPREADSTR, text.data(), ReadingCapacity * 2);
		m_readingString.assign(text.data(), (bytes > 0) ? std::min<std::size_t>(bytes / 2, ReadingCapacity) : 0);
		::ImmReleaseContext(m_window, context);
	}

	void IMEBridge::readCandidateList()
	{
		const HIMC context = ::ImmGetContext(m_window);
		// The first call asks only for the size in bytes; the second fills a buffer of that size.
		const DWORD size = ::ImmGetCandidateListW(context, 0, nullptr, 0);
		if (size < sizeof(CANDIDATELIST))
		{
			::ImmReleaseContext(m_window, context);
			return;
		}
		// Rounded up to whole DWORDs for alignment; e.g. 50 bytes takes 13 DWORDs, which is 52
		// bytes.
		std::vector<DWORD> storage((size + sizeof(DWORD) - 1) / sizeof(DWORD));
		auto* list = reinterpret_cast<CANDIDATELIST*>(storage.data());
		const DWORD read = ::ImmGetCandidateListW(context, 0, list, size);
		::ImmReleaseContext(m_window, context);
		if (read < sizeof(CANDIDATELIST))
		{
			return;
		}
		m_selection = list->dwSelection;
		m_candidateCount = list->dwCount;
		// Pages of the input method's own size up to 9, else of 9.
		m_pageSize = (list->dwPageSize < 10) ? list->dwPageSize : CandidateSlots;
		// The start of the page holding the selection; e.g. selection 12 with pages of 9 gives
		// entries 9 to 17, clipped to the count, while a page size of 0 shows entries 0 to 8.
		const DWORD start = m_pageSize ? m_selection - m_selection % m_pageSize : 0;
		const DWORD end = std::min<DWORD>(list->dwCount, start + (m_pageSize ? m_pageSize : CandidateSlots));
		const auto* bytes = reinterpret_cast<const std::byte*>(list);
		for (std::size_t slot = 0; slot < CandidateSlots; ++slot)
		{
			m_candidates[slot].clear();
			const DWORD index = start + static_cast<DWORD>(slot);
			if (index >= end)
			{
				continue;
			}
			DWORD offset = 0;
			std::memcpy(&offset, bytes + offsetof(CANDIDATELIST, dwOffset) + index * sizeof(DWORD), sizeof(DWORD));
			if (offset >= read)
			{
				continue;
			}
			const auto* text = reinterpret_cast<const char16_t*>(bytes + offset);
			const std::size_t room = (read - offset) / sizeof(char16_t);
			std::size_t length = 0;
			while (length < room && text[length] != 0)
			{
				++length;
			}
			m_candidates[slot].assign(text, std::min(length, CandidateCapacity));
		}
		m_pageLength = (end > start) ? end - start : 0;
		// Korean input methods have no selected candidate.
		if (PrimaryLanguage(m_keyboardLayout) == 0x12)
		{
			m_selection = static_cast<DWORD>(-1);
		}
	}

	void IMEBridge::publish()
	{
		if (!m_owner)
		{
			return;
		}
		std::u16string text = m_composition;
		const std::size_t cursor = static_cast<std::size_t>(std::max(m_cursor, 0));
		if (!m_readingString.empty())
		{
			// The reading string is inserted at the cursor, or at the end when the cursor lies
			// past it.
			text.insert(std::min(cursor, text.size()), m_readingString);
		}
		int32 target = 0;
		// Counts target-converted attributes from the cursor on; e.g. cursor 2 and attributes
		// plain, plain, target, target, plain give 2.
		for (std::size_t i = cursor; i < m_attributeCount && m_attributes[i] == ATTR_TARGET_CONVERTED; ++i)
		{
			++target;
		}
		m_owner->setEditingText(Unicode::FromWstring(text), m_cursor, target);
		Array<String> candidates;
		// The page the selection is on, without the empty slots after its end.
		const std::size_t shown = m_candidateCount ? std::min<std::size_t>(m_pageLength, CandidateSlots) : 0;
		for (std::size_t i = 0; i < shown; ++i)
		{
			candidates.push_back(Unicode::FromWstring(m_candidates[i]));
		}
		m_owner->setCandidates(candidates);
	}

	int IMEBridge::handleMessage(HWND, const UINT message, const WPARAM wParam, LPARAM* lParam)
	{
		if (!m_initialized || !m_imeSupported || !m_enabled)
		{
			return 0;
		}
		switch (message)
		{
		case WM_INPUTLANGCHANGE:
			inputLanguageChanged();
			return 0;
		case WM_IME_STARTCOMPOSITION:
			return 1;
		case WM_IME_ENDCOMPOSITION:
			clearComposition();
			m_candidateCount = 0;
			publish();
			return 0;
		case WM_IME_COMPOSITION:
			// One message may carry both a result and a new composition, so the result is
			// committed and cleared first.
			if (*lParam & GCS_RESULTSTR)
			{
				readComposition(GCS_RESULTSTR);
				if (m_owner && !m_composition.empty())
				{
					m_owner->appendChars(Unicode::FromWstring(m_composition));
				}
				clearComposition();
			}
			if (*lParam & GCS_COMPSTR)
			{
				// The reading string stays only when it comes with the composition.
				m_readingString.clear();
				if (*lParam & GCS_COMPREADSTR)
				{
					readReadingString();
				}
				readComposition(GCS_COMPSTR);
				publish();
			}
			return 1;
		case WM_IME_SETCONTEXT:
			// Default handling then shows none of the input method's windows.
			*lParam = 0;
			return 0;
		case WM_IME_NOTIFY:
			switch (wParam)
			{
			case IMN_CHANGECANDIDATE:
			case IMN_OPENCANDIDATE:
				m_candidatesShown = true;
				readCandidateList();
				publish();
				return 1;
			case IMN_CLOSECANDIDATE:
				m_candidatesShown = false;
				m_candidateCount = 0;
				publish();
				return 1;
			case IMN_SETCONVERSIONMODE:
			case IMN_SETOPENSTATUS:
				updateKeyboardLayout();
				return 0;
			case IMN_PRIVATE:
				m_readingString.clear();
				publish();
				return 0;
			default:
				return 1;
			}
		default:
			return 0;
		}
	}
} // namespace orb
