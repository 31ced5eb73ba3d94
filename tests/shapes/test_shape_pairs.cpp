/*
 * Checks the shapes library's pairwise `intersects` and the `RectF`/`Rect` `contains` member
 * functions against two constant tables of cases. Each row stores its shapes in a `std::variant`.
 * `std::visit` unpacks the row into concrete types, and a template helper calls the member
 * function in both directions. A requires-expression guards each call, so a pairing with no such
 * member function fails at run time instead of breaking the build. A third test re-runs the
 * non-curve rows between two readings of an allocation counter to show they allocate nothing, then
 * allocates once to prove the counter moves.
 */
#include <gtest/gtest.h>
#include <variant>
#include "shapes/Shapes.hpp"
#include "AllocationCount.hpp"

using namespace orb;

namespace
{
	using Shape = std::variant<Rect, RectF, Circle, Ellipse, Line, Triangle, Quad, RoundRect, Bezier2, Bezier3, Polygon,
	                           LineString>;

	// A 100 x 100 square with a 20 x 20 hole in the middle.
	const Polygon Framed{Array<Vec2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
	                     Array<Array<Vec2>>{{{40, 40}, {40, 60}, {60, 60}, {60, 40}}}};

	// One row per unordered pair: the same answer is demanded from both receivers, so a pairing
	// never needs a second row with the shapes swapped.
	struct PairCase
	{
		// Label passed to `SCOPED_TRACE`, so a failing expectation names its row.
		const char* what;
		// First shape, which may be any of the twelve variant alternatives; which side a shape
		// sits on does not change the outcome checked.
		Shape a;
		// Second shape; the hole-punched `Framed` polygon and an empty `Polygon` appear here to
		// exercise the bounds and hole paths.
		Shape b;
		// True when the shapes meet; the boundary rule differs by pairing, e.g. rectangles sharing
		// only an edge give false while a circle tangent to a rectangle edge gives true.
		bool expected;
	};

