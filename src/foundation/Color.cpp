/*
 * Converts between 8-bit Color, double ColorF and HSV. Conversions to bytes go through UnitToByte,
 * or through RoundToByte for HSV channels. For HSV to RGB, SplitHue maps any hue to a sector 0..5
 * and a fraction f; the sector's row of HueSectors then picks r, g and b from four computed
 * values. HueToColor repeats this with saturation and value fixed at 1.
 */
#include "Color.hpp"
#include <algorithm>
#include <cmath>
#include <utility>
#include "FormatTuple.hpp"

namespace orb
{
	namespace
	{
		// Which of (p, q, t, v) gives r, g and b in each 60-degree sector.
		constexpr uint8 HueSectors[6][3] = {{3, 2, 0}, {1, 3, 0}, {0, 3, 2}, {0, 1, 3}, {2, 0, 3}, {3, 0, 1}};

		// Values that are not finite would make the integer conversion undefined; they give 0.
		[[nodiscard]] uint8 RoundToByte(const double y) noexcept
		{
			// Values in 0..255 round half up; for example 127.5 becomes 128. The bound keeps the
			// int64 conversion defined.
			const double r = y + 0.5;
			if (!(std::abs(r) < 9.0e18)) return 0;
			return static_cast<uint8>(static_cast<int64>(r));
		}

		[[nodiscard]] uint8 UnitToByte(const double x) noexcept
		{
			// Example: 0.5 gives 0.5 * 255 + 0.5 = 128.
			if (x >= 1.0) return 255;
			if (!(x > 0.0)) return 0; // also NaN
			return static_cast<uint8>(static_cast<int32>(x * 255.0 + 0.5));
		}

		struct HueSplit
		{
			int32 sector;
			double f;
		};

		[[nodiscard]] HueSplit SplitHue(const double h) noexcept
		{
			const double turns = h / 360.0;
			// Example: h = -30 gives turns -0.0833, floored to -1, so x = 0.9167 * 6 = 5.5, which
			// is sector 5 with f 0.5. h = 390 gives x = 0.5, which is sector 0.
			const double x = (turns - std::floor(turns)) * 6.0;
			// x reaches 6 when a tiny negative hue rounds up to a full turn: that is sector 0.
			if (!(x >= 0.0 && x < 6.0)) return {0, 0.0};
			const int32 i = static_cast<int32>(x);
			return {i, x - i};
		}

		[[nodiscard]] constexpr uint8 HexDigitValue(const char32 c) noexcept
		{
			// Example: 'a' has bit 0x40 set, so 1 + 9 = 10; '7' gives 7.
			return static_cast<uint8>((c & 0x40) ? (c & 0xF) + 9 : (c & 0xF));
		}
	} // namespace

	Color::Color(const ColorF& color) noexcept
	    : r{UnitToByte(color.r)}, g{UnitToByte(color.g)}, b{UnitToByte(color.b)}, a{UnitToByte(color.a)}
	{
	}

	Color::Color(const HSV& hsv) noexcept : Color{hsv.toColor()} {}

	Color::Color(const StringView code) noexcept : r{0}, g{0}, b{0}, a{255}
	{
		// The first character (normally '#') is not examined, and digits are not validated.
		const uint64 length = code.length();
		if (length == 4 || length == 5)
		{
			// Multiplying by 17 repeats the digit, so "#f80" gives r = 255, g = 136, b = 0.
			r = static_cast<uint8>(HexDigitValue(code[1]) * 17);
			g = static_cast<uint8>(HexDigitValue(code[2]) * 17);
			b = static_cast<uint8>(HexDigitValue(code[3]) * 17);
			if (length == 5) a = static_cast<uint8>(HexDigitValue(code[4]) * 17);
		}
		else if (length == 7 || length == 9)
		{
			const auto pair = [&](uint64 i)
			{ return static_cast<uint8>(HexDigitValue(code[i]) * 16 + HexDigitValue(code[i + 1])); };
			r = pair(1);
			g = pair(3);
			b = pair(5);
			if (length == 9) a = pair(7);
		}
	}

	String Color::toHex() const
	{
		constexpr char32 Digits[] = U"0123456789ABCDEF";
		String result;
		for (const uint8 c : {r, g, b})
		{
			// Example: Color{255, 136, 0} gives "FF8800".
			result.push_back(Digits[c >> 4]);
			result.push_back(Digits[c & 0xF]);
		}
		return result;
	}

