/*
 * Both calls check the user index and pointer, call pads::Refresh, and only then read or drive the
 * controller at that index. Refresh therefore always comes before Controller or SetRumble.
 */
#include "platform/xinput/XInput.hpp"
#include "platform/winmm/PadDevices.hpp"

DWORD XInputGetState(const DWORD userIndex, XINPUT_STATE* state)
{
	// An index of 4 or above, or a null pointer, is rejected before any pad is touched.
	if (userIndex >= XUSER_MAX_COUNT || !state)
	{
		return ERROR_BAD_ARGUMENTS;
	}
	orb::platform::pads::Refresh();
	const auto s = orb::platform::pads::Controller(userIndex);
	if (!s.connected)
	{
		return ERROR_DEVICE_NOT_CONNECTED;
	}
	state->dwPacketNumber = s.packet;
	state->Gamepad = XINPUT_GAMEPAD{s.buttons, s.leftTrigger, s.rightTrigger, s.thumbLX, s.thumbLY, s.thumbRX, s.thumbRY};
	return ERROR_SUCCESS;
}

DWORD XInputSetState(const DWORD userIndex, XINPUT_VIBRATION* vibration)
{
	if (userIndex >= XUSER_MAX_COUNT || !vibration)
	{
		return ERROR_BAD_ARGUMENTS;
	}
	orb::platform::pads::Refresh();
	// A false result from SetRumble is reported as not connected.
	return orb::platform::pads::SetRumble(userIndex, vibration->wLeftMotorSpeed, vibration->wRightMotorSpeed)
	           ? ERROR_SUCCESS
	           : ERROR_DEVICE_NOT_CONNECTED;
}
