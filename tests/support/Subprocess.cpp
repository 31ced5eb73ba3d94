/*
 * Starts programs with posix_spawnp, giving each the test's environment merged with the given
 * entries. SpawnProgram hands back pipes for stdout and stderr, SpawnProgramToFile appends both
 * streams to one log file, and RunProgram runs a program to its end, collecting both streams under
 * a deadline. All three go through the one Spawn helper. RunProgram reaps the child with
 * ReapChild, so the child is reaped even when it has to be killed.
 */
#include <algorithm>
#include "Subprocess.hpp"
#include "ReapChild.hpp"
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orbtest
{
	namespace
	{
		// Starts the program with the file actions given; its id, or -1.
		pid_t Spawn(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env,
			const posix_spawn_file_actions_t& actions)
		{
			std::vector<std::string> envStrings;
			// A given entry replaces the inherited one of the same name (getenv would find the first); a bare name
			// only removes it.
			const auto given = [&env](const std::string_view entry) {
				// The name is the text before the first '=', or the whole entry when there is
				// none: "DISPLAY=:1" and "DISPLAY" both give "DISPLAY".
				const std::string_view name = entry.substr(0, entry.find('='));
				return std::any_of(env.begin(), env.end(), [name](const std::string& e) {
					return std::string_view{e}.substr(0, e.find('=')) == name;
				});
			};
			for (char** e = environ; *e; ++e)
			{
				if (!given(*e))
				{
					envStrings.emplace_back(*e);
				}
			}
			// Only entries with '=' are added, so a bare "DISPLAY" drops the inherited value and
			// adds nothing.
			std::copy_if(env.begin(), env.end(), std::back_inserter(envStrings),
			             [](const std::string& e) { return e.find('=') != std::string::npos; });
			// envp and argv point into envStrings and argStrings, which stay alive until
			// posix_spawnp returns.
			std::vector<char*> envp;
			for (auto& s : envStrings)
			{
				envp.push_back(s.data());
			}
			envp.push_back(nullptr);
			// argv[0] is the path itself; posix_spawnp searches PATH when the path has no slash.
			std::vector<std::string> argStrings{path};
			argStrings.insert(argStrings.end(), args.begin(), args.end());
			std::vector<char*> argv;
			for (auto& s : argStrings)
			{
				argv.push_back(s.data());
			}
			argv.push_back(nullptr);
			pid_t pid = 0;
			return posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
		}
	} // namespace

	int SpawnProgram(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env,
		const std::string& workingDirectory, int& outFd, int& errFd)
	{
		int outPipe[2], errPipe[2];
		if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
		{
			return -1;
		}
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		// The child's stdout and stderr become the write ends. The read ends are closed in the
		// child, so the parent sees end of file once the child's copies close.
		posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
		posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
		posix_spawn_file_actions_addclose(&actions, outPipe[0]);
		posix_spawn_file_actions_addclose(&actions, errPipe[0]);
		if (!workingDirectory.empty())
		{
			posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
		}
		const pid_t pid = Spawn(path, args, env, actions);
		posix_spawn_file_actions_destroy(&actions);
		// The parent drops its write ends whether or not the spawn worked; while it held them,
		// read would never report end of file.
		close(outPipe[1]);
		close(errPipe[1]);
		if (pid < 0)
		{
			close(outPipe[0]);
			close(errPipe[0]);
			return -1;
		}
		outFd = outPipe[0];
		errFd = errPipe[0];
		return pid;
	}

	int SpawnProgramToFile(const std::string& path, const std::vector<std::string>& args,
		const std::vector<std::string>& env, const std::string& logFile)
	{
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		// Opens fd 1 on the log in append mode and duplicates it to 2, so both streams share one
		// file and nothing needs draining.
		posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
		posix_spawn_file_actions_adddup2(&actions, 1, 2);
		const pid_t pid = Spawn(path, args, env, actions);
		posix_spawn_file_actions_destroy(&actions);
		return pid;
	}

	ProcessResult RunProgram(const std::string& path, const std::vector<std::string>& env, const int timeoutSeconds,
		const std::string& workingDirectory)
	{
		ProcessResult result;
		int outFd = -1, errFd = -1;
		const pid_t pid = SpawnProgram(path, {}, env, workingDirectory, outFd, errFd);
		if (pid < 0)
		{
			return result;
		}

		// The deadline is counted in whole seconds from time(); a pass of the loop ends at most
		// about 200 ms after it passes.
		const time_t deadline = time(nullptr) + timeoutSeconds;
		pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
		int open = 2;
		while (open > 0 && time(nullptr) < deadline)
		{
			// A poll timeout or an interrupted poll just goes round again to check the deadline.
			if (poll(fds, 2, 200) <= 0)
			{
				continue;
			}
			for (int i = 0; i < 2; ++i)
			{
				if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)))
				{
					char buf[4096];
					const ssize_t n = read(fds[i].fd, buf, sizeof(buf));
					if (n > 0)
					{
						(i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
					}
					else
					{
						// End of file or an error closes that stream; an fd of -1 makes poll skip
						// the entry from then on.
						close(fds[i].fd);
						fds[i].fd = -1;
						--open;
					}
				}
			}
		}
		// A stream still open at the deadline means the program is still going; it is killed here
		// and the note goes on err.
		if (open > 0)
		{
			kill(pid, SIGKILL);
			result.err += "\n[test: killed after waiting " + std::to_string(timeoutSeconds) + " s for the program to end]\n";
		}
		for (auto& fd : fds)
		{
			if (fd.fd >= 0)
			{
				close(fd.fd);
			}
		}
		// A program that closed its outputs may still be running: it has what is left of the time.
		const ChildEnd end = ReapChild(pid, std::chrono::seconds{std::max<time_t>(deadline - time(nullptr), 0)});
		// The note is added only when the streams had closed in time, so a program killed above
		// gets it once.
		if (end.killed && (open == 0))
		{
			result.err += "\n[test: killed after waiting " + std::to_string(timeoutSeconds) + " s for the program to end]\n";
		}
		const int status = end.status;
		if (WIFEXITED(status))
		{
			// The cast to signed char turns exit codes 128 to 255 negative: exit(255) gives -1.
			result.exitCode = static_cast<signed char>(WEXITSTATUS(status));
		}
		else if (WIFSIGNALED(status))
		{
			// A death by signal gives -1000 minus the signal: SIGKILL (9) gives -1009. In any
			// other case exitCode is left as ProcessResult sets it.
			result.exitCode = -1000 - WTERMSIG(status);
		}
		return result;
	}
}
