/*
 * Checks that CConsole moves a process's stdout and stdin onto its controlling terminal and back.
 * RunOnTerminal forks a child with forkpty, so the pseudo-terminal is the child's controlling
 * terminal. It then puts pipes over the child's stdout and stdin, so text reaches the terminal
 * only while the console is open. ChildRun opens and closes the console in a fixed order, printing
 * a marker and reading a line after each change. The parent feeds one line through the terminal
 * and one through the pipe, then collects both outputs until both end or 60 seconds pass. The
 * second test checks that without a controlling terminal open changes nothing.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "runtime/CConsole.hpp"
#include "support/ReapChild.hpp"

using namespace orb;

namespace
{
	// The child: stdout is a pipe, stdin another pipe, and its controlling terminal a pseudo-terminal.
	[[noreturn]] void ChildRun()
	{
		char line[64] = {};
		{
			CConsole console;
			console.open();
			// Opening a console that is already open must leave it working: "A-tty" is still
			// expected on the terminal.
			console.open();
			std::printf("A-tty\n");
			std::printf("got:%s", std::fgets(line, sizeof(line), stdin) ? line : "nothing\n");
			console.close();
			std::printf("B-pipe\n");
			std::printf("got:%s", std::fgets(line, sizeof(line), stdin) ? line : "nothing\n");
			console.open();
			std::printf("C-tty\n");
			console.close();
			std::printf("D-pipe\n");
			console.open();
			std::printf("E-tty\n");
		} // the destructor closes an open console
		std::printf("F-pipe\n");
		std::fflush(stdout);
		// _exit skips the atexit handlers and static destructors of this forked copy of the test
		// process, so stdout is flushed by hand just before.
		_exit(0);
	}

	struct Outputs
	{
		std::string terminal;
		std::string pipe;
		// -1 means the child has not been reaped yet; ChildEnded or ReapChild fill it in.
		int status = -1;
	};

	Outputs RunOnTerminal()
	{
		int outPipe[2];
		int inPipe[2];
		if (::pipe(outPipe) != 0 || ::pipe(inPipe) != 0)
		{
			// On failure the status stays -1, so WIFEXITED fails in the test.
			return {};
		}
		int master = -1;
		// forkpty gives the child the pseudo-terminal as controlling terminal and standard
		// streams; the dup2 calls then replace stdout and stdin with the pipes.
		const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
		if (pid == 0)
		{
			::dup2(outPipe[1], STDOUT_FILENO);
			::dup2(inPipe[0], STDIN_FILENO);
			::close(outPipe[0]);
			::close(inPipe[1]);
			ChildRun();
		}
		::close(outPipe[1]);
		::close(inPipe[0]);
		Outputs outputs;
		if (pid < 0)
		{
			return outputs;
		}
		const std::string typed = "typed\n";
		const std::string piped = "piped\n";
		(void)!::write(master, typed.data(), typed.size());
		(void)!::write(inPipe[1], piped.data(), piped.size());
		::close(inPipe[1]);

		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		bool pipeOpen = true;
		bool terminalOpen = true;
		while ((pipeOpen || terminalOpen) && std::chrono::steady_clock::now() < deadline)
		{
			// A negative descriptor makes poll skip that entry, so a stream that has ended is no
			// longer watched.
			pollfd fds[2] = {{pipeOpen ? outPipe[0] : -1, POLLIN, 0}, {terminalOpen ? master : -1, POLLIN, 0}};
			if (::poll(fds, 2, 1000) <= 0)
			{
				// Once the child is gone and the pipe is drained, nothing more will come from the terminal.
				if (!pipeOpen && orbtest::ChildEnded(pid, outputs.status))
				{
					terminalOpen = false;
				}
				continue;
			}
			char buffer[512];
			for (int i = 0; i < 2; ++i)
			{
				if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
				{
					continue;
				}
				const ssize_t n = ::read(fds[i].fd, buffer, sizeof(buffer));
				// End of file or a read error ends that stream; the terminal ends this way once
				// the child's side is gone.
				if (n <= 0)
				{
					(i == 0 ? pipeOpen : terminalOpen) = false;
					continue;
				}
				(i == 0 ? outputs.pipe : outputs.terminal).append(buffer, static_cast<std::size_t>(n));
			}
		}
		::close(outPipe[0]);
		::close(master);
		if (outputs.status == -1)
		{
			// Whatever is left of the 60-second deadline, clamped to zero, bounds the wait for the
			// child.
			const auto left = std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration{});
			outputs.status = orbtest::ReapChild(pid, std::chrono::duration_cast<std::chrono::milliseconds>(left)).status;
		}
		return outputs;
	}
} // namespace

TEST(Console, OutputAndInputMoveToTheTerminalAndBack)
{
	const Outputs outputs = RunOnTerminal();
	ASSERT_TRUE(WIFEXITED(outputs.status)) << outputs.status;
	EXPECT_EQ(WEXITSTATUS(outputs.status), 0);

	// An exact match: only the markers printed while the console is closed, plus the line sent
	// down the pipe.
	EXPECT_EQ(outputs.pipe, "B-pipe\ngot:piped\nD-pipe\nF-pipe\n");
	for (const char* expected : {"A-tty", "got:typed", "C-tty", "E-tty"})
	{
		EXPECT_NE(outputs.terminal.find(expected), std::string::npos) << expected << " in " << outputs.terminal;
	}
	// Nothing printed while the console is closed may reach the terminal.
	for (const char* unexpected : {"pipe"})
	{
		EXPECT_EQ(outputs.terminal.find(unexpected), std::string::npos) << unexpected << " in " << outputs.terminal;
	}
}

TEST(Console, WithoutTerminalNothingMoves)
{
	// setsid leaves the process without a controlling terminal: no console, and stdout stays a pipe.
	int outPipe[2];
	ASSERT_EQ(::pipe(outPipe), 0);
	const pid_t pid = ::fork();
	if (pid == 0)
	{
		::setsid();
		::dup2(outPipe[1], STDOUT_FILENO);
		CConsole console;
		console.open();
		std::printf("still-pipe\n");
		console.close();
		std::fflush(stdout);
		_exit(0);
	}
	::close(outPipe[1]);
	std::string text;
	char buffer[256];
	// Reads until end of file, which comes when the child exits, because the parent has already
	// closed its own write end.
	for (ssize_t n; (n = ::read(outPipe[0], buffer, sizeof(buffer))) > 0;)
	{
		text.append(buffer, static_cast<std::size_t>(n));
	}
	::close(outPipe[0]);
	orbtest::ReapChild(pid);
	EXPECT_EQ(text, "still-pipe\n");

	CConsole neverOpened; // its destructor does nothing
}
