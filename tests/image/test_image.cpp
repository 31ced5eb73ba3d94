/*
 * Tests Image's size limit, row-major layout, copy and move semantics, the resize and clip
 * variants, the three edge addressing modes, and conversion to an 8-bit grey OpenCV matrix.
 * Numbered gives each pixel channels derived from its array index, so a test can tell where a
 * pixel has moved. Where the question is which pixel gets chosen, the tests compare addresses
 * instead of colours.
 */
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include "image/Image.hpp"

using namespace orb;

namespace
{
	constexpr Color Red{255, 0, 0, 255};
	constexpr Color Zero{0, 0, 0, 0};

	// Channels are the index, index + 1 and index + 2, cut to 8 bits; pixel 5 becomes (5, 6, 7,
	// 255). The values repeat after 256 pixels.
	Image Numbered(uint32 w, uint32 h)
	{
		Image image(w, h);
		for (uint32 i = 0; i < w * h; ++i)
		{
			image.data()[i] = Color{static_cast<uint8>(i), static_cast<uint8>(i + 1), static_cast<uint8>(i + 2), 255};
		}
		return image;
	}
} // namespace

TEST(Image, ConstructionAppliesTheSizeLimit)
{
	struct Case
	{
		const char* name;
		Image image;
		uint32 width, height;
		size_t pixels;
	};
	// 8192 is accepted on either side, while 8193 on either side gives a 0 x 0 image. Zero width
	// keeps its height of 5 with no pixels, but a negative Point coordinate empties both sides.
	const Case cases[] = {
	    {"default", Image{}, 0, 0, 0},
	    {"w h", Image(3, 2), 3, 2, 6},
	    {"side", Image(size_t{4}), 4, 4, 16},
	    {"limit", Image(8192, 1), 8192, 1, 8192},
	    {"wide", Image(8193, 1), 0, 0, 0},
	    {"tall", Image(1, 8193, Red), 0, 0, 0},
	    {"zero width", Image(0, 5), 0, 5, 0},
	    {"point", Image(Point{2, 3}), 2, 3, 6},
	    {"negative point", Image(Point{-1, 10}), 0, 0, 0},
	    {"negative point colour", Image(Point{10, -1}, Red), 0, 0, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.image.width(), c.width);
		EXPECT_EQ(c.image.height(), c.height);
		EXPECT_EQ(c.image.num_pixels(), c.pixels);
		EXPECT_EQ(c.image.pixels().size(), c.pixels);
		EXPECT_EQ(c.image.isEmpty(), c.pixels == 0);
		EXPECT_EQ(static_cast<bool>(c.image), c.pixels != 0);
	}
	const Image filled(2, 2, Red);
	for (const Color& p : filled)
	{
		EXPECT_EQ(p, Red);
	}
	// Construction without a colour leaves every pixel transparent black.
	EXPECT_EQ((Image(size_t{2}).data()[3]), Zero);
}

TEST(Image, QueriesDescribeTheLayout)
{
	const Image image(5, 3);
	EXPECT_EQ(image.size(), (Point{5, 3}));
	// The stride is width times 4 bytes, 5 * 4 = 20, and the byte size is 20 * 3 rows = 60.
	EXPECT_EQ(image.stride(), 20u);
	EXPECT_EQ(image.size_bytes(), 60u);
	Image numbered = Numbered(3, 2);
	// Row-major layout puts (2, 1) of a 3-wide image at index 1 * 3 + 2 = 5.
	EXPECT_EQ(&numbered(2, 1), numbered.data() + 5);
	EXPECT_EQ((&numbered[Point{1, 1}]), numbered.data() + 4);
}

