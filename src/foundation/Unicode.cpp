/*
 * Converts between UTF-32 strings, UTF-8, UTF-16 and code-page bytes. The UTF-8 and UTF-16
 * conversions make two passes: one counts output units and one fills a string of exactly that
 * size. Both passes are driven by the same ForEach walker, so they agree. Code-page conversions go
 * through ConvertSized, which asks the platform for the size and then converts. UTF8Decoder takes
 * bytes one at a time into a buffer of up to four and hands out code points through put, pull and
 * finish.
 */
#include "Unicode.hpp"
#include <climits>
#include "platform/kernel32/CodePage.hpp"

namespace orb
{
	namespace
	{
		constexpr char32 Replacement = Unicode::ReplacementCharacter;

		constexpr int Malformed = 0;
		constexpr int Unfinished = -1;

		[[nodiscard]] constexpr bool IsContinuation(const uint8 b) noexcept
		{
			// Continuation bytes are 10xxxxxx, that is 0x80 to 0xBF.
			return (b & 0xC0) == 0x80;
		}

		// Decodes one UTF-8 sequence from p with `remaining` bytes; returns its length, Malformed, or Unfinished
		// when every byte present fits but more are needed.
		int DecodeUTF8(const uint8* p, const uint64 remaining, char32& codePoint) noexcept
		{
			const uint8 b = p[0];
			if (b < 0x80)
			{
				codePoint = b;
				return 1;
			}
			// 0x80 to 0xBF cannot begin a sequence, and 0xF8 and above announce more than four
			// bytes.
			if (b < 0xC0 || b >= 0xF8)
			{
				return Malformed;
			}
			const int need = (b < 0xE0) ? 2 : (b < 0xF0) ? 3 : 4;
			// Only the bytes present are checked, so a bad byte is reported as Malformed before a
			// short input is reported as Unfinished.
			const uint64 present = (remaining < static_cast<uint64>(need)) ? remaining : need;
			for (uint64 i = 1; i < present; ++i)
			{
				if (!IsContinuation(p[i]))
				{
					return Malformed;
				}
			}
			if (present < static_cast<uint64>(need))
			{
				return Unfinished;
			}
			char32 c = 0;
			char32 minimum = 0;
			if (need == 2)
			{
				// Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
				c = ((b & 0x1Fu) << 6) | (p[1] & 0x3Fu);
				minimum = 0x80;
			}
			else if (need == 3)
			{
				c = ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
				minimum = 0x800;
			}
			else
			{
				c = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
				minimum = 0x10000;
				// Four-byte leads F5 to F7, and F4 with a high second byte, land above U+10FFFF
				// here.
				if (c > 0x10FFFF)
				{
					return Malformed;
				}
			}
			// Example: C0 80 decodes to 0, below 0x80, and is rejected.
			if (c < minimum)
			{
				return Malformed; // overlong form
			}
			codePoint = c;
			return need;
		}

		// Calls f for each code point of the UTF-8 text; a malformed position gives U+FFFD and moves one byte.
		template <class F> void ForEachUTF8(const std::string_view utf8, F&& f)
		{
			const auto* p = reinterpret_cast<const uint8*>(utf8.data());
			const uint64 size = utf8.size();
			uint64 i = 0;
			while (i < size)
			{
				char32 c = 0;
				const int n = DecodeUTF8(p + i, size - i, c);
				if (n > 0)
				{
					f(c);
					i += static_cast<uint64>(n);
				}
				else
				{
					// Unfinished counts as failure here, so a sequence cut at the end gives one
					// U+FFFD per remaining byte: E2 82 at the end gives two.
					f(Replacement);
					++i;
				}
			}
		}

