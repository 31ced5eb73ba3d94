#pragma once
// The frame loop of a whole-engine test program: run frames until something holds, or for a while.
#include <Orbak.hpp>
#include <chrono>

namespace orbtest
{
	// Runs frames until the condition holds; false when the loop ends or after a minute.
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

	// Runs frames for the time on the wall clock (a stretch of silence, or of a looping sound).
	inline bool Hold(const double seconds)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>{seconds};
		return UpdateUntil([&] { return std::chrono::steady_clock::now() >= end; });
	}
} // namespace orbtest
