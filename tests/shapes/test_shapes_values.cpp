/*
 * Builds shape values and checks each constructor, setter, transform, accessor and text form
 * against values worked out by hand. Most checks compare with ==, which compares stored
 * coordinates exactly, so the expected numbers are chosen to come out exact in floating point. The
 * static_asserts pin layouts that other code may copy as raw bytes. The NaN test shows that == is
 * an element-wise comparison that NaN makes false. The LineStyle table ties each preset to exactly
 * one predicate.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include "foundation/Format.hpp"
#include "shapes/Shapes.hpp"

using namespace orb;

TEST(ShapeValues, LayoutsAndAliases)
{
	static_assert(std::is_trivially_copyable_v<Rect> && std::is_trivially_copyable_v<RoundRect>);
	// A changed member type or an added member breaks these sizes: RectF has four 8-byte values
	// and Rect four 4-byte ones.
	static_assert(sizeof(Rect) == 16 && sizeof(RectF) == 32 && sizeof(Circle) == 24 && sizeof(RoundRect) == 40);
	static_assert(sizeof(FloatRect) == 16 && sizeof(FloatQuad) == 32);
	// hasCap sits at byte 8, after dotOffset, and hasAlignedDot three bytes later.
	static_assert(offsetof(LineStyle, hasCap) == 8 && offsetof(LineStyle, hasAlignedDot) == 11);

	// pos and size are other names for x, y and w, h, so writing size changes w and h.
	Rect r{1, 2, 3, 4};
	EXPECT_EQ(r.pos, Point(1, 2));
	EXPECT_EQ(r.size, Point(3, 4));
	r.size = {7, 8};
	EXPECT_EQ(r.w, 7);
	EXPECT_EQ(r.h, 8);

	RectF f{1.5, 2.5, 3, 4};
	f.pos = {9, 10};
	EXPECT_EQ(f.x, 9);
	EXPECT_EQ(f.size, Vec2(3, 4));

	Circle c{1, 2, 3};
	c.center = {4, 5};
	EXPECT_EQ(c, Circle(4, 5, 3));

	// rect names the first four values; assigning it leaves r untouched.
	RoundRect rr{1, 2, 3, 4, 5};
	EXPECT_EQ(rr.rect, RectF(1, 2, 3, 4));
	rr.rect = RectF{5, 6, 7, 8};
	EXPECT_EQ(rr.x, 5);
	EXPECT_EQ(rr.h, 8);
	EXPECT_EQ(rr.r, 5);
}

TEST(ShapeValues, RectangleConstructorForms)
{
	// One value makes a square at the origin; two make a size at the origin.
	EXPECT_EQ(Rect(5), Rect(0, 0, 5, 5));
	EXPECT_EQ(Rect(5, 6), Rect(0, 0, 5, 6));
	EXPECT_EQ(Rect(Point{5, 6}), Rect(0, 0, 5, 6));
	EXPECT_EQ(Rect(1, 2, 5), Rect(1, 2, 5, 5));
	EXPECT_EQ(Rect(1, 2, Point{5, 6}), Rect(1, 2, 5, 6));
	EXPECT_EQ(Rect(Point{1, 2}, 5), Rect(1, 2, 5, 5));
	EXPECT_EQ(Rect(Point{1, 2}, 5, 6), Rect(1, 2, 5, 6));
	EXPECT_EQ(Rect(Point{1, 2}, Point{5, 6}), Rect(1, 2, 5, 6));
	EXPECT_EQ(RectF(2.5), RectF(0, 0, 2.5, 2.5));
	EXPECT_EQ(RectF(Vec2{1, 2}, Vec2{3, 4}), RectF(1, 2, 3, 4));
	EXPECT_EQ(RectF(1, 2, Vec2{3, 4}), RectF(1, 2, 3, 4));

	Rect r{};
	EXPECT_EQ(r.set(Point{1, 2}, 3), Rect(1, 2, 3, 3));
	EXPECT_EQ(r.set(Point{1, 2}, Point{3, 4}), Rect(1, 2, 3, 4));
	EXPECT_EQ(r.setPos(Point{-1, -2}).setSize(9, 8), Rect(-1, -2, 9, 8));
}

TEST(ShapeValues, RectangleConversions)
{
	// Each value truncates toward zero: 10.9 becomes 10, -3.7 becomes -3 and 2.5 becomes 2.
	EXPECT_EQ(Rect(RectF{10.9, -3.7, 2.5, 2.5}), Rect(10, -3, 2, 2));
	const RectF widened = Rect{1, 2, 3, 4};
	EXPECT_EQ(widened, RectF(1, 2, 3, 4));
	const RoundRect rounded = Rect{1, 2, 3, 4}.rounded(0.5);
	EXPECT_EQ(rounded.rect, RectF(1, 2, 3, 4));
	EXPECT_EQ(rounded.r, 0.5);
}

TEST(ShapeValues, SetCenter)
{
	Rect r{0, 0, 5, 3};
	// Integer halves truncate: 5 / 2 = 2 and 3 / 2 = 1, so x = -2 and y = -1. For the negative
	// case, -5 / 2 = -2, which gives x = 2.
	EXPECT_EQ(r.setCenter(0, 0), Rect(-2, -1, 5, 3));
	RectF f{0, 0, 5, 3};
	EXPECT_EQ(f.setCenter(0, 0), RectF(-2.5, -1.5, 5, 3));
	Rect neg{0, 0, -5, -3}; // halves truncate toward zero for negative sizes too
	EXPECT_EQ(neg.setCenter(Point{0, 0}), Rect(2, 1, -5, -3));
	RoundRect rr{0, 0, 4, 2, 1};
	rr.setCenter(10, 10);
	// A 4 × 2 rectangle centred at (10, 10) starts at (8, 9).
	EXPECT_EQ(rr.rect, RectF(8, 9, 4, 2));
	EXPECT_EQ(rr.r, 1);
}

TEST(ShapeValues, RectangleTransforms)
{
	const RectF f{0, 0, 10, 10};
	// Scaling is about the centre: center 5 and width 20 give x = 5 - 10 = -5. With factors (2,
	// 0.5), h = 5 and y = 5 - 2.5 = 2.5.
	EXPECT_EQ(f.scaled(2), RectF(-5, -5, 20, 20));
	EXPECT_EQ(f.scaled(Vec2{2, 0.5}), RectF(-5, 2.5, 20, 5));
	// scaledAt keeps the given point fixed: with factor 0.5 about (10, 10), x = 10 + (0 - 10) *
	// 0.5 = 5.
	EXPECT_EQ(f.scaledAt(Vec2{0, 0}, 2), RectF(0, 0, 20, 20));
	EXPECT_EQ(f.scaledAt(10, 10, 0.5), RectF(5, 5, 5, 5));
	// The arguments go top, right, bottom, left: x drops by 4 and y by 1, w grows by 2 + 4 and h
	// by 1 + 3.
	EXPECT_EQ(RectF(10, 10, 10, 10).stretched(1, 2, 3, 4), RectF(6, 9, 16, 14));
	EXPECT_EQ(f.stretched(1), RectF(-1, -1, 12, 12));
	EXPECT_EQ(f.stretched(Vec2{1, 2}), RectF(-1, -2, 12, 14));
	EXPECT_EQ(f.movedBy(1, 2), RectF(1, 2, 10, 10));

	const Rect r{0, 0, 10, 10};
	EXPECT_EQ(r.stretched(1, 2, 3, 4), Rect(-4, -1, 16, 14));
	// Point{2, 1} pushes each side out by 2 horizontally and 1 vertically, so w grows by 4 and h
	// by 2.
	EXPECT_EQ(r.stretched(Point{2, 1}), Rect(-2, -1, 14, 12));
	const RectF scaled = r.scaled(0.25); // Rect scaling gives a RectF
	// The centre is 5 and the new size 2.5, so x = 5 - 1.25 = 3.75.
	EXPECT_EQ(scaled, RectF(3.75, 3.75, 2.5, 2.5));
	// x = 10 + (0 - 10) * 2 = -10, while y stays 0 because the fixed point's y is 0.
	EXPECT_EQ(r.scaledAt(Vec2{10, 0}, 2, 3), RectF(-10, 0, 20, 30));

	EXPECT_EQ(RoundRect(0, 0, 10, 10, 2).stretched(1, 2, 3, 4).rect, RectF(-4, -1, 16, 14));
	EXPECT_EQ(RoundRect(0, 0, 10, 10, 2).stretched(1).r, 2);
}

TEST(ShapeValues, RectangleAccessors)
{
	const Rect r{10, 20, 5, 3};
	EXPECT_EQ(r.tl(), Point(10, 20));
	EXPECT_EQ(r.tr(), Point(15, 20));
	EXPECT_EQ(r.bl(), Point(10, 23));
	EXPECT_EQ(r.br(), Point(15, 23));
	// A Vec2 result keeps the half: 10 + 5 / 2 = 12.5.
	EXPECT_EQ(r.topCenter(), Vec2(12.5, 20));
	EXPECT_EQ(r.bottomCenter(), Vec2(12.5, 23));
	EXPECT_EQ(r.leftCenter(), Vec2(10, 21.5));
	EXPECT_EQ(r.rightCenter(), Vec2(15, 21.5));
	EXPECT_EQ(r.center(), Vec2(12.5, 21.5));
	EXPECT_EQ(r.area(), 15);
	// 2 * (5 + 3) = 16.
	EXPECT_EQ(r.perimeter(), 16);

	// Edges run clockwise; the left one goes upward.
	EXPECT_EQ(r.top(), Line(10, 20, 15, 20));
	EXPECT_EQ(r.right(), Line(15, 20, 15, 23));
	EXPECT_EQ(r.bottom(), Line(15, 23, 10, 23));
	EXPECT_EQ(r.left(), Line(10, 23, 10, 20));
	EXPECT_EQ(RectF(r).left(), r.left());
	EXPECT_EQ(RectF(0, 0, 2, 3).area(), 6);
	EXPECT_EQ(RectF(0, 0, 2, 3).perimeter(), 10);
}

TEST(ShapeValues, RoundRectAreaAndPerimeterUseTheStoredRadius)
{
	const RoundRect big{0, 0, 10, 10, 30};
	// area() is w * h - (4 - π) r² and perimeter() is 2(w + h) - (8 - 2π) r, both with r = 30 as
	// stored and never capped. That is why both come out negative here.
	EXPECT_DOUBLE_EQ(big.area(), 100 - 900 * 0.8584073464102069);
	EXPECT_DOUBLE_EQ(big.perimeter(), 40 - 30 * 1.7168146928204138);
	EXPECT_LT(big.area(), 0);
	EXPECT_LT(big.perimeter(), 0);
	// A single size makes a square, so 3 sets both w and h; 4 is the radius.
	EXPECT_EQ(RoundRect(Vec2{1, 2}, 3, 4).rect, RectF(1, 2, 3, 3));
	// The centre is (1 + 3 / 2, 2 + 4 / 2).
	EXPECT_EQ(RoundRect(RectF{1, 2, 3, 4}, 5).center(), Vec2(2.5, 4));
}

TEST(ShapeValues, CircleAndEllipse)
{
	const Circle c{1, 2, 3};
	EXPECT_EQ(c.stretched(1), Circle(1, 2, 4));
	EXPECT_EQ(c.scaled(2), Circle(1, 2, 6));
	// Two amounts stretch the two radii separately, so the result is an Ellipse.
	EXPECT_EQ(c.stretched(1, 2), Ellipse(1, 2, 4, 5));
	EXPECT_EQ(c.scaled(2, 3), Ellipse(1, 2, 6, 9));
	// y grows downward, so top is y - r = -1.
	EXPECT_EQ(c.top(), Vec2(1, -1));
	EXPECT_EQ(c.bottom(), Vec2(1, 5));
	EXPECT_EQ(c.left(), Vec2(-2, 2));
	EXPECT_EQ(c.right(), Vec2(4, 2));
	EXPECT_EQ(c.lineDiameter(), Line(-2, 2, 4, 2));
	EXPECT_DOUBLE_EQ(c.area(), 9 * std::numbers::pi);
	EXPECT_DOUBLE_EQ(c.perimeter(), 6 * std::numbers::pi);

	EXPECT_EQ(Ellipse(2), Ellipse(0, 0, 2, 2));
	EXPECT_EQ(Ellipse(2, 3), Ellipse(0, 0, 2, 3));
	EXPECT_EQ(Ellipse(1, 2, 3), Ellipse(1, 2, 3, 3));
	EXPECT_EQ(Ellipse(Vec2{1, 2}), Ellipse(1, 2, 0, 0));
	EXPECT_EQ(Ellipse(1, 2, Vec2{3, 4}), Ellipse(1, 2, 3, 4));
	EXPECT_EQ(Ellipse(Circle{1, 2, 3}), Ellipse(1, 2, 3, 3));
	// The rectangle's centre becomes the ellipse's centre, and half its size becomes the radii.
	EXPECT_EQ(Ellipse(RectF{0, 0, 4, 2}), Ellipse(2, 1, 2, 1));
	const Ellipse e{10, 10, 4, 2};
	// (10 - 4, 10 - 2, 2 * 4, 2 * 2).
	EXPECT_EQ(e.boundingRect(), RectF(6, 8, 8, 4));
	EXPECT_EQ(e.top(), Vec2(10, 8));
	EXPECT_EQ(e.left(), Vec2(6, 10));
	EXPECT_EQ(e.scaled(2, 3), Ellipse(10, 10, 8, 6));
	EXPECT_EQ(e.stretched(1), Ellipse(10, 10, 5, 3));
	EXPECT_DOUBLE_EQ(e.area(), 8 * std::numbers::pi);

	Circle m{0, 0, 1};
	EXPECT_EQ(m.setPos(3, 4).setR(2).moveBy(Vec2{1, 1}), Circle(4, 5, 2));
}

TEST(ShapeValues, TriangleAndQuad)
{
	Triangle t{0, 0, 6, 0, 0, 3};
	// ((0 + 6 + 0) / 3, (0 + 0 + 3) / 3). Then setCentroid moves every vertex by (8, 9).
	EXPECT_EQ(t.centroid(), Vec2(2, 1));
	t.setCentroid(10, 10);
	EXPECT_EQ(t.p0, Vec2(8, 9));
	EXPECT_EQ(t.p1, Vec2(14, 9));
	EXPECT_EQ(t.centroid(), Vec2(10, 10));
	EXPECT_EQ(t.side(0), Line(t.p0, t.p1));
	EXPECT_EQ(t.side(1), Line(t.p1, t.p2));
	EXPECT_EQ(t.side(2), Line(t.p2, t.p0));
	try
	{
		(void)t.side(3);
		ADD_FAILURE() << "side(3) did not throw";
	}
	catch (const std::out_of_range& e)
	{
		// The message text is checked exactly, not just the exception type.
		EXPECT_STREQ(e.what(), "Triangle::side() index out of range");
	}
	// p() returns a reference, so writing through it changes p2.
	t.p(2) = {1, 1};
	EXPECT_EQ(t.p2, Vec2(1, 1));
	EXPECT_THROW((void)t.p(3), std::out_of_range);

	Quad q{0, 0, 1, 0, 1, 1, 0, 1};
	q.moveBy(2, 3);
	// After moving by (2, 3), (0, 1) becomes (2, 4).
	EXPECT_EQ(q.p(3), Vec2(2, 4));
	EXPECT_EQ(q.movedBy(Vec2{-2, -3}).p2, Vec2(1, 1));
	EXPECT_THROW((void)q.p(4), std::out_of_range);
}

TEST(ShapeValues, Line)
{
	Line l{1, 2, 4, 6};
	EXPECT_EQ(l.vector(), Vec2(3, 4));
	// 3² + 4² = 25.
	EXPECT_EQ(l.lengthSq(), 25);
	EXPECT_EQ(l.center(), Vec2(2.5, 4));
	EXPECT_EQ(l.reversed(), Line(4, 6, 1, 2));
	EXPECT_EQ(l, Line(Vec2{1, 2}, 4, 6));
	// Both calls work in place: (4, 6, 1, 2) moved by (1, 1).
	l.reverse().moveBy(1, 1);
	EXPECT_EQ(l, Line(5, 7, Vec2{2, 3}));
}

TEST(ShapeValues, EqualityFailsOnNaN)
{
	const double nan = std::nan("");
	// A NaN coordinate makes the comparison false even for the same value.
	EXPECT_FALSE(RectF(nan, 0, 1, 1) == RectF(nan, 0, 1, 1));
	EXPECT_FALSE(Circle(0, 0, nan) == Circle(0, 0, nan));
	EXPECT_FALSE(Line(nan, 0, 0, 0) == Line(nan, 0, 0, 0));
}

TEST(ShapeValues, LineStylePresets)
{
	const struct
	{
		LineStyle style;
		bool cap, round, dotted, aligned;
		bool (LineStyle::*predicate)() const;
	} cases[] = {
	    {LineStyle::SquareCap, true, false, false, false, &LineStyle::isSquareCap},
	    {LineStyle::RoundCap, true, true, false, false, &LineStyle::isRoundCap},
	    {LineStyle::NoCap, false, false, false, false, &LineStyle::isNoCap},
	    {LineStyle::SquareDot, true, false, true, false, &LineStyle::isSquareDot},
	    {LineStyle::RoundDot, true, true, true, true, &LineStyle::isRoundDot},
	    {LineStyle::Default, true, false, false, false, &LineStyle::isSquareCap},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.style.dotOffset, 0.0);
		EXPECT_EQ(c.style.hasCap, c.cap);
		EXPECT_EQ(c.style.isRound, c.round);
		EXPECT_EQ(c.style.isDotted, c.dotted);
		EXPECT_EQ(c.style.hasAlignedDot, c.aligned);
		EXPECT_TRUE((c.style.*c.predicate)());
		// Summing the five predicates as integers counts how many hold, and that count must be
		// exactly one.
		const int matches = c.style.isNoCap() + c.style.isSquareCap() + c.style.isRoundCap() + c.style.isSquareDot() +
		                    c.style.isRoundDot();
		EXPECT_EQ(matches, 1);
	}

	// The default-constructed style differs from Default in hasAlignedDot only.
	LineStyle byDefault;
	EXPECT_NE(byDefault, LineStyle{LineStyle::Default});
	byDefault.hasAlignedDot = false;
	EXPECT_EQ(byDefault, LineStyle{LineStyle::Default});

	// offset() sets dotOffset on a copy and also clears hasAlignedDot, even for RoundDot.
	const LineStyle offset = LineStyle::RoundDot.offset(2.5);
	EXPECT_EQ(offset.dotOffset, 2.5);
	EXPECT_TRUE(offset.isRoundDot());
	EXPECT_FALSE(offset.hasAlignedDot);
}

TEST(ShapeValues, RendererForms)
{
	const FloatRect fr{1.5, 2, 3, 4.25f};
	EXPECT_EQ(fr.left, 1.5f);
	// The fourth value is stored as bottom.
	EXPECT_EQ(fr.bottom, 4.25f);
	const FloatQuad fq{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	EXPECT_EQ(fq.p2, Float2(1, 1));
}

TEST(ShapeValues, TextForms)
{
	const struct
	{
		String text;
		const char32* expected;
	} cases[] = {
	    {Format(Rect{1, -2, 3, 4}), U"(1, -2, 3, 4)"},
	    {Format(RectF{1.5, 0, 2.0 / 3, 4}), U"(1.5, 0, 0.66667, 4)"},
	    {Format(Circle{1, 2, 3.25}), U"(1, 2, 3.25)"},
	    {Format(Ellipse{1, 2, 3, 4}), U"(1, 2, 3, 4)"},
	    {Format(RoundRect{1, 2, 3, 4, 0.5}), U"(1, 2, 3, 4, 0.5)"},
	    {Format(Line{0, 1, 2, 3}), U"((0, 1), (2, 3))"},
	    {Format(Triangle{0, 0, 1, 0, 0, 1}), U"((0, 0), (1, 0), (0, 1))"},
	    {Format(Quad{0, 0, 1, 0, 1, 1, 0, 1}), U"((0, 0), (1, 0), (1, 1), (0, 1))"},
	    {Format(Bezier2{{0, 1}, {2.5, 3}, {-4, 5}}), U"((0, 1), (2.5, 3), (-4, 5))"},
	    {Format(Bezier3{{0, 1}, {2, 3}, {4, 5}, {6, -7.25}}), U"((0, 1), (2, 3), (4, 5), (6, -7.25))"},
	    {Fmt(U"rect {}", Rect{0, 0, 800, 600}), U"rect (0, 0, 800, 600)"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.text, c.expected);
}

TEST(ShapeValues, CurveSetters)
{
	Bezier2 b2{{0, 0}, {1, 1}, {2, 0}};
	// set() returns the curve itself, so p1.x is bumped after the set: 7 + 1 = 8.
	b2.set({5, 6}, {7, 8}, {9, 10}).p1.x += 1;
	EXPECT_EQ(b2.p0, Vec2(5, 6));
	EXPECT_EQ(b2.p1, Vec2(8, 8));
	EXPECT_EQ(b2.p2, Vec2(9, 10));
	Bezier3 b3{};
	b3.set(Bezier3{{1, 2}, {3, 4}, {5, 6}, {7, 8}});
	EXPECT_EQ(b3.p3, Vec2(7, 8));
	EXPECT_EQ(b3.p1, Vec2(3, 4));
}

TEST(ShapeValues, EquilateralTriangles)
{
	const Triangle t{100};
	// The circumradius of side 100 is 100/√3 ≈ 57.735, so p0 lies straight up from the centre. The
	// other two sit half that below, at x = ±50.
	EXPECT_EQ(t.p0, Vec2(0, -57.735026918962575));
	EXPECT_DOUBLE_EQ(t.p1.x, 50);
	EXPECT_DOUBLE_EQ(t.p2.x, -50);
	EXPECT_DOUBLE_EQ(t.p1.y, 28.86751345948129);
	EXPECT_DOUBLE_EQ(t.p2.y, 28.86751345948129);

	// The forms with an angle take the circle-point route; at angle 0 they meet the closed form.
	const struct
	{
		Triangle t;
		Vec2 center;
		double angle;
	} cases[] = {
	    {Triangle{100, 0.0}, {0, 0}, 0.0},
	    {Triangle{10, 20, 100}, {10, 20}, 0.0},
	    {Triangle{Vec2{-3, 4}, 100}, {-3, 4}, 0.0},
	    {Triangle{10, 20, 100, 0.0}, {10, 20}, 0.0},
	    {Triangle{Vec2{-3, 4}, 100, 0.0}, {-3, 4}, 0.0},
	    {Triangle{Vec2{-3, 4}, 100, 0.5}, {-3, 4}, 0.5},
	    {Triangle{100, 2.0943951023931957}, {0, 0}, 2.0943951023931957},
	};
	for (const auto& c : cases)
	{
		const Vec2 ps[3] = {c.t.p0, c.t.p1, c.t.p2};
		for (int k = 0; k < 3; ++k)
		{
			// Rotate the closed-form vertex about the origin by the case's angle, then move it to
			// the centre.
			const Vec2 expected = c.center + Vec2{t.p(k).x * std::cos(c.angle) - t.p(k).y * std::sin(c.angle),
			                                      t.p(k).x * std::sin(c.angle) + t.p(k).y * std::cos(c.angle)};
			EXPECT_NEAR(ps[k].x, expected.x, 1e-9) << k << " angle " << c.angle;
			EXPECT_NEAR(ps[k].y, expected.y, 1e-9) << k << " angle " << c.angle;
		}
		// The centroid lands on the given centre for every angle.
		EXPECT_NEAR(c.t.centroid().x, c.center.x, 1e-9);
		EXPECT_NEAR(c.t.centroid().y, c.center.y, 1e-9);
	}
}
