#pragma once
// A whole-engine test program running beside the test, with its output readable while it runs, and the
// xdotool commands the tests drive the X display with.
#include <chrono>
#include <string>
#include <vector>
#include <sys/types.h>

namespace orbtest
{
	class RunningProgram
	{
	public:
		// An empty workingDirectory keeps the test's own.
		RunningProgram(const std::string& path, const std::vector<std::string>& env,
		               const std::string& workingDirectory = {});
		~RunningProgram();
		RunningProgram(const RunningProgram&) = delete;
		RunningProgram& operator=(const RunningProgram&) = delete;

		// Waits until stdout holds the text (at or after the offset `from`); false on timeout or when the program
		// ended first.
		bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds{20},
		                   std::size_t from = 0);
		// Waits for the end; the exit code, or -1000 after a timeout (the program is then killed).
		int wait(std::chrono::milliseconds timeout = std::chrono::seconds{20});
		void signal(int number);

		[[nodiscard]] const std::string& out();
		[[nodiscard]] const std::string& err();

	private:
		void drain(int timeoutMs);
		pid_t m_pid = -1;
		int m_out = -1;
		int m_err = -1;
		std::string m_outText;
		std::string m_errText;
		int m_exitCode = -1000;
		bool m_ended = false;
	};

	// Runs xdotool with the arguments (no shell); its standard output.
	std::string Xdotool(const std::vector<std::string>& args);
	// The first window whose title starts with the (ASCII, regex-free) prefix, waiting for it; empty when
	// none appears.
	std::string FindWindow(const std::string& titlePrefix, bool visibleOnly, std::chrono::milliseconds timeout);
} // namespace orbtest
