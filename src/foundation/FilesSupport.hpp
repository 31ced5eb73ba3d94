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
} // namespace orb::detail
