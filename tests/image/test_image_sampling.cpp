#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "image/Image.hpp"

using namespace orb;

namespace
{
	void ExpectColorF(const ColorF& c, double r, double g, double b, double a)
	{
		EXPECT_DOUBLE_EQ(c.r, r);
		EXPECT_DOUBLE_EQ(c.g, g);
		EXPECT_DOUBLE_EQ(c.b, b);
		EXPECT_DOUBLE_EQ(c.a, a);
	}

	// 2 x 2: left column red-ish, right column blue-ish, alpha varies.
	Image TwoByTwo()
	{
		Image image(2, 2);
		image(0, 0) = Color{200, 0, 0, 255};
		image(1, 0) = Color{0, 0, 100, 55};
		image(0, 1) = Color{100, 50, 0, 255};
		image(1, 1) = Color{0, 150, 50, 155};
		return image;
	}
} // namespace

TEST(ImageSampling, IntegerCoordinatesReturnThePixel)
{
	const Image image = TwoByTwo();
	ExpectColorF(image.sample_Clamp(1, 1), 0, 150 / 255.0, 50 / 255.0, 155 / 255.0);
	ExpectColorF(image.sample_Repeat(Vec2{0, 1}), 100 / 255.0, 50 / 255.0, 0, 1);
	ExpectColorF(image.sample_Mirror(1, 0), 0, 0, 100 / 255.0, 55 / 255.0);
}

TEST(ImageSampling, BilinearBlendOfFourPixels)
{
	const Image image = TwoByTwo();
	// Centre: the plain average of all four.
	ExpectColorF(image.sample_Clamp(0.5, 0.5), 75 / 255.0, 50 / 255.0, 37.5 / 255.0, 180 / 255.0);
	ExpectColorF(image.sample_Clamp(0.25, 0), 150 / 255.0, 0, 25 / 255.0, 205 / 255.0);
}

TEST(ImageSampling, EdgeRules)
{
	const Image image = TwoByTwo();
	// Clamp past the last column uses it twice.
	ExpectColorF(image.sample_Clamp(1.5, 0), 0, 0, 100 / 255.0, 55 / 255.0);
	// Repeat at -0.5 truncates toward zero: x0 = 0, fx = -0.5, so it extrapolates instead of wrapping.
	ExpectColorF(image.sample_Repeat(-0.5, 0), 300 / 255.0, 0, -50 / 255.0, 355 / 255.0);
	// Repeat at 1.5 blends the last and the first column.
	ExpectColorF(image.sample_Repeat(1.5, 0), 100 / 255.0, 0, 50 / 255.0, 155 / 255.0);
	// Mirror repeats the edge pixel at each reflection.
	ExpectColorF(image.sample_Mirror(-1, 0), 200 / 255.0, 0, 0, 1);
	ExpectColorF(image.sample_Mirror(2, 0), 0, 0, 100 / 255.0, 55 / 255.0);
	ExpectColorF(image.sample_Mirror(1.5, 1), 0, 150 / 255.0, 50 / 255.0, 155 / 255.0);
	// Far outside and NaN still pick pixels of the image.
	ExpectColorF(image.sample_Repeat(-1e300, 0), 200 / 255.0, 0, 0, 1);
	ExpectColorF(image.sample_Clamp(std::nan(""), 1e300), 100 / 255.0, 50 / 255.0, 0, 1);
	ExpectColorF(Image{}.sample_Repeat(0.5, 0.5), 0, 0, 0, 0);
}

TEST(ImageFloodFill, FillsTheConnectedRegionWithinTheRange)
{
	// A diagonal wall of black splits a white 4 x 4 picture.
	const Color White{255, 255, 255, 255}, Black{0, 0, 0, 255}, Red{255, 0, 0, 255};
	Image base(4, 4, White);
	for (int i = 0; i < 4; ++i)
	{
		base(i, 3 - i) = Black;
	}
	base(0, 0) = Color{250, 250, 250, 255};

	Image four = base;
	four.floodFill(Point{3, 3}, Red);
	EXPECT_EQ(four(3, 3), Red);
	EXPECT_EQ(four(3, 2), Red);
	EXPECT_EQ(four(1, 1), White); // the other side of the wall
	EXPECT_EQ(four(2, 1), Black);

	// Through the wall's corners with 8-connectivity, but only within the range of the seed's colour.
	Image eight = base;
	eight.floodFill(Point{3, 3}, Red, FloodFillConnectivity::Value8);
	EXPECT_EQ(eight(1, 1), Red);
	EXPECT_EQ(eight(0, 0), Color(250, 250, 250, 255));

	Image ranged = base;
	ranged.floodFill(Point{1, 0}, Red, FloodFillConnectivity::Value4, 5, 0);
	EXPECT_EQ(ranged(0, 0), Red);
	EXPECT_EQ(ranged(3, 3), White);
}

TEST(ImageFloodFill, KeepsAlphaAndIgnoresBadSeeds)
{
	Image image(3, 3, Color{0, 0, 0, 0});
	const Image before = image;
	image.floodFill(Point{-1, 0}, Color{255, 0, 0, 255});
	image.floodFill(Point{0, 3}, Color{255, 0, 0, 255});
	EXPECT_TRUE(std::equal(image.begin(), image.end(), before.begin()));
	image.floodFill(Point{1, 1}, Color{255, 0, 0, 255});
	for (const Color& p : image)
	{
		EXPECT_EQ(p, Color(255, 0, 0, 0));
	}
	Image empty;
	empty.floodFill(Point{0, 0}, Color{1, 2, 3, 4});
	EXPECT_TRUE(empty.isEmpty());
}

TEST(ImageMips, ChainSizes)
{
	struct Case
	{
		int32 w, h;
		std::vector<Point> sizes;
	};
	const Case cases[] = {
	    {256, 256, {{128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
	    {256, 64, {{128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}}},
	    {300, 200, {{150, 100}, {75, 50}, {37, 25}, {18, 12}, {9, 6}, {4, 3}, {2, 1}}},
	    {1, 256, {}},
	    {0, 0, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
		const Array<Image> mips = GenerateMipImages(Image(Point{c.w, c.h}));
		ASSERT_EQ(mips.size(), c.sizes.size());
		for (size_t i = 0; i < mips.size(); ++i)
		{
			EXPECT_EQ(mips[i].size(), c.sizes[i]);
		}
	}
}

TEST(ImageMips, HalvingSamplesTheCornersOfAFourByFour)
{
	Image image(4, 4, Color{9, 9, 9, 9});
	image(0, 0) = Color{1, 2, 3, 4};
	image(3, 0) = Color{5, 6, 7, 8};
	image(0, 3) = Color{10, 20, 30, 40};
	image(3, 3) = Color{50, 60, 70, 80};
	const Image half = detail::HalveImage(image);
	ASSERT_EQ(half.size(), (Point{2, 2}));
	EXPECT_EQ(half(0, 0), image(0, 0));
	EXPECT_EQ(half(1, 0), image(3, 0));
	EXPECT_EQ(half(0, 1), image(0, 3));
	EXPECT_EQ(half(1, 1), image(3, 3));

	// Three columns into one: the single target column samples the source's first.
	Image row(3, 1);
	row(0, 0) = Color{10, 0, 0, 0};
	row(2, 0) = Color{90, 0, 0, 0};
	EXPECT_EQ(detail::HalveImage(row)(0, 0), Color(10, 0, 0, 0));
	EXPECT_TRUE(detail::HalveImage(Image{}).isEmpty());
}
