/*
 * InTempDirectory gives each test a fresh current directory named after the process id and the
 * test, and overrides the program path to /opt/games/Sample.exe. TearDown undoes both and deletes
 * the folder. DebugCapture sends debug output into its string while it lives. CaptureDebugOutput
 * runs a callable under one and returns what it collected.
 */
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include "platform/kernel32/Kernel.hpp"

namespace orb::test
{
	// Runs a test in a fresh current directory with a fixed program path, so a log file lands in a known place.
	class InTempDirectory : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_previous = std::filesystem::current_path();
			m_dir = std::filesystem::temp_directory_path() /
			        ("orbak_" + std::to_string(::getpid()) + "_" +
			         ::testing::UnitTest::GetInstance()->current_test_info()->name());
			// A folder left over under the same process id and test name is removed first.
			std::filesystem::remove_all(m_dir);
			std::filesystem::create_directories(m_dir);
			std::filesystem::current_path(m_dir);
			platform::SetModulePathOverride("/opt/games/Sample.exe");
		}

		void TearDown() override
		{
			// An empty path clears the override.
			platform::SetModulePathOverride("");
			std::filesystem::current_path(m_previous);
			std::filesystem::remove_all(m_dir);
		}

		static std::string ReadFile(const std::filesystem::path& path)
		{
			std::ifstream in{path, std::ios::binary};
			return {std::istreambuf_iterator<char>{in}, {}};
		}

		std::filesystem::path logPath() const { return m_dir / "Sample_log.html"; }

		std::filesystem::path m_previous;
		std::filesystem::path m_dir;
	};

	// Collects the debugger output while it lives.
	struct DebugCapture
	{
		std::string text;
		DebugCapture()
		{
			// The hook captures this, so the object must not move; copying is deleted for that
			// reason.
			platform::SetDebugOutputHook([this](const std::string_view s) { text.append(s); });
		}
		~DebugCapture() { platform::SetDebugOutputHook(nullptr); }
		DebugCapture(const DebugCapture&) = delete;
		DebugCapture& operator=(const DebugCapture&) = delete;
	};

	template <class F> std::string CaptureDebugOutput(F&& f)
	{
		DebugCapture capture;
		f();
		return capture.text;
	}
} // namespace orb::test
