/*
 * Converts between byte encodings and UTF-16 for the kernel32 entry points. Each call maps its
 * code page to a code set name, checks the arguments, and converts the whole input into a
 * std::string or std::u16string. It then copies the result out, or reports only its size. UTF-8
 * goes through the decoder here and Utf16ToUtf8. Every other code set goes through iconv, which
 * writes a replacement for each input unit it rejects. Failures set the last error and return 0.
 */
#include "platform/kernel32/CodePage.hpp"
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include "platform/kernel32/Process.hpp"
#include "platform/WideText.hpp"

// UTF-16LE is what iconv is asked for, and the results are read as native char16_t; the two agree
// only on little-endian hosts.
static_assert(std::endian::native == std::endian::little, "the iconv paths assume little-endian UTF-16");

namespace
{
	constexpr char16_t Replacement = 0xFFFD;

	[[nodiscard]] bool IsUTF8(const char* codeSet) noexcept
	{
		return (::strcasecmp(codeSet, "UTF-8") == 0) || (::strcasecmp(codeSet, "UTF8") == 0);
	}

	// Length of the valid UTF-8 sequence at p with `remaining` bytes (its code point in c), or 0 when malformed.
	int DecodeUTF8(const unsigned char* p, const std::size_t remaining, char32_t& c) noexcept
	{
		const unsigned char b = p[0];
		if (b < 0x80)
		{
			c = b;
			return 1;
		}
		// Bytes 0x80 to 0xBF are continuation bytes and cannot start a sequence. Bytes 0xF8 and up
		// start no sequence that Unicode allows.
		if (b < 0xC0 || b >= 0xF8)
		{
			return 0;
		}
		const int need = (b < 0xE0) ? 2 : (b < 0xF0) ? 3 : 4;
		if (remaining < static_cast<std::size_t>(need))
		{
			return 0;
		}
		c = b & ((need == 2) ? 0x1Fu : (need == 3) ? 0x0Fu : 0x07u);
		for (int i = 1; i < need; ++i)
		{
			if ((p[i] & 0xC0) != 0x80)
			{
				return 0;
			}
			c = (c << 6) | (p[i] & 0x3Fu);
		}
		constexpr char32_t Minimum[] = {0, 0, 0x80, 0x800, 0x10000};
		// Rejects overlong forms and values past U+10FFFF. For example, C0 80 decodes to 0 with
		// need 2, which is below 0x80, so it counts as malformed.
		return (c < Minimum[need] || c > 0x10FFFF) ? 0 : need;
	}

	std::u16string WidenUTF8(const std::string_view bytes)
	{
		std::u16string out;
		out.reserve(bytes.size());
		const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
		for (std::size_t i = 0; i < bytes.size();)
		{
			char32_t c = 0;
			const int n = DecodeUTF8(p + i, bytes.size() - i, c);
			// A malformed lead consumes one byte, so each bad byte gives one U+FFFD. A well-formed
			// encoded surrogate consumes its whole sequence and also gives just one U+FFFD.
			if (n == 0 || (c >= 0xD800 && c <= 0xDFFF))
			{
				out.push_back(Replacement);
				i += (n == 0) ? 1 : static_cast<std::size_t>(n);
			}
			else if (c >= 0x10000)
			{
				// For U+1F600: 0xD7C0 + (0x1F600 >> 10) = 0xD83D, and 0xDC00 | 0x200 = 0xDE00.
				// Adding 0xD7C0 already folds in the subtraction of 0x10000.
				out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
				out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
				i += static_cast<std::size_t>(n);
			}
			else
			{
				out.push_back(static_cast<char16_t>(c));
				i += static_cast<std::size_t>(n);
			}
		}
		return out;
	}

