#pragma once
// The phase a scene manager is in.
#include "foundation/Types.hpp"

namespace orb
{
	enum class SceneTransition : int32
	{
		// No scene has started yet.
		None = 0,
		FadeIn = 1,
		Active = 2,
		FadeOut = 3,
		// Both scenes at once; the manager never enters it on its own.
		FadeInOut = 4,
	};
} // namespace orb
