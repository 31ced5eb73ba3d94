/*
 * Lists the desktop monitors, finds the one that holds the engine window, and sets DPI awareness.
 * ForEachMonitor walks the display adapters, then the monitor devices under each, skipping those
 * not attached to the desktop and mirroring drivers; for each survivor it searches the monitor
 * handles for a device name equal to the adapter's and hands the result to a visitor that may stop
 * the walk. EnumerateMonitors and GetCurrentMonitorIndex share this walk, so their indices agree.
 * SetHighDPIAwareness tries three system calls in turn.
 */
#include "Monitor.hpp"
#include <string_view>
#include "IOrbakWindow.hpp"
#include "foundation/Format.hpp"
#include "foundation/Unicode.hpp"
#include "platform/kernel32/Modules.hpp"
#include "platform/user32/User32.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// Counts up to the terminating zero; text must be non-null and terminated, and the view
		// lives only as long as that buffer.
		std::u16string_view WideView(const WCHAR* text)
		{
			std::size_t n = 0;
			while (text[n])
			{
				++n;
			}
			return {text, n};
		}

		// RECT holds edges, Rect origin and size: left 100 and right 1380 give w 1280.
		Rect ToRect(const RECT& r)
		{
			return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
		}

		// found stays null and info zeroed when no monitor handle matches the name.
		struct MonitorSearch
		{
			std::u16string_view deviceName;
			HMONITOR found = nullptr;
			MONITORINFOEXW info{};
		};

		// Finds the monitor handle whose device name equals the adapter's, exactly.
		BOOL FindMonitor(HMONITOR monitor, HDC, RECT*, const LPARAM data)
		{
			// data is the address of the MonitorSearch that ForEachMonitor passed in.
			auto& search = *reinterpret_cast<MonitorSearch*>(data);
			MONITORINFOEXW info{};
			info.cbSize = sizeof(MONITORINFOEXW);
			if (::GetMonitorInfoW(monitor, &info) && WideView(info.szDevice) == search.deviceName)
			{
				search.found = monitor;
				search.info = info;
				// FALSE ends EnumDisplayMonitors at the first match; TRUE keeps it going.
				return FALSE;
			}
			return TRUE;
		}

		// Calls visit(adapter, monitor device, monitor search) for every accepted monitor, in order.
		template <class Visit> void ForEachMonitor(Visit visit)
		{
			DISPLAY_DEVICEW adapter{};
			adapter.cb = sizeof(DISPLAY_DEVICEW);
			// cb is set again before each call; the loop ends at the first index the call rejects.
			for (DWORD i = 0; ::EnumDisplayDevicesW(nullptr, i, &adapter, 0); ++i, adapter.cb = sizeof(DISPLAY_DEVICEW))
			{
				if (!(adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP))
				{
					continue;
				}
				DISPLAY_DEVICEW device{};
				device.cb = sizeof(DISPLAY_DEVICEW);
				for (DWORD j = 0; ::EnumDisplayDevicesW(adapter.DeviceName, j, &device, 0);
				     ++j, device.cb = sizeof(DISPLAY_DEVICEW))
				{
					if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) ||
					    (device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER))
					{
						continue;
					}
					// The search uses the adapter name, not the monitor device's, so every monitor
					// under one adapter gets the same result.
					MonitorSearch search{WideView(adapter.DeviceName)};
					::EnumDisplayMonitors(nullptr, nullptr, FindMonitor, reinterpret_cast<LPARAM>(&search));
					// A false return leaves both loops at once.
					if (!visit(adapter, device, search))
					{
						return;
					}
				}
			}
		}
	} // namespace

	namespace System
	{
		Array<Monitor> EnumerateMonitors()
		{
			Array<Monitor> monitors;
			ForEachMonitor(
			    [&](const DISPLAY_DEVICEW& adapter, const DISPLAY_DEVICEW& device, const MonitorSearch& search)
			    {
				    Monitor monitor;
				    monitor.displayDeviceName = Unicode::FromWstring(WideView(adapter.DeviceName));
				    // Without a match, displayRect and workArea keep Monitor's defaults.
				    if (search.found)
				    {
					    monitor.displayRect = ToRect(search.info.rcMonitor);
					    monitor.workArea = ToRect(search.info.rcWork);
				    }
				    monitor.id = Unicode::FromWstring(WideView(device.DeviceID));
				    monitor.name = Unicode::FromWstring(WideView(device.DeviceString));
				    // The primary flag is read from the adapter, so every monitor under it shares
				    // it.
				    monitor.isPrimary = (adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
				    monitors.push_back(std::move(monitor));
				    return true;
			    });
			return monitors;
		}

		size_t GetCurrentMonitorIndex()
		{
			auto* window = detail::Engine<IOrbakWindow>();
			const HMONITOR current =
			    ::MonitorFromWindow(window ? window->getHWND() : nullptr, MONITOR_DEFAULTTOPRIMARY);
			size_t index = 0;
			size_t result = 0;
			ForEachMonitor(
			    [&](const DISPLAY_DEVICEW&, const DISPLAY_DEVICEW&, const MonitorSearch& search)
			    {
				    // The first entry whose handle matches wins, and entries under one adapter
				    // share a handle, so the index is the first of them; with no match the result
				    // stays 0.
				    if (search.found && search.found == current)
				    {
					    result = index;
					    return false;
				    }
				    ++index;
				    return true;
			    });
			return result;
		}
	} // namespace System

	void SetHighDPIAwareness(const bool aware)
	{
		LOG_TRACE(Fmt(U"SetHighDPIAwareness(aware = {})", aware));
		// Loaded from the system directory only; the per-thread context call is tried first,
		// per-monitor v2 when aware.
		if (const HMODULE user32 = ::LoadLibraryExW(u"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
		{
			using SetContext = DPI_AWARENESS_CONTEXT (*)(DPI_AWARENESS_CONTEXT);
			const auto setContext =
			    reinterpret_cast<SetContext>(::GetProcAddress(user32, "SetThreadDpiAwarenessContext"));
			if (setContext)
			{
				setContext(aware ? DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 : DPI_AWARENESS_CONTEXT_UNAWARE);
			}
			::FreeLibrary(user32);
			// Once FreeLibrary has run, setContext is only compared with null, not called.
			if (setContext)
			{
				return;
			}
		}
		// Used when user32 lacks the per-thread call: process-wide awareness, 2 for per-monitor
		// aware and 0 for unaware.
		if (const HMODULE shcore = ::LoadLibraryExW(u"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
		{
			using SetAwareness = HRESULT (*)(int);
			const auto setAwareness =
			    reinterpret_cast<SetAwareness>(::GetProcAddress(shcore, "SetProcessDpiAwareness"));
			if (setAwareness)
			{
				setAwareness(aware ? 2 : 0);
			}
			::FreeLibrary(shcore);
			if (setAwareness)
			{
				return;
			}
		}
		// This last fallback can only turn awareness on; a request to turn it off does nothing
		// here.
		if (aware)
		{
			::SetProcessDPIAware();
		}
	}
} // namespace orb
