#pragma once
#include "String.hpp"

// Small helpers shared by the time, path, stream and text code.
namespace orb::detail
{
	// Decimal digits zero-padded on the left to `width` (padding goes before a minus sign).
	void AppendPadded(String& out, int64 value, uint64 width);

	// Seconds to whole microseconds, truncated; NaN gives 0 and values beyond int64 saturate.
	[[nodiscard]] int64 SecondsToMicroseconds(double seconds) noexcept;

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
