/*
 * Declares the XInput component for four users: per user it keeps button records, trigger and
 * thumb readings, four dead zones, a requested vibration pair with a paused flag, and a connected
 * flag. Beside them sits one XInputState per user, which getState hands out by reference. The
 * library handle and its two entry points start null, with m_available false. User indices run
 * from 0 to UserCount - 1 across both arrays.
 */
#pragma once
#include <array>
#include "IOrbakXInput.hpp"
#include "InputRecords.hpp"
#include "platform/xinput/XInput.hpp"

namespace orb
{
	// XInput controllers 0..3, read once per frame through the library loaded at run time. A user is polled only
	// while connected, or in a frame in which the system reported a device change.
	class CXInput final : public IOrbakXInput
	{
	public:
		static constexpr std::size_t UserCount = 4;

		CXInput();
		~CXInput() override;
		void init() override;
		void update(bool deviceChanged) override;
		[[nodiscard]] bool isConnected(std::size_t userIndex) const override;
		void setDeadZone(std::size_t userIndex, uint32 which, const DeadZone& deadZone) override;
		void setVibration(std::size_t userIndex, double left, double right) override;
		[[nodiscard]] std::pair<double, double> getVibration(std::size_t userIndex) const override;
		void pauseVibration(std::size_t userIndex) override;
		void resumeVibration(std::size_t userIndex) override;
		[[nodiscard]] bool down(std::size_t userIndex, uint32 code) const override;
		[[nodiscard]] bool pressed(std::size_t userIndex, uint32 code) const override;
		[[nodiscard]] bool up(std::size_t userIndex, uint32 code) const override;
		[[nodiscard]] Duration pressedDuration(std::size_t userIndex, uint32 code) const override;
		[[nodiscard]] const XInputState& getState(std::size_t userIndex) const override;

		[[nodiscard]] static double DeadZone1D(const DeadZone& zone, double x);
		static void DeadZone2D(const DeadZone& zone, double& x, double& y);

	private:
		struct User
		{
			detail::InputRecords<16> buttons;
			double leftTrigger = 0.0;
			double rightTrigger = 0.0;
			double leftThumbX = 0.0;
			double leftThumbY = 0.0;
			double rightThumbX = 0.0;
			double rightThumbY = 0.0;
			std::array<DeadZone, 4> deadZones{};
			std::pair<double, double> vibration{0.0, 0.0};
			bool vibrationPaused = false;
			bool connected = false;
		};

		using GetStateFunc = DWORD (*)(DWORD, XINPUT_STATE*);
		using SetStateFunc = DWORD (*)(DWORD, XINPUT_VIBRATION*);

		// The pair to send is passed in rather than read from the user, so what reaches the device
		// need not be the stored vibration.
		void send(std::size_t userIndex, std::pair<double, double> vibration);
		// Forgets everything but the dead zones.
		static void Reset(User& user);

		HMODULE m_library = nullptr;
		// These match the XInput get-state and set-state calls: a user index, then the structure
		// read into or sent; each returns a DWORD status.
		GetStateFunc m_getState = nullptr;
		SetStateFunc m_setState = nullptr;
		bool m_available = false;
		std::array<User, UserCount> m_users;
		std::array<XInputState, UserCount> m_states;
	};
}
