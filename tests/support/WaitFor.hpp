#pragma once
// The one way tests wait: poll a condition until it holds or a deadline passes, for answers that come from
// another thread or process.
#include <chrono>
#include <thread>

namespace orbtest
{
	// How long a test waits for anything a program or thread does: long enough for a machine busy with other
	// tests, so that only a real fault runs into it.
	inline constexpr std::chrono::milliseconds WaitDeadline = std::chrono::seconds{90};

	// Polls until the condition holds (true) or the deadline passes (false).
	template <class Condition>
	bool WaitFor(Condition condition, const std::chrono::milliseconds deadline = WaitDeadline,
	             const std::chrono::milliseconds poll = std::chrono::milliseconds{5})
	{
		const auto end = std::chrono::steady_clock::now() + deadline;
		while (!condition())
		{
			if (std::chrono::steady_clock::now() > end)
			{
				return false;
			}
			std::this_thread::sleep_for(poll);
		}
		return true;
	}
} // namespace orbtest