	// Every pairing of the member table, each with a meeting and an apart case, and the boundary cases.
	const PairCase PairCases[] = {
	    // Rectangles: open overlap.
	    {"RectF/RectF touching edges", RectF{0, 0, 10, 10}, RectF{10, 0, 5, 5}, false},
	    {"RectF/RectF overlapping by 0.001", RectF{0, 0, 10, 10}, RectF{9.999, 0, 5, 5}, true},
	    {"RectF/RectF apart", RectF{0, 0, 10, 10}, RectF{20, 20, 5, 5}, false},
	    {"Rect/Rect touching corners", Rect{0, 0, 10, 10}, Rect{10, 10, 5, 5}, false},
	    {"Rect/Rect overlapping", Rect{0, 0, 10, 10}, Rect{5, 5, 10, 10}, true},
	    {"Rect/Rect one inside the other", Rect{0, 0, 10, 10}, Rect{2, 2, 2, 2}, true},
	    {"Rect/Rect past INT32_MAX", Rect{2147483600, 0, 100, 10}, Rect{2147483640, 0, 5, 5}, true},
	    {"Rect/RectF touching", Rect{0, 0, 10, 10}, RectF{0, 10, 10, 10}, false},
	    {"Rect/RectF overlapping", Rect{0, 0, 10, 10}, RectF{9.5, 9.5, 10, 10}, true},
	    // Rectangle and circle: closed.
	    {"RectF/Circle touching an edge", RectF{0, 0, 10, 10}, Circle{15, 5, 5}, true},
	    {"RectF/Circle beyond a corner", RectF{0, 0, 10, 10}, Circle{14, 14, 5}, false},
	    {"RectF/Circle at a corner", RectF{0, 0, 10, 10}, Circle{13, 14, 5}, true},
	    {"Rect/Circle inside", Rect{0, 0, 10, 10}, Circle{5, 5, 1}, true},
	    {"Rect/Circle apart", Rect{0, 0, 10, 10}, Circle{30, 5, 5}, false},
	    // Rectangle and segment.
	    {"RectF/Line crossing through", RectF{0, 0, 10, 10}, Line{-5, 5, 15, 5}, true},
	    {"RectF/Line ending on the right edge", RectF{0, 0, 10, 10}, Line{20, 5, 10, 5}, true},
	    {"RectF/Line passing by", RectF{0, 0, 10, 10}, Line{-5, 11, 15, 11}, false},
	    {"Rect/Line inside", Rect{0, 0, 10, 10}, Line{2, 2, 3, 3}, true},
	    {"Rect/Line apart", Rect{0, 0, 10, 10}, Line{12, 0, 12, 10}, false},
	    // Rectangle and triangle or quad (separating axes).
	    {"RectF/Triangle overlapping", RectF{0, 0, 10, 10}, Triangle{5, 5, 20, 5, 5, 20}, true},
	    {"RectF/Triangle sharing a corner", RectF{0, 0, 10, 10}, Triangle{10, 10, 20, 10, 10, 20}, true},
	    {"RectF/Triangle apart across the diagonal", RectF{0, 0, 10, 10}, Triangle{11, 20, 20, 11, 20, 20}, false},
	    {"Rect/Triangle degenerate", Rect{0, 0, 10, 10}, Triangle{5, 5, 5, 5, 8, 8}, false},
	    {"Rect/Triangle inside", Rect{0, 0, 10, 10}, Triangle{1, 1, 2, 1, 1, 2}, true},
	    {"RectF/Quad overlapping", RectF{0, 0, 10, 10}, Quad{8, 8, 20, 8, 20, 20, 8, 20}, true},
	    {"Rect/Quad apart", Rect{0, 0, 10, 10}, Quad{12, 0, 20, 0, 20, 10, 12, 10}, false},
	    // Rectangle and rounded rectangle.
	    {"RectF/RoundRect in the cut-off corner", RectF{0, 0, 3, 3}, RoundRect{0, 0, 100, 50, 25}, false},
	    {"RectF/RoundRect over the band", RectF{40, -5, 10, 10}, RoundRect{0, 0, 100, 50, 25}, true},
	    {"RectF/RoundRect at a corner circle", RectF{5, 5, 5, 5}, RoundRect{0, 0, 100, 50, 25}, true},
	    {"Rect/RoundRect apart", Rect{200, 0, 10, 10}, RoundRect{0, 0, 100, 50, 25}, false},
	    {"Rect/RoundRect over the band", Rect{-5, 20, 10, 10}, RoundRect{0, 0, 100, 50, 10}, true},
	    // Circles.
	    {"Circle/Circle tangent", Circle{0, 0, 5}, Circle{10, 0, 5}, true},
	    {"Circle/Circle apart", Circle{0, 0, 5}, Circle{10.001, 0, 5}, false},
	    {"Circle/Line passing at the radius", Circle{0, 0, 5}, Line{-10, 5, 10, 5}, true},
	    {"Circle/Line passing by", Circle{0, 0, 5}, Line{-10, 5.01, 10, 5.01}, false},
	    {"Circle/Line pointing away", Circle{0, 0, 5}, Line{6, 0, 20, 0}, false},
	    {"Circle/Line of length 0 inside", Circle{0, 0, 5}, Line{1, 1, 1, 1}, true},
	    {"Circle/Triangle over an edge", Circle{5, -3, 4}, Triangle{0, 0, 10, 0, 0, 10}, true},
	    {"Circle/Triangle around a vertex", Circle{0, 0, 1}, Triangle{0, 0, 10, 0, 0, 10}, true},
	    {"Circle/Triangle centre inside, clockwise", Circle{2, 2, 0.5}, Triangle{0, 0, 10, 0, 0, 10}, true},
	    {"Circle/Triangle centre inside, counter-clockwise", Circle{2, 2, 0.5}, Triangle{0, 0, 0, 10, 10, 0}, true},
	    {"Circle/Triangle beyond the hypotenuse", Circle{9, 9, 2}, Triangle{0, 0, 10, 0, 0, 10}, false},
	    {"Circle/Quad inside", Circle{5, 5, 1}, Quad{0, 0, 10, 0, 10, 10, 0, 10}, true},
	    {"Circle/Quad apart", Circle{15, 5, 4}, Quad{0, 0, 10, 0, 10, 10, 0, 10}, false},
	    {"Circle/RoundRect near the cut-off corner", Circle{-2, -2, 2}, RoundRect{0, 0, 100, 50, 25}, false},
	    {"Circle/RoundRect touching the corner circle", Circle{0, 0, 25 * 1.4142135623730951 - 25 + 0.01},
	     RoundRect{0, 0, 100, 50, 25}, true},
	    {"Circle/RoundRect over the band", Circle{50, -3, 4}, RoundRect{0, 0, 100, 50, 25}, true},
	    // Curves: crossing, inside, apart.
	    {"Circle/Bezier2 crossing", Circle{50, 25, 30}, Bezier2{{0, 0}, {50, 100}, {100, 0}}, true},
	    {"Circle/Bezier2 apart", Circle{50, 200, 30}, Bezier2{{0, 0}, {50, 100}, {100, 0}}, false},
	    {"Circle/Bezier3 inside", Circle{0, 0, 100}, Bezier3{{-10, 0}, {0, 10}, {0, -10}, {10, 0}}, true},
	    {"Circle/Bezier3 apart", Circle{0, 0, 5}, Bezier3{{-10, 10}, {0, 20}, {0, 0}, {10, 10}}, false},
	    {"Ellipse/Bezier2 inside", Ellipse{0, 0, 100, 20}, Bezier2{{-10, 0}, {0, 5}, {10, 0}}, true},
	    {"Ellipse/Bezier3 crossing", Ellipse{0, 0, 20, 5}, Bezier3{{-30, 0}, {0, 10}, {0, -10}, {30, 0}}, true},
	    {"Ellipse/Bezier3 apart", Ellipse{0, 0, 20, 5}, Bezier3{{-30, 10}, {0, 20}, {0, 10}, {30, 10}}, false},
	    // Ellipse and segment.
	    {"Ellipse/Line crossing", Ellipse{0, 0, 20, 10}, Line{-30, 0, 30, 0}, true},
	    {"Ellipse/Line wholly inside", Ellipse{0, 0, 20, 10}, Line{-1, 0, 1, 0}, true},
	    {"Ellipse/Line tangent", Ellipse{0, 0, 20, 10}, Line{-30, 10, 30, 10}, true},
	    {"Ellipse/Line passing by", Ellipse{0, 0, 20, 10}, Line{-30, 10.01, 30, 10.01}, false},
	    {"Ellipse/Line ending before the rim", Ellipse{0, 0, 20, 10}, Line{-40, 0, -21, 0}, false},
	    {"Ellipse/Line of length 0 at the centre", Ellipse{0, 0, 20, 10}, Line{0, 0, 0, 0}, false},
	    // Segments.
	    {"Line/Line crossing", Line{0, 0, 10, 10}, Line{0, 10, 10, 0}, true},
	    {"Line/Line sharing an end", Line{0, 0, 10, 0}, Line{10, 0, 20, 5}, true},
	    {"Line/Line missing", Line{0, 0, 10, 0}, Line{11, 0, 20, 5}, false},
	    {"Line/Line collinear, a begin on the other", Line{0, 0, 10, 0}, Line{5, 0, 20, 0}, true},
	    {"Line/Line collinear, overlapping but neither begin on the other", Line{0, 0, 10, 0}, Line{12, 0, 5, 0},
	     false},
	    {"Line/Line parallel 1e-11 apart count as collinear", Line{0, 0, 1, 0}, Line{0, 1e-11, 1, 1e-11}, true},
	    {"Line/Line parallel", Line{0, 0, 1, 0}, Line{0, 1, 1, 1}, false},
	    {"Line/Triangle through", Line{-5, 2, 15, 2}, Triangle{0, 0, 10, 0, 0, 10}, true},
	    {"Line/Triangle inside", Line{1, 1, 2, 2}, Triangle{0, 0, 10, 0, 0, 10}, true},
	    {"Line/Triangle apart", Line{6, 6, 10, 10}, Triangle{0, 0, 10, 0, 0, 10}, false},
	    {"Line/Quad through", Line{5, -5, 5, 15}, Quad{0, 0, 10, 0, 10, 10, 0, 10}, true},
	    {"Line/Quad apart", Line{11, -5, 11, 15}, Quad{0, 0, 10, 0, 10, 10, 0, 10}, false},
	    {"Line/RoundRect across the cut-off corner", Line{-1, 5, 5, -1}, RoundRect{0, 0, 100, 50, 25}, false},
	    {"Line/RoundRect into the band", Line{50, -10, 50, 10}, RoundRect{0, 0, 100, 50, 25}, true},
	    {"Line/RoundRect into a corner circle", Line{-10, -10, 10, 10}, RoundRect{0, 0, 100, 50, 25}, true},
	    // Triangles and quads.
	    {"Triangle/Triangle sharing only a vertex", Triangle{0, 0, 10, 0, 0, 10}, Triangle{10, 0, 20, 0, 20, 10},
	     true},
	    {"Triangle/Triangle apart", Triangle{0, 0, 10, 0, 0, 10}, Triangle{6, 6, 16, 6, 6, 16}, false},
	    // A counter-clockwise triangle and one inside it: the edge interval must not depend on the winding.
	    {"Triangle/Triangle inside, counter-clockwise", Triangle{0, 0, 0, 10, 10, 0}, Triangle{1, 1, 2, 1, 1, 2},
	     true},
	    {"Triangle/Triangle inside, clockwise", Triangle{0, 0, 10, 0, 0, 10}, Triangle{1, 1, 1, 2, 2, 1}, true},
	    {"Triangle/Triangle with two equal vertices", Triangle{0, 0, 10, 0, 0, 10}, Triangle{1, 1, 1, 1, 3, 3},
	     false},
	    {"Triangle/Quad overlapping", Triangle{0, 0, 10, 0, 0, 10}, Quad{4, 4, 14, 4, 14, 14, 4, 14}, true},
	    {"Triangle/Quad apart", Triangle{0, 0, 10, 0, 0, 10}, Quad{6, 6, 14, 6, 14, 14, 6, 14}, false},
	    {"Triangle/RoundRect in the cut-off corner", Triangle{-5, 0, 0, -5, 1, 1}, RoundRect{0, 0, 100, 50, 25},
	     false},
	    {"Triangle/RoundRect over the band", Triangle{40, -5, 60, -5, 50, 5}, RoundRect{0, 0, 100, 50, 25}, true},
	    {"Triangle/RoundRect apart", Triangle{200, 0, 210, 0, 200, 10}, RoundRect{0, 0, 100, 50, 25}, false},
	    {"Quad/Quad overlapping", Quad{0, 0, 10, 0, 10, 10, 0, 10}, Quad{5, 5, 15, 5, 15, 15, 5, 15}, true},
	    {"Quad/Quad apart", Quad{0, 0, 10, 0, 10, 10, 0, 10}, Quad{11, 0, 21, 0, 21, 10, 11, 10}, false},
	    {"Quad/RoundRect overlapping", Quad{90, 20, 110, 20, 110, 30, 90, 30}, RoundRect{0, 0, 100, 50, 25}, true},
	    {"Quad/RoundRect in the cut-off corner", Quad{96, 46, 100, 46, 100, 50, 96, 50}, RoundRect{0, 0, 100, 50, 25},
	     false},
	    {"RoundRect/RoundRect corner to corner, apart", RoundRect{0, 0, 100, 50, 25},
	     RoundRect{98, 48, 100, 50, 25}, false},
	    {"RoundRect/RoundRect overlapping", RoundRect{0, 0, 100, 50, 25}, RoundRect{90, 10, 100, 50, 25}, true},
	    {"RoundRect/RoundRect apart", RoundRect{0, 0, 100, 50, 25}, RoundRect{200, 0, 100, 50, 25}, false},
	    // Polygons: bounds first, then the triangles; the hole holds none.
	    {"RectF/Polygon overlapping", RectF{90, 90, 20, 20}, Framed, true},
	    {"RectF/Polygon inside the hole", RectF{45, 45, 10, 10}, Framed, false},
	    {"RectF/Polygon touching the bounds", RectF{100, 0, 10, 10}, Framed, false},
	    {"Rect/Polygon over the hole's edge", Rect{35, 45, 10, 10}, Framed, true},
	    {"Rect/Polygon apart", Rect{200, 0, 10, 10}, Framed, false},
	    {"Circle/Polygon inside the hole", Circle{50, 50, 5}, Framed, false},
	    {"Circle/Polygon reaching the hole's edge", Circle{50, 50, 10}, Framed, true},
	    {"Circle/Polygon outside a corner", Circle{110, 110, 10}, Framed, false},
	    {"Line/Polygon inside the hole", Line{45, 50, 55, 50}, Framed, false},
	    {"Line/Polygon out of the hole", Line{50, 50, 50, 30}, Framed, true},
	    {"Line/Polygon apart", Line{110, 0, 110, 100}, Framed, false},
	    {"Triangle/Polygon in the hole", Triangle{45, 45, 55, 45, 45, 55}, Framed, false},
	    {"Triangle/Polygon across the outline", Triangle{90, 50, 120, 40, 120, 60}, Framed, true},
	    {"Quad/Polygon in the hole", Quad{45, 45, 55, 45, 55, 55, 45, 55}, Framed, false},
	    {"Quad/Polygon across the outline", Quad{-10, 40, 10, 40, 10, 60, -10, 60}, Framed, true},
	    {"RoundRect/Polygon in the hole", RoundRect{42, 42, 16, 16, 8}, Framed, false},
	    {"RoundRect/Polygon, only the cut-off corner over it", RoundRect{98, 98, 20, 20, 10}, Framed, false},
	    {"RoundRect/Polygon over it", RoundRect{90, 45, 20, 10, 3}, Framed, true},
	    {"RoundRect/Polygon empty", RoundRect{0, 0, 10, 10, 3}, Polygon{}, false},
	    {"Circle/Polygon empty", Circle{0, 0, 10}, Polygon{}, false},
	    {"Circle/LineString crossing", Circle{0, 0, 5}, LineString{{-10, -10}, {-10, 0}, {10, 0}}, true},
	    {"Circle/LineString passing by", Circle{0, 0, 5}, LineString{{-10, -10}, {10, -10}, {10, 10}}, false},
	    {"Circle/LineString of one point inside", Circle{0, 0, 5}, LineString{{0, 0}}, false},
	};

