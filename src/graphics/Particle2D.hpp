#pragma once
#include <functional>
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

	// A particle's drawn size and colour from its start value and its total and remaining life time.
	using ParticleSizeCallback = std::function<float(float startSize, float totalLifeTime, float remainingLifeTime)>;
	using ParticleColorCallback =
	    std::function<Float4(const Float4& startColor, float totalLifeTime, float remainingLifeTime)>;
} // namespace orb
