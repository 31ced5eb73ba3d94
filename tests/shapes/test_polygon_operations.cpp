#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include "shapes/Shapes.hpp"

using namespace orb;

namespace
{
	[[nodiscard]] Polygon Square(const double x, const double y, const double size)
	{
		return Polygon{Array<Vec2>{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}};
	}

	// Shoelace area of the outer ring minus the holes': independent of the triangulation.
	[[nodiscard]] double RingArea(const Array<Vec2>& ring)
	{
		double sum = 0;
		for (uint64 i = 0; i < ring.size(); ++i)
		{
			sum += ring[i].cross(ring[(i + 1) % ring.size()]);
		}
		return sum / 2;
	}

	[[nodiscard]] double AreaOf(const Polygon& p)
	{
		double area = std::abs(RingArea(p.outer()));
		for (const Array<Vec2>& hole : p.holes())
		{
			area -= std::abs(RingArea(hole));
		}
		return area;
	}

	[[nodiscard]] bool Valid(const Polygon& p)
	{
		return !p.isEmpty() && Polygon::IsValid(p.outer(), p.holes());
	}

	[[nodiscard]] double TotalArea(const Array<Polygon>& pieces)
	{
		double sum = 0;
		for (const Polygon& p : pieces)
		{
			sum += AreaOf(p);
		}
		return sum;
	}

	const Array<Vec2> Bowtie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
} // namespace

TEST(PolygonOperations, AppendMergesOverlappingPolygonsOnly)
{
	Polygon a = Square(0, 0, 10);
	EXPECT_TRUE(a.append(Square(5, 5, 10)));
	EXPECT_NEAR(AreaOf(a), 175, 1e-9);
	EXPECT_NEAR(a.area(), 175, 1e-3);
	EXPECT_TRUE(Valid(a));

	Polygon b = Square(0, 0, 10);
	EXPECT_FALSE(b.append(Square(20, 0, 10)));
	EXPECT_EQ(b.outer(), Square(0, 0, 10).outer());

	// A square around a hole merged with one filling the hole: no hole left.
	Polygon framed{Array<Vec2>{{0, 0}, {30, 0}, {30, 30}, {0, 30}}, Array<Array<Vec2>>{{{10, 10}, {10, 20}, {20, 20}, {20, 10}}}};
	EXPECT_TRUE(framed.append(Square(5, 5, 20)));
	EXPECT_FALSE(framed.hasHoles());
	EXPECT_NEAR(AreaOf(framed), 900, 1e-9);
}

// The union works on coordinates rescaled to integers: a NaN or infinite corner on either side refuses it.
TEST(PolygonOperations, AppendRefusesNonFiniteCorners)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	const Polygon finite = Square(0, 0, 10);
	for (const Polygon& odd : {Polygon{Array<Vec2>{{nan, 0}, {10, 0}, {5, 8}}}, Polygon{Array<Vec2>{{0, 0}, {inf, 0}, {5, 8}}}})
	{
		Polygon a = finite;
		EXPECT_FALSE(a.append(odd));
		EXPECT_EQ(a.outer(), finite.outer());
		Polygon b = odd;
		EXPECT_FALSE(b.append(finite));
		EXPECT_EQ(b.outer().size(), odd.outer().size());
	}
}

