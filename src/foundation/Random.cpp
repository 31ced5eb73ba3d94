/*
 * Supplies random reals, integers, points, vectors, colours and HSV values, all drawn from one
 * generator per thread that seeds itself from std::random_device the first time that thread asks
 * for it. Public functions fetch that generator through GetDefaultRNG and hand it to a few
 * helpers. RandomRange scales a full 64-bit draw, RandomUnit keeps the top 53 bits, and
 * detail::RandomBelow gives unbiased integers by rejection. Overloads that fill several components
 * fetch the generator once and draw them in x, y, z, w order.
 */
#include "Random.hpp"
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include "shapes/Circle.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/Triangle.hpp"

namespace orb
{
	namespace
	{
		constexpr double TwoPi = 2.0 * std::numbers::pi;

		// Pairs the generator with a flag, so each thread seeds its own copy exactly once.
		struct ThreadRNG
		{
			DefaultRNG rng;
			bool seeded = false;
		};

		// Each thread has its own instance, so no locking is needed, and a reference to it must
		// stay on the thread that obtained it.
		thread_local ThreadRNG t_rng;

		[[nodiscard]] double RandomRange(DefaultRNG& rng, const double min, const double max) noexcept
		{
			// The largest draws round up in the conversion: 2^64 - 1 becomes exactly 2^64 as a
			// double, so u is 1.0.
			const double u = static_cast<double>(rng()) * 0x1p-64;
			return min + (max - min) * u;
		}

		[[nodiscard]] double RandomRange(DefaultRNG& rng, const Vec2& minMax) noexcept
		{
			return RandomRange(rng, minMax.x, minMax.y);
		}

		[[nodiscard]] double RandomUnit(DefaultRNG& rng) noexcept
		{
			// The 53 kept bits fit a double exactly, so the largest result is 1 - 2^-53 and 1.0 is
			// never returned.
			return static_cast<double>(rng() >> 11) * 0x1p-53;
		}

		// min + U(max - min + 1) in 32-bit arithmetic, the range wrapping to 0 meaning every value.
		[[nodiscard]] uint32 RandomClosed32(DefaultRNG& rng, int32 min, int32 max) noexcept
		{
			if (max < min) std::swap(min, max);
			// For min = -1 and max = 2, this is 2 - 4294967295 + 1 modulo 2^32, which is 4.
			const uint32 n = static_cast<uint32>(max) - static_cast<uint32>(min) + 1U;
			// The sum wraps in unsigned arithmetic, so in that example an offset of 1 gives
			// 0xFFFFFFFF + 1, which wraps to 0.
			return static_cast<uint32>(min) + static_cast<uint32>(detail::RandomBelow(rng, n));
		}
	} // namespace

	void SeedDefaultRNG(DefaultRNG& rng)
	{
		std::random_device device;
		uint32 key[16];
		for (uint32& word : key)
			word = device();
		rng.seed(key, 16);
	}

	// Only the first call in a thread pays for seeding; later calls return the same object.
	DefaultRNG& GetDefaultRNG()
	{
		ThreadRNG& local = t_rng;
		if (!local.seeded)
		{
			SeedDefaultRNG(local.rng);
			local.seeded = true;
		}
		return local.rng;
	}

	uint64 detail::RandomBelow(DefaultRNG& rng, const uint64 n) noexcept
	{
		if (n == 0) return rng();
		if (n == 1) return 0;
		constexpr uint64 M = ~uint64{0};
		// Reject the incomplete block at the top so that every residue is equally likely.
		uint64 d = rng();
		// Example: for n = 2, M % 2 is 1, so nothing is ever rejected. For n = 3, M / 3 is (2^64 -
		// 1) / 3 exactly, so only d = M is redrawn. That leaves 2^64 - 1 values, a multiple of 3.
		while (d / n >= M / n && M % n != n - 1)
			d = rng();
		return d % n;
	}

	double Random()
	{
		return RandomUnit(GetDefaultRNG());
	}

	double Random(const double min, const double max)
	{
		return RandomRange(GetDefaultRNG(), min, max);
	}

	float Random(const float min, const float max)
	{
		// A float keeps 24 bits, so draws near 2^64 round up to u = 1 and give max.
		const float u = static_cast<float>(GetDefaultRNG()()) * 0x1p-64f;
		return min + (max - min) * u;
	}

	bool RandomBool(const double p)
	{
		// Random() lies in [0, 1), so p = 0.25 is true for the quarter of draws below 0.25.
		return p > Random();
	}

