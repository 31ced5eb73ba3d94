#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include "image/Image.hpp"
#include "shapes/Polygon.hpp"

using namespace orb;

namespace
{
	constexpr Color OpaqueWhite{255, 255, 255, 255};
	constexpr Color Transparent{255, 255, 255, 0};

	// Draws the rows of a picture: '#' passes the test, '.' does not.
	Image Picture(std::initializer_list<const char*> rows, const Color on = OpaqueWhite, const Color off = Transparent)
	{
		const uint32 h = uint32(rows.size()), w = uint32(std::strlen(*rows.begin()));
		Image image(w, h, off);
		uint32 y = 0;
		for (const char* row : rows)
		{
			for (uint32 x = 0; x < w; ++x)
			{
				if (row[x] == '#')
				{
					image(x, y) = on;
				}
			}
			++y;
		}
		return image;
	}

	struct Expected
	{
		size_t polygons; // from alphaToPolygons / grayscaleToPolygons
		size_t holes;    // of the chosen polygon
		double area;     // of the chosen polygon
		RectF bounds;    // of the chosen polygon (ignored for no polygon)
	};

	struct Case
	{
		const char* what;
		Image image;
		uint32 threshold;
		bool allowHoles;
		bool grayscale;
		Expected expected;
	};
} // namespace

TEST(ImageOutline, EdgeCases)
{
	const Image ring = Picture({"#####", "#...#", "#...#", "#####"});
	const Image blobs = Picture({"##.....", "##..###", "....###", "....###"});
	const Image twins = Picture({"##..##", "##..##"});
	const Image corners = Picture({"#.", ".#"});
	Image redless(4, 4, Color{0, 255, 255, 255});
	const Case cases[] = {
	    {"fully transparent", Image(5, 5, Transparent), 0, true, false, {0, 0, 0, {}}},
	    {"threshold 255 passes no pixel", Image(5, 5, OpaqueWhite), 255, true, false, {0, 0, 0, {}}},
	    {"empty image", Image{}, 0, true, false, {0, 0, 0, {}}},
	    {"one pixel, threshold 0", Image(1, 1, Color{0, 0, 0, 1}), 0, true, false, {1, 0, 0.25, {0, 0, 0.5, 0.5}}},
	    {"alpha equal to the threshold does not pass",
	     Image(3, 3, Color{0, 0, 0, 160}),
	     160,
	     true,
	     false,
	     {0, 0, 0, {}}},
	    {"fully opaque", Image(6, 4, OpaqueWhite), 160, true, false, {1, 0, 5.5 * 3.5, {0, 0, 5.5, 3.5}}},
	    // The hole's border runs over the opaque pixels around it, 8-connected, so its corners are cut: 3.5 x 2.5
	    // less four corners of 0.125.
	    {"ring with holes", ring, 160, true, false, {1, 1, 4.5 * 3.5 - (3.5 * 2.5 - 0.5), {0, 0, 4.5, 3.5}}},
	    {"ring without holes", ring, 160, false, false, {1, 0, 4.5 * 3.5, {0, 0, 4.5, 3.5}}},
	    {"two blobs: the larger", blobs, 160, true, false, {2, 0, 2.5 * 2.5, {4, 1, 2.5, 2.5}}},
	    {"two blobs without holes", blobs, 160, false, false, {2, 0, 2.5 * 2.5, {4, 1, 2.5, 2.5}}},
	    {"equal blobs: the first contour", twins, 160, true, false, {2, 0, 1.5 * 1.5, {-1, 0, 1.5, 1.5}}},
	    {"grayscale with red 0 everywhere", redless, 0, true, true, {0, 0, 0, {}}},
	    {"grayscale reads red only",
	     Picture({"##", "##"}, Color{200, 0, 0, 0}, Color{100, 255, 255, 255}),
	     150,
	     true,
	     true,
	     {1, 0, 1.5 * 1.5, {0, 0, 1.5, 1.5}}},
	    {"pixels touching at a corner", corners, 160, true, false, {1, 0, -1, {0, 0, 1.5, 1.5}}},
	};
	for (const auto& c : cases)
	{
		const Array<Polygon> all = c.grayscale ? c.image.grayscaleToPolygons(c.threshold, c.allowHoles)
		                                       : c.image.alphaToPolygons(c.threshold, c.allowHoles);
		const Polygon one = c.grayscale ? c.image.grayscaleToPolygon(c.threshold, c.allowHoles)
		                                : c.image.alphaToPolygon(c.threshold, c.allowHoles);
		EXPECT_EQ(all.size(), c.expected.polygons) << c.what;
		for (const Polygon& p : all)
		{
			EXPECT_TRUE(Polygon::IsValid(p.outer(), p.holes())) << c.what;
			for (const Vec2& v : p.outer())
			{
				EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.what;
			}
		}
		if (c.expected.polygons == 0)
		{
			EXPECT_TRUE(one.isEmpty()) << c.what;
			continue;
		}
		ASSERT_FALSE(one.isEmpty()) << c.what;
		EXPECT_EQ(one.num_holes(), c.expected.holes) << c.what;
		if (c.expected.area >= 0)
		{
			EXPECT_NEAR(one.area(), c.expected.area, 1e-6) << c.what;
		}
		if (c.expected.bounds.x >= 0)
		{
			const RectF b = one.boundingRect();
			EXPECT_NEAR(b.x, c.expected.bounds.x, 1e-9) << c.what;
			EXPECT_NEAR(b.y, c.expected.bounds.y, 1e-9) << c.what;
			EXPECT_NEAR(b.w, c.expected.bounds.w, 1e-9) << c.what;
			EXPECT_NEAR(b.h, c.expected.bounds.h, 1e-9) << c.what;
		}
	}

	// Equal blobs: the one whose contour comes first.
	const Array<Polygon> both = twins.alphaToPolygons();
	ASSERT_EQ(both.size(), 2u);
	EXPECT_EQ(twins.alphaToPolygon().outer(), both[0].outer());
	EXPECT_NE(both[0].outer(), both[1].outer());
}

