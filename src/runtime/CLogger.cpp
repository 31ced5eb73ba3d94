/*
 * Collects log entries as HTML rows in memory and writes them out as a standalone page named after
 * the executable. Each accepted entry is echoed to the debugger output with its elapsed
 * milliseconds and tag. It is also appended as a row whose class picks its color. One mutex guards
 * the row buffer, the once-set and the error flag; the enabled flag and output level are atomics
 * read without it. The page is written on flushToFile and at destruction, and only when an error
 * entry has been logged.
 */
#include "CLogger.hpp"
#include <cstdio>
#include <string_view>
#include "foundation/FileSystem.hpp"
#include "foundation/Time.hpp"
#include "foundation/Unicode.hpp"
#include "platform/kernel32/Kernel.hpp"

namespace orb
{
	namespace
	{
		int64 NowMillisec() noexcept
		{
			return static_cast<int64>(Time::GetMillisec());
		}

		// The zero of every logger time, taken at load.
		const int64 g_loggerStartStamp = NowMillisec();

		// Indexed by the log level's value; the empty fifth tag and the "app" row class are also
		// used for any level past the end of the table.
		constexpr StringView Tags[8] = {U"[error] ", U"[fail] ", U"[warning] ", U"[script] ",
		                                U"",         U"[info] ", U"[debug] ",   U"[trace] "};

		constexpr std::string_view RowOpeners[8] = {
		    "<div class=\"error\">", "<div class=\"fail\">", "<div class=\"warning\">", "<div class=\"script\">",
		    "<div class=\"app\">",   "<div class=\"info\">", "<div class=\"debug\">",   "<div class=\"trace\">"};

		constexpr std::string_view PageHead =
		    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\" />\n<title>";

		constexpr std::string_view StyleBlock =
		    "</title>\n"
		    "<style>\n"
		    "body\t\t{ background-color: #f9f9f9; font-family: 'Segoe UI','メイリオ','Meiryo','ヒラギノ角ゴ Pro "
		    "W3','Hiragino Kaku Gothic Pro','Osaka','ＭＳ Ｐゴシック','MS PGothic','Arial',sans-serif; }\n"
		    "h2\t\t\t{ color: #333333; text-align: center; font-size: 28px; }\n"
		    "div\t\t\t{ font-size: 14px; line-height: 2; word-wrap: break-word; }\n"
		    "div.error\t{ padding-left: 14px; background: #f44336; color: #ffffff; }\n"
		    "div.fail\t{ padding-left: 14px; background: #ff9800; color: #ffffff; }\n"
		    "div.warning\t{ padding-left: 14px; background: #ff9800; color: #ffffff; }\n"
		    "div.script\t{ padding-left: 14px; background: #d9eeda; color: #333333; }\n"
		    "div.app\t\t{ padding-left: 14px; background: #ffffff; color: #333333; }\n"
		    "div.info\t{ padding-left: 14px; background: #e3f2fd; color: #333333; }\n"
		    "div.debug\t{ padding-left: 14px; background: #f5f5f5; color: #333333; }\n"
		    "div.trace\t{ padding-left: 14px; background: #f5f5f5; color: #333333; }\n"
		    "div.messages { margin: 0 10% 28px; padding: 0 0 28px; border: 1px solid; border-color: #dddddd; "
		    "border-radius: 2px; box-shadow: 0 1px 1px rgba(0,0,0,.05); }\n"
		    "</style>\n"
		    "</head>\n"
		    "<body>\n"
		    "<h2>";

		constexpr std::string_view MessagesOpen = "</h2>\n<div class=\"messages\">\n";
		constexpr std::string_view PageEnd = "</div>\n</body>\n</html>";

		// The executable's file name without directory and extension, from the module path as the system gives
		// it (empty when the path does not fit the buffer).
		String ProgramBaseName()
		{
			// GetModuleFileNameW returns the buffer size when it truncates, so a length of 1024 is
			// treated as a failure, the same as 0.
			WCHAR path[1024];
			const DWORD length = ::GetModuleFileNameW(nullptr, path, 1024);
			if (length == 0 || length >= 1024)
			{
				return {};
			}
			// Backslashes become slashes before the base name is taken; for example,
			// C:\Games\demo.exe gives demo.
			return FileSystem::BaseName(Unicode::FromWstring({path, length}).replaced(U'\\', U'/'));
		}

		// UTF-8 with byte-order mark; a line feed not after a carriage return is written as CR LF.
		class LogFileWriter
		{
		public:
			explicit LogFileWriter(const std::string& path) : m_file{std::fopen(path.c_str(), "wb")}
			{
				if (m_file)
				{
					std::fwrite("\xEF\xBB\xBF", 1, 3, m_file);
				}
			}
			~LogFileWriter()
			{
				if (m_file)
				{
					std::fclose(m_file);
				}
			}
			LogFileWriter(const LogFileWriter&) = delete;
			LogFileWriter& operator=(const LogFileWriter&) = delete;

			[[nodiscard]] bool isOpen() const noexcept { return m_file != nullptr; }

