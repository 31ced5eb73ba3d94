#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>
#include "platform/kernel32/Resources.hpp"

TEST(BoxShadowTexture, EveryLevelIsWhiteWithAnOpaqueCentreAndClearCorners)
{
	for (const int size : {256, 128, 64, 32, 16, 8})
	{
		const auto bytes = orb::platform::FindEmbedded("engine/texture/box-shadow/" + std::to_string(size) + ".png");
		ASSERT_TRUE(bytes.has_value()) << size;
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) << size;
		image.format = PNG_FORMAT_RGBA;
		std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
		ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << size;
		ASSERT_EQ(image.width, static_cast<png_uint_32>(size));
		const auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * size + x) * 4]; };
		const png_byte* centre = at(size / 2, size / 2);
		EXPECT_EQ(centre[0], 255);
		EXPECT_EQ(centre[3], 255) << size;
		EXPECT_EQ(at(0, 0)[3], 0) << size;
		EXPECT_EQ(at(size - 1, size - 1)[3], 0) << size;
		// Radially symmetric and falling off outwards.
		EXPECT_EQ(at(size / 2 + size / 4, size / 2)[3], at(size / 2, size / 2 + size / 4)[3]) << size;
		EXPECT_GT(at(size / 2 + size / 8, size / 2)[3], at(size / 2 + size / 4, size / 2)[3]) << size;
	}
}