	// Runs iconv over the whole input; `onInvalid` decides what an unconvertible input unit becomes.
	template <class Out, class OnInvalid>
	bool IconvAll(const char* to, const char* from, const char* input, std::size_t inputBytes, std::size_t unitBytes,
	              Out& output, OnInvalid&& onInvalid)
	{
		const iconv_t cd = ::iconv_open(to, from);
		if (cd == reinterpret_cast<iconv_t>(-1))
		{
			return false;
		}
		using Unit = typename Out::value_type;
		char* in = const_cast<char*>(input);
		std::size_t inLeft = inputBytes;
		char chunk[1024];
		while (inLeft > 0)
		{
			char* out = chunk;
			std::size_t outLeft = sizeof(chunk);
			const std::size_t r = ::iconv(cd, &in, &inLeft, &out, &outLeft);
			// Output produced before any stop is kept. On E2BIG the full chunk has just been
			// appended, and the loop resumes with an empty chunk.
			output.append(reinterpret_cast<const Unit*>(chunk), (sizeof(chunk) - outLeft) / sizeof(Unit));
			if (r == static_cast<std::size_t>(-1))
			{
				if (errno == E2BIG)
				{
					continue;
				}
				// EILSEQ or EINVAL (a sequence cut off at the end): replace one input unit and go on.
				onInvalid(output);
				// unitBytes is 2 for UTF-16 input and 1 for byte input. A cut-off trailing piece
				// shorter than one unit is skipped whole, so the loop always ends.
				const std::size_t skip = (inLeft < unitBytes) ? inLeft : unitBytes;
				in += skip;
				inLeft -= skip;
			}
		}
		// Flush any shift state.
		char* out = chunk;
		std::size_t outLeft = sizeof(chunk);
		::iconv(cd, nullptr, nullptr, &out, &outLeft);
		output.append(reinterpret_cast<const Unit*>(chunk), (sizeof(chunk) - outLeft) / sizeof(Unit));
		::iconv_close(cd);
		return true;
	}

	std::optional<std::string> Narrow(const char* codeSet, const std::u16string_view wide)
	{
		if (IsUTF8(codeSet))
		{
			return orb::platform::Utf16ToUtf8(wide);
		}
		std::string result;
		// //TRANSLIT asks iconv to approximate characters the target lacks. Only what it still
		// cannot express becomes '?'.
		const std::string target = std::string{codeSet} + "//TRANSLIT";
		if (!IconvAll(target.c_str(), "UTF-16LE", reinterpret_cast<const char*>(wide.data()),
		              wide.size() * sizeof(char16_t), sizeof(char16_t), result,
		              [](std::string& out) { out.push_back('?'); }))
		{
			return std::nullopt;
		}
		return result;
	}

	std::optional<std::u16string> Widen(const char* codeSet, const std::string_view bytes)
	{
		if (IsUTF8(codeSet))
		{
			return WidenUTF8(bytes);
		}
		std::u16string result;
		if (!IconvAll("UTF-16LE", codeSet, bytes.data(), bytes.size(), 1, result,
		              [](std::u16string& out) { out.push_back(Replacement); }))
		{
			return std::nullopt;
		}
		return result;
	}

	int Fail(const DWORD error)
	{
		SetLastError(error);
		return 0;
	}

	// The input as a view: -1 means zero-terminated, terminator included; 0 and other negatives are invalid.
	template <class Unit> std::optional<std::basic_string_view<Unit>> Input(const Unit* text, const int count)
	{
		// A null text, a count of 0, and any negative count other than -1 are all rejected before
		// conversion.
		if (!text || count == 0 || count < -1)
		{
			return std::nullopt;
		}
		if (count > 0)
		{
			return std::basic_string_view<Unit>{text, static_cast<std::size_t>(count)};
		}
		// The +1 counts the terminator. So "ab" with a count of -1 is converted as three units,
		// and the output ends in its own terminator.
		return std::basic_string_view<Unit>{text, std::char_traits<Unit>::length(text) + 1};
	}

	// Hands a finished conversion to the caller's buffer, or only its size when the buffer count is 0.
	template <class Unit> int Deliver(const std::basic_string<Unit>& result, Unit* out, const int outCount)
	{
		// The size is returned as an int, so a longer result fails instead of wrapping.
		if (result.size() > static_cast<std::size_t>(INT_MAX))
		{
			return Fail(ERROR_ARITHMETIC_OVERFLOW);
		}
		const int size = static_cast<int>(result.size());
		if (outCount == 0)
		{
			return size;
		}
		if (size > outCount)
		{
			return Fail(ERROR_INSUFFICIENT_BUFFER);
		}
		result.copy(out, result.size());
		return size;
	}