	Point RandomPoint(const Rect& rect)
	{
		DefaultRNG& rng = GetDefaultRNG();
		// A side of 0 would ask for the whole 32-bit range; it pins that coordinate instead. A negative side
		// covers origin + side + 1 .. origin, the mirror of a positive one.
		const auto along = [&rng](int32 origin, int32 side)
		{
			if (side == 0) return origin;
			// The magnitude is formed unsigned so that a side of INT32_MIN gives 2^31 without
			// signed overflow.
			const uint32 length = (side > 0) ? static_cast<uint32>(side) : 0U - static_cast<uint32>(side);
			const uint32 offset = static_cast<uint32>(detail::RandomBelow(rng, length));
			const uint32 moved =
			    (side > 0) ? static_cast<uint32>(origin) + offset : static_cast<uint32>(origin) - offset;
			return static_cast<int32>(moved);
		};
		const int32 x = along(rect.x, rect.w);
		const int32 y = along(rect.y, rect.h);
		return {x, y};
	}

	Point RandomPoint(const Point& xMinMax, const Point& yMinMax)
	{
		const int32 x = Random(xMinMax.x, xMinMax.y);
		const int32 y = Random(yMinMax.x, yMinMax.y);
		return {x, y};
	}

	Point RandomPoint(const int32 xMax, const int32 yMax)
	{
		// A negative maximum gives a value in [xMax, 0], because the template Random swaps
		// reversed ends.
		const int32 x = Random(0, xMax);
		const int32 y = Random(0, yMax);
		return {x, y};
	}

	Vec2 RandomVec2()
	{
		return RandomVec2(1.0);
	}

	Vec2 RandomVec2(const double length)
	{
		// A negative length gives the same spread of directions, reflected through the origin.
		const double a = Random(0.0, TwoPi);
		return {std::cos(a) * length, std::sin(a) * length};
	}

	Vec2 RandomVec2(const double x, const Vec2& yMinMax)
	{
		return {x, RandomRange(GetDefaultRNG(), yMinMax)};
	}

	Vec2 RandomVec2(const Vec2& xMinMax, const double y)
	{
		return {RandomRange(GetDefaultRNG(), xMinMax), y};
	}

	Vec2 RandomVec2(const Vec2& xMinMax, const Vec2& yMinMax)
	{
		DefaultRNG& rng = GetDefaultRNG();
		const double x = RandomRange(rng, xMinMax);
		const double y = RandomRange(rng, yMinMax);
		return {x, y};
	}

	Vec2 RandomVec2(const double xMax, const double yMax)
	{
		// Each range starts at 0; a negative maximum draws from [max, 0].
		return RandomVec2(Vec2{0.0, xMax}, Vec2{0.0, yMax});
	}

	Vec2 RandomVec2(const RectF& rect)
	{
		// A negative width or height simply makes that range run backwards, which RandomRange
		// handles.
		return RandomVec2(Vec2{rect.x, rect.x + rect.w}, Vec2{rect.y, rect.y + rect.h});
	}

	// Example: draws of Random() below 0.25 land within r/2, the quarter of the disc's area.
	Vec2 RandomVec2(const Circle& circle)
	{
		// The square root spreads the points evenly over the disc.
		const double rr = std::sqrt(Random()) * circle.r;
		const double a = Random(0.0, TwoPi);
		return {circle.x + std::cos(a) * rr, circle.y + std::sin(a) * rr};
	}

	Vec2 RandomVec2(const Triangle& triangle)
	{
		DefaultRNG& rng = GetDefaultRNG();
		double u = RandomUnit(rng);
		double v = RandomUnit(rng);
		// A pair with u + v > 1 lies in the far half of the parallelogram spanned by the two
		// edges. Replacing it with (1 - u, 1 - v) mirrors it into the triangle, so no draw is
		// wasted and the spread stays even.
		if (u + v > 1.0)
		{
			u = 1.0 - u;
			v = 1.0 - v;
		}
		return triangle.p0 + (triangle.p1 - triangle.p0) * u + (triangle.p2 - triangle.p0) * v;
	}

	Vec3 RandomVec3onUnitSphere()
	{
		return RandomVec3(1.0);
	}

	// Draws points in the cube [-1, 1)^3 until one falls strictly inside the ball, which happens
	// for about π/6 (roughly 52%) of tries.
	Vec3 RandomVec3insideUnitSphere()
	{
		DefaultRNG& rng = GetDefaultRNG();
		for (;;)
		{
			const double x = 2.0 * RandomUnit(rng) - 1.0;
			const double y = 2.0 * RandomUnit(rng) - 1.0;
			const double z = 2.0 * RandomUnit(rng) - 1.0;
			if (x * x + y * y + z * z < 1.0) return {x, y, z};
		}
	}

	Vec3 RandomVec3()
	{
		return RandomVec3(1.0);
	}

	Vec3 RandomVec3(const double length)
	{
		// RandomVec3onUnitSphere and RandomVec3() both come here with length 1.
		const double theta = Random(0.0, std::numbers::pi);
		const double phi = Random(0.0, TwoPi);
		const double s = std::sin(theta);
		return Vec3{std::cos(phi) * s, std::sin(phi) * s, std::cos(theta)} * length;
	}

