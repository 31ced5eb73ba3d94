#pragma once
#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>
#include "Color.hpp"
#include "PointVector.hpp"
#include "SFMT.hpp"

namespace orb
{
	struct Rect;
	struct RectF;
	struct Circle;
	struct Triangle;

	// The per-thread generator behind every random function. Not to be shared between threads.
	class DefaultRNG
	{
	public:
		using result_type = uint64;

		// Seeds from a key by the SFMT initialisation by array.
		void seed(const uint32* key, uint64 keyLength) noexcept { m_sfmt.initByArray(key, keyLength); }

		// One 64-bit draw.
		[[nodiscard]] uint64 operator()() noexcept { return m_sfmt.next64(); }

		[[nodiscard]] static constexpr uint64 min() noexcept { return 0; }
		[[nodiscard]] static constexpr uint64 max() noexcept { return ~uint64{0}; }

		[[nodiscard]] const SFMT19937& engine() const noexcept { return m_sfmt; }

	private:
		SFMT19937 m_sfmt;
	};

	// Seeds the generator from 16 words of the operating system's random source. Throws what
	// std::random_device throws when the source fails.
	void SeedDefaultRNG(DefaultRNG& rng);

	// The calling thread's generator, seeded on its first use in that thread.
	[[nodiscard]] DefaultRNG& GetDefaultRNG();

	namespace detail
	{
		// Uniform in [0, n - 1] by rejection over 64-bit draws; n == 0 stands for the whole 64-bit range
		// (one raw draw) and n == 1 makes no draw.
		[[nodiscard]] uint64 RandomBelow(DefaultRNG& rng, uint64 n) noexcept;

		template <class T>
		using RandomRangeWord = std::conditional_t<(sizeof(T) <= 2), uint16, std::make_unsigned_t<T>>;
	} // namespace detail

	// double in [0, 1): the top 53 bits of one draw.
	[[nodiscard]] double Random();

	// min + (max - min) u with u = draw / 2^64; u can round up to 1, so max itself is possible.
	[[nodiscard]] double Random(double min, double max);
	[[nodiscard]] float Random(float min, float max);
	[[nodiscard]] inline double Random(double max)
	{
		return Random(0.0, max);
	}
	[[nodiscard]] inline float Random(float max)
	{
		return Random(0.0f, max);
	}

	// Uniform integer in [min, max]; a range given backwards is the same range (as it is for reals). The full
	// range of T takes one raw draw, min == max takes none.
	template <class T>
	requires std::integral<T> &&(!std::same_as<T, bool>) [[nodiscard]] T Random(T min, T max)
	{
		if (max < min) std::swap(min, max);
		using U = detail::RandomRangeWord<T>;
		const U n = static_cast<U>(static_cast<U>(max) - static_cast<U>(min) + 1U);
		if (n == 1) return min;
		const uint64 offset = detail::RandomBelow(GetDefaultRNG(), n);
		return static_cast<T>(static_cast<U>(static_cast<U>(min) + static_cast<U>(offset)));
	}

	template <class T>
	requires std::integral<T> &&(!std::same_as<T, bool>) [[nodiscard]] T Random(T max)
	{
		return Random<T>(T{0}, max);
	}

	// True with probability p; p <= 0 never, p >= 1 always.
	[[nodiscard]] bool RandomBool(double p = 0.5);

	// A rectangle side of 0 gives that side's coordinate; a negative side reaches back from it, as a RectF's does.
	[[nodiscard]] Point RandomPoint(const Rect& rect);
	[[nodiscard]] Point RandomPoint(const Point& xMinMax, const Point& yMinMax);
	[[nodiscard]] Point RandomPoint(int32 xMax, int32 yMax);

	// A range given as a Vec2 holds the minimum in x and the maximum in y.
	[[nodiscard]] Vec2 RandomVec2();
	[[nodiscard]] Vec2 RandomVec2(double length);
	[[nodiscard]] Vec2 RandomVec2(double x, const Vec2& yMinMax);
	[[nodiscard]] Vec2 RandomVec2(const Vec2& xMinMax, double y);
	[[nodiscard]] Vec2 RandomVec2(const Vec2& xMinMax, const Vec2& yMinMax);
	[[nodiscard]] Vec2 RandomVec2(double xMax, double yMax);
	[[nodiscard]] Vec2 RandomVec2(const RectF& rect);
	[[nodiscard]] Vec2 RandomVec2(const Circle& circle);
	[[nodiscard]] Vec2 RandomVec2(const Triangle& triangle);

	// Not area-uniform: points gather towards the poles.
	[[nodiscard]] Vec3 RandomVec3onUnitSphere();
	[[nodiscard]] Vec3 RandomVec3insideUnitSphere();
	[[nodiscard]] Vec3 RandomVec3();
	[[nodiscard]] Vec3 RandomVec3(double length);
	[[nodiscard]] Vec3 RandomVec3(double x, double y, const Vec2& zMinMax);
	[[nodiscard]] Vec3 RandomVec3(double x, const Vec2& yMinMax, double z);
	[[nodiscard]] Vec3 RandomVec3(const Vec2& xMinMax, double y, double z);
	[[nodiscard]] Vec3 RandomVec3(double x, const Vec2& yMinMax, const Vec2& zMinMax);
	[[nodiscard]] Vec3 RandomVec3(const Vec2& xMinMax, double y, const Vec2& zMinMax);
	[[nodiscard]] Vec3 RandomVec3(const Vec2& xMinMax, const Vec2& yMinMax, double z);
	[[nodiscard]] Vec3 RandomVec3(const Vec2& xMinMax, const Vec2& yMinMax, const Vec2& zMinMax);
	[[nodiscard]] Vec3 RandomVec3(double xMax, double yMax, double zMax);

	[[nodiscard]] Vec4 RandomVec4(const Vec2& xMinMax, const Vec2& yMinMax, const Vec2& zMinMax, const Vec2& wMinMax);
	[[nodiscard]] Vec4 RandomVec4(double xMax, double yMax, double zMax, double wMax);

	[[nodiscard]] Color RandomColor();
	// Each channel uniform in its closed range (either way round), kept to its low 8 bits.
	[[nodiscard]] Color RandomColor(const Point& rMinMax, const Point& gMinMax, const Point& bMinMax);
	[[nodiscard]] ColorF RandomColorF();
	[[nodiscard]] ColorF RandomColorF(const Vec2& rMinMax, const Vec2& gMinMax, const Vec2& bMinMax);
	[[nodiscard]] HSV RandomHSV();
	[[nodiscard]] HSV RandomHSV(const Vec2& hMinMax, const Vec2& sMinMax, const Vec2& vMinMax);
} // namespace orb