		// Calls f for each code point of the UTF-16 text; a malformed position gives U+FFFD and moves one unit.
		template <class F> void ForEachUTF16(const std::u16string_view utf16, F&& f)
		{
			const uint64 size = utf16.size();
			uint64 i = 0;
			while (i < size)
			{
				const char32 u = utf16[i];
				if (u < 0xD800 || u > 0xDFFF)
				{
					f(u);
					++i;
				}
				else if (u <= 0xDBFF && (i + 1) < size && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
				{
					const char32 v = utf16[i + 1];
					// Example: D83D, DE00 gives (0x3D << 10 | 0x200) + 0x10000 = U+1F600.
					f((((u - 0xD800) << 10) | (v - 0xDC00)) + 0x10000);
					i += 2;
				}
				else
				{
					f(Replacement);
					++i;
				}
			}
		}

		[[nodiscard]] constexpr uint64 UTF8Length(const char32 c) noexcept
		{
			// Values above U+10FFFF count 3 bytes, the length of the U+FFFD that EncodeUTF8 writes
			// for them.
			return (c < 0x80) ? 1 : (c < 0x800) ? 2 : (c <= 0xFFFF) ? 3 : (c <= 0x10FFFF) ? 4 : 3;
		}

		[[nodiscard]] constexpr uint64 UTF16Length(const char32 c) noexcept
		{
			return (c >= 0x10000 && c <= 0x10FFFF) ? 2 : 1;
		}

		template <class F> String DecodeToString(const uint64 count, F&& forEach)
		{
			// count must equal the number of code points forEach emits, since out is written
			// without bounds checks.
			String result(count, char32{0});
			char32* out = result.data();
			forEach([&](const char32 c) { *out++ = c; });
			return result;
		}

		template <class F> std::u16string BuildUTF16(const uint64 count, F&& forEach)
		{
			std::u16string result(count, u'\0');
			char16_t* out = result.data();
			forEach([&](const char32 c) { out += Unicode::EncodeUTF16(c, out); });
			return result;
		}

		// The calling pattern of the code-page functions: ask for the size, then convert into a buffer of exactly
		// that size; any failure gives an empty result.
		template <class Result, class Convert> Result ConvertSized(Convert&& convert)
		{
			// A null buffer with size 0 asks for the needed size.
			const int size = convert(nullptr, 0);
			if (size <= 0)
			{
				return Result{};
			}
			Result result(static_cast<size_t>(size), typename Result::value_type{});
			if (convert(result.data(), size) != size)
			{
				return Result{};
			}
			return result;
		}

		// `convert` (utf16, units, out, outSize) -> bytes, as WideCharToMultiByte.
		template <class Convert> std::string NarrowWith(const StringView text, Convert&& convert)
		{
			if (text.isEmpty())
			{
				return {};
			}
			const std::u16string utf16 = Unicode::ToWstring(text);
			// The platform calls take int counts, so longer input gives an empty string.
			if (utf16.size() > static_cast<size_t>(INT_MAX))
			{
				return {};
			}
			const int units = static_cast<int>(utf16.size());
			return ConvertSized<std::string>([&](char* out, const int outSize)
			                                 { return convert(utf16.data(), units, out, outSize); });
		}

		// `convert` (bytes, count, out, outSize) -> units, as MultiByteToWideChar.
		template <class Convert> String WidenWith(const std::string_view bytes, Convert&& convert)
		{
			// Empty input returns empty without calling the platform.
			if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
			{
				return {};
			}
			const int count = static_cast<int>(bytes.size());
			return Unicode::FromWstring(ConvertSized<std::u16string>(
			    [&](char16_t* out, const int outSize) { return convert(bytes.data(), count, out, outSize); }));
		}
	} // namespace

	namespace Unicode
	{
		uint32 EncodeUTF8(const char32 c, char* buffer) noexcept
		{
			auto* out = reinterpret_cast<unsigned char*>(buffer);
			if (c < 0x80)
			{
				out[0] = static_cast<unsigned char>(c);
				return 1;
			}
			if (c < 0x800)
			{
				out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
				out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
				return 2;
			}
			if (c <= 0xFFFF)
			{
				out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
				out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
				out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
				return 3;
			}
			if (c <= 0x10FFFF)
			{
				out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
				out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
				out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
				out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
				return 4;
			}
			// Beyond U+10FFFF the output is U+FFFD, bytes EF BF BD.
			out[0] = 0xEF;
			out[1] = 0xBF;
			out[2] = 0xBD;
			return 3;
		}

		uint32 EncodeUTF16(const char32 c, char16_t* buffer) noexcept
		{
			if (c <= 0xFFFF)
			{
				buffer[0] = static_cast<char16_t>(c);
				return 1;
			}
			if (c <= 0x10FFFF)
			{
				// Example: U+1F600 gives 0xD7C0 + 0x7D = 0xD83D and 0xDC00 | 0x200 = 0xDE00;
				// 0xD7C0 folds the 0x10000 offset into the high unit.
				buffer[0] = static_cast<char16_t>(0xD7C0 + (c >> 10));
				buffer[1] = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
				return 2;
			}
			buffer[0] = static_cast<char16_t>(Replacement);
			return 1;
		}

		std::string ToUTF8(const StringView text)
		{
			uint64 count = 0;
			for (const char32 c : text)
			{
				count += UTF8Length(c);
			}
			// Sized from the first pass, so each EncodeUTF8 call writes within the string.
			std::string result(count, '\0');
			char* out = result.data();
			for (const char32 c : text)
			{
				out += EncodeUTF8(c, out);
			}
			return result;
		}

		String FromUTF8(const std::string_view utf8)
		{
			uint64 count = 0;
			ForEachUTF8(utf8, [&](char32) { ++count; });
			return DecodeToString(count, [&](auto&& emit) { ForEachUTF8(utf8, emit); });
		}

