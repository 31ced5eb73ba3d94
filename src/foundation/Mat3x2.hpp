#pragma once
#include "PointVector.hpp"

namespace orb
{
	// 2D affine transform for row vectors: (x, y) maps to (x _11 + y _21 + _31, x _12 + y _22 + _32).
	// a * b applies a first, then b. Stored and computed in single precision.
	struct Mat3x2
	{
		float _11, _12, _21, _22, _31, _32;

		Mat3x2() = default;
		constexpr Mat3x2(float m11, float m12, float m21, float m22, float m31, float m32) noexcept
		    : _11{m11}, _12{m12}, _21{m21}, _22{m22}, _31{m31}, _32{m32}
		{
		}

		[[nodiscard]] static constexpr Mat3x2 Identity() noexcept { return {1, 0, 0, 1, 0, 0}; }

		[[nodiscard]] static constexpr Mat3x2 Translate(Float2 t) noexcept { return {1, 0, 0, 1, t.x, t.y}; }
		[[nodiscard]] static constexpr Mat3x2 Translate(double x, double y) noexcept
		{
			return Translate(Float2{static_cast<float>(x), static_cast<float>(y)});
		}

		[[nodiscard]] static constexpr Mat3x2 Scale(Float2 s, Float2 center = {0, 0}) noexcept
		{
			return {s.x, 0, 0, s.y, center.x - center.x * s.x, center.y - center.y * s.y};
		}
		[[nodiscard]] static constexpr Mat3x2 Scale(double s, Float2 center = {0, 0}) noexcept
		{
			return Scale(Float2{static_cast<float>(s), static_cast<float>(s)}, center);
		}
		[[nodiscard]] static constexpr Mat3x2 Scale(double sx, double sy, Float2 center = {0, 0}) noexcept
		{
			return Scale(Float2{static_cast<float>(sx), static_cast<float>(sy)}, center);
		}

		// Positive angles turn clockwise on screen (y grows downwards).
		[[nodiscard]] static Mat3x2 Rotate(double angle, Float2 center = {0, 0}) noexcept;

		// x' = x - sx y
		[[nodiscard]] static constexpr Mat3x2 ShearX(double sx) noexcept
		{
			return {1, 0, -static_cast<float>(sx), 1, 0, 0};
		}
		// y' = y + sy x
		[[nodiscard]] static constexpr Mat3x2 ShearY(double sy) noexcept
		{
			return {1, static_cast<float>(sy), 0, 1, 0, 0};
		}

		// The chained forms apply the new transform after this one.
		[[nodiscard]] constexpr Mat3x2 translated(Float2 t) const noexcept { return *this * Translate(t); }
		[[nodiscard]] constexpr Mat3x2 translated(double x, double y) const noexcept { return *this * Translate(x, y); }
		[[nodiscard]] constexpr Mat3x2 scaled(Float2 s, Float2 center = {0, 0}) const noexcept
		{
			return *this * Scale(s, center);
		}
		[[nodiscard]] constexpr Mat3x2 scaled(double s, Float2 center = {0, 0}) const noexcept
		{
			return *this * Scale(s, center);
		}
		[[nodiscard]] constexpr Mat3x2 scaled(double sx, double sy, Float2 center = {0, 0}) const noexcept
		{
			return *this * Scale(sx, sy, center);
		}
		[[nodiscard]] Mat3x2 rotated(double angle, Float2 center = {0, 0}) const noexcept
		{
			return *this * Rotate(angle, center);
		}
		// A shear has no centre: the argument is accepted and ignored.
		[[nodiscard]] constexpr Mat3x2 shearedX(double sx, [[maybe_unused]] Float2 center = {0, 0}) const noexcept
		{
			return *this * ShearX(sx);
		}
		[[nodiscard]] constexpr Mat3x2 shearedY(double sy, [[maybe_unused]] Float2 center = {0, 0}) const noexcept
		{
			return *this * ShearY(sy);
		}

		constexpr void setProduct(const Mat3x2& a, const Mat3x2& b) noexcept
		{
			const Mat3x2 p{a._11 * b._11 + a._12 * b._21,         a._11 * b._12 + a._12 * b._22,
			               a._21 * b._11 + a._22 * b._21,         a._21 * b._12 + a._22 * b._22,
			               a._31 * b._11 + a._32 * b._21 + b._31, a._31 * b._12 + a._32 * b._22 + b._32};
			*this = p;
		}
		[[nodiscard]] constexpr Mat3x2 operator*(const Mat3x2& b) const noexcept
		{
			Mat3x2 result{};
			result.setProduct(*this, b);
			return result;
		}

		[[nodiscard]] constexpr float determinant() const noexcept { return _11 * _22 - _12 * _21; }

		// No guard: a singular matrix gives non-finite entries.
		[[nodiscard]] constexpr Mat3x2 inversed() const noexcept
		{
			const float d = 1.0f / (_11 * _22 - _12 * _21);
			return {_22 * d, -_12 * d, -_21 * d, _11 * d, (_21 * _32 - _22 * _31) * d, (_31 * _12 - _32 * _11) * d};
		}

		[[nodiscard]] constexpr Float2 transform(Float2 p) const noexcept
		{
			return {p.x * _11 + p.y * _21 + _31, p.x * _12 + p.y * _22 + _32};
		}
		[[nodiscard]] constexpr Float2 transform(Point p) const noexcept { return transform(Float2{p}); }
		[[nodiscard]] constexpr Vec2 transform(Vec2 p) const noexcept
		{
			return {p.x * _11 + p.y * _21 + _31, p.x * _12 + p.y * _22 + _32};
		}

		[[nodiscard]] friend constexpr bool operator==(const Mat3x2& a, const Mat3x2& b) noexcept
		{
			return a._11 == b._11 && a._12 == b._12 && a._21 == b._21 && a._22 == b._22 && a._31 == b._31 &&
			       a._32 == b._32;
		}
	};

	// The three rows as Float2 forms, separated by a comma without a blank: ((1, 0),(0, 1),(0, 0)).
	void AppendFormatted(FormatBuffer& buffer, const Mat3x2& value);
} // namespace orb
