/*
 * Free functions that hand text to the engine's logger at a chosen level, plus one macro per level
 * that fills the level in.
 */
#pragma once
#include <string_view>
#include "LogLevel.hpp"
#include "foundation/String.hpp"

namespace orb::Logger
{
	// Each does nothing while no engine context exists.
	void Write(LogLevel level, const String& text);
	void WriteApp(const String& text);
	void WriteOnce(LogLevel level, uint32 messageID, const String& text);
	void WriteRawHTML(std::string_view utf8);
}

// The Script and App levels have no macro here; App text goes through WriteApp.
#define LOG_ERROR(S) ::orb::Logger::Write(::orb::LogLevel::Error, S)
#define LOG_FAIL(S) ::orb::Logger::Write(::orb::LogLevel::Fail, S)
#define LOG_WARNING(S) ::orb::Logger::Write(::orb::LogLevel::Warning, S)
#define LOG_INFO(S) ::orb::Logger::Write(::orb::LogLevel::Info, S)
#define LOG_DEBUG(S) ::orb::Logger::Write(::orb::LogLevel::Debug, S)
#define LOG_TRACE(S) ::orb::Logger::Write(::orb::LogLevel::Trace, S)
