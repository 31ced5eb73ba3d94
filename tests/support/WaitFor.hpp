#pragma once
// Waiting on a condition with a deadline, for tests whose answer comes from another thread or process.
#include <chrono>
#include <thread>

namespace orbtest
{
	// Polls until the condition holds (true) or the deadline passes (false).
	template <class Condition> bool WaitFor(Condition condition, std::chrono::seconds deadline = std::chrono::seconds{60})
	{
		const auto end = std::chrono::steady_clock::now() + deadline;
		while (!condition())
		{
			if (std::chrono::steady_clock::now() > end)
			{
				return false;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds{5});
		}
		return true;
	}
} // namespace orbtest
