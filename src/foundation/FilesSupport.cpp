#include "FilesSupport.hpp"
#include <atomic>
#include "Format.hpp"
#include "runtime/Logger.hpp"

namespace orb::detail
{
	void AppendPadded(String& out, const int64 value, const uint64 width)
	{
		out += ToString(value).padLeft(width, U'0');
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
