/*
 * Opens web addresses and HTML files through the Windows shell, and sleeps the calling thread with
 * the system timer resolution raised to 1 ms for the length of the sleep.
 */
#include "SystemServices.hpp"
#include <string>
#include "foundation/FileSystem.hpp"
#include "foundation/Unicode.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/shell32/Shell.hpp"

namespace orb::System
{
	bool LaunchBrowser(const String& url)
	{
		const std::u32string_view text = url.view();
		if (!text.starts_with(U"http://") && !text.starts_with(U"https://"))
		{
			// Only names outside the two schemes reach this extension test, which compares the
			// text as FileSystem::Extension returns it.
			const String extension = FileSystem::Extension(url);
			if (extension != U"html" && extension != U"htm")
			{
				return false;
			}
		}
		const std::u16string wide = Unicode::ToWstring(url);
		const HINSTANCE result = ::ShellExecuteW(nullptr, u"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
		// ShellExecuteW signals success with a value above 32.
		return reinterpret_cast<LONG_PTR>(result) > 32;
	}

	void Sleep(const int32 milliseconds)
	{
		if (milliseconds < 0)
		{
			return;
		}
		::timeBeginPeriod(1);
		::Sleep(static_cast<DWORD>(milliseconds));
		::timeEndPeriod(1);
	}

	void Sleep(const Duration& duration)
	{
		const double milliseconds = duration.count() * 1000;
		// Out-of-range values would make the conversion undefined: NaN sleeps not at all, huge values the most.
		if (!(milliseconds > -1))
		{
			return;
		}
		// Example: 2.5 ms sleeps 2 ms, and -0.5 ms truncates to a zero sleep.
		Sleep((milliseconds >= 2147483647.0) ? 2147483647 : static_cast<int32>(milliseconds));
	}
} // namespace orb::System