TEST(Image, CopyIsDeepAndMoveEmptiesTheSource)
{
	Image a(2, 2, Red);
	Image b = a;
	b.fill(Zero);
	EXPECT_EQ(a(0, 0), Red);

	Image c = std::move(a);
	EXPECT_EQ(c(1, 1), Red);
	EXPECT_TRUE(a.isEmpty());
	EXPECT_EQ(a.size(), (Point{0, 0}));

	Image d(1, 1);
	d = std::move(c);
	EXPECT_EQ(d.size(), (Point{2, 2}));
	EXPECT_EQ(c.size(), (Point{0, 0}));

	// Self-assignment must leave the pixels intact.
	d = d;
	EXPECT_EQ(d(0, 1), Red);
	Image e = d.cloned();
	e(0, 0) = Zero;
	EXPECT_EQ(d(0, 0), Red);
}

TEST(Image, ClearKeepsCapacityReleaseFreesIt)
{
	Image image(8, 8, Red);
	image.clear();
	EXPECT_TRUE(image.isEmpty());
	EXPECT_EQ(image.size(), (Point{0, 0}));
	EXPECT_GE(image.pixels().capacity(), 64u);
	image.release();
	EXPECT_EQ(image.pixels().capacity(), 0u);
}

TEST(Image, ResizeWithoutColourKeepsArrayPositions)
{
	Image image = Numbered(4, 4);
	const Image before = image;
	// Resizing without a colour reinterprets the same array: the 16 pixels stay in order, so in
	// width 2, (0, 1) is index 2, formerly (2, 0).
	image.resize(2, 8);
	EXPECT_EQ(image.size(), (Point{2, 8}));
	for (size_t i = 0; i < 16; ++i)
	{
		EXPECT_EQ(image.data()[i], before.data()[i]);
	}
	// The old first row is now rows 0 and 1.
	EXPECT_EQ(image(0, 1), before(2, 0));

	image = Numbered(4, 4);
	// Growing from 4 x 4 to 4 x 5 keeps indices 0 to 15 and appends a zero row as row 4.
	image.resize(Point{4, 5});
	EXPECT_EQ(image(3, 3), before(3, 3));
	for (uint32 x = 0; x < 4; ++x)
	{
		EXPECT_EQ(image(x, 4), Zero);
	}

	image.resize(8193, 1);
	EXPECT_TRUE(image.isEmpty());
	EXPECT_EQ(image.size(), (Point{0, 0}));
}

TEST(Image, ResizeWithColourFillsOnlyWhenTheSizeChanges)
{
	Image image = Numbered(4, 4);
	// At an unchanged size the colour is ignored and the contents stay; any change of size refills
	// every pixel with it.
	image.resize(4, 4, Red);
	EXPECT_EQ(image(1, 0), Numbered(4, 4)(1, 0));

	image.resize(Point{4, 5}, Red);
	EXPECT_EQ(image.num_pixels(), 20u);
	for (const Color& p : image)
	{
		EXPECT_EQ(p, Red);
	}
	image.resize(Point{-2, 3}, Red);
	EXPECT_EQ(image.size(), (Point{0, 0}));
}

TEST(Image, ResizeRowsDropsOrAppendsRows)
{
	Image image = Numbered(3, 4);
	const Image before = image;
	// Width stays fixed; rows are dropped from the bottom or appended in the given colour.
	image.resizeRows(2, Red);
	EXPECT_EQ(image.size(), (Point{3, 2}));
	EXPECT_EQ(image(2, 1), before(2, 1));

	image.resizeRows(3, Red);
	EXPECT_EQ(image(0, 2), Red);
	EXPECT_EQ(image(0, 1), before(0, 1));

	image.resizeRows(8193, Red);
	EXPECT_EQ(image.size(), (Point{0, 0}));
}

