#pragma once
#include <mutex>
#include "IOrbakLogger.hpp"

namespace orb
{
	class CLogger final : public IOrbakLogger
	{
	public:
		CLogger();
		~CLogger() override;
		void setOutputLevel(LogOutputLevel level) override;
		void write(LogLevel level, const String& text) override;
		void writeOnce(LogLevel level, uint32 messageID, const String& text) override;
		void writeRawHTML(std::string_view utf8) override;

	private:
		std::mutex m_mutex;
		LogOutputLevel m_outputLevel = LogOutputLevel::Normal;
	};
}
