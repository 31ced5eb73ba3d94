#pragma once
#include "foundation/PointVector.hpp"

namespace orb
{
	// One particle as the particle builder reads it (13 floats).
	struct Particle2D
	{
		Float2 pos;
		Float2 velocity;
		Float4 startColor;
		float startSize;
		float rotation;
		float angularVelocity;
		float totalLifeTime;
		float remainingLifeTime;
	};
	static_assert(sizeof(Particle2D) == 13 * sizeof(float));
} // namespace orb