	template <class Unit> bool ValidOutput(const Unit* out, const int outCount)
	{
		// A null buffer is allowed only with a count of 0, which is the size query.
		return outCount >= 0 && (out || outCount == 0);
	}

	std::string LocaleCodeSet()
	{
		std::string name = "UTF-8";
		if (const locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0)))
		{
			const char* s = ::nl_langinfo_l(CODESET, loc);
			// An empty name, or the C locale's ANSI_X3.4-1968, keeps the default UTF-8.
			if (s && *s && std::strcmp(s, "ANSI_X3.4-1968") != 0)
			{
				name = s;
			}
			::freelocale(loc);
		}
		return name;
	}

	const char* CodeSetOf(const UINT codePage)
	{
		switch (codePage)
		{
		// Both map to the same locale code set. Any other code page number returns null, which the
		// callers turn into ERROR_INVALID_PARAMETER.
		case CP_ACP:
		case CP_THREAD_ACP:
			return orb::platform::AnsiCodeSet();
		case CP_UTF8:
			return "UTF-8";
		default:
			return nullptr;
		}
	}
} // namespace

int MultiByteToWideChar(const UINT codePage, const DWORD flags, const LPCCH multiByte, const int multiByteCount,
                        const LPWSTR wide, const int wideCount)
{
	const char* codeSet = CodeSetOf(codePage);
	if (!codeSet)
	{
		return Fail(ERROR_INVALID_PARAMETER);
	}
	if (flags != 0)
	{
		return Fail(ERROR_INVALID_FLAGS);
	}
	return orb::platform::MultiByteToWideCharCodeSet(codeSet, multiByte, multiByteCount, wide, wideCount);
}

int WideCharToMultiByte(const UINT codePage, const DWORD flags, const LPCWCH wide, const int wideCount,
                        const LPSTR multiByte, const int multiByteCount, const LPCCH defaultChar,
                        const LPBOOL usedDefaultChar)
{
	const char* codeSet = CodeSetOf(codePage);
	// A default character and the used-default flag are not supported, so passing either one fails
	// rather than being ignored.
	if (!codeSet || defaultChar || usedDefaultChar)
	{
		return Fail(ERROR_INVALID_PARAMETER);
	}
	if (flags != 0)
	{
		return Fail(ERROR_INVALID_FLAGS);
	}
	return orb::platform::WideCharToMultiByteCodeSet(codeSet, wide, wideCount, multiByte, multiByteCount);
}

namespace orb::platform
{
	const char* AnsiCodeSet()
	{
		// Never destroyed, so that text converted during static destruction still has its code set.
		static const std::string* const codeSet = new std::string{LocaleCodeSet()};
		return codeSet->c_str();
	}

	int MultiByteToWideCharCodeSet(const char* codeSet, const LPCCH multiByte, const int multiByteCount,
	                               const LPWSTR wide, const int wideCount)
	{
		const auto input = Input(multiByte, multiByteCount);
		if (!codeSet || !input || !ValidOutput(wide, wideCount))
		{
			return Fail(ERROR_INVALID_PARAMETER);
		}
		// Widen returns nullopt only when iconv cannot open the named code set.
		const auto result = Widen(codeSet, *input);
		return result ? Deliver(*result, wide, wideCount) : Fail(ERROR_INVALID_PARAMETER);
	}

	int WideCharToMultiByteCodeSet(const char* codeSet, const LPCWCH wide, const int wideCount, const LPSTR multiByte,
	                               const int multiByteCount)
	{
		const auto input = Input(wide, wideCount);
		if (!codeSet || !input || !ValidOutput(multiByte, multiByteCount))
		{
			return Fail(ERROR_INVALID_PARAMETER);
		}
		const auto result = Narrow(codeSet, *input);
		return result ? Deliver(*result, multiByte, multiByteCount) : Fail(ERROR_INVALID_PARAMETER);
	}
} // namespace orb::platform
