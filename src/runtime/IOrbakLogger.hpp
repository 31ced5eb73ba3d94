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

		virtual ~IOrbakLogger() = default;
		virtual void setOutputLevel(LogOutputLevel level) = 0;
		virtual void write(LogLevel level, const String& text) = 0;
		virtual void writeOnce(LogLevel level, uint32 messageID, const String& text) = 0;
		virtual void writeRawHTML(std::string_view utf8) = 0;
	};
}