	Color Color::gamma(const double gm) const noexcept
	{
		// This also catches NaN. Each channel is truncated, not rounded.
		if (!(gm > 0.0)) return {0, 0, 0, a};
		const double inv = 1.0 / gm;
		const auto apply = [inv](uint8 c)
		{ return static_cast<uint8>(static_cast<int32>(std::pow(c / 255.0, inv) * 255.0)); };
		return {apply(r), apply(g), apply(b), a};
	}

	ColorF::ColorF(const HSV& hsv) noexcept : ColorF{hsv.toColorF()} {}

	ColorF ColorF::gamma(const double gm) const noexcept
	{
		if (gm <= 0.0) return {0.0, 0.0, 0.0, a};
		const double inv = 1.0 / gm;
		return {std::pow(r, inv), std::pow(g, inv), std::pow(b, inv), a};
	}

	HSV::HSV(const ColorF& color) noexcept
	{
		double rr = color.r, gg = color.g, bb = color.b;
		double k = 0.0;
		// Swaps sort the channels so rr is the largest, and k adjusts the hue base. Example: pure
		// blue (0, 0, 1) reaches k = 240 with rr = 1 and gg = bb = 0, giving h = 240.
		if (gg < bb)
		{
			k = -360.0;
			std::swap(gg, bb);
		}
		if (rr < gg)
		{
			k = -120.0 - k;
			std::swap(rr, gg);
		}
		// The tiny terms keep greys finite: they get hue 0 and saturation 0.
		const double chroma = rr - std::min(gg, bb);
		// Example: (1, 0.5, 0) gives chroma 1 and h = 0.5 * 60 = 30, with s = 1 and v = 1.
		h = std::abs(k + (gg - bb) * 60.0 / (chroma + 1e-20));
		s = chroma / (rr + 1e-20);
		v = rr;
		a = color.a;
	}

	HSV::HSV(const Color color) noexcept : HSV{ColorF{color}} {}

	Color HSV::toColor() const noexcept
	{
		const auto [i, f] = SplitHue(h);
		const uint8 values[4] = {RoundToByte((1.0 - s) * v * 255.0), RoundToByte((1.0 - s * f) * v * 255.0),
		                         RoundToByte((1.0 - (1.0 - f) * s) * v * 255.0), RoundToByte(v * 255.0)};
		const uint8* row = HueSectors[i];
		// Alpha is clamped to a byte separately from the colour channels.
		return {values[row[0]], values[row[1]], values[row[2]], UnitToByte(a)};
	}

	ColorF HSV::toColorF() const noexcept
	{
		const auto [i, f] = SplitHue(h);
		const double values[4] = {(1.0 - s) * v, (1.0 - s * f) * v, (1.0 - (1.0 - f) * s) * v, v};
		const uint8* row = HueSectors[i];
		return {values[row[0]], values[row[1]], values[row[2]], a};
	}

	Color HueToColor(const double h) noexcept
	{
		const auto [i, f] = SplitHue(h);
		// With saturation and value at 1, the four values reduce to 0, 1 - f, f and 255.
		const uint8 values[4] = {0, RoundToByte((1.0 - f) * 255.0), RoundToByte(f * 255.0), 255};
		const uint8* row = HueSectors[i];
		return {values[row[0]], values[row[1]], values[row[2]], 255};
	}

	ColorF HueToColorF(const double h) noexcept
	{
		const auto [i, f] = SplitHue(h);
		const double values[4] = {0.0, 1.0 - f, f, 1.0};
		const uint8* row = HueSectors[i];
		return {values[row[0]], values[row[1]], values[row[2]], 1.0};
	}

	void AppendFormatted(FormatBuffer& buffer, const Color& value)
	{
		// Each channel appears as a decimal number, alpha included.
		detail::AppendTuple(buffer, value.r, value.g, value.b, value.a);
	}

	void AppendFormatted(FormatBuffer& buffer, const ColorF& value)
	{
		AppendFormatted(buffer, value.toVec4());
	}

	void AppendFormatted(FormatBuffer& buffer, const HSV& value)
	{
		AppendFormatted(buffer, value.hsva());
	}
} // namespace orb
