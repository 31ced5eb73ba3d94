#pragma once
#include "foundation/PointVector.hpp"

namespace orb
{
	// The quad form the 2D renderer takes: corners top-left, top-right, bottom-right, bottom-left by convention.
	struct FloatQuad
	{
		Float2 p0, p1, p2, p3;

		FloatQuad() = default;
		constexpr FloatQuad(Float2 _p0, Float2 _p1, Float2 _p2, Float2 _p3) noexcept
		    : p0{_p0}, p1{_p1}, p2{_p2}, p3{_p3}
		{
		}

		[[nodiscard]] friend constexpr bool operator==(const FloatQuad& a, const FloatQuad& b) noexcept
		{
			return a.p0 == b.p0 && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
		}
	};
} // namespace orb