	// One row per containment check; the container is always a `RectF` and is also tried as a
	// `Rect`.
	struct ContainsCase
	{
		// Label shown by `SCOPED_TRACE` for a failing row.
		const char* what;
		// Every container in the table has whole-number coordinates, so converting it to `Rect` in
		// `CheckContains` describes the same region.
		RectF container;
		// Shape tested for lying inside the container; empty `LineString` and `Polygon` values are
		// included and expect opposite answers.
		Shape inner;
		// Expected answer; the rows treat touching the right or bottom edge as sticking out for
		// circles, segments and quads, yet count an ellipse touching all four edges as inside.
		bool expected;
	};

	// Containers are integral so that the Rect form can be checked too.
	const ContainsCase ContainsCases[] = {
	    {"a rectangle contains itself", RectF{0, 0, 10, 10}, RectF{0, 0, 10, 10}, true},
	    {"a Rect contains itself", RectF{0, 0, 10, 10}, Rect{0, 0, 10, 10}, true},
	    {"a rectangle sticking out", RectF{0, 0, 10, 10}, Rect{5, 5, 10, 2}, false},
	    {"a round rect by its rectangle", RectF{0, 0, 10, 10}, RoundRect{0, 0, 10, 10, 5}, true},
	    {"a round rect sticking out", RectF{0, 0, 10, 10}, RoundRect{1, 1, 10, 5, 2}, false},
	    {"circle touching the left and top edges", RectF{0, 0, 20, 20}, Circle{5, 5, 5}, true},
	    {"circle touching the right and bottom edges", RectF{0, 0, 20, 20}, Circle{15, 15, 5}, false},
	    {"circle sticking out", RectF{0, 0, 20, 20}, Circle{3, 10, 5}, false},
	    {"ellipse touching all four edges", RectF{0, 0, 20, 10}, Ellipse{10, 5, 10, 5}, true},
	    {"ellipse sticking out", RectF{0, 0, 20, 10}, Ellipse{10, 5, 11, 5}, false},
	    {"segment inside", RectF{0, 0, 10, 10}, Line{1, 1, 9, 9}, true},
	    {"segment ending on the right edge", RectF{0, 0, 10, 10}, Line{1, 1, 10, 5}, false},
	    {"triangle inside", RectF{0, 0, 10, 10}, Triangle{0, 0, 9, 0, 0, 9}, true},
	    {"triangle with a vertex outside", RectF{0, 0, 10, 10}, Triangle{0, 0, 9, 0, 0, 11}, false},
	    {"quad inside", RectF{0, 0, 10, 10}, Quad{1, 1, 9, 1, 9, 9, 1, 9}, true},
	    {"quad with a vertex on the bottom edge", RectF{0, 0, 10, 10}, Quad{1, 1, 9, 1, 9, 10, 1, 9}, false},
	    {"line string inside", RectF{0, 0, 10, 10}, LineString{{1, 1}, {9, 1}, {9, 9}}, true},
	    {"line string reaching the right edge", RectF{0, 0, 10, 10}, LineString{{1, 1}, {10, 1}}, false},
	    {"empty line string", RectF{0, 0, 10, 10}, LineString{}, true},
	    {"polygon covering the bounds", RectF{0, 0, 100, 100}, Framed, true},
	    {"polygon sticking out", RectF{0, 0, 99, 100}, Framed, false},
	    {"polygon apart", RectF{200, 0, 100, 100}, Framed, false},
	    {"empty polygon", RectF{0, 0, 10, 10}, Polygon{}, false},
	};

