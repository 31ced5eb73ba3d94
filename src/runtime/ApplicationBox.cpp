#include "ApplicationBox.hpp"
#include <string>
#include "platform/MessageBox.hpp"

namespace orb
{
	namespace
	{
		std::u16string ToUtf16(const StringView text)
		{
			std::u16string wide;
			wide.reserve(text.length());
			for (const char32 ch : text)
			{
				if (ch >= 0x10000 && ch <= 0x10FFFF)
				{
					wide.push_back(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
					wide.push_back(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
				}
				else
				{
					wide.push_back(static_cast<char16_t>(ch));
				}
			}
			return wide;
		}

		void ShowBox(const StringView text, const UINT icon)
		{
			const std::u16string wide = ToUtf16(text);
			::MessageBoxW(nullptr, wide.c_str(), u"Application Error", icon);
		}
	}

	void ShowApplicationNoticeBox(const StringView text) { ShowBox(text, MB_ICONINFORMATION); }

	void ShowApplicationErrorBox(const StringView text) { ShowBox(text, MB_ICONERROR); }
}
