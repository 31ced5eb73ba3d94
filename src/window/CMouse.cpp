/*
 * Handles mouse buttons, the wheel and a single tracked touch contact. Buttons are not read from
 * the mouse itself but from the keyboard backend's virtual-key records on each update. Wheel
 * deltas and touch records arrive on the window thread through onScroll and onTouch, each under
 * its own mutex, and update folds them into the frame. Button 0 also counts as held while the
 * tracked contact touches.
 */
#include "CMouse.hpp"
#include "IOrbakKeyboard.hpp"
#include "IOrbakWindow.hpp"
#include "platform/user32/User32.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakMouse* IOrbakMouse::Create()
	{
		return new CMouse();
	}

	CMouse::CMouse() = default;

	CMouse::~CMouse()
	{
		LOG_TRACE(U"CMouse::~CMouse()");
	}

	void CMouse::init()
	{
		LOG_TRACE(U"CMouse::init()");
		if (auto* window = detail::Engine<IOrbakWindow>())
		{
			m_hWnd = window->getHWND();
		}
		// Touch is registered only when the system metric reports a multi-input digitizer.
		if (::GetSystemMetrics(SM_DIGITIZER) & NID_MULTI_INPUT)
		{
			LOG_INFO(U"ℹ️ An input digitizer with support for multiple inputs found");
			::RegisterTouchWindow(m_hWnd, TWF_WANTPALM);
			m_touchRegistered = true;
		}
		LOG_INFO(U"ℹ️ CMouse initialized");
	}

	void CMouse::update()
	{
		// Button states come from the virtual-key table the keyboard read this frame.
		const auto* keyboard = detail::Engine<IOrbakKeyboard>();
		// Without a keyboard backend every button reads as released.
		const auto held = [&](const uint8 vk) { return keyboard && keyboard->pressed(vk); };
		{
			std::lock_guard lock{m_touchMutex};
			m_states.update(0, held(VK_LBUTTON) || m_touchActive);
		}
		m_states.update(1, held(VK_RBUTTON));
		m_states.update(2, held(VK_MBUTTON));
		m_states.update(3, held(VK_XBUTTON1));
		m_states.update(4, held(VK_XBUTTON2));
		// X3 is read from virtual key 0, which is never held; X4 and X5 have no virtual key.
		m_states.update(5, held(0));
		{
			std::lock_guard lock{m_wheelMutex};
			// The wheel value is the sum of all onScroll calls since the previous update. Zeroing
			// the accumulator makes each delta count in exactly one frame.
			m_wheel = m_wheelAccumulated;
			m_wheelAccumulated = Vec2{0.0, 0.0};
		}
	}

	bool CMouse::down(const uint8 code) const
	{
		return m_states.down(code);
	}

	bool CMouse::pressed(const uint8 code) const
	{
		return m_states.pressed(code);
	}

	bool CMouse::up(const uint8 code) const
	{
		return m_states.up(code);
	}

	Duration CMouse::pressedDuration(const uint8 code) const
	{
		return m_states.pressedDuration(code);
	}

	Vec2 CMouse::wheel() const
	{
		return m_wheel;
	}

	void CMouse::onScroll(const double vertical, const double horizontal)
	{
		std::lock_guard lock{m_wheelMutex};
		m_wheelAccumulated.x += horizontal;
		m_wheelAccumulated.y += vertical;
	}

	void CMouse::onTouch(const TOUCHINPUT* records, const std::size_t count)
	{
		std::lock_guard lock{m_touchMutex};
		for (std::size_t i = 0; i < count; ++i)
		{
			const bool lift = (records[i].dwFlags & TOUCHEVENTF_UP) != 0;
			// Starting a new track stops the scan at that record, so later records in the same
			// batch are not examined for lifts in this call.
			if (!m_tracking && !lift)
			{
				m_trackedContactId = records[i].dwID;
				m_tracking = true;
				break;
			}
			// The tracked contact lifting ends tracking, so the next contact can become the primary one.
			if (m_tracking && lift && records[i].dwID == m_trackedContactId)
			{
				m_tracking = false;
			}
		}
		// m_touchActive is recomputed from scratch on each call. It is true only if this batch
		// holds a record of the contact still being tracked.
		m_touchActive = false;
		if (m_tracking)
		{
			for (std::size_t i = 0; i < count; ++i)
			{
				if (records[i].dwID == m_trackedContactId)
				{
					// Touch coordinates arrive in hundredths of a pixel, so x = 123456 becomes
					// pixel 1234.
					m_touchPos = Point{records[i].x / 100, records[i].y / 100};
					m_touchActive = true;
				}
			}
		}
	}

	Optional<Point> CMouse::getTouchPos() const
	{
		std::lock_guard lock{m_touchMutex};
		if (m_touchActive)
		{
			return m_touchPos;
		}
		return none;
	}
} // namespace orb
