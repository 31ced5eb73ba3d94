#pragma once
// The one way tests collect a child process: its end awaited with a deadline, past which it is killed by its id;
// either way it is reaped, so no zombie outlives the test.
#include <sys/types.h>
#include <chrono>
#include <functional>
#include "WaitFor.hpp"

namespace orbtest
{
	struct ChildEnd
	{
		// As waitpid gives it.
		int status = 0;
		// The child was still running at the deadline and was killed.
		bool killed = false;
	};

	// Waits for the child's end, calling `meanwhile` between looks (to drain its pipes, so that it is not blocked
	// writing to them).
	ChildEnd ReapChild(pid_t pid, std::chrono::milliseconds deadline = WaitDeadline,
	                   const std::function<void()>& meanwhile = {});

	// Whether the child has ended, reaping it then (its status in `status`); never waits. A process that is no
	// child of ours (already reaped) counts as ended.
	bool ChildEnded(pid_t pid, int& status);
} // namespace orbtest
