/*
 * Answers the WinMM joystick queries joyGetPosEx and joyGetDevCapsW from the pad layer's
 * snapshots. Each call is counted in g_calls, which JoystickCallCount reports. It checks the id
 * against JoystickSlots before the structure, so a bad id wins over a bad size. It then refreshes
 * the pads and reports JOYERR_UNPLUGGED for an empty slot. Axis values are rescaled to WinMM's
 * 0..65535 range and the hat bits become POV angles.
 */
#include "platform/winmm/Joystick.hpp"
#include <algorithm>
#include <atomic>
#include <bit>
#include "platform/WideText.hpp"
#include "platform/user32/WindowThread.hpp"
#include "platform/winmm/PadDevices.hpp"

namespace
{
	std::atomic<std::size_t> g_calls{0};

	// SDL's -32768..32767 to 0..65535 with SDL's rest (0) on the centre WinMM readers compute, 32767: each half
	// is scaled on its own so that both ends and the centre land exactly.
	constexpr DWORD AxisPosition(const std::int16_t sdlValue)
	{
		const int v = sdlValue;
		// Integer division truncates toward zero, and the offsets make each half's quarter points
		// land exactly: -16384 gives 32767 + (-536854528 - 16384) / 32768 = 32767 - 16384 = 16383,
		// and 16384 gives 32767 + 536887295 / 32767 = 32767 + 16385 = 49152.
		return static_cast<DWORD>((v < 0) ? 32767 + (v * 32767 - 16384) / 32768 : 32767 + (v * 32768 + 16383) / 32767);
	}
	static_assert(AxisPosition(-32768) == 0 && AxisPosition(0) == 32767 && AxisPosition(32767) == 65535);

	DWORD Pov(const std::uint8_t hat)
	{
		// SDL's hat bits (1 up, 2 right, 4 down, 8 left) to hundredths of a degree clockwise from up.
		switch (hat)
		{
		case 1: return 0;
		// Diagonals are two bits together: 3 is up plus right, so 45 degrees.
		case 3: return 4500;
		case 2: return 9000;
		case 6: return 13500;
		case 4: return 18000;
		case 12: return 22500;
		case 8: return 27000;
		case 9: return 31500;
		// Centred (0) and impossible pairs such as up plus down (5) both report no direction.
		default: return JOY_POVCENTERED;
		}
	}

	orb::platform::pads::JoystickSnapshot Read(const UINT_PTR id)
	{
		orb::platform::pads::Refresh();
		return orb::platform::pads::Joystick(static_cast<std::size_t>(id));
	}
} // namespace

MMRESULT joyGetPosEx(const UINT joystickId, JOYINFOEX* info)
{
	++g_calls;
	if (joystickId >= orb::platform::pads::JoystickSlots)
	{
		return JOYERR_PARMS;
	}
	if (!info || info->dwSize != sizeof(JOYINFOEX))
	{
		return MMSYSERR_INVALPARAM;
	}
	const auto s = Read(joystickId);
	if (!s.connected)
	{
		return JOYERR_UNPLUGGED;
	}
	// An axis the pad lacks reads as centred, so a two-axis pad reports Z through V as 32767.
	const auto axis = [&](const std::size_t a) { return (a < s.axisCount) ? AxisPosition(s.axes[a]) : 32767u; };
	info->dwXpos = axis(0);
	info->dwYpos = axis(1);
	info->dwZpos = axis(2);
	info->dwRpos = axis(3);
	info->dwUpos = axis(4);
	info->dwVpos = axis(5);
	info->dwButtons = s.buttons;
	// Counts the buttons now held: a mask of 0b101 gives 2.
	info->dwButtonNumber = static_cast<DWORD>(std::popcount(s.buttons));
	info->dwPOV = s.hasHat ? Pov(s.hat) : JOY_POVCENTERED;
	return JOYERR_NOERROR;
}

MMRESULT joyGetDevCapsW(const UINT_PTR joystickId, JOYCAPSW* caps, const UINT size)
{
	++g_calls;
	if (joystickId >= orb::platform::pads::JoystickSlots)
	{
		return JOYERR_PARMS;
	}
	if (!caps || size != sizeof(JOYCAPSW))
	{
		return MMSYSERR_INVALPARAM;
	}
	const auto s = Read(joystickId);
	if (!s.connected)
	{
		return JOYERR_UNPLUGGED;
	}
	*caps = JOYCAPSW{};
	caps->wMid = s.vendor;
	caps->wPid = s.product;
	orb::platform::user32::CopyWide(caps->szPname, MAXPNAMELEN, orb::platform::Utf8ToUtf16(s.name));
	for (UINT* max : {&caps->wXmax, &caps->wYmax, &caps->wZmax, &caps->wRmax, &caps->wUmax, &caps->wVmax})
	{
		*max = 65535;
	}
	caps->wNumButtons = static_cast<UINT>(s.buttonCount);
	caps->wMaxButtons = static_cast<UINT>(orb::platform::pads::MaxButtons);
	caps->wPeriodMin = 10;
	caps->wPeriodMax = 1000;
	// At least X and Y are claimed even for a pad reporting fewer axes.
	caps->wNumAxes = static_cast<UINT>(std::max<std::size_t>(s.axisCount, 2));
	caps->wMaxAxes = static_cast<UINT>(orb::platform::pads::MaxAxes);
	constexpr UINT axisCaps[] = {JOYCAPS_HASZ, JOYCAPS_HASR, JOYCAPS_HASU, JOYCAPS_HASV};
	// Axes from index 2 on set the Z, R, U and V flags in order; four axes set HASZ and HASR.
	for (std::size_t a = 2; a < s.axisCount; ++a)
	{
		caps->wCaps |= axisCaps[a - 2];
	}
	if (s.hasHat)
	{
		caps->wCaps |= JOYCAPS_HASPOV | JOYCAPS_POV4DIR;
	}
	orb::platform::user32::CopyWide(caps->szRegKey, MAXPNAMELEN, orb::platform::JoystickRegKey);
	return JOYERR_NOERROR;
}

namespace orb::platform
{
	std::size_t JoystickCallCount()
	{
		return g_calls.load();
	}
} // namespace orb::platform
