// Emoji and icon pictures: the cat against FreeType's colour bitmap, silhouettes, sequences that shape to one
// glyph, icon sizes and faces.
#include <gtest/gtest.h>
#include <cmath>
#include "TextTestSupport.hpp"
#include "graphics/Texture.hpp"
#include "image/Image.hpp"
#include "text/Emoji.hpp"
#include "text/Icon.hpp"
#include FT_TRUETYPE_TABLES_H

using namespace orb;

namespace
{
	const String Cat = U"\U0001F408";

	// The colour strike of the built-in face, as the font component selects it.
	struct ColorReference : test::ReferenceFace
	{
		// Opens the colour emoji file at size zero; the size only becomes usable through the
		// strike selection that follows.
		ColorReference() : ReferenceFace{test::CachedFont(U"noto/NotoColorEmoji.ttf"), 0}
		{
			// Exactly one fixed strike is required, so selecting index 0 leaves no other strike
			// the engine could have picked instead.
			EXPECT_EQ(face->num_fixed_sizes, 1);
			EXPECT_EQ(FT_Select_Size(face, 0), 0);
		}
	};
} // namespace

// Compares the engine's emoji image pixel by pixel with FreeType's colour rendering of glyph index
// 500 in the same strike, after undoing FreeType's premultiplied alpha.
TEST(EmojiImage, TheCatIsFreeTypesColourBitmapUnpremultiplied)
{
	test::FontEngine engine;
	const Image cat = Emoji::CreateImage(Emoji{Cat});
	ASSERT_EQ(cat.size(), Emoji::ImageSize);

	ColorReference reference;
	ASSERT_EQ(FT_Load_Glyph(reference.face, 500, FT_LOAD_COLOR), 0);
	ASSERT_EQ(FT_Render_Glyph(reference.face->glyph, FT_RENDER_MODE_NORMAL), 0);
	const FT_Bitmap& bitmap = reference.face->glyph->bitmap;
	// FreeType's BGRA bitmaps store premultiplied blue, green, red, alpha, so below p[2] is red
	// and p[0] is blue.
	ASSERT_EQ(bitmap.pixel_mode, FT_PIXEL_MODE_BGRA);
	ASSERT_EQ(Point(int32(bitmap.width), int32(bitmap.rows)), Emoji::ImageSize);
	int mismatches = 0, partial = 0;
	for (uint32 y = 0; y < bitmap.rows; ++y)
	{
		for (uint32 x = 0; x < bitmap.width; ++x)
		{
			const uint8* p = bitmap.buffer + y * bitmap.pitch + x * 4;
			const uint8 a = p[3];
			// Pixels with alpha 0 or above 253 keep their channel unchanged; others are divided by
			// alpha/255 and truncated. For example, c = 100 and a = 128 gives 100 × 255 / 128 =
			// 199.2, so 199.
			const auto channel = [a](const uint8 c) {
				if (a == 0 || a > 253)
				{
					return c;
				}
				return uint8(std::trunc(c * (255.0f / a)));
			};
			// Counts the pixels that take the division path; the check after the loop needs at
			// least one, so the un-premultiplying branch is actually compared.
			partial += (a != 0 && a <= 253);
			// The engine's colour is red, green, blue, alpha, hence the reversed byte order from
			// the buffer.
			mismatches += (cat(x, y) != Color{channel(p[2]), channel(p[1]), channel(p[0]), a});
		}
	}
	EXPECT_EQ(mismatches, 0);
	EXPECT_GT(partial, 0) << "the edge pixels take the un-premultiplying path";
	// An orange cat: its centre is mostly red and green.
	const Color centre = cat(68, 70);
	EXPECT_GT(centre.r, 180);
	EXPECT_LT(centre.b, 120);

	// The same through the image and texture constructors' path.
	EXPECT_TRUE(std::equal(cat.begin(), cat.end(), Image{Emoji{Cat}}.begin()));
}

// The silhouette must match the emoji image in size and, at every pixel, be white carrying that
// pixel's alpha.
TEST(EmojiImage, SilhouetteIsWhiteWithTheEmojisAlpha)
{
	test::FontEngine engine;
	const Image cat = Emoji::CreateImage(Emoji{Cat});
	const Image silhouette = Emoji::CreateSilhouetteImage(Emoji{Cat});
	ASSERT_EQ(silhouette.size(), cat.size());
	int mismatches = 0;
	for (uint32 y = 0; y < cat.height(); ++y)
	{
		for (uint32 x = 0; x < cat.width(); ++x)
		{
			mismatches += (silhouette(x, y) != Color{255, 255, 255, cat(x, y).a});
		}
	}
	EXPECT_EQ(mismatches, 0);
}

