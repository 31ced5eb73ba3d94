#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include "IOrbakLogger.hpp"
#include "foundation/Hash.hpp"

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
		void flushToFile() override;

	private:
		// UTF-8 rows of the HTML page's message list.
		std::string m_buffer;
		HashSet<uint32> m_onceIDs;
		std::mutex m_mutex;
		std::atomic<LogOutputLevel> m_outputLevel = LogOutputLevel::Normal;
		std::atomic<bool> m_enabled = true;
		bool m_errorSeen = false;

		[[nodiscard]] bool accepts(LogLevel level) const noexcept;
		// Echo and row of one entry; the caller holds the mutex.
		void writeLocked(LogLevel level, int64 elapsed, const String& text);
		void writeFile();
	};
} // namespace orb
