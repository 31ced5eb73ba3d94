#include "CLogger.hpp"
#include <string>
#include "EngineContext.hpp"
#include "Logger.hpp"
#include "platform/Kernel.hpp"

namespace orb
{
	IOrbakLogger* IOrbakLogger::Create() { return new CLogger(); }

	CLogger::CLogger() = default;

	CLogger::~CLogger() = default;

	void CLogger::setOutputLevel(const LogOutputLevel level) { m_outputLevel = level; }

	void CLogger::write(const LogLevel level, const String& text)
	{
		const int32 l = static_cast<int32>(level);
		const int32 out = static_cast<int32>(m_outputLevel);
		if ((out == 2) ? false : (out == 1) ? (l > 5) : (l > 3))
		{
			return;
		}
		std::u16string wide;
		for (const char32 ch : text)
		{
			if (ch >= 0x10000)
			{
				wide.push_back(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
				wide.push_back(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
			}
			else
			{
				wide.push_back(static_cast<char16_t>(ch));
			}
		}
		wide.push_back(u'\n');
		std::lock_guard lock{m_mutex};
		::OutputDebugStringW(wide.c_str());
	}

	void CLogger::writeOnce(const LogLevel level, uint32, const String& text) { write(level, text); }

	void CLogger::writeRawHTML(std::string_view) {}

	void Logger::Write(const LogLevel level, const String& text)
	{
		if (auto* p = detail::Engine<IOrbakLogger>())
		{
			p->write(level, text);
		}
	}

	void Logger::WriteApp(const String& text) { Write(LogLevel::App, text); }

	void Logger::WriteOnce(const LogLevel level, const uint32 messageID, const String& text)
	{
		if (auto* p = detail::Engine<IOrbakLogger>())
		{
			p->writeOnce(level, messageID, text);
		}
	}

	void Logger::WriteRawHTML(const std::string_view utf8)
	{
		if (auto* p = detail::Engine<IOrbakLogger>())
		{
			p->writeRawHTML(utf8);
		}
	}
}
