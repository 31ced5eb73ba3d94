// Random numbers, points, vectors and colours for scripts, all from the calling thread's default generator.
#include <string>
#include <utility>
#include "ScriptShapes.hpp"
#include "foundation/Color.hpp"
#include "foundation/Random.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Script type names for the ten number types RegisterRanges is instantiated with. Each
		// member of its pack needs one of these specialisations to build its declarations.
		template <class T> constexpr const char* NumberName = nullptr;
		template <> constexpr const char* NumberName<uint8> = "uint8";
		template <> constexpr const char* NumberName<uint16> = "uint16";
		template <> constexpr const char* NumberName<uint32> = "uint32";
		template <> constexpr const char* NumberName<uint64> = "uint64";
		template <> constexpr const char* NumberName<int8> = "int8";
		template <> constexpr const char* NumberName<int16> = "int16";
		template <> constexpr const char* NumberName<int32> = "int32";
		template <> constexpr const char* NumberName<int64> = "int64";
		template <> constexpr const char* NumberName<float> = "float";
		template <> constexpr const char* NumberName<double> = "double";

		// A closed integer range given backwards is the same range; reals interpolate either way.
		template <class T> T RandomBetween(T min, T max)
		{
			// Only integers are reordered: Random(10, 3) draws from 3 to 10. For reals, min and
			// max are passed to Random exactly as given.
			if constexpr (std::is_integral_v<T>)
			{
				if (max < min)
				{
					std::swap(min, max);
				}
			}
			return Random(min, max);
		}

		// Draws from 0 to max. For a negative integer max the swap applies, so RandomUpTo(-5)
		// draws from -5 to 0.
		template <class T> T RandomUpTo(const T max) { return RandomBetween<T>(T{0}, max); }

		// Builds every declaration string first, then registers them with comma folds. The folds
		// run left to right, so the shared counter pairs each string with the type at the same
		// pack position.
		template <class... T> void RegisterRanges(asIScriptEngine* engine)
		{
			// For uint8 these arrays hold "uint8 Random(uint8, uint8)" and "uint8 Random(uint8)".
			const std::string ranged[] = {std::string{NumberName<T>} + " Random(" + NumberName<T> + ", " + NumberName<T> + ")"...};
			const std::string bounded[] = {std::string{NumberName<T>} + " Random(" + NumberName<T> + ")"...};
			std::size_t i = 0;
			const auto add = [&](const std::string& declaration, const BoundFunction& function) {
				// Registers the function with the generic calling convention. The registration
				// result and the bound function's direct entry are then passed to KeepDirectCall.
				KeepDirectCall(engine, engine->RegisterGlobalFunction(declaration.c_str(), function, asCALL_GENERIC), function.direct);
			};
			(add(ranged[i++], Generic<&RandomBetween<T>>()), ...);
			// Resets the counter so the second fold indexes the bounded array from its first
			// element.
			i = 0;
			(add(bounded[i++], Generic<&RandomUpTo<T>>()), ...);
		}

		using V = const Vec2&;
	} // namespace

	void RegisterRandom(asIScriptEngine* engine)
	{
		// Random() with no arguments returns a double. The ranged and bounded overloads registered
		// next cover each number type.
		RegisterGenericFunctions(engine, {{"double Random()", Generic<[] { return Random(); }>()}});
		// Ten types, each getting a two-argument and a one-argument Random overload, twenty
		// registrations in all.
		RegisterRanges<uint8, uint16, uint32, uint64, int8, int16, int32, int64, float, double>(engine);
		// Each lambda fixes one argument list of a helper that is called with several, since
		// Generic needs a single callable. V is const Vec2&, which carries a min and max pair for
		// one axis where the declaration names it so. RandomBool's default probability of 0.5
		// exists only in the script declaration.
		RegisterGenericFunctions(engine, {
		         {"bool RandomBool(double p =0.5)", Generic<&RandomBool>()},
		         {"Point RandomPoint(const Point& in xMinMax, const Point& in yMinMax)",
		          Generic<[](const Point& x, const Point& y) { return RandomPoint(x, y); }>()},
		         {"Point RandomPoint(const Rect& in)", Generic<[](const Rect& r) { return RandomPoint(r); }>()},
		         {"Point RandomPoint(int32 xMax, int32 yMax)", Generic<[](int32 x, int32 y) { return RandomPoint(x, y); }>()},
		         {"Vec2 RandomVec2()", Generic<[] { return RandomVec2(); }>()},
		         {"Vec2 RandomVec2(double)", Generic<[](double l) { return RandomVec2(l); }>()},
		         {"Vec2 RandomVec2(double, const Vec2& in yMinMax)", Generic<[](double x, V y) { return RandomVec2(x, y); }>()},
		         {"Vec2 RandomVec2(const Vec2& in xMinMax, double)", Generic<[](V x, double y) { return RandomVec2(x, y); }>()},
		         {"Vec2 RandomVec2(const Vec2& in xMinMax, const Vec2& in yMinMax)", Generic<[](V x, V y) { return RandomVec2(x, y); }>()},
		         {"Vec2 RandomVec2(double, double)", Generic<[](double x, double y) { return RandomVec2(x, y); }>()},
		         {"Vec2 RandomVec2(const RectF& in)", Generic<[](const RectF& r) { return RandomVec2(r); }>()},
		         {"Vec2 RandomVec2(const Circle& in)", Generic<[](const Circle& c) { return RandomVec2(c); }>()},
		         {"Vec2 RandomVec2(const Triangle& in)", Generic<[](const Triangle& t) { return RandomVec2(t); }>()},
		         {"Vec3 RandomVec3onUnitSphere()", Generic<&RandomVec3onUnitSphere>()},
		         {"Vec3 RandomVec3insideUnitSphere()", Generic<&RandomVec3insideUnitSphere>()},
		         {"Vec3 RandomVec3()", Generic<[] { return RandomVec3(); }>()},
		         {"Vec3 RandomVec3(double)", Generic<[](double l) { return RandomVec3(l); }>()},
		         {"Vec3 RandomVec3(double, double, const Vec2& in zMinMax)", Generic<[](double x, double y, V z) { return RandomVec3(x, y, z); }>()},
		         {"Vec3 RandomVec3(double, const Vec2& in yMinMax, double)", Generic<[](double x, V y, double z) { return RandomVec3(x, y, z); }>()},
		         {"Vec3 RandomVec3(const Vec2& in xMinMax, double, double)", Generic<[](V x, double y, double z) { return RandomVec3(x, y, z); }>()},
		         {"Vec3 RandomVec3(double, const Vec2& in yMinMax, const Vec2& in zMinMax)",
		          Generic<[](double x, V y, V z) { return RandomVec3(x, y, z); }>()},
		         {"Vec3 RandomVec3(const Vec2& in xMinMax, double, const Vec2& in zMinMax)",
		          Generic<[](V x, double y, V z) { return RandomVec3(x, y, z); }>()},
		         {"Vec3 RandomVec3(const Vec2& in xMinMax, const Vec2& in yMinMax, double)",
		          Generic<[](V x, V y, double z) { return RandomVec3(x, y, z); }>()},
		         {"Vec3 RandomVec3(const Vec2& in xMinMax, const Vec2& in yMinMax, const Vec2& in zMinMax)",
		          Generic<[](V x, V y, V z) { return RandomVec3(x, y, z); }>()},
		         {"Vec3 RandomVec3(double, double, double)", Generic<[](double x, double y, double z) { return RandomVec3(x, y, z); }>()},
		         {"Vec4 RandomVec4(const Vec2& in xMinMax, const Vec2& in yMinMax, const Vec2& in zMinMax, const Vec2& in wMinMax)",
		          Generic<[](V x, V y, V z, V w) { return RandomVec4(x, y, z, w); }>()},
		         {"Vec4 RandomVec4(double, double, double, double)",
		          Generic<[](double x, double y, double z, double w) { return RandomVec4(x, y, z, w); }>()},
		         {"Color RandomColor()", Generic<[] { return RandomColor(); }>()},
		         {"Color RandomColor(const Point& in rMinMax, const Point& in gMinMax, const Point& in bMinMax)",
		          Generic<[](const Point& r, const Point& g, const Point& b) { return RandomColor(r, g, b); }>()},
		         {"ColorF RandomColorF()", Generic<[] { return RandomColorF(); }>()},
		         {"ColorF RandomColorF(const Vec2& in rMinMax, const Vec2& in gMinMax, const Vec2& in bMinMax)",
		          Generic<[](V r, V g, V b) { return RandomColorF(r, g, b); }>()},
		         {"HSV RandomHSV()", Generic<[] { return RandomHSV(); }>()},
		         {"HSV RandomHSV(const Vec2& in hMinMax, const Vec2& in sMinMax, const Vec2& in vMinMax)",
		          Generic<[](V h, V s, V v) { return RandomHSV(h, s, v); }>()},
		     });
	}
} // namespace orb::script
