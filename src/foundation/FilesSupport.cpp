/*
 * Converts and pads numbers for the time code and routes its log lines: FilesLog hands each line
 * to the test sink, if one is set, and then always to the engine Logger.
 */
#include "FilesSupport.hpp"
#include <atomic>
#include <cmath>
#include <limits>
#include "Format.hpp"
#include "runtime/Logger.hpp"

namespace orb::detail
{
	void AppendPadded(String& out, const int64 value, const uint64 width)
	{
		out += ToString(value).padLeft(width, U'0');
	}

	int64 SecondsToMicroseconds(const double seconds) noexcept
	{
		const double us = seconds * 1000000;
		constexpr int64 Largest = std::numeric_limits<int64>::max();
		if (std::isnan(us))
		{
			return 0;
		}
		if (us >= 9.2e18)
		{
			return Largest;
		}
		if (us <= -9.2e18)
		{
			return -Largest;
		}
		return static_cast<int64>(us);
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
		// The sink is loaded once into a local, so a concurrent SetFilesLogSink cannot change
		// which function is called between the test and the call.
		if (const FilesLogSink sink = g_sink)
		{
			sink(level, text);
		}
		Logger::Write((level == FilesLogLevel::Fail) ? LogLevel::Fail : LogLevel::Debug, text);
	}
} // namespace orb::detail
