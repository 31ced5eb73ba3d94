// The glyph atlas: its width by pixel size, where glyphs land, how it grows and where it stops, the shared
// notdef glyph, and embedded bitmaps read by their pixel mode.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_MODULE_H
#include "TextTestSupport.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "text/DrawableText.hpp"
#include "text/Font.hpp"
#include <algorithm>
#include <cstdlib>
#include <set>

using namespace orb;

namespace
{
	const std::string Regular = "mplus/mplus-1p-regular.ttf";

	// Every atlas pixel of the glyph's rectangle against FreeType's own coverage of the same glyph; a glyph
	// wider than the atlas keeps the columns that fit.
	void ExpectGlyphPixels(const Image& atlas, const GlyphInfo& glyph, const FT_Bitmap& bitmap)
	{
		ASSERT_EQ(glyph.bitmapRect.w, std::min(int32(bitmap.width), int32(atlas.width()) - glyph.bitmapRect.x));
		ASSERT_EQ(glyph.bitmapRect.h, int32(bitmap.rows));
		int mismatches = 0;
		for (uint32 y = 0; y < bitmap.rows; ++y)
		{
			for (uint32 x = 0; x < uint32(glyph.bitmapRect.w); ++x)
			{
				const Color c = atlas(glyph.bitmapRect.x + x, glyph.bitmapRect.y + y);
				const uint8 expected = bitmap.buffer[y * bitmap.pitch + x];
				mismatches += (c != Color{255, 255, 255, expected});
			}
		}
		EXPECT_EQ(mismatches, 0);
	}

	// A FreeType library whose allocator records the largest block it was asked for.
	struct MeteredFreeType
	{
		FT_MemoryRec_ memory{};
		FT_Library library = nullptr;
		mutable size_t largest = 0;

		MeteredFreeType()
		{
			memory.user = this;
			memory.alloc = [](const FT_Memory m, const long size) -> void*
			{
				record(m, size);
				return std::malloc(size_t(size));
			};
			memory.free = [](FT_Memory, void* const block) { std::free(block); };
			memory.realloc = [](const FT_Memory m, long, const long size, void* const block) -> void*
			{
				record(m, size);
				return std::realloc(block, size_t(size));
			};
			EXPECT_EQ(FT_New_Library(&memory, &library), 0);
			FT_Add_Default_Modules(library);
		}
		~MeteredFreeType() { FT_Done_Library(library); }
		MeteredFreeType(const MeteredFreeType&) = delete;
		MeteredFreeType& operator=(const MeteredFreeType&) = delete;

		static void record(const FT_Memory m, const long size)
		{
			auto& self = *static_cast<const MeteredFreeType*>(m->user);
			self.largest = std::max(self.largest, size_t(size));
		}
	};

	// A hundred code points that faces without private-use glyphs lack.
	String HundredPrivateUseCharacters()
	{
		String text;
		for (char32 c = 0xE000; text.size() < 100; ++c)
		{
			text.push_back(c);
		}
		return text;
	}
} // namespace

TEST(GlyphAtlas, GlyphsArePackedTwoPixelsFromTheEdgesAndFourApart)
{
	test::FontEngine engine;
	const Font font{20, Typeface::Regular};
	FontData& data = engine.data(font.id());
	EXPECT_TRUE(data.getAtlas().isEmpty());
	ASSERT_TRUE(data.prepareGlyphs(U"AB"));
	EXPECT_EQ(data.getAtlas().size(), (Point{768, 256}));

	test::ReferenceFace reference{test::CachedFont(U"mplus/mplus-1p-regular.ttf"), 20};
	const GlyphInfo& a = *data.findGlyph(U'A');
	const GlyphInfo& b = *data.findGlyph(U'B');
	EXPECT_EQ(a.bitmapRect.pos, (Point{2, 2}));
	FT_GlyphSlot slot = reference.render(U'A');
	ASSERT_NE(slot, nullptr);
	ExpectGlyphPixels(data.getAtlas(), a, slot->bitmap);
	EXPECT_EQ(a.offset, (Point{slot->bitmap_left, data.getAscent() - slot->bitmap_top}));
	EXPECT_EQ(a.xAdvance, slot->metrics.horiAdvance / 64);
	const int32 w1 = int32(slot->bitmap.width);
	EXPECT_EQ(b.bitmapRect.pos, (Point{w1 + 6, 2}));
	slot = reference.render(U'B');
	ExpectGlyphPixels(data.getAtlas(), b, slot->bitmap);
	// Everything outside the two glyphs is still clear.
	EXPECT_EQ(data.getAtlas()(0, 0), (Color{255, 255, 255, 0}));
	EXPECT_EQ(data.getAtlas()(w1 + 4, 5), (Color{255, 255, 255, 0}));
}