TEST(PolygonOperations, CoordinatesBoostCannotTakeGiveTheFailureResults)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	const Array<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
	const Polygon unit = Square(0, 0, 1);
	struct Case
	{
		const char* what;
		Array<Vec2> outer;
		Array<Array<Vec2>> holes;
		bool finite; // only the operations that rescale to integers refuse finite coordinates
	};
	const Case cases[] = {
	    {"an extent of 1e19", {{0, 0}, {1e19, 0}, {1e19, 1e19}, {0, 1e19}}, {}, true},
	    {"a hole reaching 1e19", square, {{{1, 1}, {1, 1e19}, {2, 1e19}, {2, 1}}}, true},
	    // Below Boost's casts, but products of two such coordinates overflow its 64-bit determinants.
	    {"a hole at -2e18", square, {{{-2e18, -2e18}, {-2e18, -2e18 + 4e15}, {-2e18 + 4e15, -2e18}}}, true},
	    {"an extent of 4e9", {{0, 0}, {4e9, 0}, {4e9, 4e9}, {0, 4e9}}, {}, true},
	    {"NaN in a hole", square, {{{1, 1}, {1, 2}, {nan, 2}, {2, 1}}}, false},
	    {"an infinite corner", {{0, 0}, {inf, 0}, {0, 10}}, {}, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_FALSE(Polygon::IsValid(c.outer, c.holes));
		EXPECT_TRUE(Polygon(c.outer, c.holes, true).isEmpty());
		EXPECT_TRUE(Polygon::MakeValid(c.outer, c.holes).isEmpty());
		const Polygon odd{c.outer, c.holes};
		ASSERT_FALSE(odd.isEmpty());
		Polygon target = unit;
		EXPECT_FALSE(target.append(odd));
		EXPECT_EQ(target.outer(), unit.outer());
		Polygon source = odd;
		EXPECT_FALSE(source.append(unit));
		EXPECT_EQ(source.outer().size(), odd.outer().size());
		EXPECT_TRUE(odd.calculateBuffer(1).isEmpty());
		EXPECT_TRUE(odd.calculateRoundBuffer(1).isEmpty());
		EXPECT_TRUE(odd.simplified().isEmpty());
		LineString all{c.outer};
		for (const Array<Vec2>& hole : c.holes)
		{
			all.insert(all.end(), hole.begin(), hole.end());
		}
		EXPECT_TRUE(all.calculateBuffer(1).isEmpty());
		EXPECT_TRUE(all.calculateBufferClosed(1).isEmpty());
		if (c.finite)
		{
			// No rescaling in these: large coordinates are still served.
			EXPECT_EQ(odd.calculateConvexHull().outer().size(), 4u);
			EXPECT_TRUE(odd.intersects(unit));
			continue;
		}
		// The hull takes the outer ring only.
		const bool outerFinite =
		    std::all_of(c.outer.begin(), c.outer.end(), [](const Vec2& v) { return std::isfinite(v.x + v.y); });
		EXPECT_EQ(odd.calculateConvexHull().isEmpty(), !outerFinite);
		EXPECT_FALSE(odd.intersects(unit));
		EXPECT_EQ(odd.centroid(), odd.outer().front());
	}

	// Buffer distances whose reach, up to five times the distance at a miter join, passes 2^30.
	for (const double d : {1e19, -1e19, 2e18, 2e8, inf, -inf, nan})
	{
		SCOPED_TRACE(d);
		EXPECT_TRUE(unit.calculateBuffer(d).isEmpty());
		EXPECT_TRUE(unit.calculateRoundBuffer(d).isEmpty());
		EXPECT_TRUE((LineString{{0, 0}, {1, 0}}.calculateBuffer(d).isEmpty()));
	}
	EXPECT_FALSE(unit.calculateBuffer(1e6).isEmpty());
	EXPECT_FALSE((LineString{{0, 0}, {1, 0}}.calculateBuffer(1e6).isEmpty()));
}

