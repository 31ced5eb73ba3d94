// user32 monitors and display modes (one SDL display per adapter and monitor), and DPI.
#include "platform/user32/User32.hpp"
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include "platform/WideText.hpp"
#include "platform/user32/WindowThread.hpp"

using namespace orb::platform::user32;

namespace
{
	// Maps a device name to an index in the display list. The caller must hold the state mutex, as
	// both callers here do. A null name means the primary display, index 0, unless no display is
	// known. Only exact matches of the generated names count: with two displays, the second name
	// ends in DISPLAY2 and gives 1, and any other text gives no index.
	std::optional<std::size_t> DisplayIndexByName(const LPCWSTR deviceName)
	{
		auto& s = S();
		if (!deviceName)
		{
			return s.displays.empty() ? std::nullopt : std::optional<std::size_t>{0};
		}
		const std::u16string_view name{deviceName, orb::platform::WideLength(deviceName)};
		for (std::size_t i = 0; i < s.displays.size(); ++i)
		{
			if (DisplayDeviceName(i) == name)
			{
				return i;
			}
		}
		return std::nullopt;
	}

	// The fullscreen pattern: a popup (no caption, no sizing frame) covering a whole display, or the
} // namespace

// ---------------------------------------------------------------- monitors and display modes

BOOL EnumDisplayDevicesW(const LPCWSTR device, const DWORD index, DISPLAY_DEVICEW* dd, DWORD)
{
	if (!dd)
	{
		return FALSE;
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// Without a device name, index walks the adapters. With one, the name picks an adapter and
	// index picks its monitor, of which only index 0 exists.
	std::size_t adapter = index;
	if (device)
	{
		// Each adapter has exactly one monitor.
		const auto found = DisplayIndexByName(device);
		if (!found || index != 0)
		{
			return FALSE;
		}
		adapter = *found;
	}
	if (adapter >= s.displays.size())
	{
		return FALSE;
	}
	const std::u16string adapterName = DisplayDeviceName(adapter);
	const std::u16string number = orb::platform::Utf8ToUtf16(std::to_string(adapter + 1));
	// Adapter 0 is reported as primary, which matches handle 1 in GetMonitorInfoW and the fallback
	// in MonitorFromWindow.
	dd->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | ((adapter == 0) ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
	CopyWide(dd->DeviceString, 128, s.displays[adapter].name);
	CopyWide(dd->DeviceKey, 128, u"");
	// For a monitor query on adapter 1, the name becomes the adapter name plus \Monitor0 and the
	// ID becomes MONITOR\SDL2\0. The monitor entry never carries the primary flag.
	if (device)
	{
		CopyWide(dd->DeviceName, 32, adapterName + u"\\Monitor0");
		CopyWide(dd->DeviceID, 128, u"MONITOR\\SDL" + number + u"\\0");
		dd->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
	}
	else
	{
		CopyWide(dd->DeviceName, 32, adapterName);
		CopyWide(dd->DeviceID, 128, u"SDL\\DISPLAY" + number);
	}
	return TRUE;
}

BOOL EnumDisplayMonitors(HDC, const RECT*, const MONITORENUMPROC callback, const LPARAM data)
{
	if (!callback)
	{
		return FALSE;
	}
	// Bounds are copied under the lock and the callback runs after the lock is released, so a
	// callback may call GetMonitorInfoW or anything else that takes the same mutex.
	std::vector<RECT> bounds;
	{
		auto& s = S();
		std::lock_guard lock{s.mutex};
		for (const auto& d : s.displays)
		{
			bounds.push_back(d.bounds);
		}
	}
	for (std::size_t i = 0; i < bounds.size(); ++i)
	{
		// Handles are the display index plus one, so the first display gets 1 and no handle is
		// null.
		if (!callback(reinterpret_cast<HMONITOR>(i + 1), nullptr, &bounds[i], data))
		{
			break;
		}
	}
	return TRUE;
}

BOOL GetMonitorInfoW(const HMONITOR monitor, MONITORINFO* info)
{
	const auto index = reinterpret_cast<std::uintptr_t>(monitor);
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// Handle 0 and handles past the list are rejected; for example, handle 3 with two displays
	// fails.
	if (!info || index == 0 || index > s.displays.size())
	{
		return FALSE;
	}
	const auto& d = s.displays[index - 1];
	info->rcMonitor = d.bounds;
	info->rcWork = d.workArea;
	info->dwFlags = (index == 1) ? MONITORINFOF_PRIMARY : 0;
	// The device name is written only when the caller's cbSize says the structure is the extended
	// one.
	if (info->cbSize >= sizeof(MONITORINFOEXW))
	{
		CopyWide(static_cast<MONITORINFOEXW*>(info)->szDevice, CCHDEVICENAME, DisplayDeviceName(index - 1));
	}
	return TRUE;
}

HMONITOR MonitorFromWindow(const HWND hwnd, const DWORD flags)
{
	auto& s = S();
	std::lock_guard lock{s.mutex};
	// displayIndex is whatever the window's last publish read, so after a move across displays it
	// can lag until the next publish.
	if (const auto* record = FindWindow(hwnd);
	    record && static_cast<std::size_t>(record->displayIndex) < s.displays.size())
	{
		return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(record->displayIndex + 1));
	}
	// Unknown windows fall back to handle 1, the primary display, unless the caller asked for null
	// or no display exists.
	return (flags == MONITOR_DEFAULTTONULL || s.displays.empty()) ? nullptr : reinterpret_cast<HMONITOR>(1);
}

BOOL EnumDisplaySettingsW(const LPCWSTR deviceName, const DWORD modeNum, DEVMODEW* dm)
{
	if (!dm)
	{
		return FALSE;
	}
	auto& s = S();
	std::lock_guard lock{s.mutex};
	const auto index = DisplayIndexByName(deviceName);
	if (!index)
	{
		return FALSE;
	}
	const auto& d = s.displays[*index];
	SIZE size = d.current;
	// ENUM_REGISTRY_SETTINGS keeps the desktop size read at startup; any other mode number indexes
	// the display's mode list.
	if (modeNum == ENUM_CURRENT_SETTINGS)
	{
		// A changed mode is the current one from the moment it was set.
		if (s.pendingMode && *index == 0)
		{
			size = *s.pendingMode;
		}
	}
	else if (modeNum != ENUM_REGISTRY_SETTINGS)
	{
		if (modeNum >= d.modes.size())
		{
			return FALSE;
		}
		size = d.modes[modeNum];
	}
	// The caller's dmSize survives the clearing memset; a zero dmSize is replaced by the full
	// structure size.
	const WORD size0 = dm->dmSize;
	std::memset(dm, 0, sizeof(DEVMODEW));
	dm->dmSize = size0 ? size0 : sizeof(DEVMODEW);
	dm->dmFields = DM_POSITION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
	dm->dmPosition = POINTL{d.bounds.left, d.bounds.top};
	// Colour depth is always reported as 32 bits, whatever the mode.
	dm->dmBitsPerPel = 32;
	dm->dmPelsWidth = static_cast<DWORD>(size.cx);
	dm->dmPelsHeight = static_cast<DWORD>(size.cy);
	dm->dmDisplayFrequency = static_cast<DWORD>(d.refreshRate);
	CopyWide(dm->dmDeviceName, CCHDEVICENAME, DisplayDeviceName(*index));
	return TRUE;
}

LONG ChangeDisplaySettingsW(DEVMODEW* dm, const DWORD flags)
{
	auto& s = S();
	if (!dm)
	{
		// Back to the desktop mode: an exclusive fullscreen window becomes a desktop-fullscreen one.
		{
			std::lock_guard lock{s.mutex};
			s.pendingMode.reset();
		}
		// The window work runs on the window thread and its result is ignored, so the call reports
		// success even if the queued work has not run yet.
		OnWindowThread(
		    []() -> BOOL
		    {
			    for (const HWND hwnd : WindowHandles())
			    {
				    if (SDL_Window* window = Sdl(hwnd);
				        window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN)
				    {
					    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
					    PublishWindow(hwnd);
				    }
			    }
			    return TRUE;
		    });
		return DISP_CHANGE_SUCCESSFUL;
	}
	// Only display 0's mode list is checked: asking for 1280x720 returns DISP_CHANGE_BADMODE
	// unless SDL listed exactly that size for it.
	const SIZE wanted{static_cast<LONG>(dm->dmPelsWidth), static_cast<LONG>(dm->dmPelsHeight)};
	{
		std::lock_guard lock{s.mutex};
		if (s.displays.empty())
		{
			return DISP_CHANGE_FAILED;
		}
		const auto& modes = s.displays[0].modes;
		if (std::none_of(modes.begin(), modes.end(),
		                 [&](const SIZE& m) { return m.cx == wanted.cx && m.cy == wanted.cy; }))
		{
			return DISP_CHANGE_BADMODE;
		}
		// CDS_TEST checks the size without storing it.
		if (flags & CDS_TEST)
		{
			return DISP_CHANGE_SUCCESSFUL;
		}
		// Applied only with exclusive fullscreen: the desktop keeps its mode otherwise.
		s.pendingMode = wanted;
	}
	// Every fullscreen window, desktop or exclusive, is re-entered, so it switches to exclusive
	// fullscreen at the SDL mode closest to the stored size.
	OnWindowThread(
	    []() -> BOOL
	    {
		    for (const HWND hwnd : WindowHandles())
		    {
			    if (SDL_Window* window = Sdl(hwnd); window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
			    {
				    EnterFullscreen(window, std::max(0, SDL_GetWindowDisplayIndex(window)));
				    PublishWindow(hwnd);
			    }
		    }
		    return TRUE;
	    });
	return DISP_CHANGE_SUCCESSFUL;
}

// ---------------------------------------------------------------- DPI

DPI_AWARENESS_CONTEXT SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT)
{
	// Threads are always reported as DPI unaware, whatever context is requested.
	return DPI_AWARENESS_CONTEXT_UNAWARE;
}

BOOL SetProcessDPIAware()
{
	return TRUE;
}

UINT GetDpiForWindow(const HWND hwnd)
{
	// Every existing window reports the default 96 DPI; unknown handles get 0.
	return IsWindow(hwnd) ? USER_DEFAULT_SCREEN_DPI : 0;
}
