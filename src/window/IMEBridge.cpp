#include "IMEBridge.hpp"
#include <algorithm>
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
			for (int i = 0; i < 5; ++i)
			{
				WCHAR buffer[16] = {};
				if (::ToUnicode(VK_SPACE, scanCode, state, buffer, 16, 0) > 0)
				{
					return;
				}
			}
		}
	} // namespace

	void IMEBridge::reset()
	{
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
		m_initialized = true;
		m_imm32 = DLL::LoadSystemLibrary(u"imm32.dll");
		if (!m_imm32)
		{
			m_imeSupported = false;
			return;
		}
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
	}

	void IMEBridge::disable()
	{
		if (!m_initialized || !m_window)
		{
			return;
		}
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
		const HIMC context = ::ImmGetContext(m_window);
		if (!context)
		{
			return;
		}
		::ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
		::ImmNotifyIME(context, NI_CLOSECANDIDATE, 0, 0);
		::ImmReleaseContext(m_window, context);
		clearComposition();
		if (m_owner)
		{
			m_owner->setEditingText(String{}, 0, 0);
			m_owner->setCandidates({});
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
		const LONG bytes = ::ImmGetCompositionStringW(context, kind, text.data(), CompositionCapacity * 2);
		const std::size_t length = (bytes > 0) ? static_cast<std::size_t>(bytes) / 2 : 0;
		m_composition.assign(text.data(), std::min(length, CompositionCapacity));
		m_cursor = ::ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
		const LONG attributes =
		    ::ImmGetCompositionStringW(context, GCS_COMPATTR, m_attributes.data(), AttributeCapacity);
		m_attributeCount = (attributes > 0) ? std::min<std::size_t>(attributes, AttributeCapacity) : 0;
		::ImmReleaseContext(m_window, context);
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
			text.insert(std::min(cursor, text.size()), m_readingString);
		}
		int32 target = 0;
		for (std::size_t i = cursor; i < m_attributeCount && m_attributes[i] == ATTR_TARGET_CONVERTED; ++i)
		{
			++target;
		}
		m_owner->setEditingText(Unicode::FromWstring(text), m_cursor, target);
		// No candidate lists: the input method shows its own.
		m_owner->setCandidates({});
	}

	int IMEBridge::handleMessage(HWND, const UINT message, const WPARAM wParam, LPARAM* lParam)
	{
		if (!m_initialized || !m_imeSupported || !m_enabled)
		{
			return 0;
		}
		switch (message)
		{
		case WM_IME_STARTCOMPOSITION:
			return 1;
		case WM_IME_ENDCOMPOSITION:
			clearComposition();
			publish();
			return 0;
		case WM_IME_COMPOSITION:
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
				m_readingString.clear();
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
				publish();
				return 1;
			case IMN_CLOSECANDIDATE:
				m_candidatesShown = false;
				publish();
				return 1;
			case IMN_SETCONVERSIONMODE:
			case IMN_SETOPENSTATUS:
			case IMN_PRIVATE:
				return 0;
			default:
				return 1;
			}
		default:
			return 0;
		}
	}
} // namespace orb
