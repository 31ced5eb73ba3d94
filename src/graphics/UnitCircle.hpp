#pragma once
#include "foundation/PointVector.hpp"

namespace orb
{
	// Regular polygons of 6 to 40 corners: point j of group n is (cos a, -sin a), a = j * (2pi / n), so the
	// points start at (1, 0) and run counter-clockwise on screen. Filled before main starts.
	namespace UnitCircleTable
	{
		inline constexpr uint32 MinCorners = 6;
		inline constexpr uint32 MaxCorners = 40;
		inline constexpr uint32 PointCount = 805;

		// Element where the group of n corners starts.
		[[nodiscard]] constexpr uint32 GroupOffset(const uint32 n) noexcept
		{
			return (n - 6) * (n + 5) / 2;
		}

		// All 805 points, grouped by corner count.
		[[nodiscard]] const Float2* Data() noexcept;

		// The n points of the group of n corners (n in [6, 40]).
		[[nodiscard]] inline const Float2* Group(const uint32 n) noexcept
		{
			return Data() + GroupOffset(n);
		}
	} // namespace UnitCircleTable
} // namespace orb