	// Instantiated by `std::visit` for every combination of the two variants' alternatives (12 ×
	// 12), not only for the combinations that rows use.
	template <class A, class B> void CheckBothWays(const A& a, const B& b, const bool expected)
	{
		// Both directions must compile as member calls; without this `if constexpr`, a single
		// missing overload among the 144 instantiations would stop the file compiling even if no
		// row used it.
		if constexpr (requires { a.intersects(b); } && requires { b.intersects(a); })
		{
			// Calls with the first shape as receiver; the streamed text tells the two directions
			// apart in a failure.
			EXPECT_EQ(a.intersects(b), expected) << "first as receiver";
			// Same check with the roles swapped, catching implementations that are correct one way
			// round only.
			EXPECT_EQ(b.intersects(a), expected) << "second as receiver";
		}
		else
		{
			// Runs only when a row actually uses a pairing that lacks one or both member
			// functions.
			ADD_FAILURE() << "no such pairing";
		}
	}

	// Containment counterpart of `CheckBothWays`, instantiated once per alternative of the
	// variant.
	template <class S> void CheckContains(const RectF& container, const S& inner, const bool expected)
	{
		// Only the `RectF` receiver is tested here; the `Rect` call below sits in the same branch
		// and is compiled for every kind that passes.
		if constexpr (requires { container.contains(inner); })
		{
			EXPECT_EQ(container.contains(inner), expected) << "RectF";
			// Repeats the check through the integer rectangle built from the same integral
			// container, so both forms must agree with one expected value.
			EXPECT_EQ(Rect(container).contains(inner), expected) << "Rect";
		}
		else
		{
			// Reached only by a row whose inner kind has no `contains` overload on `RectF`.
			ADD_FAILURE() << "no such containment";
		}
	}
} // namespace