TEST(GlyphAtlas, WidthFollowsThePixelSize)
{
	test::FontEngine engine;
	const struct
	{
		int32 size;
		int32 width;
	} cases[] = {{1, 512}, {16, 512}, {17, 768}, {32, 768}, {33, 1024}, {48, 1024}, {49, 1536}, {64, 1536},
	             {65, 2048}, {256, 2048}};
	for (const auto& c : cases)
	{
		const Font font{c.size, Typeface::Regular};
		FontData& data = engine.data(font.id());
		data.prepareGlyphs(U"x");
		EXPECT_EQ(data.getAtlas().size(), (Point{c.width, 256})) << "size " << c.size;
	}
}

TEST(GlyphAtlas, GrowsInStepsOf256AndStopsAt4096Rows)
{
	test::FontEngine engine;
	const Font font{256, Typeface::Regular};
	FontData& data = engine.data(font.id());
	// Kanji of the face from U+4E00 on: each fills most of a 256-pixel cell.
	test::ReferenceFace reference{test::CachedFont(U"mplus/mplus-1p-regular.ttf"), 256};
	String text;
	for (char32 c = 0x4E00; text.size() < 160; ++c)
	{
		if (FT_Get_Char_Index(reference.face, c) != 0)
		{
			text.push_back(c);
		}
	}
	ASSERT_TRUE(data.prepareGlyphs(text.substr(0, 8)));
	EXPECT_EQ(data.getAtlas().height(), 256u) << "one row of kanji fits the first 256 rows";
	ASSERT_TRUE(data.prepareGlyphs(text.substr(0, 9)));
	EXPECT_EQ(data.getAtlas().height(), 512u);

	ASSERT_TRUE(data.prepareGlyphs(text));
	EXPECT_EQ(data.getAtlas().height(), 4096u);
	const uint64 added = data.getGlyphInfos().size();
	EXPECT_LT(added, text.size());
	// The glyphs that fitted keep their rectangles; the rest have no entry and take no space.
	const Image atlas = data.getAtlas();
	uint64 mapped = 0;
	for (const char32 c : text)
	{
		if (const GlyphInfo* g = data.findGlyph(c))
		{
			++mapped;
			EXPECT_LE(g->bitmapRect.y + g->bitmapRect.h, 4096 - 2);
		}
	}
	EXPECT_EQ(mapped, added);
	const char32 last = text.back();
	EXPECT_EQ(data.findGlyph(last), nullptr);
	const auto advances = font(String(1, last)).getXAdvances();
	ASSERT_EQ(advances.size(), 1u);
	EXPECT_EQ(advances[0], 0);
	EXPECT_EQ(font(String(1, last)).region(), (Rect{0, 0, 0, 0}));
	const char32 first = text[0];
	EXPECT_EQ(font(String(1, first) + String(1, last)).region().w, data.findGlyph(first)->xAdvance);
	// A later attempt neither loads the glyph again, nor adds it, nor touches the pixels already there.
	const uint64 loads = data.glyphLoadCount();
	data.prepareGlyphs(String(1, last));
	EXPECT_EQ(data.glyphLoadCount(), loads);
	EXPECT_EQ(data.getGlyphInfos().size(), added);
	EXPECT_TRUE(std::equal(atlas.begin(), atlas.end(), data.getAtlas().begin()));
}

TEST(GlyphAtlas, CodePointsWithoutAGlyphShareTheNotdefGlyph)
{
	test::FontEngine engine;
	const Font font{20, Typeface::Regular};
	FontData& data = engine.data(font.id());
	// Private-use code points and a control character: neither face has them.
	ASSERT_TRUE(data.prepareGlyphs(U"\uE000\uE001\u0001"));
	EXPECT_EQ(data.getGlyphInfos().size(), 1u);
	EXPECT_EQ(data.findGlyph(0xE000), data.findGlyph(0xE001));
	EXPECT_EQ(data.findGlyph(0xE000), data.findGlyph(0x01));
	// An emoji the text face lacks comes from the monochrome emoji face.
	ASSERT_TRUE(data.prepareGlyphs(U"🐈"));
	EXPECT_EQ(data.getGlyphInfos().size(), 2u);
	EXPECT_NE(data.findGlyph(U'🐈'), data.findGlyph(0xE000));
	EXPECT_GT(data.findGlyph(U'🐈')->bitmapRect.w, 0);
}

