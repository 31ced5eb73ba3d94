/*
 * Both public calls go through ShowBox and differ only in the icon, information or error; ShowBox
 * converts the text to UTF-16 before the wide message box call.
 */
#include "ApplicationBox.hpp"
#include <string>
#include "foundation/Unicode.hpp"
#include "platform/user32/MessageBox.hpp"

namespace orb
{
	namespace
	{
		void ShowBox(const StringView text, const UINT icon)
		{
			const std::u16string wide = Unicode::ToWstring(text);
			::MessageBoxW(nullptr, wide.c_str(), u"Application Error", icon);
		}
	} // namespace

	void ShowApplicationNoticeBox(const StringView text)
	{
		ShowBox(text, MB_ICONINFORMATION);
	}

	void ShowApplicationErrorBox(const StringView text)
	{
		ShowBox(text, MB_ICONERROR);
	}
} // namespace orb
