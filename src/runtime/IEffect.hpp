#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	// A short-lived effect written by the program, run by an effect list.
	class IEffect
	{
	public:
		virtual ~IEffect() = default;
		// t: seconds since the effect was added, scaled by its list's speed. False ends the effect.
		virtual bool update(double t) = 0;
	};
} // namespace orb
