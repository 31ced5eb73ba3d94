/*
 * Tests CLogger, which echoes entries at or above its output level to the debug output and keeps
 * HTML rows for a log page named after the program. The page is only written when an Error entry
 * exists, at flushToFile or at destruction. A later write replaces the page with all rows so far.
 * Echo captures the debug output of a callback, and StripTimes replaces the leading
 * elapsed-milliseconds number of each line or row with T so texts compare exactly. Each fixture
 * test runs in its own temporary directory, where logPath() names the page.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>
#include "RuntimeTestSupport.hpp"
#include "runtime/CLogger.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

using namespace orb;
namespace fs = std::filesystem;

namespace
{
	using LoggerTest = test::InTempDirectory;

	template <class F> std::string Echo(F&& f)
	{
		return test::CaptureDebugOutput(std::forward<F>(f));
	}

	std::string StripTimes(const std::string& text)
	{
		// A number, optionally negative, followed by ": " at the start of a line or right after
		// '>' is a time stamp. "12: [info] x" becomes "T: [info] x", and "<div class="info">12: x"
		// keeps its tag.
		return std::regex_replace(text, std::regex{R"((^|>)-?\d+: )", std::regex::multiline}, "$1T: ");
	}
} // namespace

TEST_F(LoggerTest, OutputLevelDecidesWhichLevelsAreEchoed)
{
	struct Case
	{
		int32 outputLevel;
		std::string expected;
	};
	// Levels 0 to 7 are written in order, each with its own digit as text. Level 4 is the only one
	// echoed without a tag.
	const std::string low = "T: [error] 0\nT: [fail] 1\nT: [warning] 2\nT: [script] 3\n";
	const std::string normal = low + "T: 4\nT: [info] 5\n";
	const std::string all = normal + "T: [debug] 6\nT: [trace] 7\n";
	// Levels 3 and -1 are outside 0 to 2 and echo the same as 0.
	const Case cases[] = {{0, low}, {1, normal}, {2, all}, {3, low}, {-1, low}};

	for (const auto& c : cases)
	{
		CLogger logger;
		logger.setOutputLevel(static_cast<LogOutputLevel>(c.outputLevel));
		const std::string echo = Echo(
		    [&]
		    {
			    for (int32 level = 0; level <= 7; ++level)
			    {
				    logger.write(static_cast<LogLevel>(level), String(1, U'0' + level));
			    }
		    });
		EXPECT_EQ(StripTimes(echo), c.expected) << "output level " << c.outputLevel;
	}
}

TEST_F(LoggerTest, NoFileWithoutAnErrorEntry)
{
	{
		CLogger logger;
		Echo(
		    [&]
		    {
			    logger.write(LogLevel::Fail, U"fail");
			    logger.write(LogLevel::Warning, U"warning");
			    logger.write(LogLevel::Info, U"info");
		    });
	}
	// Fail, Warning and Info entries alone never create the file.
	EXPECT_FALSE(fs::exists(logPath()));
}

TEST_F(LoggerTest, ErrorEntryWritesTheWholePageAtDestruction)
{
	{
		CLogger logger;
		Echo(
		    [&]
		    {
			    logger.write(LogLevel::Info, U"before");
			    logger.writeRawHTML("<hr width=\"99%\">");
			    // In the file, < & ' and " become entities, while the raw HTML is written as given
			    // in front of the next row.
			    logger.write(LogLevel::App, U"a<b & 'c' \"d\" é😀");
			    logger.write(LogLevel::Error, U"boom");
		    });
	}
	const std::string page = ReadFile(logPath());
	ASSERT_FALSE(page.empty());

	EXPECT_EQ(page.substr(0, 3), "\xEF\xBB\xBF");
	EXPECT_EQ(std::regex_search(page, std::regex{"[^\r]\n"}), false) << "every line ends with CR LF";
	EXPECT_NE(page.find("<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n<meta charset=\"UTF-8\" />\r\n"
	                    "<title>Sample Log</title>\r\n<style>\r\nbody\t\t{ background-color: #f9f9f9;"),
	          std::string::npos);
	EXPECT_NE(page.find("'ＭＳ Ｐゴシック','MS PGothic','Arial',sans-serif; }\r\n"), std::string::npos);
	EXPECT_NE(page.find("div.messages { margin: 0 10% 28px; padding: 0 0 28px; border: 1px solid; "
	                    "border-color: #dddddd; border-radius: 2px; box-shadow: 0 1px 1px rgba(0,0,0,.05); }\r\n"
	                    "</style>\r\n</head>\r\n<body>\r\n<h2>Sample Log</h2>\r\n<div class=\"messages\">\r\n"),
	          std::string::npos);

	// 24 is the length of "<div class=\"messages\">\r\n", so rows starts at the first entry.
	const std::string rows = StripTimes(page.substr(page.find("<div class=\"messages\">\r\n") + 24));
	EXPECT_EQ(rows, "<div class=\"info\">T: before</div>\r\n"
	                "<hr width=\"99%\"><div class=\"app\">T: a&lt;b &amp; &apos;c&apos; &quot;d&quot; é😀</div>\r\n"
	                "<div class=\"error\">T: boom</div>\r\n"
	                "</div>\r\n</body>\r\n</html>");
}

TEST_F(LoggerTest, EchoKeepsTheTextUnescaped)
{
	CLogger logger;
	const std::string echo = Echo(
	    [&]
	    {
		    logger.write(LogLevel::Warning, U"x < y && \"z\"");
		    logger.write(LogLevel::App, U"plain 😀");
	    });
	// The echo is the text as written, without the HTML escaping the file uses.
	EXPECT_EQ(StripTimes(echo), "T: [warning] x < y && \"z\"\nT: plain 😀\n");
}

TEST_F(LoggerTest, ElapsedTimeIsMillisecondsSinceLoad)
{
	CLogger logger;
	const std::string echo = Echo([&] { logger.write(LogLevel::Info, U"t"); });
	std::smatch m;
	ASSERT_TRUE(std::regex_match(echo, m, std::regex{R"((\d+): \[info\] t\n)"}));
	EXPECT_GE(std::stoll(m[1]), 0);
}

TEST_F(LoggerTest, WriteOnceWritesTheFirstAcceptedEntryOfAnID)
{
	CLogger logger;
	const std::string echo = Echo(
	    [&]
	    {
		    // A filtered entry does not use up its ID. After ID 7's first accepted entry, later
		    // ones with that ID are dropped even at Error level, while ID 8 is counted separately.
		    logger.writeOnce(LogLevel::Debug, 7, U"filtered: leaves the ID free");
		    logger.writeOnce(LogLevel::Warning, 7, U"first");
		    logger.writeOnce(LogLevel::Error, 7, U"second");
		    logger.writeOnce(LogLevel::Warning, 8, U"other id");
	    });
	EXPECT_EQ(StripTimes(echo), "T: [warning] first\nT: [warning] other id\n");
}

TEST_F(LoggerTest, ProgramNameIsEscapedInTheTitleOnly)
{
	// The page's file name is the program's file name without its extension plus "_log.html". '&'
	// is kept in the file name but escaped in the title and the heading.
	platform::SetModulePathOverride("/opt/games/Tom&Jerry.v2.exe");
	{
		CLogger logger;
		Echo([&] { logger.write(LogLevel::Error, U"e"); });
	}
	const fs::path path = m_dir / "Tom&Jerry.v2_log.html";
	ASSERT_TRUE(fs::exists(path));
	const std::string page = ReadFile(path);
	EXPECT_NE(page.find("<title>Tom&amp;Jerry.v2 Log</title>"), std::string::npos);
	EXPECT_NE(page.find("<h2>Tom&amp;Jerry.v2 Log</h2>"), std::string::npos);
}

TEST_F(LoggerTest, FlushToFileKeepsEntriesAndLoggingGoesOn)
{
	{
		CLogger logger;
		Echo(
		    [&]
		    {
			    // With no Error entry yet, flushing writes nothing.
			    logger.flushToFile();
			    EXPECT_FALSE(fs::exists(logPath())) << "nothing to report yet";

			    logger.write(LogLevel::Error, U"fault");
			    logger.flushToFile();
		    });
		// The flushed page is already complete, closing tags included, while the logger keeps
		// running.
		const std::string flushed = StripTimes(ReadFile(logPath()));
		EXPECT_NE(flushed.find("T: fault</div>\r\n</div>\r\n</body>\r\n</html>"), std::string::npos) << flushed;

		Echo([&] { logger.write(LogLevel::Info, U"after"); });
	}
	// Destruction writes the page again with the later Info row after the earlier Error row, and
	// no escaped angle bracket appears in it.
	const std::string page = StripTimes(ReadFile(logPath()));
	EXPECT_NE(page.find("<div class=\"error\">T: fault</div>\r\n<div class=\"info\">T: after</div>\r\n</div>"),
	          std::string::npos);
	EXPECT_EQ(page.find("&lt;"), std::string::npos);
}

TEST_F(LoggerTest, ConcurrentWritersNeverInterleaveRows)
{
	constexpr int Threads = 4;
	constexpr int PerThread = 200;
	{
		CLogger logger;
		Echo(
		    [&]
		    {
			    std::vector<std::thread> threads;
			    for (int t = 0; t < Threads; ++t)
			    {
				    threads.emplace_back(
				        [&logger, t]
				        {
					        for (int i = 0; i < PerThread; ++i)
					        {
						        // Each thread writes rows of 40 copies of its own letter. A row
						        // mixed from two threads would not match the pattern, so the count
						        // must reach 4 × 200 = 800.
						        logger.write(LogLevel::Error, String(40, U'a' + t));
					        }
				        });
			    }
			    for (auto& th : threads)
			    {
				    th.join();
			    }
		    });
	}
	const std::string page = ReadFile(logPath());
	const std::regex row{R"(<div class="error">\d+: (a{40}|b{40}|c{40}|d{40})</div>\r\n)"};
	EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), row), std::sregex_iterator()),
	          Threads * PerThread);
}

TEST(LoggerFacade, CallsWithoutAnEngineDoNothing)
{
	// Runs without a fixture or engine, so no logger is registered and the facade calls produce no
	// output.
	ASSERT_EQ(detail::Engine<IOrbakLogger>(), nullptr);
	const std::string echo = Echo(
	    []
	    {
		    Logger::Write(LogLevel::Error, U"lost");
		    Logger::WriteApp(U"lost");
		    Logger::WriteOnce(LogLevel::Error, 1, U"lost");
		    Logger::WriteRawHTML("<hr>");
	    });
	EXPECT_EQ(echo, "");
}

TEST_F(LoggerTest, AFileThatCannotBeCreatedIsSkipped)
{
	// With a directory where the page should go, writing fails without throwing, and the directory
	// is left empty.
	fs::create_directory(logPath()); // a directory in the file's place
	{
		CLogger logger;
		Echo(
		    [&]
		    {
			    logger.write(LogLevel::Error, U"nowhere to go");
			    logger.flushToFile();
		    });
	}
	EXPECT_TRUE(fs::is_directory(logPath()));
	EXPECT_TRUE(fs::is_empty(logPath()));
}
