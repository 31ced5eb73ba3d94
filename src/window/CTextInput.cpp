/*
 * Handles text input and input-method composition. The window thread feeds characters and
 * composition state through pushChar, appendChars, setEditingText and setCandidates into pending
 * fields under one mutex. On the main thread, update copies them into the fields the getters
 * return, so those stay fixed for a whole frame. enableIME forwards a private message to the
 * window, and handleMessage answers that message itself before passing any other message to the
 * bridge.
 */
#include "CTextInput.hpp"
#include "IOrbakKeyboard.hpp"
#include "IOrbakWindow.hpp"
#include "Key.hpp"
#include "platform/user32/User32.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"
#include "text/IOrbakPrint.hpp"

namespace orb
{
	namespace
	{
		// Sent to the window so that the bridge is switched on the window thread, where its messages arrive.
		constexpr UINT EnableIMEMessage = WM_USER + 0x7E1;

		const Key DeleteKey{InputDeviceType::Keyboard, 0x2E};
		// Once Delete has been held longer than this many seconds, at most one U+007F is added per
		// repeat interval, which is given in microseconds (60 ms).
		constexpr double DeleteRepeatDelay = 0.33;
		constexpr int64 DeleteRepeatIntervalUs = 60'000;
	} // namespace

	IOrbakTextInput* IOrbakTextInput::Create() { return new CTextInput(); }

	CTextInput::CTextInput() : m_bridge{std::make_unique<IMEBridge>()} {}

	CTextInput::~CTextInput()
	{
		LOG_TRACE(U"CTextInput::~CTextInput()");
		// The bridge is shut down before the context is released, and the unique pointer destroys
		// it afterwards.
		m_bridge->shutdown();
		if (m_context)
		{
			::ImmReleaseContext(m_hWnd, m_context);
		}
	}

	void CTextInput::init()
	{
		LOG_TRACE(U"CTextInput::init()");
		if (auto* window = detail::Engine<IOrbakWindow>())
		{
			m_hWnd = window->getHWND();
		}
		m_context = ::ImmGetContext(m_hWnd);
		m_bridge->setOwner(this);
		m_bridge->reset();
		m_bridge->initialize(m_hWnd);
		m_bridge->enable(m_hWnd);
		LOG_INFO(U"ℹ️ CTextInput initialized");
	}

	void CTextInput::update()
	{
		if (auto* print = detail::Engine<IOrbakPrint>())
		{
			// This runs before the swap below. The print component therefore gets the composition
			// handed over in the previous frame, or an empty string once the application has read
			// it through getEditingText.
			print->setEditingText(m_editingTextRequested ? String{} : m_editingText);
		}
		{
			std::lock_guard lock{m_mutex};
			m_editingText = m_pendingEditingText;
			m_editingCursor = m_pendingEditingCursor;
			m_editingTargetLength = m_pendingEditingTargetLength;
			m_candidates = m_pendingCandidates;
			// Moving the pending characters out and clearing them leaves the window thread an
			// empty buffer, so each character is delivered in one frame only.
			m_chars = std::move(m_pendingChars);
			m_pendingChars.clear();
		}
		if (!m_editingText.isEmpty())
		{
			// No Delete while composing: the input method takes the key.
			m_editingTextRequested = false;
			return;
		}
		// Example: if the key has been held 0.5 s and the last Delete was 70 ms ago, one U+007F is
		// added and the stopwatch restarts. At 0.2 s held, only the press frame adds one. Repeats
		// never exceed one per frame.
		const bool repeat = DeleteKey.pressedDuration().count() > DeleteRepeatDelay &&
		                    m_deleteRepeatStopwatch.us() > DeleteRepeatIntervalUs;
		if (DeleteKey.down() || repeat)
		{
			m_chars.push_back(U'\u007F');
			m_deleteRepeatStopwatch.restart();
		}
	}

	void CTextInput::pushChar(const uint32 code)
	{
		std::lock_guard lock{m_mutex};
		m_pendingChars.push_back(static_cast<char32>(code));
	}

	const String& CTextInput::getEditingText()
	{
		// Reading the composition marks it as taken. The next update then hands the print
		// component an empty string instead.
		m_editingTextRequested = true;
		return m_editingText;
	}

	void CTextInput::enableIME(const bool enabled)
	{
		// A repeated call with the current value sends nothing. m_imeEnabled starts as true.
		if (enabled == m_imeEnabled)
		{
			return;
		}
		// The bridge belongs to the window thread; without a window it is inert and the call changes nothing.
		if (m_hWnd)
		{
			::SendMessageW(m_hWnd, EnableIMEMessage, enabled ? 1 : 0, 0);
		}
		m_imeEnabled = enabled;
	}

	bool CTextInput::handleMessage(const UINT message, const WPARAM wParam, LPARAM* lParam)
	{
		if (message == EnableIMEMessage)
		{
			if (wParam)
			{
				m_bridge->enableAfterKeyReset(m_hWnd);
			}
			else
			{
				m_bridge->disableAfterKeyReset(m_hWnd);
			}
			return true;
		}
		// The bridge's result is reduced to consumed or not consumed.
		return m_bridge->handleMessage(m_hWnd, message, wParam, lParam) != 0;
	}

	void CTextInput::setEditingText(const String& text, const int32 cursor, const int32 targetLength)
	{
		std::lock_guard lock{m_mutex};
		m_pendingEditingText = text;
		m_pendingEditingCursor = cursor;
		m_pendingEditingTargetLength = targetLength;
	}

	void CTextInput::setCandidates(const Array<String>& candidates)
	{
		std::lock_guard lock{m_mutex};
		m_pendingCandidates = candidates;
	}

	void CTextInput::appendChars(const String& chars)
	{
		std::lock_guard lock{m_mutex};
		m_pendingChars.append(chars);
	}
}
