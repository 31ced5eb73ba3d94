/*
 * Runs a test program with piped stdout and stderr, adding what it writes to two strings that grow
 * for its whole run, and collects its end through ChildEnded or ReapChild. Every read goes through
 * Read, which polls both pipes and closes each one at end of file; both descriptors at -1 means
 * the program has closed its outputs. Beside the class are polling waits for test conditions, and
 * helpers that run xdotool to its end and parse what it prints.
 */
#include "support/RunningProgram.hpp"
#include "support/ReapChild.hpp"
#include "support/Subprocess.hpp"
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orbtest
{
	namespace
	{
		pid_t Spawn(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env,
		            int& out, int& err)
		{
			// No working-directory change for tools.
			return SpawnProgram(path, args, env, {}, out, err);
		}

		// Reads what is available on both pipes for up to timeoutMs; false once both are closed.
		bool Read(int& out, int& err, std::string& outText, std::string& errText, const int timeoutMs)
		{
			// poll skips an entry whose fd is -1, so a closed stream is left out.
			pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
			if (out < 0 && err < 0)
			{
				return false;
			}
			// Nothing within the timeout, or an interrupted poll, still counts as open.
			if (poll(fds, 2, timeoutMs) <= 0)
			{
				return true;
			}
			for (int i = 0; i < 2; ++i)
			{
				// POLLHUP without data makes read return 0, which closes that side below.
				if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)))
				{
					char buf[4096];
					const ssize_t n = read(fds[i].fd, buf, sizeof(buf));
					if (n > 0)
					{
						(i == 0 ? outText : errText).append(buf, static_cast<std::size_t>(n));
					}
					else
					{
						// End of file or a read error closes the descriptor and sets the caller's
						// variable to -1.
						close(fds[i].fd);
						(i == 0 ? out : err) = -1;
					}
				}
			}
			return true;
		}
	} // namespace

	namespace
	{
		std::string Seconds(const std::chrono::milliseconds duration)
		{
			// Truncated to whole seconds: 1500 ms gives "1 s".
			return std::to_string(duration.count() / 1000) + " s";
		}
	} // namespace

	::testing::AssertionResult WaitUntil(const std::string& what, const std::function<bool()>& condition,
	                                     const std::chrono::milliseconds timeout)
	{
		// The condition is checked every 50 ms.
		if (!WaitFor(condition, timeout, std::chrono::milliseconds{50}))
		{
			return ::testing::AssertionFailure() << "waited " << Seconds(timeout) << " for " << what;
		}
		return ::testing::AssertionSuccess();
	}

	::testing::AssertionResult RepeatUntil(const std::string& what, const std::function<void()>& action,
	                                       const std::function<bool()>& condition,
	                                       const std::chrono::milliseconds retryAfter,
	                                       const std::chrono::milliseconds timeout,
	                                       const std::chrono::milliseconds poll)
	{
		const auto deadline = std::chrono::steady_clock::now() + timeout;
		int attempts = 0;
		for (;;)
		{
			action();
			++attempts;
			// Each round waits retryAfter but never past the overall deadline: with a 10 s timeout
			// and a retryAfter of 4 s, the action runs at 0, 4 and 8 s, and the last round is cut
			// to 2 s.
			const auto retry = std::min(deadline, std::chrono::steady_clock::now() + retryAfter);
			while (std::chrono::steady_clock::now() < retry)
			{
				if (condition())
				{
					return ::testing::AssertionSuccess();
				}
				std::this_thread::sleep_for(poll);
			}
			// One last check after the round, so a condition that came true during the final sleep
			// is seen before acting again or failing.
			if (condition())
			{
				return ::testing::AssertionSuccess();
			}
			if (std::chrono::steady_clock::now() >= deadline)
			{
				return ::testing::AssertionFailure()
				       << "waited " << Seconds(timeout) << " (" << attempts << " attempts) for " << what;
			}
		}
	}

	RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& env,
	                               const std::string& workingDirectory)
	{
		m_pid = SpawnProgram(path, {}, env, workingDirectory, m_out, m_err);
		// A failed spawn counts as ended, so the destructor signals nothing and wait() returns the
		// default -1000.
		m_ended = (m_pid < 0);
	}

	RunningProgram::~RunningProgram()
	{
		if (!m_ended)
		{
			// A program still running is killed and reaped before its pipes are closed.
			kill(m_pid, SIGKILL);
			wait(std::chrono::seconds{5});
		}
		for (const int fd : {m_out, m_err})
		{
			if (fd >= 0)
			{
				close(fd);
			}
		}
	}

	void RunningProgram::drain(const int timeoutMs)
	{
		Read(m_out, m_err, m_outText, m_errText, timeoutMs);
	}

	::testing::AssertionResult RunningProgram::waitForOutput(const std::string& text,
	                                                         const std::chrono::milliseconds timeout,
	                                                         const std::size_t from)
	{
		const auto deadline = std::chrono::steady_clock::now() + timeout;
		// The search starts at `from`, so text written before that offset does not count.
		while (m_outText.find(text, from) == std::string::npos)
		{
			// Both streams closed: nothing more will be written.
			if (m_out < 0 && m_err < 0)
			{
				return ::testing::AssertionFailure() << "the program ended before writing \"" << text << "\"";
			}
			if (std::chrono::steady_clock::now() > deadline)
			{
				return ::testing::AssertionFailure()
				       << "waited " << Seconds(timeout) << " for the program to write \"" << text << "\"";
			}
			drain(50);
		}
		return ::testing::AssertionSuccess();
	}

	bool RunningProgram::hasOutput(const std::string& text, const std::chrono::milliseconds poll)
	{
		// Always read what is there: callers also look past an offset for text that was written before.
		drain(0);
		if (m_outText.find(text) == std::string::npos)
		{
			// The waiting read happens only while the text is missing, so text already there costs
			// no wait.
			drain(static_cast<int>(poll.count()));
		}
		return m_outText.find(text) != std::string::npos;
	}

	void RunningProgram::readOutput(const std::chrono::milliseconds poll)
	{
		drain(static_cast<int>(poll.count()));
	}

	bool RunningProgram::reap()
	{
		int status = 0;
		// Once the program has ended, the status is not collected again and the exit code stays as
		// it was.
		if (!m_ended && ChildEnded(m_pid, status))
		{
			m_ended = true;
			// Narrowed to signed char as in RunProgram; a death by signal gives -2000.
			m_exitCode = WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status)) : -2000;
		}
		return m_ended;
	}

	bool RunningProgram::hasEnded()
	{
		drain(0);
		return reap();
	}

	int RunningProgram::wait(const std::chrono::milliseconds timeout)
	{
		if (m_pid < 0)
		{
			return m_exitCode;
		}
		if (!m_ended)
		{
			// drain(20) between looks keeps the pipes emptied, so the program cannot block on a
			// full pipe while it is waited for.
			const ChildEnd end = ReapChild(m_pid, timeout, [this] { drain(20); });
			// Set even after a kill, since ReapChild reaps in both cases.
			m_ended = true;
			if (end.killed)
			{
				m_errText += "\n[test: killed after waiting " + Seconds(timeout) + " for the program to end]\n";
				// After a kill, -1000 is returned at once, without reading the rest of the output.
				return -1000;
			}
			m_exitCode = WIFEXITED(end.status) ? static_cast<signed char>(WEXITSTATUS(end.status)) : -2000;
		}
		// Once the program has ended, reads until both pipes report end of file, so out() and
		// err() hold everything it wrote.
		while (Read(m_out, m_err, m_outText, m_errText, 0) && (m_out >= 0 || m_err >= 0))
		{
		}
		return m_exitCode;
	}

	void RunningProgram::signal(const int number)
	{
		// A program that has ended is never signalled, since the system may reuse a reaped id.
		if (!m_ended)
		{
			kill(m_pid, number);
		}
	}

	// Only what has been read so far; hasOutput, readOutput, hasEnded or wait read more.
	const std::string& RunningProgram::out()
	{
		return m_outText;
	}

	const std::string& RunningProgram::err()
	{
		return m_errText;
	}

	std::string Xdotool(const std::vector<std::string>& args)
	{
		return RunTool("xdotool", args);
	}

	std::string RunTool(const std::string& tool, const std::vector<std::string>& args)
	{
		int out = -1, err = -1;
		// No extra environment: the tool inherits the test's.
		const pid_t pid = Spawn(tool, args, {}, out, err);
		if (pid < 0)
		{
			return {};
		}
		std::string outText, errText;
		// Reads in 100 ms steps until the tool closes both streams, then reaps it with the default
		// deadline.
		while (Read(out, err, outText, errText, 100) && (out >= 0 || err >= 0))
		{
		}
		ReapChild(pid);
		return outText;
	}

	void MovePointer(const std::string& window, const int x, const int y)
	{
		// The absolute move stops one pixel short and the relative one finishes it: (100, 50) goes
		// to (99, 49), then by (1, 1) to (100, 50).
		Xdotool({"mousemove", "--window", window, std::to_string(x - 1), std::to_string(y - 1), "mousemove_relative",
		         "1", "1"});
	}

	WindowGeometry GetWindowGeometry(const std::string& window)
	{
		WindowGeometry g;
		// With --shell, xdotool prints lines such as "X=10". Other names are skipped, and atoi
		// gives 0 for a value that is not a number.
		std::istringstream shell{Xdotool({"getwindowgeometry", "--shell", window})};
		for (std::string line; std::getline(shell, line);)
		{
			const auto equals = line.find('=');
			if (equals == std::string::npos)
			{
				continue;
			}
			const std::string name = line.substr(0, equals);
			int* field = (name == "X")        ? &g.x
			             : (name == "Y")      ? &g.y
			             : (name == "WIDTH")  ? &g.width
			             : (name == "HEIGHT") ? &g.height
			                                  : nullptr;
			if (field)
			{
				*field = std::atoi(line.c_str() + equals + 1);
			}
		}
		return g;
	}

	std::string UnservedDisplay()
	{
		// A server holds its number's lock file and socket while it runs.
		int n = 7777;
		while (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
		       std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
		{
			++n;
		}
		return ":" + std::to_string(n);
	}

	namespace
	{
		// Polls xdotool for the window until it appears, the deadline passes or `gone` says nothing will come.
		std::string SearchWindow(const std::string& titlePrefix, const bool visibleOnly,
		                         const std::chrono::milliseconds timeout, const std::function<bool()>& gone)
		{
			const auto deadline = std::chrono::steady_clock::now() + timeout;
			for (;;)
			{
				std::vector<std::string> args{"search"};
				if (visibleOnly)
				{
					args.push_back("--onlyvisible");
				}
				// "^" anchors xdotool's pattern at the start of the title.
				args.insert(args.end(), {"--name", "^" + titlePrefix});
				const std::string found = Xdotool(args);
				if (!found.empty())
				{
					// Only the first id of the newline-separated list.
					return found.substr(0, found.find('\n'));
				}
				// The deadline and gone() are checked only after a failed search, so a window that
				// appears at the last moment is still returned.
				if (std::chrono::steady_clock::now() > deadline || gone())
				{
					return {};
				}
				std::this_thread::sleep_for(std::chrono::milliseconds{100});
			}
		}
	} // namespace

	std::string FindWindow(const std::string& titlePrefix, const bool visibleOnly,
	                       const std::chrono::milliseconds timeout)
	{
		// Never gives up before the timeout.
		return SearchWindow(titlePrefix, visibleOnly, timeout, [] { return false; });
	}

	std::string RunningProgram::findWindow(const std::string& titlePrefix, const bool visibleOnly,
	                                       const std::chrono::milliseconds timeout)
	{
		// hasEnded also drains the pipes, so a program that writes a lot while starting is not
		// blocked by them.
		return SearchWindow(titlePrefix, visibleOnly, timeout, [this] { return hasEnded(); });
	}
} // namespace orbtest