TEST(Image, ClippedCopiesTheOverlapAndZeroesTheRest)
{
	const Image source = Numbered(2, 2);
	// Clip pixel (i, j) comes from source (i - 1, j - 1), so row 0 and column 0 fall outside the
	// source and stay zero.
	const Image clip = source.clipped(Rect{-1, -1, 3, 3});
	ASSERT_EQ(clip.size(), (Point{3, 3}));
	for (uint32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(clip(i, 0), Zero);
		EXPECT_EQ(clip(0, i), Zero);
	}
	EXPECT_EQ(clip(1, 1), source(0, 0));
	EXPECT_EQ(clip(2, 2), source(1, 1));

	EXPECT_EQ(source.clipped(1, 0, 5, 1)(0, 0), source(1, 0));
	EXPECT_EQ(source.clipped(Point{0, 1}, Point{1, 1})(0, 0), source(0, 1));
	// A clip lying wholly outside the source keeps its requested 2 x 2 size, all zero.
	EXPECT_EQ(source.clipped(Point{5, 5}, 2, 2)(1, 1), Zero);
	EXPECT_TRUE(source.clipped(0, 0, -1, 2).isEmpty());
	EXPECT_TRUE(source.clipped(0, 0, Point{2, 8193}).isEmpty());
}

TEST(Image, AddressingModes)
{
	const Image image = Numbered(3, 2);
	struct Case
	{
		int32 x, y;
		Point clamp, repeat, mirror;
	};
	// On a 3 x 2 image, clamp pins coordinates to the edges, repeat wraps them modulo the size,
	// and mirror reflects them with the edge pixel repeated. For x = 5: repeat gives 5 mod 3 = 2,
	// while mirror runs 3, 4, 5 back as 2, 1, 0. The INT32 extremes must still land inside the
	// image.
	const Case cases[] = {
	    {0, 0, {0, 0}, {0, 0}, {0, 0}},
	    {-1, 0, {0, 0}, {2, 0}, {0, 0}},
	    {3, 1, {2, 1}, {0, 1}, {2, 1}},
	    {-4, -1, {0, 0}, {2, 1}, {2, 0}},
	    {5, 2, {2, 1}, {2, 0}, {0, 1}},
	    {7, 5, {2, 1}, {1, 1}, {1, 1}},
	    {INT32_MIN, INT32_MAX, {0, 1}, {1, 1}, {1, 0}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
		EXPECT_EQ(&image.getPixel_Clamp(c.x, c.y), &image[c.clamp]);
		EXPECT_EQ(&image.getPixel_Repeat(Point{c.x, c.y}), &image[c.repeat]);
		EXPECT_EQ(&image.getPixel_Mirror(c.x, c.y), &image[c.mirror]);
	}
}

TEST(Image, ConvertToGrayMatTruncatesTheWeightedSum)
{
	Image image(3, 1);
	image(0, 0) = Color{100, 100, 100, 0};
	image(1, 0) = Color{1, 1, 1, 255};
	image(2, 0) = Color{64, 64, 64, 255};
	cv::Mat mat(1, 3, CV_8UC1, cv::Scalar(7));
	ConvertToGrayMat(image, mat);
	// Alpha plays no part; equal channels can come out one below their value because the weighted
	// sum is truncated rather than rounded, so 1 gives 0 and 64 gives 63.
	EXPECT_EQ(mat.at<uint8>(0, 0), 100);
	EXPECT_EQ(mat.at<uint8>(0, 1), 0);
	EXPECT_EQ(mat.at<uint8>(0, 2), 63);

	// A view into a wider matrix is not continuous: written row by row.
	cv::Mat wide(2, 5, CV_8UC1, cv::Scalar(7));
	// The view covers columns 1 to 3 of each row, so columns 0 and 4 must keep their 7.
	cv::Mat view = wide(cv::Rect(1, 0, 3, 2));
	Image two(3, 2, Color{255, 255, 255, 255});
	ConvertToGrayMat(two, view);
	EXPECT_EQ(wide.at<uint8>(1, 3), 255);
	EXPECT_EQ(wide.at<uint8>(1, 4), 7);
	EXPECT_EQ(wide.at<uint8>(0, 0), 7);
}
