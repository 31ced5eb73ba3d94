/*
 * Reads up to UserCount XInput controllers through functions loaded from the system XInput library
 * at init. Each update polls the connected users, or every user in a frame with a device change.
 * Packed button bits become per-button records, and triggers and thumbsticks become values in [-1,
 * 1] after per-user dead zones. The analog values are then copied into per-user XInputState
 * objects that getState hands out. Vibration is clamped, sent at once and remembered, so it can be
 * paused and resumed. Without the library, nothing is polled or sent.
 */
#include "CXInput.hpp"
#include <algorithm>
#include <cmath>
#include "foundation/Format.hpp"
#include "platform/kernel32/Modules.hpp"
#include "runtime/DLL.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// Returned by getState for a user index out of range.
		const XInputState EmptyState{};

		// Not a number counts as no vibration.
		double Clamp01(const double v)
		{
			// Example: 1.4 becomes 1.0 and −0.2 becomes 0.0.
			return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
		}

		double Thumb(const SHORT v)
		{
			// -32768 gives exactly -1.0 and 32767 exactly 1.0.
			return (v + 0.5) * 2.0 / 65535.0;
		}
	} // namespace

	IOrbakXInput* IOrbakXInput::Create() { return new CXInput(); }

	CXInput::CXInput()
	{
		for (std::size_t u = 0; u < UserCount; ++u)
		{
			const auto user = static_cast<uint8>(u);
			// Each key carries its user index, so it names this controller's button.
			const auto key = [user](const uint8 code) { return Key{InputDeviceType::XInput, code, user}; };
			XInputState& s = m_states[u];
			s.userIndex = static_cast<int32>(u);
			s.buttonUp = key(0);
			s.buttonDown = key(1);
			s.buttonLeft = key(2);
			s.buttonRight = key(3);
			s.buttonStart = key(4);
			s.buttonBack = key(5);
			s.buttonLThumb = key(6);
			s.buttonRThumb = key(7);
			s.buttonLB = key(8);
			s.buttonRB = key(9);
			// Codes follow the bit positions of wButtons read in update. Codes 10 and 11 get no
			// named key here.
			s.buttonA = key(12);
			s.buttonB = key(13);
			s.buttonX = key(14);
			s.buttonY = key(15);
		}
	}

	CXInput::~CXInput()
	{
		LOG_TRACE(U"CXInput::~CXInput()");
		if (m_library)
		{
			::FreeLibrary(m_library);
		}
	}

	void CXInput::init()
	{
		LOG_TRACE(U"CXInput::init()");
		// xinput1_4.dll is tried first, then xinput9_1_0.dll. If neither loads, or either function
		// is missing, m_available stays false.
		m_library = DLL::LoadSystemLibrary(u"xinput1_4.dll");
		if (!m_library)
		{
			m_library = DLL::LoadSystemLibrary(u"xinput9_1_0.dll");
		}
		if (!m_library)
		{
			return;
		}
		m_getState = DLL::GetFunctionNoThrow(m_library, "XInputGetState");
		m_setState = DLL::GetFunctionNoThrow(m_library, "XInputSetState");
		if (!m_getState || !m_setState)
		{
			return;
		}
		m_available = true;
		LOG_INFO(U"ℹ️ CXInput initialized");
		// The first poll is forced as a device change, so controllers already plugged in are found
		// at once.
		update(true);
	}

	double CXInput::DeadZone1D(const DeadZone& zone, double x)
	{
		// None returns the value untouched, without clamping.
		if (zone.type == DeadZoneType::None)
		{
			return x;
		}
		const double s = zone.size;
		if (x < -s)
		{
			x += s;
		}
		else if (x > s)
		{
			x -= s;
		}
		else
		{
			return 0.0;
		}
		// Values within ±size become 0. The rest are shifted toward 0 by size and rescaled. With
		// size 0.2 and maxValue 1.0, x = 0.6 gives 0.4 / 0.8 = 0.5, and x = −1.0 gives −1.0.
		return std::clamp(x / (zone.maxValue - s), -1.0, 1.0);
	}

	void CXInput::DeadZone2D(const DeadZone& zone, double& x, double& y)
	{
		switch (zone.type)
		{
		case DeadZoneType::Independent:
			x = DeadZone1D(zone, x);
			y = DeadZone1D(zone, y);
			break;
		case DeadZoneType::Circular:
		{
			// The squared length goes through the one-axis dead zone, and both axes are scaled by
			// the ratio of its result to that squared length. With x 0.6, y 0.8, size 0.2 and
			// maxValue 1: m is 1.0, d is 1.0 and e is 1.001. That gives x 0.6006 and y 0.8008
			// after clamping to [-1, 1].
			const double m = x * x + y * y;
			const double d = DeadZone1D(zone, m);
			// A result of 0 zeroes both axes, and in that case m is never used as a divisor.
			const double e = (d > 0.0) ? d / m * 1.001 : 0.0;
			x = std::clamp(x * e, -1.0, 1.0);
			y = std::clamp(y * e, -1.0, 1.0);
			break;
		}
		// None, and any other type, leave both axes as read.
		default:
			break;
		}
	}

	void CXInput::Reset(User& user)
	{
		// Dead zones survive a disconnect. Everything else returns to a default-constructed User.
		const auto deadZones = user.deadZones;
		user = User{};
		user.deadZones = deadZones;
	}

	void CXInput::update(const bool deviceChanged)
	{
		if (!m_available)
		{
			return;
		}
		for (std::size_t u = 0; u < UserCount; ++u)
		{
			User& user = m_users[u];
			// Unconnected users are skipped until the next device change, so a newly plugged
			// controller is seen only in such a frame.
			if (!user.connected && !deviceChanged)
			{
				continue;
			}
			XINPUT_STATE state{};
			if (m_getState(static_cast<DWORD>(u), &state) == ERROR_SUCCESS)
			{
				if (!user.connected)
				{
					user.connected = true;
					LOG_INFO(Fmt(U"🎮 XInput({}) connected", u));
				}
				const XINPUT_GAMEPAD& pad = state.Gamepad;
				for (std::size_t b = 0; b < 16; ++b)
				{
					// Bit b of wButtons drives button record b, so all 16 bits are recorded on
					// every poll.
					user.buttons.update(b, ((pad.wButtons >> b) & 1u) != 0);
				}
				// Triggers are scaled from 0..255 to 0..1 before their dead zones (indices 0 and
				// 1). The sticks use indices 2 and 3.
				user.leftTrigger = DeadZone1D(user.deadZones[0], pad.bLeftTrigger / 255.0);
				user.rightTrigger = DeadZone1D(user.deadZones[1], pad.bRightTrigger / 255.0);
				user.leftThumbX = Thumb(pad.sThumbLX);
				user.leftThumbY = Thumb(pad.sThumbLY);
				user.rightThumbX = Thumb(pad.sThumbRX);
				user.rightThumbY = Thumb(pad.sThumbRY);
				DeadZone2D(user.deadZones[2], user.leftThumbX, user.leftThumbY);
				DeadZone2D(user.deadZones[3], user.rightThumbX, user.rightThumbY);
			}
			else if (user.connected)
			{
				// On a failed read, only a connected user is reset and logged. Failures for
				// unconnected users are silent.
				Reset(user);
				LOG_INFO(Fmt(U"🎮 XInput({}) disconnected", u));
			}
		}
		// The copy runs for every user, so a disconnected user's state shows its reset values.
		for (std::size_t u = 0; u < UserCount; ++u)
		{
			const User& user = m_users[u];
			XInputState& s = m_states[u];
			s.leftTrigger = user.leftTrigger;
			s.rightTrigger = user.rightTrigger;
			s.leftThumbX = user.leftThumbX;
			s.leftThumbY = user.leftThumbY;
			s.rightThumbX = user.rightThumbX;
			s.rightThumbY = user.rightThumbY;
		}
	}

	bool CXInput::isConnected(const std::size_t userIndex) const
	{
		return userIndex < UserCount && m_users[userIndex].connected;
	}

	void CXInput::setDeadZone(const std::size_t userIndex, const uint32 which, const DeadZone& deadZone)
	{
		// Indices 0 to 3 select left trigger, right trigger, left stick and right stick, as used
		// in update. Any other index is ignored.
		if (userIndex < UserCount && which < 4)
		{
			m_users[userIndex].deadZones[which] = deadZone;
		}
	}

	void CXInput::send(const std::size_t userIndex, const std::pair<double, double> vibration)
	{
		// Motor speeds are the fractions times 65535, so 0.5 becomes 32767. The values reaching
		// here are already clamped, or zero.
		XINPUT_VIBRATION v{static_cast<WORD>(vibration.first * 65535), static_cast<WORD>(vibration.second * 65535)};
		m_setState(static_cast<DWORD>(userIndex), &v);
	}

	void CXInput::setVibration(const std::size_t userIndex, const double left, const double right)
	{
		if (!m_available || userIndex >= UserCount)
		{
			return;
		}
		const std::pair<double, double> vibration{Clamp01(left), Clamp01(right)};
		// The pair is sent right away and stored, so resumeVibration can resend it after a pause.
		send(userIndex, vibration);
		m_users[userIndex].vibration = vibration;
	}

	std::pair<double, double> CXInput::getVibration(const std::size_t userIndex) const
	{
		return (userIndex < UserCount) ? m_users[userIndex].vibration : std::pair<double, double>{0.0, 0.0};
	}

	void CXInput::pauseVibration(const std::size_t userIndex)
	{
		if (!m_available || userIndex >= UserCount)
		{
			return;
		}
		m_users[userIndex].vibrationPaused = true;
		// The stored pair is kept; only zeros are sent.
		send(userIndex, {0.0, 0.0});
	}

	void CXInput::resumeVibration(const std::size_t userIndex)
	{
		// Resuming without a prior pause sends nothing.
		if (!m_available || userIndex >= UserCount || !m_users[userIndex].vibrationPaused)
		{
			return;
		}
		m_users[userIndex].vibrationPaused = false;
		send(userIndex, m_users[userIndex].vibration);
	}

	bool CXInput::down(const std::size_t userIndex, const uint32 code) const
	{
		return userIndex < UserCount && m_users[userIndex].buttons.down(code);
	}

	bool CXInput::pressed(const std::size_t userIndex, const uint32 code) const
	{
		return userIndex < UserCount && m_users[userIndex].buttons.pressed(code);
	}

	bool CXInput::up(const std::size_t userIndex, const uint32 code) const
	{
		return userIndex < UserCount && m_users[userIndex].buttons.up(code);
	}

	Duration CXInput::pressedDuration(const std::size_t userIndex, const uint32 code) const
	{
		// An index past the users gives a zero duration.
		return (userIndex < UserCount) ? m_users[userIndex].buttons.pressedDuration(code) : Duration{0.0};
	}

	const XInputState& CXInput::getState(const std::size_t userIndex) const
	{
		return (userIndex < UserCount) ? m_states[userIndex] : EmptyState;
	}
}
