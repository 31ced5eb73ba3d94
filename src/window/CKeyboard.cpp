/*
 * Keyboard state is sampled once per frame. init takes the engine window's handle. Each update
 * reads the 256-entry virtual-key table and feeds every entry into per-code records, and down,
 * pressed, up and pressedDuration answer from those records. The first update attaches the calling
 * thread's input to the window thread, so the table it reads reflects that window's keys.
 */
#include "CKeyboard.hpp"
#include "IOrbakWindow.hpp"
#include "platform/user32/User32.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakKeyboard* IOrbakKeyboard::Create()
	{
		return new CKeyboard();
	}

	CKeyboard::CKeyboard() = default;

	CKeyboard::~CKeyboard()
	{
		LOG_TRACE(U"CKeyboard::~CKeyboard()");
	}

	void CKeyboard::init()
	{
		LOG_TRACE(U"CKeyboard::init()");
		if (auto* window = detail::Engine<IOrbakWindow>())
		{
			m_hWnd = window->getHWND();
		}
		LOG_INFO(U"ℹ️ CKeyboard initialized");
	}

	void CKeyboard::update()
	{
		if (!m_inputAttached)
		{
			// The main thread shares the window thread's key table from now on.
			::AttachThreadInput(::GetWindowThreadProcessId(m_hWnd, nullptr), ::GetCurrentThreadId(), TRUE);
			m_inputAttached = true;
		}
		BYTE keys[256]{};
		// The high bit of each entry marks a key as held. If the read fails, no record is updated,
		// so every code keeps the previous frame's state.
		if (!::GetKeyboardState(keys))
		{
			return;
		}
		for (std::size_t code = 0; code < 256; ++code)
		{
			m_states.update(code, (keys[code] & 0x80) != 0);
		}
	}

	bool CKeyboard::down(const uint8 code) const
	{
		return m_states.down(code);
	}

	bool CKeyboard::pressed(const uint8 code) const
	{
		return m_states.pressed(code);
	}

	bool CKeyboard::up(const uint8 code) const
	{
		return m_states.up(code);
	}

	Duration CKeyboard::pressedDuration(const uint8 code) const
	{
		return m_states.pressedDuration(code);
	}
} // namespace orb