			void writeUTF8(const std::string_view bytes)
			{
				std::size_t from = 0;
				for (std::size_t i = 0; i < bytes.size(); ++i)
				{
					// m_previous carries over between calls, so a CR that ends one chunk and an LF
					// that starts the next stay a single CR LF. For example, "a\nb" writes "a",
					// then "\r", then "\nb", because from is left on the line feed.
					if (bytes[i] == '\n' && m_previous != '\r')
					{
						std::fwrite(bytes.data() + from, 1, i - from, m_file);
						std::fwrite("\r", 1, 1, m_file);
						from = i;
					}
					m_previous = bytes[i];
				}
				std::fwrite(bytes.data() + from, 1, bytes.size() - from, m_file);
			}

		private:
			std::FILE* m_file;
			char m_previous = 0;
		};
	} // namespace

	IOrbakLogger* IOrbakLogger::Create()
	{
		return new CLogger();
	}

	CLogger::CLogger()
	{
		m_onceIDs.max_load_factor(0.9f);
	}

	CLogger::~CLogger()
	{
		// Disabled first, so entries logged during shutdown are dropped and cannot change the
		// buffer while the page is written.
		m_enabled = false;
		writeFile();
	}

	void CLogger::setOutputLevel(const LogOutputLevel level)
	{
		m_outputLevel = level;
	}

	bool CLogger::accepts(const LogLevel level) const noexcept
	{
		const int32 l = static_cast<int32>(level);
		// Following the tag table's order, Verbose keeps every level, Normal keeps levels up to
		// [info] (0 to 5), and any other setting keeps levels up to [script] (0 to 3).
		switch (m_outputLevel.load(std::memory_order_relaxed))
		{
		case LogOutputLevel::Verbose:
			return true;
		case LogOutputLevel::Normal:
			return l <= 5;
		default:
			return l <= 3;
		}
	}

	void CLogger::write(const LogLevel level, const String& text)
	{
		if (!m_enabled || !accepts(level))
		{
			return;
		}
		// Measured before the lock is taken, from the stamp recorded when the module loaded.
		const int64 elapsed = NowMillisec() - g_loggerStartStamp;
		std::lock_guard lock{m_mutex};
		writeLocked(level, elapsed, text);
	}

	void CLogger::writeOnce(const LogLevel level, const uint32 messageID, const String& text)
	{
		if (!m_enabled || !accepts(level))
		{
			return;
		}
		const int64 elapsed = NowMillisec() - g_loggerStartStamp;
		std::lock_guard lock{m_mutex};
		// The ID is recorded only for entries that passed the enabled and level checks, so a
		// message filtered out now can still appear once later. A repeated ID is dropped for the
		// rest of the run.
		if (!m_onceIDs.insert(messageID).second)
		{
			return;
		}
		writeLocked(level, elapsed, text);
	}

	void CLogger::writeRawHTML(const std::string_view utf8)
	{
		if (!m_enabled)
		{
			return;
		}
		std::lock_guard lock{m_mutex};
		// Appended as given, with no escaping, timestamp or echo, and it never marks an error for
		// writeFile.
		m_buffer.append(utf8);
	}

	void CLogger::flushToFile()
	{
		writeFile();
	}

	void CLogger::writeLocked(const LogLevel level, const int64 elapsed, const String& text)
	{
		const auto index = static_cast<std::size_t>(level);
		// Levels outside the table are not among the named ones; they log without a tag, like App.
		const bool known = index < std::size(Tags);

		const std::string elapsedText = std::to_string(elapsed);
		// Example of an echo line: elapsed 1500 at warning level gives "1500: [warning] text"
		// followed by a line feed.
		const String echo =
		    Unicode::WidenAscii(elapsedText) + U": " + (known ? Tags[index] : StringView{}) + text + U"\n";
		::OutputDebugStringW(Unicode::ToWstring(echo).c_str());

		m_buffer.append(known ? RowOpeners[index] : RowOpeners[4]);
		m_buffer.append(elapsedText);
		m_buffer.append(": ");
		// The message is escaped before UTF-8 conversion so its text cannot form markup inside the
		// row.
		m_buffer.append(Unicode::ToUTF8(text.xmlEscaped()));
		m_buffer.append("</div>\n");

		if (level == LogLevel::Error)
		{
			// Only Error sets this flag; fail and warning entries on their own produce no file.
			m_errorSeen = true;
		}
	}

	void CLogger::writeFile()
	{
		{
			std::lock_guard lock{m_mutex};
			// Checked under the lock, which is then released while the path and title are built;
			// the buffer is locked again only while it is copied out.
			if (!m_errorSeen)
			{
				return;
			}
		}
		// The title is HTML; the file name is the plain name.
		const String base = ProgramBaseName();
		// The same title is written twice, once into the title element and once into the h2
		// heading.
		const std::string title = Unicode::ToUTF8(base.xmlEscaped() + U" Log");
		// Opened by a relative name in the working directory, overwriting any earlier page; an
		// empty base name gives "_log.html".
		LogFileWriter writer{Unicode::ToUTF8(base) + "_log.html"};
		if (!writer.isOpen())
		{
			return;
		}
		writer.writeUTF8(PageHead);
		writer.writeUTF8(title);
		writer.writeUTF8(StyleBlock);
		writer.writeUTF8(title);
		writer.writeUTF8(MessagesOpen);
		{
			std::lock_guard lock{m_mutex};
			writer.writeUTF8(m_buffer);
		}
		writer.writeUTF8(PageEnd);
	}
} // namespace orb
