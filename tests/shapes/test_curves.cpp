/*
 * Checks Polynomial (storage, evaluation, derivative, bisection, root bounds, closed-form real
 * roots) against polynomials expanded from known roots, and checks IntersectionPoints of quadratic
 * and cubic Bezier curves with ellipses against a brute-force reference. The reference samples the
 * ellipse's implicit equation along the curve and bisects each sign change, so it finds
 * transversal crossings only. Tangent, inside and far cases are therefore tested separately with
 * hand-picked curves.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>
#include "shapes/Polynomial.hpp"
#include "shapes/Shapes.hpp"

using namespace orb;

namespace
{
	// Every expected root is found and every found root is expected (a double root may come twice).
	void ExpectRoots(const Array<double>& found, const std::vector<double>& expected, const double tolerance)
	{
		// Only membership is checked both ways, not counts, so a root found twice still passes.
		for (const double e : expected)
		{
			EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](double f) { return std::abs(f - e) <= tolerance; }))
			    << "root " << e << " not found";
		}
		for (const double f : found)
		{
			EXPECT_TRUE(
			    std::any_of(expected.begin(), expected.end(), [&](double e) { return std::abs(f - e) <= tolerance; }))
			    << "unexpected root " << f;
		}
	}

	struct RootCase
	{
		const char* what;
		// Braced values are read highest power first, as in RootCases.
		Polynomial polynomial;
		std::vector<double> roots;
	};

	// Expanded from known roots, highest power first.
	const RootCase RootCases[] = {
	    {"linear", {2, -3}, {1.5}},
	    {"quadratic, two roots", {1, -1, -6}, {3, -2}},
	    {"quadratic, double root", {1, -4, 4}, {2}},
	    {"quadratic, none", {1, 0, 1}, {}},
	    {"cubic, one real root: (t - 2)(t^2 + 1)", {1, -2, 1, -2}, {2}},
	    {"cubic, three roots: (t - 1)(t - 2)(t - 3)", {1, -6, 11, -6}, {1, 2, 3}},
	    {"cubic, a double root: (t - 1)^2 (t + 2)", {1, 0, -3, 2}, {1, -2}},
	    {"cubic with a negligible leading term is a quadratic", {1e-16, 1, -1, -6}, {3, -2}},
	    {"quartic, four roots: (t - 1)(t - 2)(t + 1)(t + 3)", {1, 1, -7, -1, 6}, {1, 2, -1, -3}},
	    {"quartic, scaled: 3 (t - 0.5)(t + 0.25)(t - 4)(t + 7)", {3, 8.25, -86.625, 19.875, 10.5}, {0.5, -0.25, 4, -7}},
	    {"quartic, two double roots: (t^2 - 1)^2", {1, 0, -2, 0, 1}, {1, -1}},
	    {"quartic, a double root and no others: (t - 3)^2 (t^2 + 1)", {1, -6, 10, -6, 9}, {3}},
	    {"quartic, a root at 0: t (t - 1)(t - 2)(t - 3)", {1, -6, 11, -6, 0}, {0, 1, 2, 3}},
	    {"quartic, no real root: t^4 + 1", {1, 0, 0, 0, 1}, {}},
	    {"quartic, no real root: (t^2 + 1)(t^2 + 4)", {1, 0, 5, 0, 4}, {}},
	    {"degree 5 is not solved in closed form", {1, 0, 0, 0, 0, -1}, {}},
	};

	// The reference: the ellipse equation along the curve, sampled at 10^6 values of t, each sign change bisected.
	template <class Curve> std::vector<Vec2> SampledCrossings(const Curve& curve, const Ellipse& e)
	{
		// Negative inside the ellipse, zero on its rim, positive outside: the centre gives -1.
		const auto f = [&](const double t) {
			const Vec2 p = curve.getPos(t);
			const double u = (p.x - e.x) / e.a, v = (p.y - e.y) / e.b;
			return u * u + v * v - 1;
		};
		// A step of 1e-6 in t; a touch without a sign change, or two crossings within one step,
		// gives no point.
		constexpr int Samples = 1'000'000;
		std::vector<Vec2> points;
		double previousT = 0, previous = f(0);
		for (int i = 1; i <= Samples; ++i)
		{
			const double t = static_cast<double>(i) / Samples;
			const double value = f(t);
			// A sample exactly 0 counts as non-negative, so one crossing yields one sign change.
			if ((previous < 0) != (value < 0))
			{
				double lo = previousT, hi = t;
				const bool loNegative = previous < 0;
				// Sixty halvings shrink the 1e-6 bracket below double resolution, so the midpoint
				// is as close as t can get.
				for (int k = 0; k < 60; ++k)
				{
					// lo stays on the sign of previous and hi on the other, so the crossing stays
					// bracketed.
					const double mid = (lo + hi) / 2;
					((f(mid) < 0) == loNegative ? lo : hi) = mid;
				}
				points.push_back(curve.getPos((lo + hi) / 2));
			}
			previousT = t;
			previous = value;
		}
		return points;
	}

	using Curve = std::variant<Bezier2, Bezier3>;

	struct CrossingCase
	{
		const char* what;
		Curve curve;
		Ellipse ellipse;
		// The count the reference must find; checked first so that a mislabelled case fails on its
		// own.
		int crossings;
	};

	// An ellipse of half-height 2 is a thin band about y = 0; each pass of the curve through it
	// enters and leaves, so the arch crossing y = 0 twice gives 4 points and the S-curve crossing
	// three times gives 6.
	const CrossingCase CrossingCases[] = {
	    {"parabola through a circle", Bezier2{{0, 0}, {50, 100}, {100, 0}}, Ellipse{50, 25, 30, 30}, 2},
	    {"straight quadratic through an ellipse", Bezier2{{-50, 1}, {0, 1}, {50, 1}}, Ellipse{0, 0, 20, 5}, 2},
	    {"quadratic from inside out", Bezier2{{0, 0}, {10, 30}, {40, 5}}, Ellipse{0, 0, 25, 15}, 1},
	    {"S-curve through a circle", Bezier3{{-100, 0}, {-30, -60}, {30, 60}, {100, 0}}, Ellipse{0, 0, 50, 50}, 2},
	    {"arch crossing a thin ellipse twice", Bezier3{{-100, -50}, {-30, 150}, {30, 150}, {100, -50}},
	     Ellipse{0, 0, 200, 2}, 4},
	    {"S-curve crossing a thin ellipse three times", Bezier3{{-100, -50}, {-30, 200}, {30, -200}, {100, 50}},
	     Ellipse{0, 0, 200, 2}, 6},
	};

	void ExpectSamePoints(const Array<Vec2>& found, const std::vector<Vec2>& reference)
	{
		// Equal sizes plus a match for each reference point within 1e-6.
		ASSERT_EQ(found.size(), reference.size());
		for (const Vec2& r : reference)
		{
			EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const Vec2& p) { return p.distanceFrom(r) < 1e-6; }))
			    << "crossing (" << r.x << ", " << r.y << ") not found";
		}
	}
} // namespace

TEST(Polynomials, RealRootsOfKnownPolynomials)
{
	for (const RootCase& c : RootCases)
	{
		SCOPED_TRACE(c.what);
		// A copy, since realRoots trims the polynomial it is called on and the case is const.
		Polynomial p = c.polynomial;
		ExpectRoots(p.realRoots(), c.roots, 1e-7);
	}
}

TEST(Polynomials, StorageEvaluationAndDerivative)
{
	const Polynomial p{2, -3, 5};
	// {2, -3, 5} is 2t^2 - 3t + 5, stored lowest power first: coefficients[0] is 5.
	ASSERT_EQ(p.coefficients.size(), 3u);
	EXPECT_EQ(p.coefficients[0], 5);
	EXPECT_EQ(p.coefficients[2], 2);
	EXPECT_EQ(p.degree(), 2);
	// 2·4 - 3·2 + 5 = 7.
	EXPECT_DOUBLE_EQ(p.evaluate(2), 7);
	EXPECT_EQ(Polynomial{}.evaluate(3), 0);

	const Polynomial d = p.derivative();
	ASSERT_EQ(d.coefficients.size(), 2u);
	// The derivative is 4t - 3.
	EXPECT_EQ(d.coefficients[0], -3);
	EXPECT_EQ(d.coefficients[1], 4);
	// A constant's derivative has no coefficients rather than a single zero.
	EXPECT_TRUE(Polynomial{7}.derivative().coefficients.isEmpty());

	// realRoots trims the polynomial it is called on.
	Polynomial trimmed{1e-16, 0, 1, -1};
	(void)trimmed.realRoots();
	// 1e-16 t^3 + t - 1 loses the negligible cube and the zero square term, leaving degree 1.
	EXPECT_EQ(trimmed.degree(), 1);
}

TEST(Polynomials, BisectEndsAndSignChanges)
{
	const Polynomial nearZeroAtStart{1, -1e-7};
	// p(0) is within 1e-6 of zero: the start itself, without iterating.
	EXPECT_EQ(nearZeroAtStart.bisect(0, 5), 0.0);
	// t - (5 - 1e-7) is 1e-7 at the end 5, so the end itself is returned.
	EXPECT_EQ(Polynomial({1, -5 + 1e-7}).bisect(0, 5), 5.0);

	const Polynomial noChange{1, 0, 1};
	// t^2 + 1 is 2 at both ends: no sign change, no value.
	EXPECT_FALSE(noChange.bisect(-1, 1).has_value());

	const Polynomial sqrt2{1, 0, -2};
	const Optional<double> r = sqrt2.bisect(0, 2);
	ASSERT_TRUE(r.has_value());
	EXPECT_NEAR(*r, std::sqrt(2.0), 1e-6);
}

TEST(Polynomials, RootsInRangeOfADegreeSixPolynomial)
{
	// 10^4 (t - 0.1)(t - 0.3)(t - 0.5)(t - 0.7)(t - 0.9)(t + 2), expanded. Bisection stops where |p| <= 1e-6,
	// so the factor keeps that within 1e-7 of the roots.
	Array<double> ascending{1e4};
	for (const double r : {0.1, 0.3, 0.5, 0.7, 0.9, -2.0})
	{
		Array<double> next(ascending.size() + 1, 0.0);
		// Multiplies by (t - r): each coefficient moves up one power and r times it is subtracted
		// in place; [1e4] with r = 0.1 becomes [-1e3, 1e4].
		for (uint64 i = 0; i < ascending.size(); ++i)
		{
			next[i + 1] += ascending[i];
			next[i] -= r * ascending[i];
		}
		ascending = next;
	}
	const Polynomial p = Polynomial::FromAscending(ascending);
	// The range 0..1 leaves out the root at -2.
	ExpectRoots(p.rootsInRange(0, 1), {0.1, 0.3, 0.5, 0.7, 0.9}, 1e-5);
	// The count is checked apart from ExpectRoots, which accepts repeats.
	EXPECT_EQ(p.rootsInRange(0, 1).size(), 5u);
}

TEST(Polynomials, RootBounds)
{
	// (t - 1)(t - 2)(t + 1)(t + 3): every root within the bounds.
	const Polynomial p{1, 1, -7, -1, 6};
	// Only that the bounds enclose -3 and 2, not how tight they are.
	const auto [lower, upper] = p.rootBounds();
	EXPECT_LE(lower, -3);
	EXPECT_GE(upper, 2);
	const auto [lo, hi] = p.rootRange();
	EXPECT_LE(lo, -3);
	EXPECT_GE(hi, 2);
}

TEST(CurveIntersections, AgreeWithTheSampledCurve)
{
	for (const CrossingCase& c : CrossingCases)
	{
		SCOPED_TRACE(c.what);
		// Visiting the variant instantiates the reference and IntersectionPoints for each curve
		// type.
		std::visit(
		    [&](const auto& curve) {
			    const std::vector<Vec2> reference = SampledCrossings(curve, c.ellipse);
			    ASSERT_EQ(static_cast<int>(reference.size()), c.crossings) << "the case is not what it claims";
			    const Optional<Array<Vec2>> found = IntersectionPoints(curve, c.ellipse);
			    ASSERT_TRUE(found.has_value());
			    ExpectSamePoints(*found, reference);
		    },
		    c.curve);
	}
}

TEST(CurveIntersections, ParabolaMeetsACircleInMirrorPoints)
{
	// The curve is symmetric about x = 50 and the three-argument Ellipse is a circle of radius 30
	// centred on that axis, so the two points mirror each other.
	const Optional<Array<Vec2>> found = IntersectionPoints(Bezier2{{0, 0}, {50, 100}, {100, 0}}, Ellipse{50, 25, 30});
	ASSERT_TRUE(found.has_value());
	ASSERT_EQ(found->size(), 2u);
	const Vec2 a = (*found)[0], b = (*found)[1];
	EXPECT_NEAR(a.x - 50, 50 - b.x, 1e-9);
	EXPECT_NEAR(a.y, b.y, 1e-9);
	EXPECT_NEAR(a.distanceFrom({50, 25}), 30, 1e-9);
	EXPECT_NEAR(b.distanceFrom({50, 25}), 30, 1e-9);
}

TEST(CurveIntersections, TangentInsideAndFar)
{
	// Touching at the top of the circle: a Bezier2 may give the point twice, a Bezier3 gives it once.
	const Optional<Array<Vec2>> touch2 = IntersectionPoints(Bezier2{{-50, -10}, {0, -50}, {50, -10}}, Ellipse{0, 0, 30});
	ASSERT_TRUE(touch2.has_value());
	ASSERT_FALSE(touch2->isEmpty());
	for (const Vec2& p : *touch2)
	{
		EXPECT_LT(p.distanceFrom({0, -30}), 1e-6);
	}
	const Optional<Array<Vec2>> touch3 =
	    IntersectionPoints(Bezier3{{-50, -10}, {-20, -50}, {20, -50}, {50, -10}}, Ellipse{0, 0, 40});
	ASSERT_TRUE(touch3.has_value());
	ASSERT_EQ(touch3->size(), 1u);
	EXPECT_LT((*touch3)[0].distanceFrom({0, -40}), 1e-6);

	// Inside: a value without points.
	const Optional<Array<Vec2>> inside2 = IntersectionPoints(Bezier2{{-5, 0}, {0, 5}, {5, 0}}, Ellipse{0, 0, 30, 20});
	// A value holding no points, unlike the far cases below, which give no value at all.
	ASSERT_TRUE(inside2.has_value());
	EXPECT_TRUE(inside2->isEmpty());
	const Optional<Array<Vec2>> inside3 =
	    IntersectionPoints(Bezier3{{-5, 0}, {0, 5}, {0, -5}, {5, 0}}, Ellipse{0, 0, 30, 20});
	ASSERT_TRUE(inside3.has_value());
	EXPECT_TRUE(inside3->isEmpty());

	// Far: no value.
	EXPECT_FALSE(IntersectionPoints(Bezier2{{100, 100}, {110, 120}, {120, 100}}, Ellipse{0, 0, 30}).has_value());
	EXPECT_FALSE(
	    IntersectionPoints(Bezier3{{100, 100}, {110, 120}, {115, 80}, {120, 100}}, Ellipse{0, 0, 30}).has_value());
	// Within the bounds but passing by.
	EXPECT_FALSE(IntersectionPoints(Bezier2{{-40, -29}, {0, -60}, {40, -29}}, Ellipse{0, 0, 30}).has_value());
}
