#pragma once
// A whole-engine test program running beside the test, with its output readable while it runs, the one way
// tests wait for what a program does, and the xdotool commands the tests drive the X display with.
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>
#include "WaitFor.hpp"

namespace orbtest
{
	// Polls the condition until it holds; the failure names what was awaited and for how long.
	::testing::AssertionResult WaitUntil(const std::string& what, const std::function<bool()>& condition,
	                                     std::chrono::milliseconds timeout = WaitDeadline);
	// Does the action and waits up to `retryAfter` for the condition, again and again until it holds: for input
	// that a busy program can miss (a press and release between two of its frames). The condition is polled every
	// `poll`.
	::testing::AssertionResult RepeatUntil(const std::string& what, const std::function<void()>& action,
	                                       const std::function<bool()>& condition,
	                                       std::chrono::milliseconds retryAfter,
	                                       std::chrono::milliseconds timeout = WaitDeadline,
	                                       std::chrono::milliseconds poll = std::chrono::milliseconds{50});

	class RunningProgram
	{
	public:
		// An empty workingDirectory keeps the test's own.
		RunningProgram(const std::string& path, const std::vector<std::string>& env,
		               const std::string& workingDirectory = {});
		~RunningProgram();
		RunningProgram(const RunningProgram&) = delete;
		RunningProgram& operator=(const RunningProgram&) = delete;

		// Waits until stdout holds the text (at or after the offset `from`); the failure says what was awaited and
		// whether the program ended first.
		::testing::AssertionResult waitForOutput(const std::string& text, std::chrono::milliseconds timeout = WaitDeadline,
		                                         std::size_t from = 0);
		// Whether stdout holds the text, after reading what the program has written (waiting up to `poll` for more
		// while the text is missing).
		bool hasOutput(const std::string& text, std::chrono::milliseconds poll = std::chrono::milliseconds{50});
		// Reads what the program wrote to either stream within `poll`, for tests that watch err().
		void readOutput(std::chrono::milliseconds poll = std::chrono::milliseconds{50});
		// FindWindow for this program's window: empty as soon as the program has ended without one (a program that
		// finds no display ends at once, saying so on err()).
		std::string findWindow(const std::string& titlePrefix, bool visibleOnly,
		                       std::chrono::milliseconds timeout = WaitDeadline);
		// Whether the program has ended (it is not waited for).
		bool hasEnded();
		// Waits for the end; the exit code, or -1000 after a timeout (the program is then killed and err() says so).
		int wait(std::chrono::milliseconds timeout = WaitDeadline);
		void signal(int number);

		[[nodiscard]] const std::string& out();
		[[nodiscard]] const std::string& err();

	private:
		void drain(int timeoutMs);
		// Collects the exit status if the program has ended.
		bool reap();
		pid_t m_pid = -1;
		int m_out = -1;
		int m_err = -1;
		std::string m_outText;
		std::string m_errText;
		int m_exitCode = -1000;
		bool m_ended = false;
	};

	// Runs a tool found on PATH with the arguments (no shell) to its end; its standard output.
	std::string RunTool(const std::string& tool, const std::vector<std::string>& args);
	// Runs xdotool with the arguments (no shell); its standard output.
	std::string Xdotool(const std::vector<std::string>& args);
	// Puts the pointer at the window's client position: an absolute xdotool move, ended by a relative one so that
	// the last step is ordinary device motion.
	void MovePointer(const std::string& window, int x, int y);
	// The window's position on the root and its size, as xdotool reports them (all 0 for an unknown window).
	struct WindowGeometry
	{
		int x = 0, y = 0, width = 0, height = 0;
	};
	WindowGeometry GetWindowGeometry(const std::string& window);
	// An X display name (":N") that no server on this machine serves.
	std::string UnservedDisplay();
	// The first window whose title starts with the (ASCII, regex-free) prefix, waiting for it; empty when
	// none appears.
	std::string FindWindow(const std::string& titlePrefix, bool visibleOnly,
	                       std::chrono::milliseconds timeout = WaitDeadline);
} // namespace orbtest