TEST(GlyphAtlas, EmbeddedBitmapsAreReadByTheirPixelMode)
{
	test::FontEngine engine;
	const String path = EngineCacheDirectory() + U"font/noto/NotoColorEmoji.ttf";
	// The colour face has one strike; allowing bitmaps, FreeType hands out its 8-bit grey form.
	const Font font{109, path, FontStyle::Bitmap};
	ASSERT_FALSE(font.isEmpty());
	FontData& data = engine.data(font.id());
	ASSERT_TRUE(data.prepareGlyphs(U"🐈"));
	const GlyphInfo* cat = data.findGlyph(U'🐈');
	ASSERT_NE(cat, nullptr);

	test::ReferenceFace reference{test::CachedFont(U"noto/NotoColorEmoji.ttf"), 109};
	FT_GlyphSlot slot = reference.render(U'🐈', FT_LOAD_DEFAULT);
	ASSERT_NE(slot, nullptr);
	ASSERT_EQ(slot->bitmap.pixel_mode, FT_PIXEL_MODE_GRAY);
	ExpectGlyphPixels(data.getAtlas(), *cat, slot->bitmap);
	// Not a 1-bit reading: the cat has partial coverage.
	bool partial = false;
	for (uint32 i = 0; i < slot->bitmap.rows * uint32(slot->bitmap.pitch); ++i)
	{
		partial |= (slot->bitmap.buffer[i] != 0) && (slot->bitmap.buffer[i] != 255);
	}
	EXPECT_TRUE(partial);
	// Without the bitmap bit the outline-less face renders nothing.
	const Font outlinesOnly{109, path};
	FontData& outlineData = engine.data(outlinesOnly.id());
	outlineData.prepareGlyphs(U"🐈");
	EXPECT_EQ(outlineData.findGlyph(U'🐈'), nullptr);
}

TEST(GlyphAtlas, TabWidthIsFourSpaces)
{
	test::FontEngine engine;
	const Font font{20, Typeface::Regular};
	test::ReferenceFace reference{test::CachedFont(U"mplus/mplus-1p-regular.ttf"), 20};
	ASSERT_EQ(FT_Load_Glyph(reference.face, FT_Get_Char_Index(reference.face, U' '), FT_LOAD_NO_BITMAP), 0);
	EXPECT_EQ(engine.data(font.id()).getTabWidth(), int32(reference.face->glyph->metrics.horiAdvance * 4 / 64));
}

