/*
 * Collects a child's end without blocking, and after a deadline kills it by id and waits for it,
 * so every path reaps it.
 */
#include "ReapChild.hpp"
#include <sys/wait.h>
#include <cerrno>
#include <csignal>

namespace orbtest
{
	bool ChildEnded(const pid_t pid, int& status)
	{
		pid_t reaped = -1;
		do
		{
			reaped = ::waitpid(pid, &status, WNOHANG);
		} while ((reaped < 0) && (errno == EINTR));
		// ECHILD means the child was already collected elsewhere, so it counts as ended and
		// `status` is left unchanged.
		return (reaped == pid) || ((reaped < 0) && (errno == ECHILD));
	}

	ChildEnd ReapChild(const pid_t pid, const std::chrono::milliseconds deadline,
	                   const std::function<void()>& meanwhile)
	{
		ChildEnd end;
		if (pid <= 0)
		{
			// waitpid and kill would take these for every child or every process.
			return end;
		}
		const bool ended = WaitFor(
		    [&]
		    {
			    if (meanwhile)
			    {
				    meanwhile();
			    }
			    return ChildEnded(pid, end.status);
		    },
		    deadline);
		if (!ended)
		{
			::kill(pid, SIGKILL);
			// The blocking wait after SIGKILL retries on EINTR, so the killed child is still
			// reaped.
			while ((::waitpid(pid, &end.status, 0) < 0) && (errno == EINTR))
			{
			}
			end.killed = true;
		}
		return end;
	}
} // namespace orbtest
