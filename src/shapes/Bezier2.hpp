#pragma once
#include "foundation/PointVector.hpp"

namespace orb
{
	// Quadratic Bezier curve through p0 and p2, pulled towards p1.
	struct Bezier2
	{
		Vec2 p0, p1, p2;

		Bezier2() = default;
		constexpr Bezier2(Vec2 _p0, Vec2 _p1, Vec2 _p2) noexcept : p0{_p0}, p1{_p1}, p2{_p2} {}

		constexpr Bezier2& set(Vec2 _p0, Vec2 _p1, Vec2 _p2) noexcept { return *this = {_p0, _p1, _p2}; }
		constexpr Bezier2& set(const Bezier2& b) noexcept { return *this = b; }
	};

	// (p0, p1, p2), each point written as a Vec2
	void AppendFormatted(FormatBuffer& buffer, const Bezier2& value);
} // namespace orb
