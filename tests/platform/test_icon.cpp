/*
 * Tests icons built from PNG images embedded in the program. LoadIconW finds a numbered group,
 * GetIconImages gives its decoded square RGBA images from smallest to largest, and
 * SetSdlWindowIcon hands them to a window. LoadIconGroup keeps only table entries named
 * ICON/<group>/<size>.PNG whose data decodes to a square image of that size. The Png helper uses
 * libpng's simplified API to make solid-colour images for the table.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <set>
#include <string>
#include <vector>
#include "platform/user32/Icon.hpp"
#include "platform/user32/User32.hpp"

using orb::detail::EmbeddedTableEntry;
using orb::platform::GetIconImages;
using orb::platform::IconImage;

namespace
{
	const std::uint8_t* Pixel(const IconImage& image, int x, int y)
	{
		// Rows are size pixels wide and each pixel is four bytes, so in a 4-pixel image pixel (3,
		// 3) starts at (3 * 4 + 3) * 4 = 60.
		return &image.rgba[(static_cast<std::size_t>(y) * image.size + x) * 4];
	}

	// A PNG of width x height, every pixel the colour.
	std::vector<unsigned char> Png(int width, int height, std::uint32_t rgba)
	{
		// The simplified libpng API expects a zeroed png_image with only the version, size and
		// format filled in.
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		image.width = static_cast<png_uint_32>(width);
		image.height = static_cast<png_uint_32>(height);
		image.format = PNG_FORMAT_RGBA;
		std::vector<unsigned char> pixels;
		for (int i = 0; i < width * height; ++i)
		{
			// The colour is packed as 0xRRGGBBAA, so the bytes go out red first and alpha last.
			pixels.insert(pixels.end(), {static_cast<unsigned char>(rgba >> 24), static_cast<unsigned char>(rgba >> 16),
			                             static_cast<unsigned char>(rgba >> 8), static_cast<unsigned char>(rgba)});
		}
		png_alloc_size_t size = 0;
		// With a null buffer libpng only stores the size the PNG needs, and the second call writes
		// into a buffer of that size.
		EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
		std::vector<unsigned char> bytes(size);
		EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
		// The second call may store a smaller final size, so the vector is trimmed to it.
		bytes.resize(size);
		return bytes;
	}

	EmbeddedTableEntry Entry(const char* name, const std::vector<unsigned char>& bytes)
	{
		// The entry points into bytes without copying it, so the vector must outlive the table
		// that holds the entry.
		return {name, bytes.data(), bytes.data() + bytes.size()};
	}
} // namespace

TEST(WindowIcon, GroupHundredHoldsFiveDrawnSizes)
{
	const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100));
	ASSERT_NE(icon, nullptr);
	// Shared: the same group gives the same icon.
	EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100)), icon);

	const std::vector<IconImage>* images = GetIconImages(icon);
	ASSERT_NE(images, nullptr);
	std::vector<int> sizes;
	for (const IconImage& image : *images)
	{
		sizes.push_back(image.size);
	}
	// The images come back sorted by size, and group 100 holds exactly these five.
	ASSERT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));

	for (const IconImage& image : *images)
	{
		SCOPED_TRACE(image.size);
		ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.size) * image.size * 4);
		// A rounded tile: clear corners, an opaque middle, and a picture of several colours on it.
		for (const auto& [x, y] : {std::pair{0, 0}, {image.size - 1, 0}, {0, image.size - 1}})
		{
			EXPECT_EQ(Pixel(image, x, y)[3], 0);
		}
		EXPECT_EQ(Pixel(image, image.size / 2, image.size / 2)[3], 255);
		std::set<std::uint32_t> opaqueColours;
		for (int y = 0; y < image.size; ++y)
		{
			for (int x = 0; x < image.size; ++x)
			{
				const std::uint8_t* p = Pixel(image, x, y);
				if (p[3] == 255)
				{
					// Only fully opaque pixels count, with the colour packed as 0xRRGGBB.
					opaqueColours.insert(p[0] << 16 | p[1] << 8 | p[2]);
				}
			}
		}
		// At least three opaque colours means a drawn picture, not a flat tile.
		EXPECT_GE(opaqueColours.size(), 3u);
	}
}

TEST(WindowIcon, AbsentGroupsAndForeignHandlesGiveNothing)
{
	const HINSTANCE self = GetModuleHandleW(nullptr);
	EXPECT_EQ(LoadIconW(self, MAKEINTRESOURCEW(101)), nullptr);
	EXPECT_EQ(LoadIconW(self, MAKEINTRESOURCEW(0)), nullptr);
	// A string name is refused even when its text matches a group number or an entry's name.
	EXPECT_EQ(LoadIconW(self, u"100"), nullptr); // only numbered groups exist
	EXPECT_EQ(LoadIconW(self, u"icon/100/16.png"), nullptr);
	EXPECT_EQ(LoadIconW(self, nullptr), nullptr);
	EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(100)), nullptr); // the system's stock icons

	int local = 0;
	EXPECT_EQ(GetIconImages(nullptr), nullptr);
	// A pointer that did not come from LoadIconW is not taken as an icon.
	EXPECT_EQ(GetIconImages(reinterpret_cast<HICON>(&local)), nullptr);
	// Without a window there is nothing to set, so the call fails even with a good icon.
	EXPECT_FALSE(orb::platform::SetSdlWindowIcon(nullptr, LoadIconW(self, MAKEINTRESOURCEW(100))));
}

TEST(WindowIcon, GroupTakesOnlyWellNamedImagesOfTheirStatedSize)
{
	const auto red8 = Png(8, 8, 0xFF0000FF);
	const auto blue4 = Png(4, 4, 0x0000FFFF);
	const auto wide = Png(8, 4, 0x00FF00FF);
	const std::vector<unsigned char> damaged(red8.begin(), red8.begin() + static_cast<long>(red8.size() / 2));
	const std::vector<unsigned char> notPng{'h', 'e', 'l', 'l', 'o'};
	const std::vector<EmbeddedTableEntry> table = {
	    Entry("ICON/7/8.PNG", red8),   Entry("ICON/7/4.PNG", blue4),
	    Entry("ICON/7/16.PNG", red8), // an 8-pixel image under another size
	    Entry("ICON/7/8X.PNG", red8), // not a size
	    Entry("ICON/7/08.PNG", red8), // not the plain size
	    Entry("ICON/7/.PNG", red8),    Entry("ICON/7/8.PNGX", red8),
	    Entry("ICON/7/8.BMP", red8),   Entry("ICON/7/48.PNG", damaged), // cut short
	    Entry("ICON/7/5.PNG", notPng), Entry("ICON/7/6.PNG", wide),     // not square
	    Entry("ICON/70/8.PNG", red8),                                   // other groups
	    Entry("ICON/8.PNG", red8),     Entry("XICON/7/8.PNG", red8),
	};

	// Only 4.PNG and 8.PNG pass. The others have a wrong or non-plain size, a wrong extension,
	// damaged or non-PNG data, a non-square image, or another group or prefix.
	const std::vector<IconImage> images = orb::detail::LoadIconGroup(table, 7);
	ASSERT_EQ(images.size(), 2u);
	// The 4-pixel image comes first though the table lists the 8-pixel one first, because the
	// result is ordered by size.
	EXPECT_EQ(images[0].size, 4);
	EXPECT_EQ(images[1].size, 8);
	ASSERT_EQ(images[0].rgba.size(), 4u * 4 * 4);
	ASSERT_EQ(images[1].rgba.size(), 8u * 8 * 4);
	// The last pixel of each image holds its own colour, so the images were not mixed up.
	EXPECT_EQ(std::vector<std::uint8_t>(Pixel(images[0], 3, 3), Pixel(images[0], 3, 3) + 4),
	          (std::vector<std::uint8_t>{0, 0, 255, 255}));
	EXPECT_EQ(std::vector<std::uint8_t>(Pixel(images[1], 7, 7), Pixel(images[1], 7, 7) + 4),
	          (std::vector<std::uint8_t>{255, 0, 0, 255}));

	// No entry belongs to group 9, and an empty table gives nothing.
	EXPECT_TRUE(orb::detail::LoadIconGroup(table, 9).empty());
	EXPECT_TRUE(orb::detail::LoadIconGroup({}, 7).empty());
}
