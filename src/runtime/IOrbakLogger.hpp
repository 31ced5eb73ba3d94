#pragma once
#include <string_view>
#include "LogLevel.hpp"
#include "foundation/String.hpp"

namespace orb
{
	class IOrbakLogger
	{
	public:
		static IOrbakLogger* Create();

		// Writes the HTML log file when an error was logged.
		virtual ~IOrbakLogger() = default;
		virtual void setOutputLevel(LogOutputLevel level) = 0;
		virtual void write(LogLevel level, const String& text) = 0;
		// Writes only the first entry of each message ID that passes the filter.
		virtual void writeOnce(LogLevel level, uint32 messageID, const String& text) = 0;
		// Appended to the HTML log as it is: no escaping, no line end, no echo.
		virtual void writeRawHTML(std::string_view utf8) = 0;
		// Writes the HTML log file now when an error was logged, keeping every entry, so that a process that
		// ends through a fault does not lose the log that holds the error. Logging goes on afterwards.
		virtual void flushToFile() {}
	};
} // namespace orb
