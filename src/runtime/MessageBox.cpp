/*
 * Maps the engine's box style and button enums to Win32 flags, shows a Win32 message box and maps
 * the pressed button back. System::ShowMessageBox reads the window's fullscreen state and passes
 * it to the detail function that does the work.
 */
#include "MessageBox.hpp"
#include <future>
#include <string>
#include "foundation/Unicode.hpp"
#include "platform/user32/MessageBox.hpp"
#include "window/Window.hpp"

namespace orb
{
	namespace
	{
		constexpr UINT IconFlags[5] = {0, MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR, MB_ICONQUESTION};
		constexpr UINT ButtonFlags[3] = {MB_OK, MB_OKCANCEL, MB_YESNO};

		// Indexes a flag table by the enum's value; a value past the end gives 0, which means no
		// icon or MB_OK. Example: Warning (2) gives MB_ICONWARNING and YesNo (2) gives MB_YESNO.
		template <class Enum, std::size_t N> UINT FlagOf(const UINT (&table)[N], const Enum value)
		{
			const auto i = static_cast<std::size_t>(value);
			return (i < N) ? table[i] : 0;
		}

		MessageBoxSelection ToSelection(const int result)
		{
			switch (result)
			{
			case IDOK:
				return MessageBoxSelection::OK;
			case IDCANCEL:
				return MessageBoxSelection::Cancel;
			case IDYES:
				return MessageBoxSelection::Yes;
			case IDNO:
				return MessageBoxSelection::No;
			default:
				// Any other result, such as 0 when MessageBoxW fails, becomes None.
				return MessageBoxSelection::None;
			}
		}
	} // namespace

	MessageBoxSelection detail::ShowMessageBox(const String& title, const String& text, const MessageBoxStyle style,
	                                           const MessageBoxButtons buttons, const bool fullscreen)
	{
		if (fullscreen)
		{
			return MessageBoxSelection::None;
		}
		const UINT flags = FlagOf(IconFlags, style) | FlagOf(ButtonFlags, buttons);
		const std::u16string wideTitle = Unicode::ToWstring(title);
		const std::u16string wideText = Unicode::ToWstring(text);
		// The references the lambda captures stay alive because get() blocks until the box closes.
		const int result = std::async(std::launch::async, [&]
		                              { return ::MessageBoxW(nullptr, wideText.c_str(), wideTitle.c_str(), flags); })
		                       .get();
		return ToSelection(result);
	}

	MessageBoxSelection System::ShowMessageBox(const String& title, const String& text, const MessageBoxStyle style,
	                                           const MessageBoxButtons buttons)
	{
		return detail::ShowMessageBox(title, text, style, buttons, Window::GetState().fullscreen);
	}
} // namespace orb
