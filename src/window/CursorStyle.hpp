/*
 * The cursor shapes that can be requested, with fixed int32 values.
 */
#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	enum class CursorStyle : int32
	{
		Arrow = 0,
		IBeam = 1,
		Cross = 2,
		Hand = 3,
		NotAllowed = 4,
		ResizeUpDown = 5,
		ResizeLeftRight = 6,
		Hidden = 7,
	};
}
