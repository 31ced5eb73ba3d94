#pragma once
#include <cmath>
#include <numbers>
#include "PointVector.hpp"

namespace orb
{
	namespace detail
	{
		// Angles from atan2 and from turning half a circle are kept in (-pi, pi]; a NaN stays NaN.
		[[nodiscard]] constexpr double WrapHalfOpen(double theta) noexcept
		{
			if (theta <= -std::numbers::pi) theta += 2 * std::numbers::pi;
			return theta;
		}

		// Polar angle of a screen vector: 0 points up (negative y), pi/2 right, turning clockwise.
		[[nodiscard]] inline double PolarAngle(const Vec2 v) noexcept { return WrapHalfOpen(std::atan2(v.x, -v.y)); }

		[[nodiscard]] inline Vec2 PolarToVec2(const double r, const double theta) noexcept
		{
			return {r * std::sin(theta), -(r * std::cos(theta))};
		}
	} // namespace detail

	// A vector as length and angle; nothing is validated, a negative length is kept as it is.
	struct Circular
	{
		double r, theta;

		Circular() = default;
		constexpr Circular(const double _r, const double _theta) noexcept : r{_r}, theta{_theta} {}
		explicit Circular(const Vec2 v) noexcept : r{v.length()}, theta{detail::PolarAngle(v)} {}

		[[nodiscard]] constexpr Circular operator-() const noexcept
		{
			return {r, detail::WrapHalfOpen(theta - std::numbers::pi)};
		}
		[[nodiscard]] Vec2 operator+(const Vec2 v) const noexcept { return toVec2() + v; }
		[[nodiscard]] Vec2 operator-(const Vec2 v) const noexcept { return toVec2() - v; }

		// Rotation adds to the angle without wrapping it.
		[[nodiscard]] constexpr Circular rotated(const double angle) const noexcept { return {r, theta + angle}; }
		constexpr Circular& rotate(const double angle) noexcept
		{
			theta += angle;
			return *this;
		}

		[[nodiscard]] Vec2 toVec2() const noexcept { return detail::PolarToVec2(r, theta); }
	};
	static_assert(sizeof(Circular) == 16);

	// A polar vector from a centre: names the point center + (r, theta).
	struct OffsetCircular
	{
		Vec2 center;
		double r, theta;

		OffsetCircular() = default;
		constexpr OffsetCircular(const Vec2 _center, const double _r, const double _theta) noexcept
		    : center{_center}, r{_r}, theta{_theta}
		{
		}
		OffsetCircular(const Vec2 _center, const Vec2 target) noexcept : center{_center}, r{0}, theta{0}
		{
			setTarget(target);
		}

		[[nodiscard]] constexpr OffsetCircular operator+(const Vec2 v) const noexcept { return {center + v, r, theta}; }
		[[nodiscard]] constexpr OffsetCircular operator-(const Vec2 v) const noexcept { return {center - v, r, theta}; }
		constexpr OffsetCircular& operator+=(const Vec2 v) noexcept
		{
			center += v;
			return *this;
		}
		constexpr OffsetCircular& operator-=(const Vec2 v) noexcept
		{
			center = Vec2{-v.x + center.x, -v.y + center.y};
			return *this;
		}

		[[nodiscard]] constexpr OffsetCircular movedBy(const double dx, const double dy) const noexcept
		{
			return *this + Vec2{dx, dy};
		}
		[[nodiscard]] constexpr OffsetCircular movedBy(const Vec2 v) const noexcept { return *this + v; }
		constexpr OffsetCircular& moveBy(const double dx, const double dy) noexcept { return *this += Vec2{dx, dy}; }
		constexpr OffsetCircular& moveBy(const Vec2 v) noexcept { return *this += v; }

		constexpr OffsetCircular& setCenter(const double x, const double y) noexcept { return setCenter(Vec2{x, y}); }
		constexpr OffsetCircular& setCenter(const Vec2 c) noexcept
		{
			center = c;
			return *this;
		}
		OffsetCircular& setTarget(const double x, const double y) noexcept { return setTarget(Vec2{x, y}); }
		OffsetCircular& setTarget(const Vec2 target) noexcept
		{
			const Vec2 v = target - center;
			r = v.length();
			theta = detail::PolarAngle(v);
			return *this;
		}

		[[nodiscard]] constexpr OffsetCircular rotated(const double angle) const noexcept
		{
			return {center, r, theta + angle};
		}
		constexpr OffsetCircular& rotate(const double angle) noexcept
		{
			theta += angle;
			return *this;
		}

		[[nodiscard]] Vec2 toVec2() const noexcept { return center + detail::PolarToVec2(r, theta); }
	};
	static_assert(sizeof(OffsetCircular) == 32);

	// "(r, theta)" as a Vec2 text; "(center x, center y, r, theta)" as a Vec4 text.
	inline void AppendFormatted(FormatBuffer& buffer, const Circular& value)
	{
		AppendFormatted(buffer, Vec2{value.r, value.theta});
	}
	inline void AppendFormatted(FormatBuffer& buffer, const OffsetCircular& value)
	{
		AppendFormatted(buffer, Vec4{value.center.x, value.center.y, value.r, value.theta});
	}
} // namespace orb