// Each case must give a picture from both the image and the silhouette calls, or from neither; any
// picture must be Emoji::ImageSize.
TEST(EmojiImage, OnlyTextsThatShapeToOneGlyphGiveAPicture)
{
	test::FontEngine engine;
	const struct
	{
		const char* what;
		String text;
		bool picture;
	} cases[] = {
	    {"cat", Cat, true},
	    {"black cat (joiner sequence)", U"\U0001F408\u200D\u2B1B", true},
	    {"flag (regional indicators)", U"\U0001F1EF\U0001F1F5", true},
	    {"skin tone", U"\U0001F44D\U0001F3FD", true},
	    {"two emoji", U"\U0001F600\U0001F600", false},
	    {"empty", U"", false},
	    {"a letter the face lacks", U"Q", false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const Image image = Emoji::CreateImage(Emoji{c.text});
		EXPECT_EQ(image.isEmpty(), !c.picture);
		EXPECT_EQ(Emoji::CreateSilhouetteImage(Emoji{c.text}).isEmpty(), !c.picture);
		if (c.picture)
		{
			EXPECT_EQ(image.size(), Emoji::ImageSize);
		}
	}
	// The joiner sequence is another picture than the cat alone.
	const Image cat = Emoji::CreateImage(Emoji{Cat});
	const Image black = Emoji::CreateImage(Emoji{String{U"\U0001F408\u200D\u2B1B"}});
	EXPECT_FALSE(std::equal(cat.begin(), cat.end(), black.begin()));
}

// An icon of size s is FreeType's raster at s − 2 inside a one-pixel transparent frame. For
// example, size 20 renders at 18, and the image is the bitmap's width and height plus 2; sizes 1
// and 2 both render at 1.
TEST(IconImage, IconsAreRenderedTwoPixelsSmallerWithATransparentBorder)
{
	test::FontEngine engine;
	test::ReferenceFace solid{test::CachedFont(U"fontawesome/fontawesome-solid.otf"), 0};
	const struct
	{
		uint32 code;
		int32 size;
		int32 renderedAt;
	} cases[] = {{0xF007, 20, 18}, {0xF007, 1, 1}, {0xF007, 2, 1}, {0xF007, 64, 62}, {0x1F5A0, 30, 28}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.size));
		const Image icon = Icon::CreateImage(c.code, c.size);
		ASSERT_EQ(FT_Set_Pixel_Sizes(solid.face, 0, FT_UInt(c.renderedAt)), 0);
		// Only the low 16 bits are looked up in the reference face, so 0x1F5A0 is rendered as
		// 0xF5A0.
		FT_GlyphSlot slot = solid.render(c.code & 0xFFFF);
		ASSERT_NE(slot, nullptr);
		ASSERT_EQ(icon.size(), (Point{int32(slot->bitmap.width) + 2, int32(slot->bitmap.rows) + 2}));
		int mismatches = 0;
		for (uint32 y = 0; y < icon.height(); ++y)
		{
			for (uint32 x = 0; x < icon.width(); ++x)
			{
				const bool border = x == 0 || y == 0 || x + 1 == icon.width() || y + 1 == icon.height();
				// Interior pixels are read one row and one column back, because of the frame.
				const uint8 a = border ? 0 : slot->bitmap.buffer[(y - 1) * slot->bitmap.pitch + (x - 1)];
				mismatches += (icon(x, y) != Color{255, 255, 255, a});
			}
		}
		EXPECT_EQ(mismatches, 0);
	}
	// A brands icon, and codes neither face has.
	EXPECT_FALSE(Icon::CreateImage(0xF09B, 24).isEmpty());
	EXPECT_TRUE(Icon::CreateImage(0xF600, 24).isEmpty());
	EXPECT_TRUE(Icon::CreateImage(0xF007, 0).isEmpty());
	EXPECT_TRUE(Icon::CreateImage(0xF007, -3).isEmpty());
	EXPECT_FALSE((Image{Icon{0xF007, 20}}.isEmpty()));
}

// Sizes whose glyph plus frame would exceed Image::MaxSide must give a 0×0 result through the Icon
// function and through the Image and Texture constructors alike.
TEST(IconImage, PicturesPastTheSideLimitAreEmptyAndNothingIsWritten)
{
	test::FontEngine engine;
	test::ReferenceFace solid{test::CachedFont(U"fontawesome/fontawesome-solid.otf"), 0};
	const struct
	{
		const char* what;
		uint32 code;
		int32 size;
	} cases[] = {
	    {"wider than the limit", 0xF0C0, 8000},
	    {"taller than the limit", 0xF007, 8300},
	    {"past FreeType's own limit", 0xF0C0, 0x7FFF'FFFF},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The glyph's outline alone, unrendered, passes the limit with the border.
		ASSERT_EQ(FT_Set_Pixel_Sizes(solid.face, 0, FT_UInt(std::min(c.size - 2, 0xFFFF))), 0);
		ASSERT_EQ(FT_Load_Char(solid.face, c.code, FT_LOAD_NO_BITMAP), 0);
		const FT_Glyph_Metrics& m = solid.face->glyph->metrics;
		// The metrics are in 26.6 units: dividing by 64 gives whole pixels, and adding 2 accounts
		// for the frame.
		EXPECT_GT(std::max(m.width, m.height) / 64 + 2, FT_Pos(Image::MaxSide));

		EXPECT_EQ(Icon::CreateImage(c.code, c.size).size(), (Point{0, 0}));
		EXPECT_EQ((Image{Icon{c.code, c.size}}.size()), (Point{0, 0}));
		EXPECT_EQ((Texture{Icon{c.code, c.size}}.size()), (Point{0, 0}));
	}
	// The same glyph at an ordinary size is still a picture.
	EXPECT_FALSE(Icon::CreateImage(0xF0C0, 20).isEmpty());
}

// Solid and brands codes resolve to different faces. A code above 0xFFFF resolves like its low 16
// bits, and a code in neither face gives null.
TEST(IconImage, TheFaceThatHasTheCode)
{
	test::FontEngine engine;
	CFont& font = engine.font();
	const FontFace* solid = font.getIconFace(0xF007);
	const FontFace* brands = font.getIconFace(0xF09B);
	ASSERT_NE(solid, nullptr);
	ASSERT_NE(brands, nullptr);
	EXPECT_NE(solid, brands);
	EXPECT_EQ(font.getIconFace(0x1F5A0), font.getIconFace(0xF5A0));
	EXPECT_EQ(font.getIconFace(0xF5A0), solid);
	EXPECT_EQ(font.getIconFace(0xF600), nullptr);
	EXPECT_STREQ(solid->face->family_name, "Font Awesome 5 Free");
	EXPECT_STREQ(brands->face->family_name, "Font Awesome 5 Brands");
}
