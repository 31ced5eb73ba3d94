/*
 * Checks conversions among Color (byte channels), ColorF (double channels) and HSV, with hue
 * sectors and wrap-around, parsing of '#' codes, hex output, clamping, gamma, arithmetic, swizzles
 * and text formatting. Bytes made from HSV and ColorF are scaled by 255 and rounded (0.75 gives
 * 191), while the byte gamma truncates.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "foundation/Color.hpp"
#include "foundation/Format.hpp"

using namespace orb;

namespace
{
	// Compares the four channels one by one so a failure names the channel that differs.
	void ExpectColor(Color actual, Color expected)
	{
		EXPECT_EQ(actual.r, expected.r);
		EXPECT_EQ(actual.g, expected.g);
		EXPECT_EQ(actual.b, expected.b);
		EXPECT_EQ(actual.a, expected.a);
	}
} // namespace

TEST(Color, HSVToColorBySector)
{
	// Hue wraps modulo 360, so 360 and -360 give red and -60 gives magenta; alpha is clamped to
	// 0..1 before scaling, so 1.5 gives 255 and -0.5 gives 0.
	const struct
	{
		HSV hsv;
		Color rgb;
	} cases[] = {
	    {{0, 1, 1}, {255, 0, 0}},
	    {{30, 1, 1}, {255, 128, 0}}, // t = int(0.5 * 255 + 0.5)
	    {{120, 1, 1}, {0, 255, 0}},
	    {{180, 1, 1}, {0, 255, 255}},
	    {{240, 1, 1}, {0, 0, 255}},
	    {{300, 1, 1}, {255, 0, 255}},
	    {{360, 1, 1}, {255, 0, 0}},
	    {{-360, 1, 1}, {255, 0, 0}},
	    {{-60, 1, 1}, {255, 0, 255}},
	    {{0, 0, 0.5}, {128, 128, 128}},
	    {{90, 0.5, 1, 0.5}, {191, 255, 128, 128}},
	    {{0, 1, 1, 1.5}, {255, 0, 0, 255}},
	    {{0, 1, 1, -0.5}, {255, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.hsv.h);
		ExpectColor(c.hsv.toColor(), c.rgb);
		ExpectColor(Color{c.hsv}, c.rgb);
	}
}

TEST(Color, HueJustBelowZeroStaysInTheFirstSector)
{
	// h / 360 - floor(h / 360) rounds to exactly 1 here.
	ExpectColor(HSV{-1e-17, 1, 1}.toColor(), {255, 0, 0});
	const ColorF f = HSV{-1e-17, 1, 1}.toColorF();
	EXPECT_EQ(f, ColorF(1, 0, 0, 1));
	ExpectColor(HueToColor(-1e-17), {255, 0, 0});
	// Non-finite hues do not index outside the sector table.
	(void)HSV(std::nan(""), 1, 1).toColor();
	(void)HueToColorF(INFINITY);
}

TEST(Color, HSVToColorF)
{
	const ColorF c = HSV{30, 1, 1, 0.25}.toColorF();
	// 30 degrees is halfway through the red-to-yellow sector, so green is 0.5; zero saturation
	// below gives v in all three channels.
	EXPECT_EQ(c, ColorF(1, 0.5, 0, 0.25));
	const ColorF grey = HSV{200, 0, 0.4}.toColorF();
	EXPECT_EQ(grey, ColorF(0.4, 0.4, 0.4, 1));
	EXPECT_EQ(ColorF(HSV{240, 1, 1}), ColorF(0, 0, 1, 1));
}

TEST(Color, HueToColor)
{
	ExpectColor(HueToColor(0), {255, 0, 0, 255});
	ExpectColor(HueToColor(30), {255, 128, 0, 255});
	// 210 lies halfway between cyan at 180 and blue at 240, so green falls to 0.5, i.e. 128.
	ExpectColor(HueToColor(210), {0, 128, 255, 255});
	EXPECT_EQ(HueToColorF(90), ColorF(0.5, 1, 0, 1));
}

TEST(Color, RGBToHSV)
{
	// Black and greys give hue 0 and saturation 0. For (0.2, 0.4, 0.1): v = 0.4, s = (0.4 - 0.1) /
	// 0.4 = 0.75, and with green largest h = 120 + 60 * (0.1 - 0.2) / 0.3 = 100.
	const struct
	{
		ColorF rgb;
		double h, s, v;
	} cases[] = {
	    {{1, 0, 1}, 300, 1, 1}, {{0, 1, 1}, 180, 1, 1}, {{0.5, 0.5, 0.5}, 0, 0, 0.5},      {{0, 0, 0}, 0, 0, 0},
	    {{1, 0, 0}, 0, 1, 1},   {{0, 0, 1}, 240, 1, 1}, {{0.2, 0.4, 0.1}, 100, 0.75, 0.4},
	};
	for (const auto& c : cases)
	{
		const HSV hsv{c.rgb};
		EXPECT_NEAR(hsv.h, c.h, 1e-9) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
		EXPECT_NEAR(hsv.s, c.s, 1e-9);
		EXPECT_NEAR(hsv.v, c.v, 1e-12);
	}
	// Byte alpha 51 maps to 51 / 255 = 0.2.
	const HSV fromBytes{Color{255, 0, 255, 51}};
	EXPECT_NEAR(fromBytes.h, 300, 1e-9);
	EXPECT_DOUBLE_EQ(fromBytes.a, 0.2);
}

TEST(Color, ColorCodes)
{
	// Three and four digit codes repeat each digit (F becomes FF, 8 becomes 88 = 136); six and
	// eight digit codes read pairs in either case, the fourth pair being alpha; other lengths,
	// empty included, give opaque black.
	const struct
	{
		const char32* code;
		Color rgba;
	} cases[] = {
	    {U"#F80", {255, 136, 0, 255}},
	    {U"#f808", {255, 136, 0, 136}},
	    {U"#ff000080", {255, 0, 0, 128}},
	    {U"#1a2B3c", {0x1a, 0x2b, 0x3c, 255}},
	    {U"#12345", {0, 0, 0, 255}},
	    {U"", {0, 0, 0, 255}},
	    {U"xF80", {255, 136, 0, 255}}, // the first character is not examined
	    {U"#gg0000", {0x10 * 16 + 0x10 - 256, 0, 0, 255}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << String{c.code}.length());
		ExpectColor(Color{StringView{c.code}}, c.rgba);
	}
}

TEST(Color, ToHex)
{
	EXPECT_EQ(Color(255, 128, 0).toHex(), U"FF8000");
	// Only red, green and blue are written, so alpha 4 is dropped.
	EXPECT_EQ(Color(1, 2, 3, 4).toHex(), U"010203");
}

TEST(Color, ByteConversions)
{
	// Channels are clamped to 0..1 and rounded: 1.2 gives 255, -0.1 gives 0, 0.5 gives 128, NaN
	// gives 0 and 0.999 gives 255.
	ExpectColor(Color{ColorF{1.2, -0.1, 0.5, 1}}, {255, 0, 128, 255});
	ExpectColor(Color{ColorF{std::nan(""), 0.2, 0.999, 0}}, {0, 51, 255, 0});
	const ColorF f{Color{255, 51, 0, 102}};
	EXPECT_EQ(f, ColorF(1, 0.2, 0, 0.4));
	// The two-argument form repeats the first value into red, green and blue.
	EXPECT_EQ(ColorF(0.5, 0.25), ColorF(0.5, 0.5, 0.5, 0.25));
	EXPECT_EQ(ColorF(Vec3{0.1, 0.2, 0.3}), ColorF(0.1, 0.2, 0.3, 1));
}

TEST(Color, Gamma)
{
	// A gamma of zero or below zeroes the colour channels, gamma 2 takes the square root and gamma
	// 1 changes nothing; alpha is kept in each case.
	ExpectColor(Color{10, 20, 30, 40}.gamma(0), {0, 0, 0, 40});
	ExpectColor(Color{10, 20, 30, 40}.gamma(-1), {0, 0, 0, 40});
	ExpectColor(Color{64, 255, 0, 7}.gamma(2), {127, 255, 0, 7}); // sqrt(64/255)*255 = 127.75, truncated
	ExpectColor(Color{200, 100, 50, 1}.gamma(1), {200, 100, 50, 1});

	EXPECT_EQ(ColorF(0.25, 1, 0, 0.5).gamma(2), ColorF(0.5, 1, 0, 0.5));
	EXPECT_EQ(ColorF(0.25, 1, 0, 0.5).gamma(0), ColorF(0, 0, 0, 0.5));
}

TEST(Color, ColorFArithmetic)
{
	ColorF c{0.5, 0.5, 0.5, 0.25};
	c += ColorF{0.25, 0.25, 0.25, 0.25};
	EXPECT_EQ(c, ColorF(0.75, 0.75, 0.75, 0.25));
	// +=, -= and *= by a scalar leave alpha at 0.25, whereas multiplying by a ColorF scales alpha
	// too.
	c -= ColorF{0.5, 0.25, 0, 1};
	EXPECT_EQ(c, ColorF(0.25, 0.5, 0.75, 0.25));
	c *= 2.0;
	EXPECT_EQ(c, ColorF(0.5, 1, 1.5, 0.25));
	EXPECT_EQ(c * ColorF(2, 1, 0, 4), ColorF(1, 1, 0, 1));
	c *= ColorF{2, 2, 2, 2};
	EXPECT_EQ(c, ColorF(1, 2, 3, 0.5));

	EXPECT_EQ(ColorF(0, 0, 0, 0).lerp(ColorF{1, 0.5, 0.25, 1}, 0.5), ColorF(0.5, 0.25, 0.125, 0.5));
	// Hue is interpolated linearly, so 350 and 10 meet at 180 rather than at 0.
	EXPECT_EQ(HSV(350, 0, 0, 0).lerp(HSV{10, 1, 1, 1}, 0.5), HSV(180, 0.5, 0.5, 0.5)); // no hue wrapping

	ColorF s{0, 0, 0, 0};
	EXPECT_EQ(s.setA(0.5).setRGB(0.1, 0.2, 0.3), ColorF(0.1, 0.2, 0.3, 0.5));
}

TEST(Color, SwizzlesAndFloat4)
{
	const ColorF c{0.1, 0.2, 0.3, 0.4};
	EXPECT_EQ(c.rg(), Vec2(0.1, 0.2));
	EXPECT_EQ(c.gb(), Vec2(0.2, 0.3));
	EXPECT_EQ(c.rgb(), Vec3(0.1, 0.2, 0.3));
	EXPECT_EQ(c.gba(), Vec3(0.2, 0.3, 0.4));
	EXPECT_EQ(c.rgba(), Vec4(0.1, 0.2, 0.3, 0.4));
	EXPECT_EQ(c.toVec4(), c.rgba());
	EXPECT_EQ(c.toFloat4(), Float4(0.1f, 0.2f, 0.3f, 0.4f));
	const HSV h{10, 0.5, 0.25, 1};
	EXPECT_EQ(h.hsv(), Vec3(10, 0.5, 0.25));
	EXPECT_EQ(h.hsva(), Vec4(10, 0.5, 0.25, 1));
}

TEST(ColorText, ChannelsInParentheses)
{
	EXPECT_EQ(Format(Color{255, 128, 0, 7}), U"(255, 128, 0, 7)");
	EXPECT_EQ(Format(ColorF{1, 0.5, 0.25, 1}), U"(1, 0.5, 0.25, 1)");
	// Doubles print shortened, so 0.333333333 becomes 0.33333.
	EXPECT_EQ(Format(HSV{120, 1, 0.333333333, 1}), U"(120, 1, 0.33333, 1)");
	EXPECT_EQ(Fmt(U"{}", Color{1, 2, 3, 4}), U"(1, 2, 3, 4)");
}
