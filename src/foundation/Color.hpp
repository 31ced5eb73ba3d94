#pragma once
#include "PointVector.hpp"
#include "String.hpp"

namespace orb
{
	struct ColorF;
	struct HSV;

	// 8-bit RGBA; as a little-endian 32-bit word red is the lowest byte.
	struct Color
	{
		uint8 r, g, b, a;

		Color() = default;
		constexpr Color(uint8 _r, uint8 _g, uint8 _b, uint8 _a = 255) noexcept : r{_r}, g{_g}, b{_b}, a{_a} {}
		// Channels >= 1 give 255, <= 0 give 0, others are rounded.
		Color(const ColorF& color) noexcept;
		Color(const HSV& hsv) noexcept;
		// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; any other length gives opaque black.
		explicit Color(StringView code) noexcept;

		[[nodiscard]] friend constexpr bool operator==(Color x, Color y) noexcept
		{
			return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
		}

		// Six upper-case digits rrggbb, no '#' and no alpha.
		[[nodiscard]] String toHex() const;
		[[nodiscard]] Color gamma(double g) const noexcept;
	};
	static_assert(sizeof(Color) == 4);

	// Double channels, nominally 0..1 and never clamped.
	struct ColorF
	{
		double r, g, b, a;

		ColorF() = default;
		constexpr ColorF(double _r, double _g, double _b, double _a = 1.0) noexcept : r{_r}, g{_g}, b{_b}, a{_a} {}
		explicit constexpr ColorF(double rgb, double _a = 1.0) noexcept : r{rgb}, g{rgb}, b{rgb}, a{_a} {}
		explicit constexpr ColorF(const Vec3& rgb, double _a = 1.0) noexcept : r{rgb.x}, g{rgb.y}, b{rgb.z}, a{_a} {}
		constexpr ColorF(Color c) noexcept : r{c.r / 255.0}, g{c.g / 255.0}, b{c.b / 255.0}, a{c.a / 255.0} {}
		ColorF(const HSV& hsv) noexcept;

		[[nodiscard]] friend constexpr bool operator==(const ColorF& x, const ColorF& y) noexcept
		{
			return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
		}

		[[nodiscard]] constexpr ColorF operator*(const ColorF& c) const noexcept
		{
			return {r * c.r, g * c.g, b * c.b, a * c.a};
		}
		constexpr ColorF& operator*=(const ColorF& c) noexcept { return *this = *this * c; }
		// The additive forms and the scalar scale leave alpha alone.
		constexpr ColorF& operator+=(const ColorF& c) noexcept
		{
			r += c.r, g += c.g, b += c.b;
			return *this;
		}
		constexpr ColorF& operator-=(const ColorF& c) noexcept
		{
			r -= c.r, g -= c.g, b -= c.b;
			return *this;
		}
		constexpr ColorF& operator*=(double s) noexcept
		{
			r *= s, g *= s, b *= s;
			return *this;
		}

		constexpr ColorF& setA(double _a) noexcept
		{
			a = _a;
			return *this;
		}
		constexpr ColorF& setRGB(double _r, double _g, double _b) noexcept
		{
			r = _r, g = _g, b = _b;
			return *this;
		}

		[[nodiscard]] ColorF gamma(double g) const noexcept;

		[[nodiscard]] constexpr ColorF lerp(const ColorF& c, double t) const noexcept
		{
			return {r + (c.r - r) * t, g + (c.g - g) * t, b + (c.b - b) * t, a + (c.a - a) * t};
		}

		// The colour form the renderer takes.
		[[nodiscard]] constexpr Float4 toFloat4() const noexcept
		{
			return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)};
		}
		[[nodiscard]] constexpr Vec4 toVec4() const noexcept { return {r, g, b, a}; }
		[[nodiscard]] constexpr Vec2 rg() const noexcept { return {r, g}; }
		[[nodiscard]] constexpr Vec2 gb() const noexcept { return {g, b}; }
		[[nodiscard]] constexpr Vec3 rgb() const noexcept { return {r, g, b}; }
		[[nodiscard]] constexpr Vec3 gba() const noexcept { return {g, b, a}; }
		[[nodiscard]] constexpr Vec4 rgba() const noexcept { return {r, g, b, a}; }
	};

	// Hue in degrees (taken modulo 360 when converted), saturation, value and alpha.
	struct HSV
	{
		double h, s, v, a;

		HSV() = default;
		constexpr HSV(double _h, double _s, double _v, double _a = 1.0) noexcept : h{_h}, s{_s}, v{_v}, a{_a} {}
		explicit HSV(const ColorF& color) noexcept;
		explicit HSV(Color color) noexcept;

		[[nodiscard]] friend constexpr bool operator==(const HSV& x, const HSV& y) noexcept
		{
			return x.h == y.h && x.s == y.s && x.v == y.v && x.a == y.a;
		}

		[[nodiscard]] Color toColor() const noexcept;
		[[nodiscard]] ColorF toColorF() const noexcept;

		// The hue interpolates linearly, without wrapping round the circle.
		[[nodiscard]] constexpr HSV lerp(const HSV& o, double t) const noexcept
		{
			return {h + (o.h - h) * t, s + (o.s - s) * t, v + (o.v - v) * t, a + (o.a - a) * t};
		}

		[[nodiscard]] constexpr Vec3 hsv() const noexcept { return {h, s, v}; }
		[[nodiscard]] constexpr Vec4 hsva() const noexcept { return {h, s, v, a}; }
	};

	// Fully saturated colour of hue h.
	[[nodiscard]] Color HueToColor(double h) noexcept;
	[[nodiscard]] ColorF HueToColorF(double h) noexcept;

	// "(r, g, b, a)": decimal channels for Color, the Vec4 form for ColorF and HSV.
	void AppendFormatted(FormatBuffer& buffer, const Color& value);
	void AppendFormatted(FormatBuffer& buffer, const ColorF& value);
	void AppendFormatted(FormatBuffer& buffer, const HSV& value);
} // namespace orb