TEST(PolygonOperations, ExtentsBoostWouldScalePastItsIntegersGiveTheFailureResults)
{
	// Boost scales an extent up to 10^7 with a 64-bit factor, which a side of 10^-13 overflows.
	const Array<Vec2> tiny{{0, 0}, {1e-13, 0}, {1e-13, 1e-13}, {0, 1e-13}};
	EXPECT_FALSE(Polygon::IsValid(tiny));
	EXPECT_TRUE(Polygon(tiny, {}, true).isEmpty());
	EXPECT_TRUE(Polygon::MakeValid(tiny, {}).isEmpty());
	Polygon target{tiny};
	EXPECT_FALSE(target.append(Polygon{Array<Vec2>{{0, 0}, {1e-13, 1e-13}, {0, 1e-13}}}));
	EXPECT_EQ(target.outer(), tiny);
	// Grown by a buffer the extent is ordinary again.
	EXPECT_FALSE(Polygon{tiny}.calculateBuffer(1).isEmpty());
	// A side of 10^-6 is still served.
	const Array<Vec2> small{{0, 0}, {1e-6, 0}, {1e-6, 1e-6}, {0, 1e-6}};
	EXPECT_TRUE(Polygon::IsValid(small));
	Polygon joined{small};
	EXPECT_TRUE(joined.append(Polygon{Array<Vec2>{{1e-6, 0}, {2e-6, 0}, {2e-6, 1e-6}, {1e-6, 1e-6}}}));

	// Boost scales a polygon by its outer ring alone: a hole far outside a small one would land far past 10^7.
	const Array<Vec2> speck{{0, 0}, {1e-4, 0}, {1e-4, 1e-4}, {0, 1e-4}};
	const Array<Array<Vec2>> farHole{{{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
	EXPECT_FALSE(Polygon::IsValid(speck, farHole));
	EXPECT_TRUE(Polygon(speck, farHole, true).isEmpty());
	EXPECT_EQ(Polygon::MakeValid(speck, farHole).size(), 2u); // the speck, and the hole's square as an area
	Polygon odd{speck, farHole};
	EXPECT_FALSE(odd.append(Polygon{speck}));
	EXPECT_EQ(odd.inners().size(), 1u);

	// A sliver whose repair unites pieces spanning less than 10^-12, though the whole spans 12.
	const Array<Vec2> sliver{
	    {2.938735877055719e-39, 0}, {3.6734198463196485e-40, 12.0625}, {10, 0}, {10, -1.0842025602264166e-19}};
	const Array<Array<Vec2>> specks{{{-1.085633324192192e-19, 0},
	                                 {0, 0},
	                                 {8, 1.0842105735386007e-19},
	                                 {5.969396933371146e-39, 0},
	                                 {5.675433662563857e-37, 2.8421709430404007e-13},
	                                 {-1.085633324192192e-19, 0},
	                                 {0, 0},
	                                 {9.422608891735392e-38, 4.419583252603327e-39}}};
	Array<Polygon> repaired;
	EXPECT_NO_THROW(repaired = Polygon::MakeValid(sliver, specks));
	for (const Polygon& p : repaired)
	{
		EXPECT_TRUE(Valid(p));
	}
}

TEST(PolygonOperations, SelfCrossingInputGivesTheFailureResults)
{
	// Never validated, so the overlay gets rings that cross themselves.
	const Polygon crossing{Array<Vec2>{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, -5}, {5, 15}}};
	Polygon target = crossing;
	EXPECT_FALSE(target.append(Square(2, 2, 6)));
	EXPECT_EQ(target.outer(), crossing.outer());

	const Array<Polygon> repaired = Polygon::MakeValid(crossing.outer(), {{{1, 1}, {9, 9}, {9, 1}, {1, 9}}});
	EXPECT_FALSE(repaired.isEmpty());
	for (const Polygon& p : repaired)
	{
		EXPECT_TRUE(Valid(p));
	}
}

TEST(PolygonOperations, Buffers)
{
	const Polygon square = Square(0, 0, 10);
	EXPECT_EQ(square.calculateBuffer(0).outer(), square.outer());

	const Polygon grown = square.calculateBuffer(2);
	EXPECT_NEAR(AreaOf(grown), 196, 1e-9);
	EXPECT_TRUE(Valid(grown));
	const Polygon shrunk = square.calculateBuffer(-2);
	EXPECT_NEAR(AreaOf(shrunk), 36, 1e-9);
	EXPECT_TRUE(Valid(shrunk));
	// Shrunk past the inradius: nothing left.
	EXPECT_TRUE(square.calculateBuffer(-6).isEmpty());

	const Polygon round = square.calculateRoundBuffer(2);
	EXPECT_GT(AreaOf(round), 100 + 4 * 20);
	EXPECT_LT(AreaOf(round), 196);
	EXPECT_TRUE(Valid(round));

	// Holes shrink when the polygon grows.
	const Polygon framed{Array<Vec2>{{0, 0}, {30, 0}, {30, 30}, {0, 30}},
	                     Array<Array<Vec2>>{{{10, 10}, {10, 20}, {20, 20}, {20, 10}}}};
	const Polygon thicker = framed.calculateBuffer(1);
	ASSERT_EQ(thicker.num_holes(), 1u);
	EXPECT_NEAR(AreaOf(thicker), 32 * 32 - 8 * 8, 1e-9);
	EXPECT_TRUE(Valid(thicker));
	EXPECT_TRUE(Polygon{}.calculateBuffer(3).isEmpty());
}

TEST(PolygonOperations, ConvexHullSimplifiedAndCentroid)
{
	const Polygon l{Array<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}};
	const Polygon hull = l.calculateConvexHull();
	EXPECT_EQ(hull.outer().size(), 5u);
	for (const Vec2& p : hull.outer())
	{
		EXPECT_NE(p, Vec2(1, 1));
	}
	EXPECT_NEAR(AreaOf(hull), 3.5, 1e-12);
	EXPECT_TRUE(Polygon{}.calculateConvexHull().isEmpty());

	// Points within the tolerance of the edges go.
	const Polygon bumpy{Array<Vec2>{{0, 0}, {5, 0.5}, {10, 0}, {10, 10}, {5, 9.5}, {0, 10}}};
	const Polygon simple = bumpy.simplified(1.0);
	EXPECT_EQ(simple.outer().size(), 4u);
	EXPECT_NEAR(AreaOf(simple), 100, 1e-9);
	EXPECT_EQ(bumpy.simplified(0.1).outer().size(), 6u);
	// A hole that shrinks below 3 points fails the validation: nothing.
	const Polygon smallHole{Array<Vec2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
	                        Array<Array<Vec2>>{{{50, 50}, {50, 51}, {51, 51}}}};
	EXPECT_TRUE(smallHole.simplified(5).isEmpty());
	EXPECT_TRUE(Polygon{}.simplified().isEmpty());

	EXPECT_EQ(Polygon{}.centroid(), Vec2(0, 0));
	const Vec2 c = Square(0, 0, 10).centroid();
	EXPECT_NEAR(c.x, 5, 1e-12);
	EXPECT_NEAR(c.y, 5, 1e-12);
	EXPECT_EQ(Polygon(Array<Vec2>{{3, 3}, {4, 4}, {5, 5}}).centroid(), Vec2(3, 3));
}

TEST(PolygonOperations, PolygonAgainstPolygon)
{
	const Polygon l{Array<Vec2>{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}};
	EXPECT_TRUE(l.intersects(Square(5, 5, 10)));
	EXPECT_TRUE(Square(5, 5, 10).intersects(l));
	// Touching boundaries count, once the bounding rectangles overlap.
	EXPECT_TRUE(l.intersects(Square(10, 10, 10)));
	EXPECT_FALSE(l.intersects(Square(12, 12, 10)));
	// Rectangles that only touch do not overlap: the polygons are taken as apart.
	EXPECT_FALSE(Square(0, 0, 10).intersects(Square(10, 0, 10)));
	EXPECT_FALSE(l.intersects(Polygon{}));
	EXPECT_FALSE(Polygon{}.intersects(l));
}

TEST(PolygonOperations, MakeValid)
{
	const Array<Vec2> outer{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
	const Array<Array<Vec2>> holes{{{4, 4}, {4, 6}, {6, 6}, {6, 4}}};
	const Array<Polygon> same = Polygon::MakeValid(outer, holes);
	ASSERT_EQ(same.size(), 1u);
	EXPECT_EQ(same[0].outer(), outer);
	EXPECT_EQ(same[0].holes(), holes);

	// Cut at (5, 5) into two triangles of 25 each.
	const Array<Polygon> bowtie = Polygon::MakeValid(Bowtie);
	ASSERT_EQ(bowtie.size(), 2u);
	for (const Polygon& p : bowtie)
	{
		EXPECT_TRUE(Valid(p));
		EXPECT_NEAR(AreaOf(p), 25, 1e-9);
	}

	// Two loops through one repeated point: both kept.
	const Array<Polygon> eight = Polygon::MakeValid({{5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}});
	ASSERT_EQ(eight.size(), 2u);
	EXPECT_NEAR(TotalArea(eight), 50, 1e-9);
	for (const Polygon& p : eight)
	{
		EXPECT_TRUE(Valid(p));
	}

	// A spike going out and back is dropped, the square stays.
	const Array<Polygon> spiked = Polygon::MakeValid({{0, 0}, {10, 0}, {20, 0}, {10, 0}, {10, 10}, {0, 10}});
	ASSERT_EQ(spiked.size(), 1u);
	EXPECT_NEAR(AreaOf(spiked[0]), 100, 1e-9);

	// A hole reaching out of the outer ring: the area covered by exactly one of them.
	const Array<Polygon> overlap = Polygon::MakeValid(outer, {{{5, 5}, {5, 15}, {15, 15}, {15, 5}}});
	EXPECT_NEAR(TotalArea(overlap), 150, 1e-9);
	for (const Polygon& p : overlap)
	{
		EXPECT_TRUE(Valid(p));
	}

	// A ring listed counter-clockwise on screen is turned round.
	const Array<Polygon> reversed = Polygon::MakeValid({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
	ASSERT_EQ(reversed.size(), 1u);
	EXPECT_NEAR(AreaOf(reversed[0]), 100, 1e-9);
	EXPECT_TRUE(Valid(reversed[0]));

	EXPECT_TRUE(Polygon::MakeValid(Array<Vec2>{{0, 0}, {1, 1}}).isEmpty());
	EXPECT_TRUE(Polygon::MakeValid(Array<Vec2>{{0, 0}, {1, 1}, {2, 2}}).isEmpty());
}

TEST(PolygonOperations, MakeValidUnitesOverlappingHolesHoweverMany)
{
	const Array<Vec2> outer{{0, 0}, {200, 0}, {200, 200}, {0, 200}};
	const auto square = [](const double x, const double y, const double size) {
		return Array<Vec2>{{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
	};
	// A row of k squares of side 2, each one further along: together the rectangle (k + 1) x 2.
	for (const int k : {2, 5, 33, 100})
	{
		SCOPED_TRACE(k);
		Array<Array<Vec2>> holes;
		for (int i = 0; i < k; ++i)
		{
			holes.push_back(square(10 + i, 10, 2));
		}
		holes.push_back(square(150, 150, 5)); // apart from the others
		const Array<Polygon> pieces = Polygon::MakeValid(outer, holes);
		ASSERT_EQ(pieces.size(), 1u);
		EXPECT_TRUE(Valid(pieces[0]));
		ASSERT_EQ(pieces[0].num_holes(), 2u);
		EXPECT_NEAR(AreaOf(pieces[0]), 200 * 200 - 2 * (k + 1) - 25, 1e-9);
	}

	// 40 squares of side 4 around a loop: the ring between 24 x 24 and 16 x 16, and an island inside it.
	Array<Array<Vec2>> loop;
	for (int i = 0; i < 10; ++i)
	{
		const double t = 50 + 2 * i;
		loop.push_back(square(t - 2, 48, 4));
		loop.push_back(square(68, t - 2, 4));
		loop.push_back(square(120 - t - 2, 68, 4));
		loop.push_back(square(48, 120 - t - 2, 4));
	}
	const Array<Polygon> framed = Polygon::MakeValid(outer, loop);
	ASSERT_EQ(framed.size(), 2u);
	EXPECT_NEAR(TotalArea(framed), 200 * 200 - (24 * 24 - 16 * 16), 1e-9);
	const bool islandFirst = AreaOf(framed[0]) < AreaOf(framed[1]);
	EXPECT_NEAR(AreaOf(framed[islandFirst ? 0 : 1]), 16 * 16, 1e-9);
	for (const Polygon& p : framed)
	{
		EXPECT_TRUE(Valid(p));
	}
}

TEST(LineStringBuffers, BandsDiscsAndRefusals)
{
	EXPECT_TRUE((LineString{{1, 1}}.calculateBuffer(5).isEmpty()));
	EXPECT_TRUE(LineString{}.calculateBufferClosed(5).isEmpty());

	// Two equal points give the point's disc.
	const Polygon disc = LineString{{3, 4}, {3, 4}}.calculateBuffer(10);
	ASSERT_FALSE(disc.isEmpty());
	EXPECT_NEAR(AreaOf(disc), 12 * std::sin(2 * std::numbers::pi / 24) * 100, 1e-6);

	const Polygon capsule = LineString{{0, 0}, {10, 0}}.calculateBuffer(1);
	EXPECT_GT(AreaOf(capsule), 20 + 3);
	EXPECT_LT(AreaOf(capsule), 20 + std::numbers::pi);
	EXPECT_TRUE(Valid(capsule));

	// Closed: a band with one hole.
	const LineString square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
	const Polygon band = square.calculateBufferClosed(1);
	ASSERT_EQ(band.num_holes(), 1u);
	EXPECT_NEAR(std::abs(RingArea(band.holes()[0])), 64, 1e-9);
	EXPECT_TRUE(Valid(band));
	// Open, the same points give no hole.
	EXPECT_FALSE(square.calculateBuffer(1).hasHoles());
	// Two points closed buffer as the open form.
	EXPECT_NEAR(AreaOf(LineString{{0, 0}, {10, 0}}.calculateBufferClosed(1)), AreaOf(capsule), 1e-9);

	// The round strategies cannot divide a circle into fewer than 1 point.
	EXPECT_TRUE(square.calculateBuffer(1, 0).isEmpty());
	EXPECT_TRUE(square.calculateBufferClosed(1, -5).isEmpty());
	EXPECT_FALSE(square.calculateBuffer(1, 1).isEmpty());
}

TEST(LineStringBuffers, CirclesOfMorePointsThanAPolygonHoldsAreRefused)
{
	const LineString line{{0, 0}, {10, 0}};
	const LineString corner{{0, 0}, {10, 0}, {10, 10}};
	// Near the top of the range Boost would build arcs of billions of points before anything is refused.
	for (const int32 quality : {int32{0x7FFFFFFF}, int32{1} << 24, int32{Polygon::MaxVertices} + 1})
	{
		SCOPED_TRACE(quality);
		EXPECT_TRUE(line.calculateBuffer(1, quality).isEmpty());
		EXPECT_TRUE(corner.calculateBufferClosed(1, quality).isEmpty());
	}
	const Polygon fine = line.calculateBuffer(1, 10'000);
	EXPECT_FALSE(fine.isEmpty());
	EXPECT_GT(fine.outer().size(), 5'000u);
}

TEST(BezierCurves, SampledIntoLineStrings)
{
	const Bezier2 q{{0, 0}, {50, 100}, {100, 0}};
	const LineString ends = q.getLineString(0);
	ASSERT_EQ(ends.size(), 2u);
	EXPECT_EQ(ends[0], Vec2(0, 0));
	EXPECT_EQ(ends[1], Vec2(100, 0));
	const LineString full = q.getLineString();
	ASSERT_EQ(full.size(), 26u);
	EXPECT_EQ(full.front(), q.p0);
	EXPECT_EQ(full.back(), q.p2);
	EXPECT_EQ(full[5], q.getPos(5.0 / 25));

	const Bezier3 c{{0, 0}, {0, 30}, {30, 30}, {30, 0}};
	const LineString half = c.getLineString(0.5, 1, 1);
	ASSERT_EQ(half.size(), 3u);
	EXPECT_EQ(half[0], c.getPos(0.5));
	EXPECT_EQ(half[1], c.getPos(0.75));
	EXPECT_EQ(half[2], c.p3);
}
