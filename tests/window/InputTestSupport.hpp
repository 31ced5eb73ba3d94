/*
 * Supplies a logger that stores each written line as UTF-8, and a fixture that installs it through
 * the engine context's factory override before building the context. Tests read the lines through
 * log(), which casts the engine's logger back to RecordingLogger, so log() works only between
 * SetUp and TearDown.
 */
#pragma once
// An engine context whose logger keeps its lines, for the input components tested on their own.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "foundation/Unicode.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"

namespace orbtest
{
	class RecordingLogger final : public orb::IOrbakLogger
	{
	public:
		void setOutputLevel(orb::LogOutputLevel) override {}
		void write(orb::LogLevel, const orb::String& text) override
		{
			// The mutex serialises writes with count(), which takes the same lock.
			std::lock_guard lock{m_mutex};
			m_lines.push_back(orb::Unicode::ToUTF8(text));
		}
		void writeOnce(orb::LogLevel level, orb::uint32, const orb::String& text) override { write(level, text); }
		void writeRawHTML(std::string_view) override {}

		[[nodiscard]] std::size_t count(const std::string& line) const
		{
			std::lock_guard lock{m_mutex};
			// This counts exact, whole-line matches only.
			return static_cast<std::size_t>(std::count(m_lines.begin(), m_lines.end(), line));
		}

	private:
		mutable std::mutex m_mutex;
		std::vector<std::string> m_lines;
	};

	// Builds the context in SetUp (with the recording logger) and drops it in TearDown.
	class EngineWithLogger : public ::testing::Test
	{
	protected:
		static constexpr std::size_t LoggerSlot = 35;

		void SetUp() override
		{
			// The override must be in place before the context is made, or that context's logger
			// would not be the recording one.
			orb::EngineContext::SetFactoryOverride(
			    LoggerSlot, []() -> void* { return static_cast<orb::IOrbakLogger*>(new RecordingLogger()); });
			m_context = std::make_unique<orb::EngineContext>();
		}
		void TearDown() override
		{
			m_context.reset();
			// The context is dropped before the override is cleared, so the next test's context
			// starts from the default factory.
			orb::EngineContext::SetFactoryOverride(LoggerSlot, nullptr);
		}

		[[nodiscard]] RecordingLogger& log() const
		{
			return *static_cast<RecordingLogger*>(orb::detail::Engine<orb::IOrbakLogger>());
		}

		std::unique_ptr<orb::EngineContext> m_context;
	};
} // namespace orbtest
