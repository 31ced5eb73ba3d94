#pragma once
#include <string>
#include <string_view>
#include "String.hpp"

// Small helpers shared by the time, path, stream and text code.
namespace orb::detail
{
	// UTF-32 engine text <-> UTF-8 bytes for the OS; invalid code points become U+FFFD.
	[[nodiscard]] std::string ToUTF8(StringView s);
	[[nodiscard]] String FromUTF8(std::string_view s);

	// The ANSI code page of the process; on Linux that is the locale's, UTF-8.
	[[nodiscard]] std::string NarrowAnsi(StringView s);
	[[nodiscard]] String WidenAnsi(std::string_view s);
	[[nodiscard]] std::u16string UTF8ToUTF16(std::string_view s);

	// Byte-at-a-time UTF-8 decoder: put returns true once the collected bytes form a code point, or U+FFFD
	// after four bytes that do not.
	class UTF8ByteDecoder
	{
	public:
		bool put(uint8 byte) noexcept;
		[[nodiscard]] char32 get() const noexcept { return m_codePoint; }

	private:
		uint8 m_buffer[4] = {};
		uint32 m_count = 0;
		char32 m_codePoint = 0;
	};

	// Decimal digits of a value, "-" in front when negative.
	void AppendInt(String& out, int64 value);
	// Decimal digits zero-padded on the left to `width` (padding goes before a minus sign).
	void AppendPadded(String& out, int64 value, uint64 width);

	[[nodiscard]] String ToStringInt(int64 value);

	// ASCII-only lower case.
	[[nodiscard]] String LowercaseASCII(StringView s);
	[[nodiscard]] bool EqualsIgnoreCaseASCII(std::string_view a, std::string_view b) noexcept;

	// Size text for log lines: "1.5KiB", "10KiB", "0B".
	[[nodiscard]] String DataSizeText(int64 bytes);

	enum class FilesLogLevel
	{
		Fail,
		Debug,
	};

	// The one place where the time-and-files code writes log lines.
	void FilesLog(FilesLogLevel level, const String& text);

	// Tests observe the lines through this sink; nullptr removes it.
	using FilesLogSink = void (*)(FilesLogLevel level, const String& text);
	void SetFilesLogSink(FilesLogSink sink) noexcept;
} // namespace orb::detail
