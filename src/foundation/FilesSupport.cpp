#include "FilesSupport.hpp"
#include <atomic>
#include <cmath>
#include <cstdio>
#include "runtime/Logger.hpp"

namespace orb::detail
{
	std::string ToUTF8(const StringView s)
	{
		std::string out;
		out.reserve(s.length());
		for (char32 c : s)
		{
			if (c > 0x10FFFF || (0xD800 <= c && c <= 0xDFFF))
			{
				c = 0xFFFD;
			}
			if (c < 0x80)
			{
				out.push_back(static_cast<char>(c));
			}
			else if (c < 0x800)
			{
				out.push_back(static_cast<char>(0xC0 | (c >> 6)));
				out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
			}
			else if (c < 0x10000)
			{
				out.push_back(static_cast<char>(0xE0 | (c >> 12)));
				out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
				out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
			}
			else
			{
				out.push_back(static_cast<char>(0xF0 | (c >> 18)));
				out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
				out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
				out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
			}
		}
		return out;
	}

	String FromUTF8(const std::string_view s)
	{
		String out;
		out.reserve(s.size());
		uint64 i = 0;
		while (i < s.size())
		{
			const uint8 b = static_cast<uint8>(s[i]);
			uint32 need = 0;
			char32 cp = 0;
			char32 min = 0;
			if (b < 0x80)
			{
				out.push_back(b);
				++i;
				continue;
			}
			else if (0xC2 <= b && b <= 0xDF)
			{
				need = 1, cp = b & 0x1F, min = 0x80;
			}
			else if (0xE0 <= b && b <= 0xEF)
			{
				need = 2, cp = b & 0x0F, min = 0x800;
			}
			else if (0xF0 <= b && b <= 0xF4)
			{
				need = 3, cp = b & 0x07, min = 0x10000;
			}
			else
			{
				out.push_back(0xFFFD);
				++i;
				continue;
			}
			uint64 j = 1;
			for (; j <= need && i + j < s.size(); ++j)
			{
				const uint8 c = static_cast<uint8>(s[i + j]);
				if ((c & 0xC0) != 0x80)
				{
					break;
				}
				cp = (cp << 6) | (c & 0x3F);
			}
			if (j != need + 1 || cp < min || cp > 0x10FFFF || (0xD800 <= cp && cp <= 0xDFFF))
			{
				out.push_back(0xFFFD);
				i += j;
				continue;
			}
			out.push_back(cp);
			i += j;
		}
		return out;
	}

	std::string NarrowAnsi(const StringView s)
	{
		return ToUTF8(s);
	}

	String WidenAnsi(const std::string_view s)
	{
		return FromUTF8(s);
	}

	std::u16string UTF8ToUTF16(const std::string_view s)
	{
		std::u16string out;
		for (const char32 c : FromUTF8(s))
		{
			if (c >= 0x10000)
			{
				out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
				out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
			}
			else
			{
				out.push_back(static_cast<char16_t>(c));
			}
		}
		return out;
	}

	bool UTF8ByteDecoder::put(const uint8 byte) noexcept
	{
		m_buffer[m_count++] = byte;
		const uint8 b = m_buffer[0];
		const auto cont = [this](uint32 i) { return i < m_count && (m_buffer[i] & 0xC0) == 0x80; };
		char32 cp = 0;
		bool valid = false;
		if (b < 0x80)
		{
			cp = b, valid = true;
		}
		else if (0xC0 <= b && b < 0xE0 && m_count >= 2 && cont(1))
		{
			cp = ((b & 0x1F) << 6) | (m_buffer[1] & 0x3F);
			valid = cp >= 0x80;
		}
		else if (0xE0 <= b && b < 0xF0 && m_count >= 3 && cont(1) && cont(2))
		{
			cp = ((b & 0x0F) << 12) | ((m_buffer[1] & 0x3F) << 6) | (m_buffer[2] & 0x3F);
			valid = cp >= 0x800;
		}
		else if (0xF0 <= b && b < 0xF8 && m_count >= 4 && cont(1) && cont(2) && cont(3))
		{
			cp = ((b & 0x07) << 18) | ((m_buffer[1] & 0x3F) << 12) | ((m_buffer[2] & 0x3F) << 6) | (m_buffer[3] & 0x3F);
			valid = 0x10000 <= cp && cp <= 0x10FFFF;
		}
		if (valid)
		{
			m_codePoint = cp;
			m_count = 0;
			return true;
		}
		if (m_count < 4)
		{
			return false;
		}
		m_codePoint = 0xFFFD;
		m_count = 0;
		return true;
	}

	void AppendInt(String& out, const int64 value)
	{
		char buf[24];
		const int n = std::snprintf(buf, sizeof(buf), "%lld", static_cast<long long>(value));
		for (int i = 0; i < n; ++i)
		{
			out.push_back(static_cast<char32>(buf[i]));
		}
	}

	void AppendPadded(String& out, const int64 value, const uint64 width)
	{
		String digits;
		AppendInt(digits, value);
		if (digits.length() < width)
		{
			out.append(width - digits.length(), U'0');
		}
		out += digits;
	}

	String ToStringInt(const int64 value)
	{
		String s;
		AppendInt(s, value);
		return s;
	}

	String LowercaseASCII(const StringView s)
	{
		String out{s};
		for (char32& c : out)
		{
			if (U'A' <= c && c <= U'Z')
			{
				c += 32;
			}
		}
		return out;
	}

	bool EqualsIgnoreCaseASCII(const std::string_view a, const std::string_view b) noexcept
	{
		if (a.size() != b.size())
		{
			return false;
		}
		for (size_t i = 0; i < a.size(); ++i)
		{
			char x = a[i], y = b[i];
			if ('A' <= x && x <= 'Z')
			{
				x += 32;
			}
			if ('A' <= y && y <= 'Z')
			{
				y += 32;
			}
			if (x != y)
			{
				return false;
			}
		}
		return true;
	}

	String DataSizeText(const int64 bytes)
	{
		static constexpr const char32* Units[] = {U"B", U"KiB", U"MiB", U"GiB", U"TiB", U"PiB", U"EiB", U"ZiB", U"YiB"};
		double x = static_cast<double>(bytes);
		for (const char32* unit : Units)
		{
			const double ax = std::fabs(x);
			const int decimals = (ax < 10) ? 2 : (ax < 100) ? 1 : (ax < 1024) ? 0 : -1;
			if (decimals >= 0)
			{
				char buf[64];
				std::snprintf(buf, sizeof(buf), "%.*f", decimals, x);
				std::string t = buf;
				if (decimals && t.find('.') != std::string::npos)
				{
					while (t.back() == '0')
					{
						t.pop_back();
					}
					if (t.back() == '.')
					{
						t.pop_back();
					}
				}
				if (t == "-0")
				{
					t = "0";
				}
				return FromUTF8(t) + unit;
			}
			x /= 1024;
		}
		return String{};
	}

	namespace
	{
		std::atomic<FilesLogSink> g_sink{nullptr};
	}

	void SetFilesLogSink(const FilesLogSink sink) noexcept
	{
		g_sink = sink;
	}

	void FilesLog(const FilesLogLevel level, const String& text)
	{
		if (const FilesLogSink sink = g_sink)
		{
			sink(level, text);
		}
		Logger::Write((level == FilesLogLevel::Fail) ? LogLevel::Fail : LogLevel::Debug, text);
	}
} // namespace orb::detail
