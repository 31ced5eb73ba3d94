/*
 * Converts between UTF-8 and UTF-16 by hand, putting U+FFFD in place of each malformed piece
 * instead of failing, and measures zero-terminated UTF-16 text. Utf8ToUtf16 decodes one code point
 * at a time and hands it to PutUtf16, which splits values above 0xFFFF into a surrogate pair.
 */
#include "platform/WideText.hpp"

namespace orb::platform
{
	namespace
	{
		void PutUtf16(std::u16string& out, char32_t cp)
		{
			// Example: U+1F600 minus 0x10000 is 0xF600; its high ten bits 0x3D give 0xD83D and its
			// low ten bits 0x200 give 0xDE00.
			if (cp >= 0x10000 && cp <= 0x10FFFF)
			{
				cp -= 0x10000;
				out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
				out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
			}
			else
			{
				out.push_back(static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp));
			}
		}
	}

	std::u16string Utf8ToUtf16(const std::string_view utf8)
	{
		std::u16string out;
		out.reserve(utf8.size());
		std::size_t i = 0;
		while (i < utf8.size())
		{
			const unsigned char c = static_cast<unsigned char>(utf8[i]);
			int extra = 0;
			char32_t cp = 0;
			if (c < 0x80)
			{
				cp = c;
			}
			else if (c >= 0xC2 && c <= 0xDF)
			{
				extra = 1;
				cp = c & 0x1F;
			}
			else if (c >= 0xE0 && c <= 0xEF)
			{
				extra = 2;
				cp = c & 0x0F;
			}
			else if (c >= 0xF0 && c <= 0xF4)
			{
				extra = 3;
				cp = c & 0x07;
			}
			else
			{
				// Reached for a stray continuation byte or a lead byte that cannot start a valid
				// sequence (0xC0, 0xC1, 0xF5 and above); one byte is consumed.
				out.push_back(u'\xFFFD');
				++i;
				continue;
			}
			std::size_t j = 1;
			for (; j <= static_cast<std::size_t>(extra); ++j)
			{
				// Stops at the end of the input or at a byte not of the form 10xxxxxx.
				if (i + j >= utf8.size() || (static_cast<unsigned char>(utf8[i + j]) & 0xC0) != 0x80)
				{
					break;
				}
				cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
			}
			if (j <= static_cast<std::size_t>(extra))
			{
				// Truncated sequence: one replacement, resume at the byte that broke it.
				out.push_back(u'\xFFFD');
				i += j;
				continue;
			}
			// Two-byte forms need no overlong test because 0xC0 and 0xC1 were already refused; E0
			// 80 80 decodes to 0 and becomes one U+FFFD for all three bytes.
			const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
			const bool surrogate = (cp >= 0xD800 && cp <= 0xDFFF);
			PutUtf16(out, (overlong || surrogate || cp > 0x10FFFF) ? 0xFFFD : cp);
			i += extra + 1;
		}
		return out;
	}

	std::string Utf16ToUtf8(const std::u16string_view utf16)
	{
		std::string out;
		out.reserve(utf16.size());
		for (std::size_t i = 0; i < utf16.size(); ++i)
		{
			char32_t cp = utf16[i];
			// A high surrogate pairs only when a low one follows; either half alone becomes
			// U+FFFD.
			if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
			{
				cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
				++i;
			}
			else if (cp >= 0xD800 && cp <= 0xDFFF)
			{
				cp = 0xFFFD;
			}
			if (cp < 0x80)
			{
				out.push_back(static_cast<char>(cp));
			}
			else if (cp < 0x800)
			{
				out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
				out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
			}
			else if (cp < 0x10000)
			{
				out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
				out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
				out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
			}
			else
			{
				out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
				out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
				out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
				out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
			}
		}
		return out;
	}

	std::size_t WideLength(const char16_t* text) noexcept
	{
		std::size_t n = 0;
		if (text)
		{
			while (text[n])
			{
				++n;
			}
		}
		return n;
	}
}