TEST(GlyphAtlas, GlyphsOfDamagedFacesStayInsideTheAtlasApartAndWhole)
{
	test::FontEngine engine;
	TempFolder tmp;
	// Every glyph's vertical advance set to 65535 units: 16383 pixels at 8 pixels, more than any atlas holds.
	test::FontBytes farApart = test::FontBytes::Read(test::DataFile("tall-notdef.ttf"));
	farApart.put(farApart.table("vmtx"), 0xFFFF, 2);
	tmp.write("far-apart.ttf", farApart.bytes);
	String privateUse;
	for (char32 c = 0xE000; c < 0xE064; ++c)
	{
		privateUse.push_back(c);
	}
	const struct
	{
		const char* what;
		String path;
		int32 size;
		// Repeated to a line of 100 characters.
		String codePoints;
	} cases[] = {
	    // No vertical metrics table and an ascender below the descender: the vertical advance is negative.
	    {"upward vertical advance", test::DataFile("inverted-metrics.otf"), 16,
	     U"!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
	    // Its notdef glyph is 1040 pixels wide at 16 pixels, wider than the 512-pixel atlas; the face lacks
	    // these code points.
	    {"notdef wider than the atlas", test::DataFile("tall-notdef.ttf"), 16, privateUse},
	    // Its three glyphs, each wider than the atlas, so each starts a row.
	    {"vertical advance past any atlas", tmp.path("far-apart.ttf"), 8, U"\u2764\U0001F408\U0001F600"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const String& path = c.path;
		test::ReferenceFace reference{Unicode::ToUTF8(path), c.size};
		String text;
		while (text.size() < 100)
		{
			text.push_back(c.codePoints[text.size() % c.codePoints.size()]);
		}
		const Font font{c.size, path};
		ASSERT_FALSE(font.isEmpty());
		FontData& data = engine.data(font.id());
		ASSERT_EQ(font.getGlyphs(text).size(), 100u);

		const Image& atlas = data.getAtlas();
		const Array<GlyphInfo>& glyphs = data.getGlyphInfos();
		ASSERT_FALSE(glyphs.isEmpty());
		for (size_t i = 0; i < glyphs.size(); ++i)
		{
			const Rect r = glyphs[i].bitmapRect;
			EXPECT_GE(r.x, 2);
			EXPECT_GE(r.y, 2);
			EXPECT_LE(r.x + r.w, int32(atlas.width()));
			EXPECT_LE(r.y + r.h + 2, int32(atlas.height()));
			for (size_t j = 0; j < i; ++j)
			{
				EXPECT_FALSE(r.intersects(glyphs[j].bitmapRect)) << i << " over " << j;
			}
		}
		// No glyph was written over by a later one.
		std::set<const GlyphInfo*> checked;
		for (const char32 cp : text)
		{
			const GlyphInfo* glyph = data.findGlyph(cp);
			ASSERT_NE(glyph, nullptr);
			if (!checked.insert(glyph).second)
			{
				continue;
			}
			FT_GlyphSlot slot = reference.render(cp);
			ASSERT_NE(slot, nullptr);
			ExpectGlyphPixels(atlas, *glyph, slot->bitmap);
		}
	}
}

TEST(GlyphAtlas, AGlyphTooTallForTheAtlasIsTriedOnce)
{
	test::FontEngine engine;
	// At 64 pixels every glyph of the face, the notdef glyph included, is more than 4096 pixels tall.
	const Font font{64, test::DataFile("tall-notdef.ttf")};
	ASSERT_FALSE(font.isEmpty());
	FontData& data = engine.data(font.id());
	const String missing = HundredPrivateUseCharacters();
	const String present = U"\u2764";

	for (const Array<Glyph>& glyphs : {font.getGlyphs(missing), font.getGlyphs(present)})
	{
		for (const Glyph& g : glyphs)
		{
			EXPECT_TRUE(g.texture.texture.isEmpty());
			EXPECT_EQ(g.xAdvance, 0);
		}
	}
	EXPECT_TRUE(data.getGlyphInfos().isEmpty());
	// The notdef glyph shared by the hundred missing code points, and the present one.
	EXPECT_EQ(data.glyphLoadCount(), 2u);

	// Later texts, horizontal or vertical, only look the refusals up.
	EXPECT_EQ(font.getGlyphs(missing + present).size(), 101u);
	EXPECT_EQ(font.getVerticalGlyphs(missing + present).size(), 101u);
	EXPECT_EQ(font(missing).region(), (Rect{0, 0, 0, 0}));
	EXPECT_EQ(data.glyphLoadCount(), 2u);
	EXPECT_TRUE(data.getGlyphInfos().isEmpty());
}

TEST(GlyphAtlas, PaintingRefusesWhatTheAtlasRefusesAndTriesItOnce)
{
	// Its notdef glyph's outline reaches so far that at 16 pixels its bitmap would take over a gigabyte: the
	// atlas refuses it by its row limit, and painting must not render it either.
	test::FontEngine engine;
	const MeteredFreeType freeType;
	FontData data{freeType.library, test::DataFile("huge-notdef.ttf"), U"", 16, FontStyle::Default};
	ASSERT_TRUE(data.isInitialized());
	const String missing = HundredPrivateUseCharacters();
	const Color background{10, 20, 30, 255};
	const auto unchanged = [&](const Image& image) {
		return std::all_of(image.pixels().begin(), image.pixels().end(),
		                   [&](const Color& c) { return c == background; });
	};
	for (int call = 0; call < 3; ++call)
	{
		Image painted{64, 32, background}, overwritten{64, 32, background};
		EXPECT_EQ(data.paint(painted, missing, Point{2, 3}, Color{0, 0, 0, 255}, 1.0, false), (Rect{2, 3, 0, 0}));
		EXPECT_EQ(data.paint(overwritten, missing, Point{2, 3}, Color{0, 0, 0, 255}, 1.0, true), (Rect{2, 3, 0, 0}));
		EXPECT_TRUE(unchanged(painted));
		EXPECT_TRUE(unchanged(overwritten));
	}
	// Refused before FreeType made its bitmap, and loaded once: for the first character of the first call.
	EXPECT_LT(freeType.largest, size_t{16} << 20);
	EXPECT_EQ(data.glyphLoadCount(), 1u);

	// The atlas refuses the same glyph.
	EXPECT_TRUE(data.prepareGlyphs(missing.substr(0, 1)));
	EXPECT_EQ(data.findGlyph(missing[0]), nullptr);
	EXPECT_TRUE(data.getGlyphInfos().isEmpty());
	EXPECT_EQ(data.glyphLoadCount(), 2u);

	// A glyph within the bounds still paints.
	Image painted{2048, 2048, background};
	EXPECT_GT(data.paint(painted, U"\u2764", Point{0, 0}, Color{0, 0, 0, 255}, 1.0, false).w, 0);
	EXPECT_EQ(data.glyphLoadCount(), 3u);
	EXPECT_FALSE(unchanged(painted));
}
