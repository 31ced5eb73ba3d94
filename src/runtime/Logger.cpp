#include "Logger.hpp"
#include "EngineContext.hpp"
#include "IOrbakLogger.hpp"

namespace orb::Logger
{
	// Without an engine context there is nowhere to log: foundation code stays usable on its own.

	void Write(const LogLevel level, const String& text)
	{
		if (auto* logger = detail::Engine<IOrbakLogger>())
		{
			logger->write(level, text);
		}
	}

	void WriteApp(const String& text)
	{
		Write(LogLevel::App, text);
	}

	void WriteOnce(const LogLevel level, const uint32 messageID, const String& text)
	{
		if (auto* logger = detail::Engine<IOrbakLogger>())
		{
			logger->writeOnce(level, messageID, text);
		}
	}

	void WriteRawHTML(const std::string_view utf8)
	{
		if (auto* logger = detail::Engine<IOrbakLogger>())
		{
			logger->writeRawHTML(utf8);
		}
	}
} // namespace orb::Logger