// Walks the pair table and checks each row in both directions.
TEST(ShapePairs, EveryPairingBothWays)
{
	for (const PairCase& c : PairCases)
	{
		// Adds the row label to every failure reported inside this iteration.
		SCOPED_TRACE(c.what);
		// Two-variant visit: the lambda receives the active alternative of each, so
		// `CheckBothWays` is called with concrete types.
		std::visit([&](const auto& a, const auto& b) { CheckBothWays(a, b, c.expected); }, c.a, c.b);
	}
}

// Walks the containment table, checking each row through both rectangle types.
TEST(ShapePairs, RectanglesContainEveryKind)
{
	for (const ContainsCase& c : ContainsCases)
	{
		SCOPED_TRACE(c.what);
		// Single-variant visit; the container stays a plain `RectF`.
		std::visit([&](const auto& inner) { CheckContains(c.container, inner, c.expected); }, c.inner);
	}
}

// Zero-allocation check for every intersection and containment call except those involving a
// curve.
TEST(ShapePairs, TestsBesideTheCurvesAllocateNothing)
{
	// Sums the results so the calls have a used value, and counts how many ran; a false pair adds
	// 2, a true pair adds 4.
	uint64 calls = 0;
	// Read after the tables were built at namespace scope, so their `Polygon` and `LineString`
	// storage falls outside the counted window.
	const uint64 before = orbtest::AllocationCount();
	// Same rows as the first test, called without `SCOPED_TRACE`.
	for (const PairCase& c : PairCases)
	{
		// Each row's alternatives are unpacked by reference, so no shape is copied into the
		// lambda.
		std::visit(
		    [&](const auto& a, const auto& b) {
			    using A = std::decay_t<decltype(a)>;
			    using B = std::decay_t<decltype(b)>;
			    // Any pairing with a `Bezier2` or `Bezier3` on either side is skipped, so the zero
			    // expectation below says nothing about curve tests.
			    constexpr bool curve = std::is_same_v<A, Bezier2> || std::is_same_v<A, Bezier3> ||
			                           std::is_same_v<B, Bezier2> || std::is_same_v<B, Bezier3>;
			    // Unsupported pairings are skipped silently here; the first test already reports
			    // them.
			    if constexpr (!curve && requires { a.intersects(b); })
			    {
				    // Both directions run, as in `CheckBothWays`, so each direction's
				    // implementation is covered by the allocation check.
				    calls += a.intersects(b) + b.intersects(a) + 2;
			    }
		    },
		    c.a, c.b);
	}
	// Containment rows, `RectF` form only; the `Rect` conversion is not measured.
	for (const ContainsCase& c : ContainsCases)
	{
		// Visits the inner shape only.
		std::visit(
		    [&](const auto& inner) {
			    // Adds 1 or 2 per supported row.
			    if constexpr (requires { c.container.contains(inner); }) calls += c.container.contains(inner) + 1;
		    },
		    c.inner);
	}
	// No heap allocation may happen between the two readings; every kind of call above is
	// included, together with the visits and lambdas themselves.
	EXPECT_EQ(orbtest::AllocationCount() - before, 0u);
	// Confirms the loops really exercised the calls: with at least 2 added per non-curve pair row,
	// more than 50 such rows must have run.
	EXPECT_GT(calls, 100u);

	// The counter itself sees an allocation.
	const uint64 beforeProbe = orbtest::AllocationCount();
	// A four-element array is expected to cost exactly one allocation.
	const Array<int> probe(4);
	// Guards against a counter that never increments, which would let the zero check above pass
	// without measuring anything.
	EXPECT_EQ(orbtest::AllocationCount() - beforeProbe, 1u);
}
