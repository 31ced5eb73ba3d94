#pragma once
// Frame loops for whole-engine test programs: run frames until something holds, or for a stretch of wall time.
#include <Orbak.hpp>
#include <chrono>

namespace orbtest
{
	// Frames until the condition holds; false when the loop ends or after a minute.
	template <class Condition> bool UpdateUntil(Condition condition)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes{1};
		while (std::chrono::steady_clock::now() < deadline)
		{
			if (!orb::System::Update())
			{
				return false;
			}
			if (condition())
			{
				return true;
			}
		}
		return false;
	}

	// Frames for a stretch of wall-clock time (silence between sounds, a loop left running).
	inline bool Hold(const double seconds)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>{seconds};
		return UpdateUntil([&] { return std::chrono::steady_clock::now() >= end; });
	}
} // namespace orbtest
