#pragma once
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	struct Circle;
	struct Ellipse;
	class LineString;

	// Cubic Bezier curve from p0 to p3 with the control points p1 and p2.
	struct Bezier3
	{
		Vec2 p0, p1, p2, p3;

		Bezier3() = default;
		constexpr Bezier3(Vec2 _p0, Vec2 _p1, Vec2 _p2, Vec2 _p3) noexcept : p0{_p0}, p1{_p1}, p2{_p2}, p3{_p3} {}

		constexpr Bezier3& set(Vec2 _p0, Vec2 _p1, Vec2 _p2, Vec2 _p3) noexcept
		{
			return *this = {_p0, _p1, _p2, _p3};
		}
		constexpr Bezier3& set(const Bezier3& b) noexcept { return *this = b; }

		// The point at t in [0, 1], and the unit tangent there (not finite where the derivative vanishes).
		[[nodiscard]] Vec2 getPos(double t) const noexcept;
		[[nodiscard]] Vec2 getTangent(double t) const noexcept;
		// quality + 2 points from start to end, both included; past 2^24 points, empty with a Fail line.
		[[nodiscard]] LineString getLineString(uint32 quality = 24) const;
		[[nodiscard]] LineString getLineString(double start, double end, uint32 quality = 24) const;
		// Drawn as the line string of getLineString(quality).
		const Bezier3& draw(const ColorF& color = Palette::White, uint32 quality = 24) const;
		const Bezier3& draw(double thickness, const ColorF& color = Palette::White, uint32 quality = 24) const;

		// Hit tests: true when the curve crosses or touches the shape or lies inside it.
		[[nodiscard]] bool intersects(const Circle& other) const;
		[[nodiscard]] bool intersects(const Ellipse& other) const;
	};

	// (p0, p1, p2, p3), each point written as a Vec2
	void AppendFormatted(FormatBuffer& buffer, const Bezier3& value);
} // namespace orb
