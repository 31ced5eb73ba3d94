// Color, ColorF, the Palette constants and HSV for scripts.
#include <angelscript.h>
#include <cmath>
#include <cstddef>
#include <string>
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptRegistration.hpp"
#include "ValueAdapters.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		using script::Generic;
		using script::GenericMethod;
		using script::Pick;

		// Keeps only the low byte, so script values past 255 wrap instead of clamping: 256 gives 0
		// and 300 gives 44. Every uint32 channel argument in this file goes through it.
		[[nodiscard]] constexpr uint8 Low8(const uint32 v) noexcept { return static_cast<uint8>(v & 0xFF); }

		// Truncated toward zero with the low 8 bits kept; values no integer holds (NaN, huge) give 0.
		[[nodiscard]] uint8 TruncatedLow8(const double v) noexcept
		{
			// The bound sits below the int64 maximum (about 9.22e18), so the cast below stays
			// defined. The test is written negated so NaN also lands here, since any comparison
			// with NaN is false.
			if (!(std::abs(v) < 9.0e18)) return 0;
			// The int64 cast drops the fraction toward zero, and the mask then keeps the low byte
			// of the two's-complement value: 257.9 becomes 257 and then 1, while -1.5 becomes -1
			// and then 255.
			return static_cast<uint8>(static_cast<int64>(v) & 0xFF);
		}

		// Color
		Color MakeColor(const uint32 r, const uint32 g, const uint32 b, const uint32 a) { return {Low8(r), Low8(g), Low8(b), Low8(a)}; }
		// One level for all three channels: MakeGrey(300, 255) wraps to (44, 44, 44, 255).
		Color MakeGrey(const uint32 rgb, const uint32 a) { return {Low8(rgb), Low8(rgb), Low8(rgb), Low8(a)}; }
		// Keeps c's red, green and blue and replaces only its alpha.
		Color MakeColorAlpha(const Color& c, const uint32 a) { return {c.r, c.g, c.b, Low8(a)}; }
		Color ColorOfHSV(const HSV& hsv) { return hsv.toColor(); }
		// The text is parsed by Color's own StringView constructor, so what a malformed code
		// yields is decided there.
		Color ColorOfCode(const String& code) { return Color{StringView{code}}; }
		// Bitwise NOT of an 8-bit channel is 255 minus it, and alpha is left alone: (10, 200, 0,
		// 128) becomes (245, 55, 255, 128). This backs the script's ~ operator through opCom.
		Color Complement(const Color& c) { return {static_cast<uint8>(~c.r), static_cast<uint8>(~c.g), static_cast<uint8>(~c.b), c.a}; }
		bool ColorEquals(const Color& c, const Color& other) { return c == other; }
		// Returns c itself so script calls can chain, as in c.set(1, 2, 3).setA(4). Each argument
		// wraps through Low8.
		Color& SetColor(Color& c, const uint32 r, const uint32 g, const uint32 b, const uint32 a) { return c = MakeColor(r, g, b, a); }
		Color& SetColorTo(Color& c, const Color& other) { return c = other; }
		// Keeps the colour's current alpha, unlike the grey constructor, which defaults alpha to
		// 255.
		Color& SetGreyRGB(Color& c, const uint32 rgb) { return c = MakeGrey(rgb, c.a); }
		// Passes c.a back in, so only red, green and blue change.
		Color& SetRGB(Color& c, const uint32 r, const uint32 g, const uint32 b) { return c = MakeColor(r, g, b, c.a); }
		Color& SetAlpha(Color& c, const uint32 a)
		{
			// Alpha wraps like the other channels: setA(511) stores 255.
			c.a = Low8(a);
			return c;
		}
		// Luma weights 0.299, 0.587 and 0.114, which sum to 1. The sum adds green first and is
		// truncated by the cast, not rounded: pure red (255, 0, 0) gives 76.245 and so 76.
		uint8 Grayscale0_255(const Color& c) { return static_cast<uint8>((c.g * 0.587 + c.r * 0.299) + c.b * 0.114); }
		double Grayscale(const Color& c)
		{
			// Uses the same weights already divided by 255 (0.587 / 255 = 0.0023019607843137255),
			// so the result falls in 0..1 without a division; pure red gives 0.299. The summing
			// order matches Grayscale0_255 and fixes the last bits.
			return (c.g * 0.0023019607843137255 + c.r * 0.001172549019607843) + c.b * 0.0004470588235294118;
		}
		// Packs red into the lowest byte and alpha into the highest: (1, 2, 3, 4) gives
		// 0x04030201.
		uint32 AsUint32(const Color& c) { return c.r | (uint32{c.g} << 8) | (uint32{c.b} << 16) | (uint32{c.a} << 24); }
		Color LerpColor(const Color& c, const Color& other, const double t)
		{
			// Each channel is promoted to int and blended in double. A t outside [0, 1] therefore
			// extrapolates and then wraps through TruncatedLow8 instead of clamping: from 200 to
			// 100, t = 0.5 gives 150, but t = 3 gives -100 and so 156.
			const auto one = [t](const uint8 from, const uint8 to) { return TruncatedLow8(from + (to - from) * t); };
			return {one(c.r, other.r), one(c.g, other.g), one(c.b, other.b), one(c.a, other.a)};
		}

		// ColorF
		ColorF ColorFAlpha(const ColorF& c, const double a) { return {c.r, c.g, c.b, a}; }
		// Parsing goes through Color first, so the result carries only 8-bit steps per channel.
		ColorF ColorFOfCode(const String& code) { return ColorF{Color{StringView{code}}}; }
		// ColorF{c} is a copy, so the compound operator changes the copy and leaves c as it was.
		// The subtract and scale helpers below follow the same pattern.
		ColorF AddColorF(const ColorF& c, const ColorF& other) { return ColorF{c} += other; }
		ColorF SubtractColorF(const ColorF& c, const ColorF& other) { return ColorF{c} -= other; }
		ColorF ScaleColorF(const ColorF& c, const double s) { return ColorF{c} *= s; }
		// No clamping here: channel values below 0 or above 1 are stored as given.
		ColorF& SetColorF(ColorF& c, const double r, const double g, const double b, const double a) { return c = ColorF{r, g, b, a}; }
		ColorF& SetColorFTo(ColorF& c, const ColorF& other) { return c = other; }
		// The same level goes to all three channels, and alpha is left untouched.
		ColorF& SetGreyF(ColorF& c, const double rgb) { return c.setRGB(rgb, rgb, rgb); }
		// Applies the luma weights to the double channels with no clamp, so channels above 1 give
		// a grayscale above 1.
		double GrayscaleF(const ColorF& c) { return (c.g * 0.587 + c.r * 0.299) + c.b * 0.114; }

		// White with only alpha set, and alpha wraps through Low8.
		Color Alpha(const uint32 a) { return {255, 255, 255, Low8(a)}; }
		ColorF AlphaF(const double a) { return {1.0, 1.0, 1.0, a}; }
		// Alpha is 1 minus the transparency: Transparency(0.25) is white at alpha 0.75.
		ColorF Transparency(const double t) { return {1.0, 1.0, 1.0, 1.0 - t}; }
		// A grey from a level in [0, 1], in the argument's own precision; NaN gives black.
		template <class T> Color ToColor(const T level)
		{
			// Any level at or above 1 saturates to opaque white.
			if (level >= 1) return {255, 255, 255, 255};
			// Adding 0.5 before truncating rounds half up, in T's own precision: 0.5 gives 127.5 +
			// 0.5 = 128, and 0.2 gives 51.5 and so 51. Levels at or below 0 fall to 0.
			const uint8 c = (level > 0) ? static_cast<uint8>(static_cast<int32>(level * T{255} + T{0.5})) : uint8{0};
			return {c, c, c, 255};
		}

		// HSV
		HSV HueOnlyBlack() { return {0.0, 0.0, 0.0, 1.0}; }
		// A single hue at full saturation and value, so HSV(120) is a pure, bright hue.
		HSV HueOnly(const double h, const double a) { return {h, 1.0, 1.0, a}; }
		// Clamps to [0, 1]. NaN fails both comparisons and passes through unchanged.
		[[nodiscard]] double Unit(const double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
		// Hue is added without wrapping, saturation and value are clamped, and alpha comes from x
		// alone: an s of 0.7 plus 0.6 gives 1.
		HSV AddHSV(const HSV& x, const HSV& y) { return {x.h + y.h, Unit(x.s + y.s), Unit(x.v + y.v), x.a}; }
		// Mirrors AddHSV: the hue difference is not wrapped, s and v are clamped, and alpha is
		// x's.
		HSV SubtractHSV(const HSV& x, const HSV& y) { return {x.h - y.h, Unit(x.s - y.s), Unit(x.v - y.v), x.a}; }
		Color HSVToColorAlpha(const HSV& hsv, const uint32 a)
		{
			Color c = hsv.toColor();
			// The argument replaces whatever alpha the conversion produced, wrapping through Low8.
			c.a = Low8(a);
			return c;
		}
		ColorF HSVToColorFAlpha(const HSV& hsv, const double a)
		{
			ColorF c = hsv.toColorF();
			// The alpha goes in as given, with no clamp.
			c.a = a;
			return c;
		}
	} // namespace

	// Fields are registered by byte offset, so script reads and writes of r, g, b and a go
	// straight to the C++ struct.
	void RegisterColor(asIScriptEngine* engine)
	{
		const script::TypeRegistration t{engine, "Color"};
		t.properties({
		    {"uint8 r", offsetof(Color, r)},
		    {"uint8 g", offsetof(Color, g)},
		    {"uint8 b", offsetof(Color, b)},
		    {"uint8 a", offsetof(Color, a)},
		});
		t.constructor("void f(const Color& in)", script::GenericConstructor<Color, const Color&>());
		// These overloads differ by argument count. Color(100) is grey at alpha 255, Color(100,
		// 50) is grey at alpha 50, and Color(1, 2, 3) is red 1, green 2, blue 3 at alpha 255.
		t.constructor("void f(uint32 r, uint32 g, uint32 b, uint32 a = 255)", script::GenericConstruct<&MakeColor>());
		t.constructor("void f(uint32 rgb, uint32 a = 255)", script::GenericConstruct<&MakeGrey>());
		t.constructor("void f(const Color& in, uint32 a)", script::GenericConstruct<&MakeColorAlpha>());
		// Converts through Color's own C++ constructor from ColorF.
		t.constructor("void f(const ColorF& in)", script::GenericConstructor<Color, const ColorF&>());
		t.constructor("void f(const HSV& in)", script::GenericConstruct<&ColorOfHSV>());
		t.constructor("void f(const String& in)", script::GenericConstruct<&ColorOfCode>());
		// opCom backs ~ and opEquals backs == and !=. opImplConv lets a Color be passed wherever a
		// ColorF is expected.
		t.methods({
		    {"Color opCom() const", GenericMethod<&Complement>()},
		    {"bool opEquals(const Color& in) const", GenericMethod<&ColorEquals>()},
		    {"Color& set(uint32 r, uint32 g, uint32 b, uint32 a = 255)", GenericMethod<&SetColor>()},
		    {"Color& set(const Color& in)", GenericMethod<&SetColorTo>()},
		    {"Color& setRGB(uint32 rgb)", GenericMethod<&SetGreyRGB>()},
		    {"Color& setRGB(uint32 r, uint32 g, uint32 b)", GenericMethod<&SetRGB>()},
		    {"Color& setA(uint32 a)", GenericMethod<&SetAlpha>()},
		    {"uint8 grayscale0_255() const", GenericMethod<&Grayscale0_255>()},
		    {"double grayscale() const", GenericMethod<&Grayscale>()},
		    {"uint32 asUint32() const", GenericMethod<&AsUint32>()},
		    {"Color lerp(const Color& in, double) const", GenericMethod<&LerpColor>()},
		    {"Color gamma(double) const", Generic<&Color::gamma>()},
		    {"String toHex() const", Generic<&Color::toHex>()},
		    {"ColorF opImplConv() const", GenericMethod<&script::Convert<ColorF, Color>>()},
		});
	}

	void RegisterColorF(asIScriptEngine* engine)
	{
		const script::TypeRegistration t{engine, "ColorF"};
		// Registered by offset like Color, but each channel is a double.
		t.properties({
		    {"double r", offsetof(ColorF, r)},
		    {"double g", offsetof(ColorF, g)},
		    {"double b", offsetof(ColorF, b)},
		    {"double a", offsetof(ColorF, a)},
		});
		t.constructor("void f(const ColorF& in)", script::GenericConstructor<ColorF, const ColorF&>());
		// One double gives a grey and two give a grey with that alpha. Three or four give the
		// channels directly.
		t.constructor("void f(double rgb, double a = 1.0)", script::GenericConstructor<ColorF, double, double>());
		t.constructor("void f(double r, double g, double b, double a = 1.0)",
		              script::GenericConstructor<ColorF, double, double, double, double>());
		t.constructor("void f(const ColorF& in, double)", script::GenericConstruct<&ColorFAlpha>());
		t.constructor("void f(const Vec3& in, double a = 1.0)", script::GenericConstructor<ColorF, const Vec3&, double>());
		t.constructor("void f(const Color& in)", script::GenericConstructor<ColorF, const Color&>());
		t.constructor("void f(const HSV& in)", script::GenericConstructor<ColorF, const HSV&>());
		t.constructor("void f(const String& in)", script::GenericConstruct<&ColorFOfCode>());
		// ColorF::operator*= is overloaded, so Pick fixes the exact signature before its address
		// is taken. opMul_r reuses ScaleColorF, so 2.0 * c works like c * 2.0.
		t.methods({
		    {"ColorF opAdd(const ColorF& in) const", GenericMethod<&AddColorF>()},
		    {"ColorF& opAddAssign(const ColorF& in)", Generic<&ColorF::operator+=>()},
		    {"ColorF opSub(const ColorF& in) const", GenericMethod<&SubtractColorF>()},
		    {"ColorF& oopSubAssign(const ColorF& in)", Generic<&ColorF::operator-=>()},
		    {"ColorF opMul(double) const", GenericMethod<&ScaleColorF>()},
		    {"ColorF opMul(const ColorF &in) const", Generic<&ColorF::operator*>()},
		    {"ColorF& opMulAssign(double)", Generic<Pick<ColorF&(double)>(&ColorF::operator*=)>()},
		    {"ColorF& opMulAssign(const ColorF &in)", Generic<Pick<ColorF&(const ColorF&)>(&ColorF::operator*=)>()},
		    {"ColorF& set(double r, double g, double b, double a = 1.0)", GenericMethod<&SetColorF>()},
		    {"ColorF& set(const ColorF& in)", GenericMethod<&SetColorFTo>()},
		    {"ColorF& setRGB(double rgb)", GenericMethod<&SetGreyF>()},
		    {"ColorF& setRGB(double r, double g, double b)", Generic<&ColorF::setRGB>()},
		    {"ColorF& setA(double a)", Generic<&ColorF::setA>()},
		    {"Color toColor() const", GenericMethod<&script::Convert<Color, ColorF>>()},
		    {"Vec4 toVec4() const", Generic<&ColorF::toVec4>()},
		    {"Vec4 rgba() const", Generic<&ColorF::rgba>()},
		    {"ColorF gamma(double) const", Generic<&ColorF::gamma>()},
		    {"double grayscale() const", GenericMethod<&GrayscaleF>()},
		    {"ColorF lerp(const ColorF& in, double) const", Generic<&ColorF::lerp>()},
		    {"Vec2 rg() const", Generic<&ColorF::rg>()},
		    {"Vec2 gb() const", Generic<&ColorF::gb>()},
		    {"Vec2 ba() const", GenericMethod<&script::Swizzle<Vec2, ColorF, &ColorF::b, &ColorF::a>>()},
		    {"Vec3 rgb() const", Generic<&ColorF::rgb>()},
		    {"Vec3 gba() const", Generic<&ColorF::gba>()},
		    {"Vec3 bgr() const", GenericMethod<&script::Swizzle<Vec3, ColorF, &ColorF::b, &ColorF::g, &ColorF::r>>()},
		    {"Vec4 argb() const",
		     GenericMethod<&script::Swizzle<Vec4, ColorF, &ColorF::a, &ColorF::r, &ColorF::g, &ColorF::b>>()},
		    {"Vec4 abgr() const",
		     GenericMethod<&script::Swizzle<Vec4, ColorF, &ColorF::a, &ColorF::b, &ColorF::g, &ColorF::r>>()},
		    {"uint64 hash() const", GenericMethod<&script::HashOfBytes<ColorF>>()},
		    {"ColorF opMul_r(double) const", GenericMethod<&ScaleColorF>()},
		    {"Color opImplConv() const", GenericMethod<&script::Convert<Color, ColorF>>()},
		});
		// ToColor is registered once per precision, so a float argument rounds in float arithmetic
		// and a double argument in double.
		script::RegisterGenericFunctions(engine, {
		                                             {"Color Alpha(uint32)", Generic<&Alpha>()},
		                                             {"ColorF AlphaF(double)", Generic<&AlphaF>()},
		                                             {"ColorF Transparency(double)", Generic<&Transparency>()},
		                                             {"Color ToColor(float)", Generic<&ToColor<float>>()},
		                                             {"Color ToColor(double)", Generic<&ToColor<double>>()},
		                                         });
	}

	void RegisterPalette(asIScriptEngine* engine)
	{
		// Setting the default namespace puts each entry under Palette::, as in Palette::White. It
		// must be reset afterwards, or every later registration would land in Palette too.
		engine->SetDefaultNamespace("Palette");
		// Registers one script global per table entry, named by the entry and pointing at its
		// colour.
		for (const Palette::Entry& entry : Palette::Entries)
		{
			const std::string declaration = std::string{"const Color "} + entry.name;
			// Declared const: scripts read the table in place and cannot assign to it.
			engine->RegisterGlobalProperty(declaration.c_str(), const_cast<Color*>(&entry.color));
		}
		engine->SetDefaultNamespace("");
	}

	void RegisterHSV(asIScriptEngine* engine)
	{
		const script::TypeRegistration t{engine, "HSV"};
		// Registered by offset, so scripts edit h, s, v and a in place.
		t.properties({
		    {"double h", offsetof(HSV, h)},
		    {"double s", offsetof(HSV, s)},
		    {"double v", offsetof(HSV, v)},
		    {"double a", offsetof(HSV, a)},
		});
		// HSV() is black: no hue, saturation or value, with alpha 1.
		t.constructor("void f()", script::GenericConstruct<&HueOnlyBlack>());
		t.constructor("void f(const HSV& in)", script::GenericConstructor<HSV, const HSV&>());
		// With two arguments the second is alpha, not saturation: HSV(120, 0.5) is a bright hue at
		// half alpha.
		t.constructor("void f(double h, double a = 1.0)", script::GenericConstruct<&HueOnly>());
		t.constructor("void f(double h, double s, double v, double a = 1.0)",
		              script::GenericConstructor<HSV, double, double, double, double>());
		t.constructor("void f(const Color& in)", script::GenericConstructor<HSV, const Color&>());
		t.constructor("void f(const ColorF& in)", script::GenericConstructor<HSV, const ColorF&>());
		// The two opImplConv overloads let an HSV be passed wherever either a Color or a ColorF is
		// expected. The toColor and toColorF forms that take an argument replace the alpha.
		t.methods({
		    {"HSV opAdd(const HSV& in) const", GenericMethod<&AddHSV>()},
		    {"HSV opSub(const HSV& in) const", GenericMethod<&SubtractHSV>()},
		    {"HSV lerp(const HSV& in, double) const", Generic<&HSV::lerp>()},
		    {"Color toColor() const", Generic<&HSV::toColor>()},
		    {"Color toColor(uint32) const", GenericMethod<&HSVToColorAlpha>()},
		    {"ColorF toColorF() const", Generic<&HSV::toColorF>()},
		    {"ColorF toColorF(double) const", GenericMethod<&HSVToColorFAlpha>()},
		    {"Vec3 hsv() const", Generic<&HSV::hsv>()},
		    {"Vec4 hsva() const", Generic<&HSV::hsva>()},
		    {"uint64 hash() const", GenericMethod<&script::HashOfBytes<HSV>>()},
		    {"Color opImplConv() const", Generic<&HSV::toColor>()},
		    {"ColorF opImplConv() const", Generic<&HSV::toColorF>()},
		});
		// These register in the global namespace, because RegisterPalette resets the default
		// namespace after use.
		script::RegisterGenericFunctions(engine, {
		                                             {"Color HueToColor(double)", Generic<&HueToColor>()},
		                                             {"ColorF HueToColorF(double)", Generic<&HueToColorF>()},
		                                         });
	}
} // namespace orb