TEST(ImageOutline, CornerContactIsSeparatedAndCenteringMovesByHalfTheSize)
{
	// Two pixels touching at a corner: one outer contour visiting the contact twice, moved a quarter pixel aside.
	const Image corners = Picture({"#.", ".#"});
	const Polygon p = corners.alphaToPolygon();
	ASSERT_FALSE(p.isEmpty());
	// The two quarter-unit squares and the sliver between the separated visits.
	EXPECT_GT(p.area(), 2 * 0.25);
	EXPECT_LT(p.area(), 1.0);

	Image image(10, 6, Transparent);
	for (uint32 y = 1; y < 4; ++y)
	{
		for (uint32 x = 2; x < 7; ++x)
		{
			image(x, y) = OpaqueWhite;
		}
	}
	const Polygon plain = image.alphaToPolygon();
	const Polygon centered = image.alphaToPolygonCentered();
	ASSERT_EQ(centered.outer().size(), plain.outer().size());
	for (size_t i = 0; i < plain.outer().size(); ++i)
	{
		EXPECT_EQ(centered.outer()[i], plain.outer()[i] + Vec2(-5, -3));
	}
	const Polygon grey = image.grayscaleToPolygonCentered(0);
	EXPECT_NEAR(grey.boundingRect().x, -5.0, 1e-9) << "red 255 everywhere: the whole image";
}

TEST(ImageOutline, RepeatedPointsMoveAsideUnlessAtTheirPredecessor)
{
	struct Case
	{
		const char* what;
		Array<Vec2> ring;
		Array<Vec2> expected;
	};
	const Case cases[] = {
	    {"second visit moved a quarter turn from the edge before it",
	     {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}},
	     {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2 - 0.5 * std::sqrt(0.5), 2 - 0.5 * std::sqrt(0.5)}}},
	    {"repeat at its predecessor stays put", {{0, 0}, {2, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 0}, {2, 2}}},
	    {"no repeats", {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
	};
	for (const auto& c : cases)
	{
		Array<Vec2> ring = c.ring;
		detail::SeparateRepeatedPoints(ring);
		ASSERT_EQ(ring.size(), c.expected.size()) << c.what;
		for (size_t i = 0; i < ring.size(); ++i)
		{
			EXPECT_NEAR(ring[i].x, c.expected[i].x, 1e-12) << c.what << " point " << i;
			EXPECT_NEAR(ring[i].y, c.expected[i].y, 1e-12) << c.what << " point " << i;
		}
	}
}

TEST(ImageOutline, CheckerboardGivesEveryOpaquePixelItsOwnSquare)
{
	// Every transparent pixel is a hole; neighbouring holes share edges, so all of them are united.
	constexpr uint32 side = 128;
	Image board(side, side, Transparent);
	for (uint32 y = 0; y < side; ++y)
	{
		for (uint32 x = y % 2; x < side; x += 2)
		{
			board(x, y) = OpaqueWhite;
		}
	}
	// The outer contour passes the contacts at both ends of the main diagonal twice and joins each pair there
	// as it joins the two pixels of this picture; every other opaque pixel is a square of its own.
	const Polygon pair = Picture({"#.", ".#"}).alphaToPolygon();

	const Array<Polygon> all = board.alphaToPolygons();
	ASSERT_EQ(all.size(), side * side / 2 - 2);
	std::set<std::pair<double, double>> squares;
	size_t pairs = 0;
	double area = 0;
	for (const Polygon& p : all)
	{
		EXPECT_FALSE(p.hasHoles());
		area += p.area();
		const RectF b = p.boundingRect();
		if (b.w == 0.5 && b.h == 0.5)
		{
			EXPECT_NEAR(p.area(), 0.25, 1e-9);
			EXPECT_EQ(std::fmod(b.x + b.y, 2.0), 0.0) << b.x << ", " << b.y << " is not an opaque pixel";
			EXPECT_TRUE(squares.emplace(b.x, b.y).second);
			continue;
		}
		++pairs;
		// Areas come from the single-precision triangulation, which holds fewer fractional bits far out.
		EXPECT_NEAR(p.area(), pair.area(), 1e-5);
		EXPECT_TRUE(b.x == 0 || b.x == side - 2) << b.x;
		EXPECT_EQ(b.x, b.y);
		EXPECT_EQ(b.w, 1.5);
		EXPECT_TRUE(squares.emplace(b.x, b.y).second && squares.emplace(b.x + 1, b.y + 1).second);
	}
	EXPECT_EQ(pairs, 2u);
	EXPECT_EQ(squares.size(), side * side / 2);
	EXPECT_NEAR(area, side * side / 8.0 + 2 * (pair.area() - 0.5), 1e-4);
}
