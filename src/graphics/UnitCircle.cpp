/*
 * Fills the shared table of unit polygon points once, before use, and hands out its start; 6 + 7 +
 * ... + 40 gives the 805 entries.
 */
#include "UnitCircle.hpp"
#include <cmath>

namespace orb::UnitCircleTable
{
	namespace
	{
		Float2 g_points[PointCount];

		// Runs during static initialisation, before any drawing can happen.
		[[maybe_unused]] const bool g_filled = []
		{
			uint32 index = 0;
			// Groups are laid end to end, so group n starts where GroupOffset(n) says.
			for (uint32 n = MinCorners; n <= MaxCorners; ++n)
			{
				const float step = 6.2831855f / static_cast<float>(n);
				for (uint32 j = 0; j < n; ++j)
				{
					const float angle = static_cast<float>(j) * step;
					g_points[index++] = Float2{std::cos(angle), -std::sin(angle)};
				}
			}
			return index == PointCount;
		}();
	} // namespace

	const Float2* Data() noexcept
	{
		return g_points;
	}
} // namespace orb::UnitCircleTable
