// Scalar mathematics for scripts: the Math constants and one table of functions, mostly one C library call each.
#include <bit>
#include <cmath>
#include <limits>
#include "ScriptShapes.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Each float constant is a separate float object because RegisterMathConstants declares it
		// as const float. The registered address must point at storage of that type, not at the
		// double.
		constexpr double Pi = 3.141592653589793;
		constexpr float PiF = 3.14159274f;
		constexpr double TwoPi = 6.283185307179586;
		constexpr float TwoPiF = 6.28318548f;
		constexpr double HalfPi = 1.5707963267948966;
		constexpr float HalfPiF = 1.57079637f;
		constexpr double QuarterPi = 0.7853981633974483;
		constexpr float QuarterPiF = 0.785398185f;
		// QNaN and NaN are built at compile time with bit_cast from fixed bit patterns, so their
		// exact bits are set here rather than taken from a library call.
		constexpr double QNaN = std::bit_cast<double>(uint64{0x7FF8000000000000});
		constexpr double NaN = std::bit_cast<double>(uint64{0x7FF8000000000001});
		constexpr double Inf = std::numeric_limits<double>::infinity();
		constexpr double Phi = 1.618033988749895;
		constexpr double E = 2.718281828459045;

		// The magnitude in the unsigned type: defined for the smallest value too, which stays negative.
		template <class T> T AbsInteger(const T value)
		{
			using U = std::make_unsigned_t<T>;
			// The conversion to unsigned is modular, and U{0} - bits is computed in unsigned
			// arithmetic, so no signed overflow occurs. For int32 -5, bits is 4294967291, 0 - bits
			// wraps to 5, and the cast back gives 5.
			const U bits = static_cast<U>(value);
			return static_cast<T>((value < 0) ? static_cast<U>(U{0} - bits) : bits);
		}

		// The clamped cubic 3x² - 2x³. For x = 0.25 this gives (3 - 0.5) × 0.0625 = 0.15625. NaN
		// fails both tests and goes through the formula.
		double Smoothstep1(const double x)
		{
			if (x <= 0.0)
			{
				return 0.0;
			}
			if (x >= 1.0)
			{
				return 1.0;
			}
			return (3.0 - 2.0 * x) * (x * x);
		}

		// The division runs only when min < x < max, which also forces max > min, so it never
		// divides by zero or by a negative width. With min 10, max 20 and x 15, t is 0.5 and the
		// result is 0.5. When min equals max, any x at or below min gives 0 and any x above gives
		// 1.
		double Smoothstep3(const double min, const double max, const double x)
		{
			if (min >= x)
			{
				return 0.0;
			}
			if (x >= max)
			{
				return 1.0;
			}
			const double t = (x - min) / (max - min);
			return (3.0 - 2.0 * t) * (t * t);
		}
	} // namespace

	void RegisterMathConstants(asIScriptEngine* engine)
	{
		// Every property registered before the reset lands in the Math namespace, so scripts write
		// Math::Pi. Resetting to the empty namespace afterwards keeps later registrations global.
		engine->SetDefaultNamespace("Math");
		// Each address points to a namespace-scope constexpr object with static storage, so it
		// stays valid for the engine's lifetime.
		const std::pair<const char*, const void*> rows[] = {
		    {"const double Pi", &Pi},           {"const float PiF", &PiF},
		    {"const double TwoPi", &TwoPi},     {"const float TwoPiF", &TwoPiF},
		    {"const double HalfPi", &HalfPi},   {"const float HalfPiF", &HalfPiF},
		    {"const double QuarterPi", &QuarterPi}, {"const float QuarterPiF", &QuarterPiF},
		    {"const double QNaN", &QNaN},       {"const double NaN", &NaN},
		    {"const double Inf", &Inf},         {"const double Phi", &Phi},
		    {"const double E", &E},
		};
		for (const auto& [declaration, address] : rows)
		{
			// The engine API takes a non-const pointer. Every declaration here is const, so
			// scripts can only read the value.
			engine->RegisterGlobalProperty(declaration, const_cast<void*>(address));
		}
		engine->SetDefaultNamespace("");
	}

	void RegisterMathFunctions(asIScriptEngine* engine)
	{
		// Each lambda calls one C library function, which fixes the overload used. Ldexp raises 2
		// to a double exponent with pow, so Ldexp(3, 2) is 12 and fractional exponents also work.
		// Sign returns 0 for NaN because both comparisons fail, and Saturate returns NaN
		// unchanged. Abs on int8 and int16 widens to int32 first, so Abs(int8(-128)) is 128.
		// Fraction(-1.25) is -1.25 - (-2) = 0.75.
		RegisterGenericFunctions(engine, {
		         {"double Fmod(double, double)", Generic<[](double x, double y) { return std::fmod(x, y); }>()},
		         {"double Fraction(double)", Generic<[](double x) { return x - std::floor(x); }>()},
		         {"double Frexp(double, double& inout)", Generic<[](double x, double& e) {
			          // std::frexp writes an int exponent, so it goes through this local before
			          // being copied into the script's double. For example, 8 gives mantissa 0.5
			          // and exponent 4.
			          int exponent = 0;
			          const double mantissa = std::frexp(x, &exponent);
			          e = exponent;
			          return mantissa;
		          }>()},
		         {"double Ldexp(double, double)", Generic<[](double x, double e) { return x * std::pow(2.0, e); }>()},
		         {"double Log(double)", Generic<[](double x) { return std::log(x); }>()},
		         {"double Log2(double)", Generic<[](double x) { return std::log2(x); }>()},
		         {"double Log10(double)", Generic<[](double x) { return std::log10(x); }>()},
		         {"double Modf(double, double& inout)", Generic<[](double x, double& i) { return std::modf(x, &i); }>()},
		         {"double Pow(double, double)", Generic<[](double x, double y) { return std::pow(x, y); }>()},
		         {"double Sign(double)", Generic<[](double x) { return (x < 0.0) ? -1.0 : ((x > 0.0) ? 1.0 : 0.0); }>()},
		         {"double ToRadians(double)", Generic<[](double x) { return x * 0.017453292519943295; }>()},
		         {"double ToDegrees(double)", Generic<[](double x) { return x * 57.29577951308232; }>()},
		         {"int32 Abs(int8)", Generic<[](int8 x) { return AbsInteger<int32>(x); }>()},
		         {"int32 Abs(int16)", Generic<[](int16 x) { return AbsInteger<int32>(x); }>()},
		         {"int32 Abs(int32)", Generic<&AbsInteger<int32>>()},
		         {"int64 Abs(int64)", Generic<&AbsInteger<int64>>()},
		         {"float Abs(float)", Generic<[](float x) { return std::fabs(x); }>()},
		         {"double Abs(double)", Generic<[](double x) { return std::fabs(x); }>()},
		         {"double AbsDiff(double, double)", Generic<[](double a, double b) { return std::fabs(a - b); }>()},
		         {"double Square(double)", Generic<[](double x) { return x * x; }>()},
		         {"double Exp(double)", Generic<[](double x) { return std::exp(x); }>()},
		         {"double Exp2(double)", Generic<[](double x) { return std::exp2(x); }>()},
		         {"double Rsqrt(double)", Generic<[](double x) { return 1.0 / std::sqrt(x); }>()},
		         {"double Sqrt(double)", Generic<[](double x) { return std::sqrt(x); }>()},
		         {"double Ceil(double)", Generic<[](double x) { return std::ceil(x); }>()},
		         {"double Floor(double)", Generic<[](double x) { return std::floor(x); }>()},
		         {"double Round(double)", Generic<[](double x) { return std::round(x); }>()},
		         {"double Saturate(double)", Generic<[](double x) { return (x < 0.0) ? 0.0 : ((x > 1.0) ? 1.0 : x); }>()},
		         {"double Acos(double)", Generic<[](double x) { return std::acos(x); }>()},
		         {"double Asin(double)", Generic<[](double x) { return std::asin(x); }>()},
		         {"double Atan(double)", Generic<[](double x) { return std::atan(x); }>()},
		         {"double Atan2(double, double)", Generic<[](double y, double x) { return std::atan2(y, x); }>()},
		         {"double Cos(double)", Generic<[](double x) { return std::cos(x); }>()},
		         {"double Cosh(double)", Generic<[](double x) { return std::cosh(x); }>()},
		         {"double Sin(double)", Generic<[](double x) { return std::sin(x); }>()},
		         {"double Sinh(double)", Generic<[](double x) { return std::sinh(x); }>()},
		         {"double Tan(double)", Generic<[](double x) { return std::tan(x); }>()},
		         {"double Tanh(double)", Generic<[](double x) { return std::tanh(x); }>()},
		         {"double Normalize(double)", Generic<[](double x) { return (x == 0.0) ? 0.0 : 1.0; }>()},
		         {"double Smoothstep(double)", Generic<&Smoothstep1>()},
		         {"double Smoothstep(double, double, double)", Generic<&Smoothstep3>()},
		     });
	}
} // namespace orb::script
