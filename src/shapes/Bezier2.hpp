#pragma once
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	struct Circle;
	struct Ellipse;
	class LineString;

	// Quadratic Bezier curve through p0 and p2, pulled towards p1.
	struct Bezier2
	{
		Vec2 p0, p1, p2;

		Bezier2() = default;
		constexpr Bezier2(Vec2 _p0, Vec2 _p1, Vec2 _p2) noexcept : p0{_p0}, p1{_p1}, p2{_p2} {}

		constexpr Bezier2& set(Vec2 _p0, Vec2 _p1, Vec2 _p2) noexcept { return *this = {_p0, _p1, _p2}; }
		constexpr Bezier2& set(const Bezier2& b) noexcept { return *this = b; }

		// The point at t in [0, 1], and the unit tangent there (not finite where the derivative vanishes).
		[[nodiscard]] Vec2 getPos(double t) const noexcept;
		[[nodiscard]] Vec2 getTangent(double t) const noexcept;
		// quality + 2 points from start to end, both included; past 2^24 points, empty with a Fail line.
		[[nodiscard]] LineString getLineString(uint32 quality = 24) const;
		[[nodiscard]] LineString getLineString(double start, double end, uint32 quality = 24) const;
		// Drawn as the line string of getLineString(quality).
		const Bezier2& draw(const ColorF& color = Palette::White, uint32 quality = 24) const;
		const Bezier2& draw(double thickness, const ColorF& color = Palette::White, uint32 quality = 24) const;

		// Hit tests: true when the curve crosses or touches the shape or lies inside it.
		[[nodiscard]] bool intersects(const Circle& other) const;
		[[nodiscard]] bool intersects(const Ellipse& other) const;
	};

	// (p0, p1, p2), each point written as a Vec2
	void AppendFormatted(FormatBuffer& buffer, const Bezier2& value);
} // namespace orb