		std::u16string ToWstring(const StringView text)
		{
			uint64 count = 0;
			for (const char32 c : text)
			{
				count += UTF16Length(c);
			}
			return BuildUTF16(count,
			                  [&](auto&& emit)
			                  {
				                  for (const char32 c : text)
				                  {
					                  emit(c);
				                  }
			                  });
		}

		String FromWstring(const std::u16string_view utf16)
		{
			uint64 count = 0;
			ForEachUTF16(utf16, [&](char32) { ++count; });
			return DecodeToString(count, [&](auto&& emit) { ForEachUTF16(utf16, emit); });
		}

		std::u16string UTF8ToUTF16(const std::string_view utf8)
		{
			uint64 count = 0;
			// Counts UTF-16 units per code point, 2 above U+FFFF, before building.
			ForEachUTF8(utf8, [&](const char32 c) { count += UTF16Length(c); });
			return BuildUTF16(count, [&](auto&& emit) { ForEachUTF8(utf8, emit); });
		}

		std::string Narrow(const StringView text)
		{
			// Narrow uses the thread's ANSI code page while Widen uses the system one (CP_ACP).
			return NarrowWith(
			    text, [](const char16_t* utf16, const int units, char* out, const int outSize)
			    { return ::WideCharToMultiByte(CP_THREAD_ACP, 0, utf16, units, out, outSize, nullptr, nullptr); });
		}

		String Widen(const std::string_view bytes)
		{
			return WidenWith(bytes, [](const char* in, const int count, char16_t* out, const int outSize)
			                 { return ::MultiByteToWideChar(CP_ACP, 0, in, count, out, outSize); });
		}

		std::string NarrowAscii(const StringView text)
		{
			std::string result(text.length(), '\0');
			for (uint64 i = 0; i < text.length(); ++i)
			{
				// Keeps the low 8 bits of each code point.
				result[i] = static_cast<char>(text[i] & 0xFF);
			}
			return result;
		}

		String WidenAscii(const std::string_view bytes)
		{
			String result(bytes.size(), char32{0});
			for (uint64 i = 0; i < bytes.size(); ++i)
			{
				result[i] = static_cast<char32>(static_cast<int32>(static_cast<int8>(bytes[i])));
			}
			return result;
		}
	} // namespace Unicode

	namespace detail
	{
		std::string NarrowTo(const StringView text, const char* codeSet)
		{
			return NarrowWith(text, [codeSet](const char16_t* utf16, const int units, char* out, const int outSize)
			                  { return platform::WideCharToMultiByteCodeSet(codeSet, utf16, units, out, outSize); });
		}

		String WidenFrom(const std::string_view bytes, const char* codeSet)
		{
			return WidenWith(bytes, [codeSet](const char* in, const int count, char16_t* out, const int outSize)
			                 { return platform::MultiByteToWideCharCodeSet(codeSet, in, count, out, outSize); });
		}
	} // namespace detail

	bool UTF8Decoder::put(const uint8 byte) noexcept
	{
		if (m_count == 4)
		{
			// Only reachable when pull() was not called after a true result; keep going all the same.
			drop(1);
		}
		m_buffer[m_count++] = byte;
		return step();
	}

	bool UTF8Decoder::pull() noexcept
	{
		return step();
	}

	bool UTF8Decoder::finish() noexcept
	{
		if (m_count == 0)
		{
			// Nothing buffered means nothing left to emit.
			return false;
		}
		if (step())
		{
			return true;
		}
		// A sequence still unfinished at the end gives U+FFFD and drops one byte; calling finish
		// until false drains the rest, one byte or one decoded sequence at a time.
		m_codePoint = Replacement;
		drop(1);
		return true;
	}

	bool UTF8Decoder::step() noexcept
	{
		if (m_count == 0)
		{
			return false;
		}
		char32 c = 0;
		const int n = DecodeUTF8(m_buffer, m_count, c);
		// Waits for more bytes without dropping any.
		if (n == Unfinished)
		{
			return false;
		}
		if (n == Malformed)
		{
			m_codePoint = Replacement;
			// Only the lead byte is dropped, so the bytes after it are tried again as a new start
			// by the next pull.
			drop(1);
		}
		else
		{
			m_codePoint = c;
			drop(static_cast<uint32>(n));
		}
		return true;
	}

	void UTF8Decoder::drop(const uint32 n) noexcept
	{
		// Shifts the remaining bytes left by n; every caller here passes n no larger than m_count.
		for (uint32 i = n; i < m_count; ++i)
		{
			m_buffer[i - n] = m_buffer[i];
		}
		m_count -= n;
	}
} // namespace orb