	namespace
	{
		// One component: a range draws, a fixed value is copied.
		[[nodiscard]] double Component(DefaultRNG& rng, const Vec2& minMax) noexcept
		{
			return RandomRange(rng, minMax);
		}
		[[nodiscard]] double Component(DefaultRNG&, const double value) noexcept
		{
			return value;
		}

		// Fixed components consume no draw, so only the ranged components advance the generator,
		// in x, y, z order.
		template <class X, class Y, class Z> [[nodiscard]] Vec3 MixedVec3(const X& xs, const Y& ys, const Z& zs)
		{
			DefaultRNG& rng = GetDefaultRNG();
			const double x = Component(rng, xs);
			const double y = Component(rng, ys);
			const double z = Component(rng, zs);
			return {x, y, z};
		}
	} // namespace

	Vec3 RandomVec3(const double x, const double y, const Vec2& zMinMax)
	{
		return MixedVec3(x, y, zMinMax);
	}
	Vec3 RandomVec3(const double x, const Vec2& yMinMax, const double z)
	{
		return MixedVec3(x, yMinMax, z);
	}
	Vec3 RandomVec3(const Vec2& xMinMax, const double y, const double z)
	{
		return MixedVec3(xMinMax, y, z);
	}
	Vec3 RandomVec3(const double x, const Vec2& yMinMax, const Vec2& zMinMax)
	{
		return MixedVec3(x, yMinMax, zMinMax);
	}
	Vec3 RandomVec3(const Vec2& xMinMax, const double y, const Vec2& zMinMax)
	{
		return MixedVec3(xMinMax, y, zMinMax);
	}
	Vec3 RandomVec3(const Vec2& xMinMax, const Vec2& yMinMax, const double z)
	{
		return MixedVec3(xMinMax, yMinMax, z);
	}
	Vec3 RandomVec3(const Vec2& xMinMax, const Vec2& yMinMax, const Vec2& zMinMax)
	{
		return MixedVec3(xMinMax, yMinMax, zMinMax);
	}
	Vec3 RandomVec3(const double xMax, const double yMax, const double zMax)
	{
		return MixedVec3(Vec2{0.0, xMax}, Vec2{0.0, yMax}, Vec2{0.0, zMax});
	}

	Vec4 RandomVec4(const Vec2& xMinMax, const Vec2& yMinMax, const Vec2& zMinMax, const Vec2& wMinMax)
	{
		DefaultRNG& rng = GetDefaultRNG();
		const double x = RandomRange(rng, xMinMax);
		const double y = RandomRange(rng, yMinMax);
		const double z = RandomRange(rng, zMinMax);
		const double w = RandomRange(rng, wMinMax);
		return {x, y, z, w};
	}

	Vec4 RandomVec4(const double xMax, const double yMax, const double zMax, const double wMax)
	{
		return RandomVec4(Vec2{0.0, xMax}, Vec2{0.0, yMax}, Vec2{0.0, zMax}, Vec2{0.0, wMax});
	}

	Color RandomColor()
	{
		// The hue in degrees can reach 360 exactly, as Random(min, max) allows max.
		return HueToColor(Random(0.0, 360.0));
	}

	Color RandomColor(const Point& rMinMax, const Point& gMinMax, const Point& bMinMax)
	{
		DefaultRNG& rng = GetDefaultRNG();
		// Example: a range of [0, 300] that yields 300 becomes 44 once cut to 8 bits.
		const uint8 r = static_cast<uint8>(RandomClosed32(rng, rMinMax.x, rMinMax.y));
		const uint8 g = static_cast<uint8>(RandomClosed32(rng, gMinMax.x, gMinMax.y));
		const uint8 b = static_cast<uint8>(RandomClosed32(rng, bMinMax.x, bMinMax.y));
		return {r, g, b, 255};
	}

	ColorF RandomColorF()
	{
		return HueToColorF(Random(0.0, 360.0));
	}

	ColorF RandomColorF(const Vec2& rMinMax, const Vec2& gMinMax, const Vec2& bMinMax)
	{
		// The three channels are drawn in r, g, b order through the ranged RandomVec3 overload;
		// alpha is fixed at 1.
		const Vec3 rgb = RandomVec3(rMinMax, gMinMax, bMinMax);
		return ColorF{rgb, 1.0};
	}

	HSV RandomHSV()
	{
		// Hue is the only random part; saturation, value and alpha are all 1.
		return {Random(0.0, 360.0), 1.0, 1.0, 1.0};
	}

	HSV RandomHSV(const Vec2& hMinMax, const Vec2& sMinMax, const Vec2& vMinMax)
	{
		const Vec3 hsv = RandomVec3(hMinMax, sMinMax, vMinMax);
		return {hsv.x, hsv.y, hsv.z, 1.0};
	}
} // namespace orb
