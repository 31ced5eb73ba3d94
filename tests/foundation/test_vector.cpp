/*
 * Unit tests for the engine's vector types, for integer points, for the `Mat3x2` 2D affine matrix,
 * and for the text formatting of all three. `Vec2`, `Vec3` and `Vec4` hold doubles, `Float2` and
 * `Float4` hold floats, and `Point` holds integers. The tests check arithmetic, lengths, angles
 * and rotation, which turns clockwise on screen, as well as clamping to rectangles and conversions
 * with their out-of-range results. They also cover the named direction constants, `Point`'s
 * half-open rectangle test, the order in which matrix products apply, and exact formatted strings.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include "foundation/Format.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/PointVector.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"

using namespace orb;

namespace
{
	constexpr double Pi = std::numbers::pi;

	// Double tolerance of 1e-12: a rotation by Pi/2 leaves a residue near 6e-17 where the exact
	// answer is 0, so exact equality would fail.
	void ExpectNear(Vec2 actual, Vec2 expected, double eps = 1e-12)
	{
		EXPECT_NEAR(actual.x, expected.x, eps);
		EXPECT_NEAR(actual.y, expected.y, eps);
	}

	// Float tolerance is looser (1e-5), since float keeps only about seven significant digits.
	void ExpectNear(Float2 actual, Float2 expected, float eps = 1e-5f)
	{
		EXPECT_NEAR(actual.x, expected.x, eps);
		EXPECT_NEAR(actual.y, expected.y, eps);
	}
} // namespace

TEST(Vector, ComponentWiseArithmetic)
{
	// `*` and `/` between vectors work component by component, for example (3,4)/(1,-2) = (3/1,
	// 4/-2) = (3,-2).
	const Vec2 a{3, 4}, b{1, -2};
	EXPECT_EQ(-a, Vec2(-3, -4));
	EXPECT_EQ(a + b, Vec2(4, 2));
	EXPECT_EQ(a - b, Vec2(2, 6));
	EXPECT_EQ(a * b, Vec2(3, -8));
	EXPECT_EQ(a / b, Vec2(3, -2));
	EXPECT_EQ(a * 2.0, Vec2(6, 8));
	EXPECT_EQ(a / 2.0, Vec2(1.5, 2));

	Vec3 v{1, 2, 3};
	// Compound operators return `*this`, which is checked here by comparing addresses.
	EXPECT_EQ(&(v += Vec3{1, 1, 1}), &v);
	EXPECT_EQ(v, Vec3(2, 3, 4));
	v *= 2.0;
	EXPECT_EQ(v, Vec3(4, 6, 8));
	// Component-wise division in place: (4,6,8)/(2,3,4) = (2,2,2).
	v /= Vec3{2, 3, 4};
	EXPECT_EQ(v, Vec3(2, 2, 2));
	v -= Vec3{1, 0, 0};
	EXPECT_EQ(v, Vec3(1, 2, 2));

	Vec4 w{1, 2, 3, 4};
	w /= 2.0;
	EXPECT_EQ(w, Vec4(0.5, 1, 1.5, 2));
	EXPECT_EQ(Float4(1, 2, 3, 4) * Float4(2, 2, 2, 2), Float4(2, 4, 6, 8));
}

TEST(Vector, EqualityIsFalseWithNaN)
{
	// NaN never compares equal, so `==` fails even on identical components; `hasNaN` is how to
	// detect it.
	const double nan = std::nan("");
	EXPECT_FALSE(Vec2(nan, 0) == Vec2(nan, 0));
	EXPECT_TRUE(Vec2(nan, 0).hasNaN());
	EXPECT_FALSE(Vec4(1, 2, 3, 4).hasNaN());
	EXPECT_TRUE(Vec4(1, 2, 3, nan).hasNaN());
	EXPECT_TRUE(Vec3(0, 0, 0).isZero());
	// `isZero` compares exactly: even 1e-300 counts as nonzero.
	EXPECT_FALSE(Vec3(0, 0, 1e-300).isZero());
}

TEST(Vector, ElemAndSet)
{
	const Vec2 v2{5, 6};
	EXPECT_EQ(v2.elem(0), 5);
	EXPECT_EQ(v2.elem(1), 6);
	// An index past the last component returns 0 rather than failing.
	EXPECT_EQ(v2.elem(2), 0);
	const Vec4 v4{1, 2, 3, 4};
	EXPECT_EQ(v4.elem(3), 4);
	EXPECT_EQ(v4.elem(4), 0);

	Vec3 v3{};
	// `set` fills the components in argument order from any mix of smaller vectors and scalars,
	// and returns the vector.
	EXPECT_EQ(v3.set(Vec2{1, 2}, 3), Vec3(1, 2, 3));
	EXPECT_EQ(v3.set(4, Vec2{5, 6}), Vec3(4, 5, 6));

	Vec4 v{};
	EXPECT_EQ(v.set(Vec2{1, 2}, 3, 4), Vec4(1, 2, 3, 4));
	EXPECT_EQ(v.set(Vec3{5, 6, 7}, 8), Vec4(5, 6, 7, 8));
	EXPECT_EQ(v.set(1, Vec2{2, 3}, 4), Vec4(1, 2, 3, 4));
	EXPECT_EQ(v.set(9, Vec3{8, 7, 6}), Vec4(9, 8, 7, 6));
	EXPECT_EQ(v.set(1, 2, Vec2{3, 4}), Vec4(1, 2, 3, 4));

	Vec2 m{1, 1};
	// `movedBy` returns a moved copy and leaves `m` unchanged, while `moveBy` changes `m` itself.
	EXPECT_EQ(m.movedBy(2, 3), Vec2(3, 4));
	EXPECT_EQ(m, Vec2(1, 1));
	EXPECT_EQ(m.moveBy(Vec2{1, -1}), Vec2(2, 0));
}

TEST(Vector, LengthsAndDistances)
{
	const Vec2 v{3, 4};
	EXPECT_EQ(v.length(), 5);
	EXPECT_EQ(v.lengthSq(), 25);
	// `lengthInv` is 1/length, so 1/5 = 0.2, and a zero vector gives +infinity rather than
	// failing.
	EXPECT_EQ(v.lengthInv(), 0.2);
	EXPECT_EQ(Vec2(0, 0).lengthInv(), std::numeric_limits<double>::infinity());
	EXPECT_EQ(v.dot(Vec2{2, 1}), 10);
	// The 2D cross product is the scalar x1*y2 - y1*x2 = 3*1 - 4*2 = -5.
	EXPECT_EQ(v.cross(Vec2{2, 1}), -5);
	EXPECT_EQ(v.distanceFrom(0, 0), 5);
	EXPECT_EQ(v.distanceFromSq(Vec2{0, 0}), 25);
	EXPECT_EQ(Vec3(1, 2, 2).length(), 3);
	EXPECT_EQ(Vec3(1, 0, 0).cross(Vec3{0, 1, 0}), Vec3(0, 0, 1));
	EXPECT_EQ(Vec4(1, 1, 1, 1).length(), 2);
}

TEST(Vector, NormalizeAndLengthGuards)
{
	const Vec2 zeroNormal = Vec2{0, 0}.normalized();
	// Normalizing a zero vector gives NaN in both components, not zero.
	EXPECT_TRUE(std::isnan(zeroNormal.x) && std::isnan(zeroNormal.y));
	ExpectNear(Vec2{3, 4}.normalized(), {0.6, 0.8});

	Vec2 zero{0, 0};
	// `setLength` on a zero vector stays zero. For (3,4), of length 5, the factor 10/5 gives
	// (6,8).
	EXPECT_EQ(zero.setLength(5), Vec2(0, 0));
	Vec2 v{3, 4};
	EXPECT_EQ(v.setLength(10), Vec2(6, 8));

	// `clampLength` only shortens: (3,4)*(2/5) = (1.2,1.6). A length equal to the limit (5) is
	// kept as it is.
	ExpectNear(Vec2{3, 4}.clampLength(2), {1.2, 1.6});
	EXPECT_EQ(Vec2(3, 4).clampLength(10), Vec2(3, 4));
	EXPECT_EQ(Vec3(0, 3, 4).clampLength(5), Vec3(0, 3, 4));
}

TEST(Vector, AnglesProjectionAndRotation)
{
	// The angle is signed: from +x to +y it is +Pi/2, and the reverse is -Pi/2. A zero-length
	// vector on either side gives NaN.
	EXPECT_DOUBLE_EQ(Vec2(1, 0).getAngle(Vec2{0, 1}), Pi / 2);
	EXPECT_DOUBLE_EQ(Vec2(0, 1).getAngle(Vec2{1, 0}), -Pi / 2);
	EXPECT_TRUE(std::isnan(Vec2(0, 0).getAngle(Vec2{1, 0})));
	EXPECT_TRUE(std::isnan(Vec2(1, 0).getAngle(Vec2{0, 0})));
	EXPECT_TRUE(std::isnan(Float2(1, 0).getAngle(Float2{0, 0})));

	// Projecting onto a zero vector gives zero, not NaN. Onto (4,0): dot 8 / 16 * (4,0) = (2,0).
	EXPECT_EQ(Vec2(2, 2).projection(Vec2{0, 0}), Vec2(0, 0));
	EXPECT_EQ(Vec2(2, 3).projection(Vec2{4, 0}), Vec2(2, 0));

	// Positive angles turn clockwise on screen: right becomes down.
	ExpectNear(Vec2{1, 0}.rotated(Pi / 2), {0, 1});
	ExpectNear(Float2{1, 0}.rotated(static_cast<float>(Pi / 2)), {0, 1});
	Vec2 r{0, 1};
	ExpectNear(r.rotate(Pi), {0, -1});
}

TEST(Vector, ClampToRectangle)
{
	// The area spans x 10..40 and y 20..60. The right and bottom edges are inside, so (40,60) is
	// kept.
	const RectF area{10, 20, 30, 40};
	const struct
	{
		Vec2 in, out;
	} cases[] = {
	    {{0, 0}, {10, 20}}, {{50, 70}, {40, 60}}, {{15, 100}, {15, 60}}, {{25, 30}, {25, 30}}, {{40, 60}, {40, 60}},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.in.clamped(area), c.out) << c.in.x << ", " << c.in.y;
		EXPECT_EQ(Float2(c.in).clamped(area), Float2(c.out));
	}
	Vec2 v{-5, 5};
	// `clamp` changes the vector in place and returns a reference to it.
	EXPECT_EQ(&v.clamp(area), &v);
	EXPECT_EQ(v, Vec2(10, 20));
}

TEST(Vector, ConversionsAndLerp)
{
	// `asPoint` truncates toward zero: 1.9 becomes 1, -1.9 becomes -1, and -0.5 becomes 0.
	EXPECT_EQ(Vec2(1.9, -1.9).asPoint(), Point(1, -1));
	EXPECT_EQ(Float2(2.5f, -0.5f).asPoint(), Point(2, 0));
	// Out of range and NaN: what the processor gives, with no undefined conversion (a sanitizer report otherwise).
	EXPECT_EQ(Vec2(2147483647.9, -2147483648.9).asPoint(), Point(2147483647, -2147483647 - 1));
	// NaN and magnitudes beyond the int32 range, in either direction, all become `INT32_MIN`.
	EXPECT_EQ(Vec2(1e300, std::numeric_limits<double>::quiet_NaN()).asPoint(), Point(INT32_MIN, INT32_MIN));
	EXPECT_EQ(Float2(-1e30f, 3e9f).asPoint(), Point(INT32_MIN, INT32_MIN));
	EXPECT_EQ(Vec2(Point{3, -4}), Vec2(3, -4));
	EXPECT_EQ(Vec2(Float2{0.5f, 0.25f}), Vec2(0.5, 0.25));

	// `lerp` computes a + (b - a) * t: 0 + 10*0.25 = 2.5 and 10 + 10*0.25 = 12.5.
	EXPECT_EQ(Vec2(0, 10).lerp(Vec2{10, 20}, 0.25), Vec2(2.5, 12.5));
	EXPECT_EQ(Vec4(0, 0, 0, 0).lerp(Vec4{4, 8, 12, 16}, 0.5), Vec4(2, 4, 6, 8));
	EXPECT_EQ(Float2(0, 0).lerp(Float2{1, 2}, 0.5), Float2(0.5f, 1.0f));
}

TEST(Vector, NamedValuesFollowScreenAndWorldConventions)
{
	// The 2D directions use screen coordinates, where y grows downward, so Up is -y. The 3D ones
	// use world axes: Up is +y and Forward is +z.
	EXPECT_EQ(Vec2::Up(), Vec2(0, -1));
	EXPECT_EQ(Vec2::Down(3), Vec2(0, 3));
	EXPECT_EQ(Vec2::Left(2), Vec2(-2, 0));
	EXPECT_EQ(Float2::Right(), Float2(1, 0));
	EXPECT_EQ(Vec2::All(7), Vec2(7, 7));
	EXPECT_EQ(Vec3::Up(), Vec3(0, 1, 0));
	EXPECT_EQ(Vec3::Down(2), Vec3(0, -2, 0));
	EXPECT_EQ(Vec3::Forward(), Vec3(0, 0, 1));
	EXPECT_EQ(Vec3::Backward(4), Vec3(0, 0, -4));
	EXPECT_EQ(Vec4::UnitW(), Vec4(0, 0, 0, 1));
	EXPECT_EQ(Point::Zero(), Point(0, 0));
}

TEST(Vector, Swizzles)
{
	const Vec2 v2{1, 2};
	EXPECT_EQ(v2.yx(), Vec2(2, 1));
	const Vec3 v3{1, 2, 3};
	EXPECT_EQ(v3.zx(), Vec2(3, 1));
	EXPECT_EQ(v3.yzx(), Vec3(2, 3, 1));
	EXPECT_EQ(v3.zxy(), Vec3(3, 1, 2));
	EXPECT_EQ(v3.xzy(), Vec3(1, 3, 2));
	const Vec4 v4{1, 2, 3, 4};
	EXPECT_EQ(v4.wz(), Vec2(4, 3));
	EXPECT_EQ(v4.wzy(), Vec3(4, 3, 2));
	EXPECT_EQ(v4.yzw(), Vec3(2, 3, 4));
	EXPECT_EQ(v4.yzwx(), Vec4(2, 3, 4, 1));
	EXPECT_EQ(v4.zwxy(), Vec4(3, 4, 1, 2));
}

TEST(Point, IntersectsHalfOpenRectangle)
{
	// This rectangle covers x 10..14 and y 20..22. The right and bottom edges lie outside, and an
	// empty rectangle contains not even its own origin.
	const Rect r{10, 20, 5, 3};
	EXPECT_TRUE(Point(10, 20).intersects(r));
	EXPECT_TRUE(Point(14, 22).intersects(r));
	EXPECT_FALSE(Point(15, 22).intersects(r));
	EXPECT_FALSE(Point(14, 23).intersects(r));
	EXPECT_FALSE(Point(9, 21).intersects(r));
	EXPECT_FALSE(Point(10, 20).intersects(Rect{10, 20, 0, 0}));
}

TEST(Mat3x2, ConstructorsMatchTheirDefinitions)
{
	EXPECT_EQ(Mat3x2::Identity(), Mat3x2(1, 0, 0, 1, 0, 0));
	EXPECT_EQ(Mat3x2::Translate(3, 4), Mat3x2(1, 0, 0, 1, 3, 4));
	// Scaling about (10,10) stores the offset center - center*scale = (10-20, 10-30) = (-10,-20).
	EXPECT_EQ(Mat3x2::Scale(2, 3, Float2{10, 10}), Mat3x2(2, 0, 0, 3, -10, -20));
	EXPECT_EQ(Mat3x2::ShearX(2), Mat3x2(1, 0, -2, 1, 0, 0));
	EXPECT_EQ(Mat3x2::ShearY(2), Mat3x2(1, 2, 0, 1, 0, 0));
	EXPECT_EQ(Mat3x2::Identity().shearedX(1, Float2{50, 50}), Mat3x2::ShearX(1));
}

TEST(Mat3x2, TransformsPoints)
{
	// Rotation turns clockwise on screen.
	ExpectNear(Mat3x2::Rotate(Pi / 2).transform(Float2{1, 0}), {0, 1});
	// Rotating about (1,1): (2,1) is (1,0) relative to the center, turns to (0,1), and lands at
	// (1,2).
	ExpectNear(Mat3x2::Rotate(Pi / 2, Float2{1, 1}).transform(Float2{2, 1}), {1, 2});

	// The chained scale is applied after the translation.
	EXPECT_EQ(Mat3x2::Translate(10, 0).scaled(2).transform(Float2{1, 0}), Float2(22, 0));
	EXPECT_EQ(Mat3x2::Scale(2).translated(10, 0).transform(Float2{1, 0}), Float2(12, 0));

	const Mat3x2 s = Mat3x2::Scale(2, Float2{10, 10});
	// The scale center stays fixed. (11,10) becomes 10 + 1*2 = 12, and the `Point` and `Vec2`
	// overloads give the same results.
	EXPECT_EQ(s.transform(Float2{10, 10}), Float2(10, 10));
	EXPECT_EQ(s.transform(Float2{11, 10}), Float2(12, 10));
	EXPECT_EQ(s.transform(Point{11, 10}), Float2(12, 10));
	EXPECT_EQ(s.transform(Vec2{11.5, 10}), Vec2(13, 10));

	// `ShearX(k)` maps x to x - k*y, so (0,1) goes to (-1,1).
	EXPECT_EQ(Mat3x2::ShearX(1).transform(Float2{0, 1}), Float2(-1, 1));
	EXPECT_EQ(Mat3x2::ShearY(1).transform(Float2{1, 0}), Float2(1, 1));
}

TEST(Mat3x2, ProductAppliesLeftFirst)
{
	const Mat3x2 a = Mat3x2::Rotate(0.3, Float2{5, 2});
	const Mat3x2 b = Mat3x2::Translate(7, -3).scaled(1.5, 0.5);
	const Float2 p{3, 9};
	// `a * b` transforms by `a` first, then by `b`. The tolerance allows for float rounding
	// accumulated across the chain.
	ExpectNear((a * b).transform(p), b.transform(a.transform(p)), 1e-4f);
	Mat3x2 m = Mat3x2::Identity();
	m.setProduct(m, b); // the operands may alias the result
	EXPECT_EQ(m, b);
}

TEST(Mat3x2, InverseAndDeterminant)
{
	const Mat3x2 m = Mat3x2::Scale(2, 4).translated(3, 5);
	// The determinant is the scale factors' product, 2*4 = 8; translation does not change it.
	EXPECT_EQ(m.determinant(), 8.0f);
	ExpectNear(m.inversed().transform(m.transform(Float2{7, -2})), {7, -2});

	const Mat3x2 singular = Mat3x2::Scale(0, 1);
	EXPECT_EQ(singular.determinant(), 0.0f);
	const Mat3x2 inv = singular.inversed();
	// Inverting a singular matrix divides by a zero determinant, giving non-finite entries instead
	// of an error.
	EXPECT_FALSE(std::isfinite(inv._11));
}

TEST(VectorText, ComponentsInParentheses)
{
	EXPECT_EQ(Format(Point{3, -4}), U"(3, -4)");
	EXPECT_EQ(Format(Vec2{1, 2.5}), U"(1, 2.5)");
	// Negative zero prints as 0, and float 0.1 prints as 0.1.
	EXPECT_EQ(Format(Float2{0.1f, -0.0f}), U"(0.1, 0)");
	EXPECT_EQ(Format(Vec3{1, 2.5, 0}), U"(1, 2.5, 0)");
	// Values are rounded to five places here, with trailing zeros dropped: 2/3 gives 0.66667, and
	// -0.000004 prints as 0.
	EXPECT_EQ(Format(Vec4{2.0 / 3, -0.000004, 1e6, -7}), U"(0.66667, 0, 1000000, -7)");
	EXPECT_EQ(Format(Float4{1, 2, 3, 4}), U"(1, 2, 3, 4)");
	EXPECT_EQ(Format(U"v=", Vec2{1, 2}, U"!"), U"v=(1, 2)!");

	FormatBuffer buffer;
	// With one decimal place, 1.26 rounds to 1.3.
	buffer.setDecimalPlaces(1);
	AppendFormatted(buffer, Vec2{1.26, 3});
	EXPECT_EQ(buffer.string, U"(1.3, 3)");

	// The width `:>8` pads the whole six-character "(0, 0)" with two leading spaces.
	EXPECT_EQ(Fmt(U"[{}] [{:>8}]", Vec2{1, 2}, Point{0, 0}), U"[(1, 2)] [  (0, 0)]");
}

TEST(VectorText, Mat3x2Rows)
{
	// A matrix prints as three rows of two entries, with no space between the rows.
	EXPECT_EQ(Format(Mat3x2::Identity()), U"((1, 0),(0, 1),(0, 0))");
	EXPECT_EQ(Format(Mat3x2::Translate(2.5, -1)), U"((1, 0),(0, 1),(2.5, -1))");
}
