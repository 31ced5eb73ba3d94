/*
 * Tests the thread's default generator and the Random helpers built on it. Many checks copy the
 * generator with PeekDraw to learn the next 64-bit draw, call a helper, and compare its result
 * with arithmetic done on that draw. That pins down exactly how each helper maps bits to values
 * and how many draws it takes. The other checks sample each helper Trials times for bounds,
 * including bounds given in reverse, coverage of every value in small integer ranges, and distinct
 * streams on two threads.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <thread>
#include <vector>
#include "foundation/Random.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/Triangle.hpp"

using namespace orb;

namespace
{
	// The next 64-bit draw of this thread's generator, without consuming it.
	uint64 PeekDraw()
	{
		// Copying leaves the thread's own generator untouched, so the next real helper call
		// consumes this same draw.
		DefaultRNG copy = GetDefaultRNG();
		return copy();
	}

	// With 2000 samples of a 7-value range, the chance that any one value never comes up is
	// negligible, which the coverage checks rely on.
	constexpr int Trials = 2000;
} // namespace

TEST(Random, EmptyRangeMakesNoDraw)
{
	// When both bounds are equal no draw is consumed, so the peeked draw is still the next one
	// afterwards.
	const uint64 before = PeekDraw();
	EXPECT_EQ(Random(5, 5), 5);
	EXPECT_EQ(Random<uint8>(200, 200), 200);
	EXPECT_EQ(PeekDraw(), before);
}

TEST(Random, FullRangeTakesTheRawDraw)
{
	// A range covering every int32 adds the draw's low 32 bits to the minimum with wraparound. For
	// example, a low word of 0 gives INT32_MIN and a low word of 0x80000000 gives 0.
	const uint64 d32 = PeekDraw();
	EXPECT_EQ(Random(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()),
	          static_cast<int32>(static_cast<uint32>(std::numeric_limits<int32>::min()) + static_cast<uint32>(d32)));
	const uint64 d64 = PeekDraw();
	// The full uint64 range returns the raw draw unchanged.
	EXPECT_EQ(Random(uint64{0}, ~uint64{0}), d64);
	const uint64 d16 = PeekDraw();
	// The full int16 range uses only the low 16 bits of the draw, added to -32768 with wraparound.
	EXPECT_EQ(Random(int16{-32768}, int16{32767}),
	          static_cast<int16>(static_cast<uint16>(-32768 + static_cast<uint16>(d16))));
}

TEST(Random, SmallRangeIsTheDrawModuloN)
{
	// Far below the rejection limit, so the first draw is used.
	const uint64 d = PeekDraw();
	// Random(10, 16) has n = 7 values. The guard holds when the draw is below the largest multiple
	// of 7 that fits in 64 bits, so the first draw is accepted and the result is 10 + d % 7. A
	// draw that would be rejected skips the check.
	if (d / 7 < (~uint64{0}) / 7) EXPECT_EQ(Random(10, 16), 10 + static_cast<int32>(d % 7));
}

TEST(Random, IntegersStayInTheirClosedRanges)
{
	std::set<int32> seen;
	for (int i = 0; i < Trials; ++i)
	{
		const int32 v = Random(-3, 3);
		ASSERT_GE(v, -3);
		ASSERT_LE(v, 3);
		seen.insert(v);
		const int8 small = Random<int8>(-128, 127); // 8-bit types use a 16-bit range, 256 here
		(void)small;
		const uint8 u = Random<uint8>(250, 255);
		ASSERT_GE(u, 250);
		const int64 big = Random(int64{-5'000'000'000}, int64{5'000'000'000});
		// This range spans about 10^10 values, more than 32 bits, so it takes the 64-bit path.
		ASSERT_LE(std::abs(big), 5'000'000'000);
		// The one-argument form draws from 0 up to the given maximum, inclusive.
		ASSERT_LE(Random(uint16{9}), 9);
	}
	// All seven values of [-3, 3] must appear, which shows that both ends are reachable.
	EXPECT_EQ(seen.size(), 7U);
}

TEST(Random, RealsStayInTheirRanges)
{
	for (int i = 0; i < Trials; ++i)
	{
		// The unit draw is half-open [0, 1), while the two-bound forms may return the upper bound,
		// hence the LE checks.
		const double u = Random();
		ASSERT_GE(u, 0.0);
		ASSERT_LT(u, 1.0);
		const double d = Random(-2.0, 3.0);
		ASSERT_GE(d, -2.0);
		ASSERT_LE(d, 3.0);
		const float f = Random(1.0f, 2.0f);
		ASSERT_GE(f, 1.0f);
		ASSERT_LE(f, 2.0f);
		ASSERT_LE(Random(4.0), 4.0);
	}
}

TEST(Random, UnitDrawIsTheTop53Bits)
{
	const uint64 d = PeekDraw();
	// Random() keeps the top 53 bits and scales by 2^-53, so it never reaches 1.0. An all-ones
	// draw gives 1 - 2^-53.
	EXPECT_EQ(Random(), static_cast<double>(d >> 11) * 0x1p-53);
	const uint64 e = PeekDraw();
	// The ranged form divides the whole 64-bit draw by 2^64 instead. An all-ones draw rounds to
	// 1.0 there, so the upper bound 20 can come back.
	EXPECT_EQ(Random(10.0, 20.0), 10.0 + 10.0 * (static_cast<double>(e) / 18446744073709551616.0));
}

TEST(Random, BoolExtremes)
{
	for (int i = 0; i < Trials; ++i)
	{
		// Probability 0 must give false and probability 1 must give true on every trial, with no
		// exceptions.
		ASSERT_FALSE(RandomBool(0));
		ASSERT_TRUE(RandomBool(1));
	}
}

TEST(Random, Points)
{
	for (int i = 0; i < Trials; ++i)
	{
		// A 1x1 Rect holds one point, its top-left corner.
		ASSERT_EQ(RandomPoint(Rect{10, 20, 1, 1}), Point(10, 20));
		const Point p = RandomPoint(Rect{-5, 7, 4, 2});
		ASSERT_TRUE(p.intersects(Rect{-5, 7, 4, 2}));
		// The two Points are a range for x and a range for y, not two corners. Here x runs from 1
		// to 3 and y from -2 to -1.
		const Point q = RandomPoint(Point{1, 3}, Point{-2, -1});
		ASSERT_TRUE(q.x >= 1 && q.x <= 3 && q.y >= -2 && q.y <= -1);
		// Two plain integers are the maxima of x and y, each counted from zero.
		const Point m = RandomPoint(2, 0);
		ASSERT_TRUE(m.x >= 0 && m.x <= 2 && m.y == 0);
	}
}

TEST(Random, PointOfRectangleWithZeroSidePinsThatCoordinate)
{
	for (int i = 0; i < 200; ++i)
	{
		// A zero width pins x to the left edge, while the height of 3 still lets y take the values
		// 50, 51 and 52.
		const Point p = RandomPoint(Rect{100, 50, 0, 3});
		ASSERT_EQ(p.x, 100);
		ASSERT_TRUE(p.y >= 50 && p.y <= 52);
		const Point q = RandomPoint(Rect{7, -9, 0, 0});
		ASSERT_EQ(q, Point(7, -9));
	}
}

TEST(Random, VectorsInTheirShapes)
{
	const Triangle unitRight{0, 0, 1, 0, 0, 1};
	const Triangle tri{10, 10, 30, 12, 15, 40};
	for (int i = 0; i < Trials; ++i)
	{
		// The no-argument and radius forms land on the circle; the Circle forms land anywhere
		// within the disk.
		ASSERT_NEAR(RandomVec2().length(), 1.0, 1e-12);
		ASSERT_NEAR(RandomVec2(3.0).length(), 3.0, 1e-12);
		ASSERT_LE(RandomVec2(Circle{0, 0, 5}).length(), 5.0);
		ASSERT_LE(RandomVec2(Circle{10, -10, 2}).distanceFrom(10, -10), 2.0 + 1e-12);

		// RectF{1, 2, 3, 4} covers x from 1 to 4 and y from 2 to 6, edges included.
		const Vec2 inRect = RandomVec2(RectF{1, 2, 3, 4});
		ASSERT_TRUE(inRect.x >= 1 && inRect.x <= 4 && inRect.y >= 2 && inRect.y <= 6);

		// In the unit right triangle, any sample beyond the hypotenuse would break x + y <= 1.
		const Vec2 folded = RandomVec2(unitRight);
		ASSERT_GE(folded.x, 0.0);
		ASSERT_GE(folded.y, 0.0);
		ASSERT_LE(folded.x + folded.y, 1.0 + 1e-12);

		// Inside the triangle: the same side of every edge as the opposite corner.
		const Vec2 p = RandomVec2(tri);
		for (int k = 0; k < 3; ++k)
		{
			const Line side = tri.side(k);
			const Vec2 other = tri.p((k + 2) % 3);
			// Cross products of the edge direction with the point and with the opposite corner
			// have the same sign when both lie on one side. The -1e-9 slack admits points exactly
			// on an edge.
			const double a = side.vector().cross(p - side.begin);
			const double b = side.vector().cross(other - side.begin);
			ASSERT_GE(a * b, -1e-9);
		}

		// A Vec2 argument is a range for its component, and a scalar beside it fixes that
		// component.
		const Vec2 mixed = RandomVec2(Vec2{2, 3}, 7.0);
		ASSERT_TRUE(mixed.x >= 2 && mixed.x <= 3 && mixed.y == 7.0);
		const Vec2 mixed2 = RandomVec2(-1.0, Vec2{5, 6});
		ASSERT_TRUE(mixed2.x == -1.0 && mixed2.y >= 5 && mixed2.y <= 6);
		// Two scalars alone are maxima from zero, not fixed values.
		const Vec2 maxes = RandomVec2(2.0, 3.0);
		ASSERT_TRUE(maxes.x >= 0 && maxes.x <= 2 && maxes.y >= 0 && maxes.y <= 3);
	}
}

TEST(Random, ThreeAndFourDimensionalVectors)
{
	for (int i = 0; i < Trials; ++i)
	{
		ASSERT_NEAR(RandomVec3().length(), 1.0, 1e-12);
		// Both unit forms return length 1; the inside form returns strictly less than 1.
		ASSERT_NEAR(RandomVec3onUnitSphere().length(), 1.0, 1e-12);
		ASSERT_NEAR(RandomVec3(2.5).length(), 2.5, 1e-12);
		ASSERT_LT(RandomVec3insideUnitSphere().length(), 1.0);

		// The mixing rule carries over to three components: a Vec2 is a range and a scalar next to
		// one is fixed. Three scalars alone are maxima from zero (see below).
		const Vec3 m = RandomVec3(Vec2{0, 1}, 5.0, Vec2{-2, -1});
		ASSERT_TRUE(m.x >= 0 && m.x <= 1 && m.y == 5.0 && m.z >= -2 && m.z <= -1);
		const Vec3 f = RandomVec3(1.0, 2.0, Vec2{3, 4});
		ASSERT_TRUE(f.x == 1.0 && f.y == 2.0 && f.z >= 3 && f.z <= 4);
		const Vec3 b = RandomVec3(1.0, 2.0, 3.0);
		ASSERT_TRUE(b.x >= 0 && b.x <= 1 && b.y <= 2 && b.z <= 3 && b.z >= 0);

		const Vec4 v = RandomVec4(Vec2{0, 1}, Vec2{1, 2}, Vec2{2, 3}, Vec2{3, 4});
		ASSERT_TRUE(v.x <= 1 && v.y >= 1 && v.y <= 2 && v.z >= 2 && v.z <= 3 && v.w >= 3 && v.w <= 4);
	}
}

TEST(Random, ComponentsAreDrawnInOrder)
{
	DefaultRNG copy = GetDefaultRNG();
	// x takes the first draw and y the second, each scaled by 2^-64 onto its own range. Drawing in
	// the other order would pair each range with the wrong draw and break the equality.
	const double x = 1 + 1 * (static_cast<double>(copy()) * 0x1p-64);
	const double y = 5 + 2 * (static_cast<double>(copy()) * 0x1p-64);
	EXPECT_EQ(RandomVec2(Vec2{1, 2}, Vec2{5, 7}), Vec2(x, y));
}

TEST(Random, Colors)
{
	for (int i = 0; i < Trials; ++i)
	{
		// The default colour always has one channel at 0 and one at 255, with alpha 255.
		const Color c = RandomColor();
		const auto [lo, hi] = std::minmax({c.r, c.g, c.b});
		ASSERT_EQ(lo, 0);
		ASSERT_EQ(hi, 255);
		ASSERT_EQ(c.a, 255);

		// Each Point gives the low and high bound of one channel, so Point{0, 0} pins green to 0.
		const Color ranged = RandomColor(Point{10, 20}, Point{0, 0}, Point{250, 255});
		ASSERT_TRUE(ranged.r >= 10 && ranged.r <= 20 && ranged.g == 0 && ranged.b >= 250 && ranged.a == 255);

		const ColorF f = RandomColorF(Vec2{0, 0.5}, Vec2{0.5, 1}, Vec2{1, 1});
		ASSERT_TRUE(f.r <= 0.5 && f.g >= 0.5 && f.b == 1.0 && f.a == 1.0);
		ASSERT_EQ(RandomColorF().a, 1.0);

		// The default HSV draws only the hue, from 0 to 360, with s, v and alpha at 1.
		const HSV h = RandomHSV();
		ASSERT_TRUE(h.h >= 0 && h.h <= 360 && h.s == 1 && h.v == 1 && h.a == 1);
		const HSV hr = RandomHSV(Vec2{10, 20}, Vec2{0, 0.5}, Vec2{0.5, 0.5});
		ASSERT_TRUE(hr.h >= 10 && hr.h <= 20 && hr.s <= 0.5 && hr.v == 0.5 && hr.a == 1);
	}
}

TEST(Random, RangesGivenBackwardsAreTheSameRanges)
{
	// One drawn value beside the two bounds it must lie between, whichever way round they were given.
	struct Drawn
	{
		double value, a, b;
	};
	// A named case whose draw returns one Drawn per component.
	struct Case
	{
		const char* what;
		bool integral; // then every value of the (small) range must come up
		std::function<std::vector<Drawn>()> draw;
	};
	// Every case gives its bounds high first, a negative maximum or negative sides, so each helper
	// must order them itself.
	const Case cases[] = {
	    {"int32", true,
	     [] {
		     return std::vector<Drawn>{{double(Random(3, -3)), 3, -3}};
	     }},
	    {"uint8", true,
	     [] {
		     return std::vector<Drawn>{{double(Random<uint8>(255, 250)), 255, 250}};
	     }},
	    {"int64", true,
	     [] {
		     return std::vector<Drawn>{{double(Random(int64{5}, int64{-5})), 5, -5}};
	     }},
	    {"uint16", true,
	     [] {
		     return std::vector<Drawn>{{double(Random<uint16>(9, 2)), 9, 2}};
	     }},
	    {"negative maximum", true,
	     [] {
		     // A negative maximum means the range from that value up to 0.
		     return std::vector<Drawn>{{double(Random(-4)), -4, 0}};
	     }},
	    {"point of ranges", true,
	     []
	     {
		     const Point p = RandomPoint(Point{3, 1}, Point{-1, -2});
		     return std::vector<Drawn>{{double(p.x), 3, 1}, {double(p.y), -1, -2}};
	     }},
	    {"point of negative maxima", true,
	     []
	     {
		     const Point p = RandomPoint(-2, -1);
		     return std::vector<Drawn>{{double(p.x), -2, 0}, {double(p.y), -1, 0}};
	     }},
	    {"rectangle of negative sides", true,
	     []
	     {
		     const Point p = RandomPoint(Rect{-5, 7, -4, -2});
		     // Negative sides extend back from the corner. Width -4 gives x from -8 to -5 and
		     // height -2 gives y from 6 to 7, and the coverage check demands all of those values.
		     return std::vector<Drawn>{{double(p.x), -5, -8}, {double(p.y), 7, 6}};
	     }},
	    {"colour of ranges", true,
	     []
	     {
		     const Color c = RandomColor(Point{20, 16}, Point{5, 0}, Point{255, 250});
		     return std::vector<Drawn>{{double(c.r), 20, 16}, {double(c.g), 5, 0}, {double(c.b), 255, 250}};
	     }},
	    {"double", false,
	     [] {
		     return std::vector<Drawn>{{Random(3.0, -2.0), 3, -2}};
	     }},
	    {"float", false,
	     [] {
		     return std::vector<Drawn>{{double(Random(2.0f, 1.0f)), 2, 1}};
	     }},
	    {"Vec2 of ranges", false,
	     []
	     {
		     const Vec2 v = RandomVec2(Vec2{2, 1}, Vec2{7, 5});
		     return std::vector<Drawn>{{v.x, 2, 1}, {v.y, 7, 5}};
	     }},
	    {"RectF of negative sides", false,
	     []
	     {
		     const Vec2 v = RandomVec2(RectF{10, 20, -5, -2});
		     // Negative sides on a RectF work the same way: x from 5 to 10 and y from 18 to 20.
		     return std::vector<Drawn>{{v.x, 10, 5}, {v.y, 20, 18}};
	     }},
	    {"Vec3 of ranges", false,
	     []
	     {
		     const Vec3 v = RandomVec3(Vec2{1, 0}, 4.0, Vec2{-1, -3});
		     // The fixed y is listed with equal bounds 4 and 4.
		     return std::vector<Drawn>{{v.x, 1, 0}, {v.y, 4, 4}, {v.z, -1, -3}};
	     }},
	    {"Vec4 of ranges", false,
	     []
	     {
		     const Vec4 v = RandomVec4(Vec2{1, 0}, Vec2{3, 2}, Vec2{5, 4}, Vec2{7, 6});
		     return std::vector<Drawn>{{v.x, 1, 0}, {v.y, 3, 2}, {v.z, 5, 4}, {v.w, 7, 6}};
	     }},
	    {"ColorF of ranges", false,
	     []
	     {
		     const ColorF c = RandomColorF(Vec2{1, 0.5}, Vec2{0.5, 0}, Vec2{0.75, 0.25});
		     return std::vector<Drawn>{{c.r, 1, 0.5}, {c.g, 0.5, 0}, {c.b, 0.75, 0.25}};
	     }},
	    {"HSV of ranges", false,
	     []
	     {
		     const HSV h = RandomHSV(Vec2{20, 10}, Vec2{1, 0.5}, Vec2{0.5, 0});
		     return std::vector<Drawn>{{h.h, 20, 10}, {h.s, 1, 0.5}, {h.v, 0.5, 0}};
	     }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<std::set<double>> seen;
		for (int i = 0; i < Trials; ++i)
		{
			const std::vector<Drawn> drawn = c.draw();
			seen.resize(drawn.size());
			for (size_t k = 0; k < drawn.size(); ++k)
			{
				// minmax orders each pair, so a case may list its bounds either way round.
				const auto [lo, hi] = std::minmax(drawn[k].a, drawn[k].b);
				ASSERT_GE(drawn[k].value, lo) << "component " << k;
				ASSERT_LE(drawn[k].value, hi) << "component " << k;
				seen[k].insert(drawn[k].value);
			}
		}
		// Coverage of every value is only meaningful for integer ranges; real ranges are checked
		// for bounds alone.
		if (!c.integral) continue;
		// One extra call only to read the bounds, which are the same on every call; the values it
		// draws are ignored.
		const std::vector<Drawn> bounds = c.draw();
		for (size_t k = 0; k < seen.size(); ++k)
		{
			// Integer bounds a and b hold |a - b| + 1 values, so 3 and -3 give 7.
			EXPECT_EQ(seen[k].size(), size_t(std::abs(bounds[k].a - bounds[k].b)) + 1) << "component " << k;
		}
	}
}

TEST(Random, ThreadsGetIndependentlySeededGenerators)
{
	uint64 first[2] = {};
	// Each thread takes its first draw from its own generator, so equal values would mean both
	// were seeded alike.
	std::thread a{[&] { first[0] = GetDefaultRNG()(); }};
	std::thread b{[&] { first[1] = GetDefaultRNG()(); }};
	a.join();
	b.join();
	EXPECT_NE(first[0], first[1]);
	EXPECT_NE(&GetDefaultRNG(), nullptr);
}

TEST(Random, RejectionKeepsResiduesUniform)
{
	// n = 2^63 + 1 rejects about half of all draws; the accepted values must still cover both residue halves.
	const uint64 n = (uint64{1} << 63) + 1;
	int low = 0;
	for (int i = 0; i < 400; ++i)
	{
		// RandomBelow must return a value in [0, n) even when nearly half of all draws are
		// rejected.
		const uint64 v = detail::RandomBelow(GetDefaultRNG(), n);
		ASSERT_LT(v, n);
		// Counts the draws that fall in the lower half. The expected count is about 200 of 400,
		// and the 120 to 280 window leaves wide slack for chance.
		if (v < n / 2) ++low;
	}
	EXPECT_GT(low, 120);
	EXPECT_LT(low, 280);
}
