#pragma once
// WinMM joystick functions over the SDL joysticks of PadDevices: 16 stable IDs, six axes of 0..65535, up to 32
// buttons and the first hat as the point-of-view control.
#include <cstddef>
#include "platform/Windows.hpp"

using MMRESULT = UINT;

inline constexpr MMRESULT JOYERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT JOYERR_PARMS = 165;
inline constexpr MMRESULT JOYERR_UNPLUGGED = 167;

inline constexpr DWORD JOY_RETURNALL = 0xFF;
inline constexpr DWORD JOY_POVCENTERED = 0xFFFF;

inline constexpr UINT JOYCAPS_HASZ = 0x01;
inline constexpr UINT JOYCAPS_HASR = 0x02;
inline constexpr UINT JOYCAPS_HASU = 0x04;
inline constexpr UINT JOYCAPS_HASV = 0x08;
inline constexpr UINT JOYCAPS_HASPOV = 0x10;
inline constexpr UINT JOYCAPS_POV4DIR = 0x20;
inline constexpr UINT JOYCAPS_POVCTS = 0x40;

struct JOYINFOEX
{
	DWORD dwSize;
	DWORD dwFlags;
	DWORD dwXpos;
	DWORD dwYpos;
	DWORD dwZpos;
	DWORD dwRpos;
	DWORD dwUpos;
	DWORD dwVpos;
	DWORD dwButtons;
	DWORD dwButtonNumber;
	DWORD dwPOV;
	DWORD dwReserved1;
	DWORD dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);

inline constexpr std::size_t MAXPNAMELEN = 32;
inline constexpr std::size_t MAX_JOYSTICKOEMVXDNAME = 260;

struct JOYCAPSW
{
	WORD wMid;
	WORD wPid;
	WCHAR szPname[MAXPNAMELEN];
	UINT wXmin;
	UINT wXmax;
	UINT wYmin;
	UINT wYmax;
	UINT wZmin;
	UINT wZmax;
	UINT wNumButtons;
	UINT wPeriodMin;
	UINT wPeriodMax;
	UINT wRmin;
	UINT wRmax;
	UINT wUmin;
	UINT wUmax;
	UINT wVmin;
	UINT wVmax;
	UINT wCaps;
	UINT wMaxAxes;
	UINT wNumAxes;
	UINT wMaxButtons;
	WCHAR szRegKey[MAXPNAMELEN];
	WCHAR szOEMVxD[MAX_JOYSTICKOEMVXDNAME];
};
static_assert(sizeof(JOYCAPSW) == 728);

MMRESULT joyGetPosEx(UINT joystickId, JOYINFOEX* info);
MMRESULT joyGetDevCapsW(UINT_PTR joystickId, JOYCAPSW* caps, UINT size);

namespace orb::platform
{
	// The registry key name every joystick reports in szRegKey.
	inline constexpr const char16_t* JoystickRegKey = u"DINPUT.DLL";
	// Test hook: how many joyGetPosEx and joyGetDevCapsW calls were made in this process.
	[[nodiscard]] std::size_t JoystickCallCount();
} // namespace orb::platform
