// Text painted into images: each glyph rendered once per font and kept, within the bounds of the glyph atlas.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include "TextTestSupport.hpp"
#include "text/Font.hpp"

using namespace orb;

namespace
{
	String RepeatedTo(const String& pool, const size_t length)
	{
		String text;
		while (text.size() < length)
		{
			text.push_back(pool[text.size() % pool.size()]);
		}
		return text;
	}

	const String LatinLine = U"The quick brown fox jumps over the lazy dog 0123456789 ";

	// A regular face, and damaged faces whose notdef glyph, far larger than any real glyph, paints every
	// character of a Latin line (but a few the emoji fallback has).
	struct PaintedFace
	{
		const char* what;
		String path;
		int32 size;
		// The width of the font's atlas.
		int32 atlasWidth;
		String text;
	};

	std::vector<PaintedFace> PaintedFaces()
	{
		const String regular = U"mplus/mplus-1p-regular.ttf";
		return {
		    {"a regular face", Unicode::Widen(test::CachedFont(regular)), 24, 768,
		     RepeatedTo(LatinLine + U"あいうえおかきくけこアイウエオ日本語文字表示", 230)},
		    // 2600 x 2588 pixels.
		    {"a notdef glyph wider than the atlas", test::DataFile("large-notdef.ttf"), 40, 1024,
		     RepeatedTo(LatinLine, 230)},
		    // 1560 x 1554 pixels.
		    {"a tall notdef glyph", test::DataFile("tall-notdef.ttf"), 24, 768, RepeatedTo(LatinLine, 100)},
		};
	}

	// The glyphs a text paints: (the fallback face's, index) of every code point.
	std::set<std::pair<bool, FT_UInt>> GlyphsOf(const StringView text, test::ReferenceFace& face,
	                                            test::ReferenceFace& fallback)
	{
		std::set<std::pair<bool, FT_UInt>> glyphs;
		for (const char32 c : text)
		{
			const FT_UInt own = FT_Get_Char_Index(face.face, c);
			const FT_UInt other = (own == 0) ? FT_Get_Char_Index(fallback.face, c) : 0;
			glyphs.insert((other != 0) ? std::pair{true, other} : std::pair{false, own});
		}
		return glyphs;
	}
} // namespace

TEST(PaintedGlyphs, ARepeatedPaintRendersNoGlyphAgain)
{
	test::FontEngine engine;
	const Color background{40, 40, 40, 255};
	for (const PaintedFace& c : PaintedFaces())
	{
		SCOPED_TRACE(c.what);
		const Font font{c.size, c.path};
		ASSERT_FALSE(font.isEmpty());
		FontData& data = engine.data(font.id());
		test::ReferenceFace reference{Unicode::ToUTF8(c.path), c.size};
		test::ReferenceFace emoji{test::CachedFont(U"noto/NotoEmoji-Regular.ttf"), c.size};
		const auto glyphs = GlyphsOf(c.text, reference, emoji);

		const auto paintAndOverwrite = [&](Image& image)
		{
			const Rect painted = data.paint(image, c.text, Point{0, 20}, Color{255, 255, 255, 255}, 1.0, false);
			const Rect overwritten = data.paint(image, c.text, Point{-10, 60}, Color{250, 200, 0, 200}, 1.0, true);
			EXPECT_EQ(painted.size, overwritten.size);
			return painted;
		};
		Image first{1920, 512, background};
		const Rect firstRect = paintAndOverwrite(first);
		EXPECT_EQ(firstRect.h, data.getHeight());
		EXPECT_GT(firstRect.w, 0);
		EXPECT_FALSE(std::all_of(first.begin(), first.end(), [&](const Color& p) { return p == background; }));
		// Each glyph of the line was rendered once, however often it occurs.
		const uint64 loads = data.glyphLoadCount();
		EXPECT_EQ(loads, glyphs.size());

		Image second{1920, 512, background};
		EXPECT_EQ(paintAndOverwrite(second), firstRect);
		EXPECT_EQ(data.glyphLoadCount(), loads);
		EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
		EXPECT_LE(data.paintedArea(), data.paintedAreaLimit());
	}
}

TEST(PaintedGlyphs, AGlyphIsFreeTypesCutAtTheAtlasWidth)
{
	test::FontEngine engine;
	for (const PaintedFace& c : PaintedFaces())
	{
		SCOPED_TRACE(c.what);
		const Font font{c.size, c.path};
		FontData& data = engine.data(font.id());
		test::ReferenceFace reference{Unicode::ToUTF8(c.path), c.size};
		const String first = c.text.substr(0, 1);
		const FT_GlyphSlot slot = reference.render(first[0]);
		ASSERT_NE(slot, nullptr);
		const FT_Bitmap& bitmap = slot->bitmap;
		const int32 columns = std::min(int32(bitmap.width), c.atlasWidth - 2);
		ASSERT_GT(columns, 0);

		// Overwritten in opaque white onto transparent black, the glyph's coverage is copied as it is.
		Image painted{size_t(bitmap.width) + 16, size_t(bitmap.rows) + 16, Color{0, 0, 0, 0}};
		const Point at{8, 8};
		const Point pos{at.x - slot->bitmap_left, at.y - (data.getAscent() - slot->bitmap_top)};
		EXPECT_EQ(data.paint(painted, first, pos, Color{255, 255, 255, 255}, 1.0, true).w, int32(bitmap.width));
		int64 mismatches = 0;
		for (int32 y = 0; y < int32(painted.height()); ++y)
		{
			for (int32 x = 0; x < int32(painted.width()); ++x)
			{
				const bool inside =
				    (at.x <= x) && (x < at.x + columns) && (at.y <= y) && (y < at.y + int32(bitmap.rows));
				const uint8 a = inside ? bitmap.buffer[(y - at.y) * bitmap.pitch + (x - at.x)] : 0;
				mismatches += (painted(x, y) != (inside ? Color{255, 255, 255, a} : Color{0, 0, 0, 0}));
			}
		}
		EXPECT_EQ(mismatches, 0);
	}
}

TEST(PaintedGlyphs, PastOneAtlasAreaNewGlyphsAreRefusedAndTriedOnce)
{
	test::FontEngine engine;
	// Its notdef glyph, cut at the atlas width, is charged most of the atlas's area at 40 pixels; the heart
	// after it, as large, is refused.
	const Font font{40, test::DataFile("large-notdef.ttf")};
	FontData& data = engine.data(font.id());
	Image image{256, 256, Color{40, 40, 40, 255}};
	EXPECT_GT(data.paint(image, U"A", Point{0, 0}, Color{255, 255, 255, 255}, 1.0, false).w, 0);
	const uint64 kept = data.paintedArea();
	EXPECT_GT(kept, data.paintedAreaLimit() / 2);
	for (int call = 0; call < 3; ++call)
	{
		EXPECT_EQ(data.paint(image, U"\u2764", Point{3, 4}, Color{255, 255, 255, 255}, 1.0, false), (Rect{3, 4, 0, 0}));
		EXPECT_EQ(data.paint(image, U"\u2764", Point{3, 4}, Color{255, 255, 255, 255}, 1.0, true), (Rect{3, 4, 0, 0}));
	}
	EXPECT_EQ(data.glyphLoadCount(), 2u);
	EXPECT_EQ(data.paintedArea(), kept);
	// The kept glyph still paints.
	EXPECT_GT(data.paint(image, U"B", Point{0, 0}, Color{255, 255, 255, 255}, 1.0, true).w, 0);
	EXPECT_EQ(data.glyphLoadCount(), 2u);
}
