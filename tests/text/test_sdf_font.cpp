// Distance-field fonts: the component's IDs and log lines, the glyph atlas (placement, growth, its limit, the
// fallback face at the main face's scale), text layout of control characters, and distance-field icons.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include "TextTestSupport.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "image/Image.hpp"
#include "text/CSDFFont.hpp"
#include "text/Icon.hpp"

using namespace orb;

namespace
{
	// Casts the registered IOrbakSDFFont to CSDFFont to reach the test accessors; the cast relies
	// on the engine holding a CSDFFont.
	CSDFFont& SDF() { return static_cast<CSDFFont&>(*detail::Engine<IOrbakSDFFont>()); }

	// The glyph's median channel at a pixel of the atlas: above 127 inside.
	int Median(const Image& image, const int x, const int y)
	{
		const Color c = image(size_t(x), size_t(y));
		// The median of three: for (200, 50, 120), min(r, g) is 50, max(r, g) is 200, min(200,
		// 120) is 120, and max(50, 120) gives 120.
		return std::max(std::min(c.r, c.g), std::min(std::max(c.r, c.g), c.b));
	}
} // namespace

TEST(SDFFontComponent, TheFirstFontIsOneAndItsCreationIsLogged)
{
	test::FontEngine engine;
	// The null font is made at start-up as font 0, so the first real font gets ID 1.
	EXPECT_TRUE(engine.log.logged("💠 Created SDFFont[0(null)]"));
	EXPECT_TRUE(engine.log.logged("ℹ️ CSDFFont initialized"));

	const AssetID id = SDF().create(Typeface::Regular, 32, FontStyle::Default);
	EXPECT_EQ(id, 1u);
	// The names are FreeType's.
	test::ReferenceFace reference{test::CachedFont(U"mplus/mplus-1p-regular.ttf"), 32};
	const std::string description =
	    std::string{"(`"} + reference.face->family_name + " " + reference.face->style_name + "` baseSize: 32)";
	EXPECT_TRUE(engine.log.logged("💠 Created SDFFont[1] " + description)) << description;
	EXPECT_EQ(SDF().getFamilyName(id), Unicode::Widen(reference.face->family_name));
	EXPECT_EQ(SDF().getBaseSize(id), 32);
	// FreeType size metrics are 26.6 fixed point, hence the division by 64; the descender is
	// negated so both read as positive and add up to the height.
	EXPECT_DOUBLE_EQ(SDF().getAscender(id), reference.face->size->metrics.ascender / 64.0);
	EXPECT_DOUBLE_EQ(SDF().getDescender(id), -reference.face->size->metrics.descender / 64.0);
	EXPECT_DOUBLE_EQ(SDF().getHeight(id), SDF().getAscender(id) + SDF().getDescender(id));
	EXPECT_TRUE(engine.log.logged("    scale: 15.625"));
	EXPECT_TRUE(engine.log.logged("    isBold: false"));
}

TEST(SDFFontComponent, FontsThatCannotBeMadeAreIDZeroWithoutALogLine)
{
	test::FontEngine engine;
	const auto before = engine.log.lines.size();
	// Each create call runs while the array is initialised, all before the loop checks them; none
	// may log a line.
	const struct
	{
		const char* what;
		AssetID id;
	} cases[] = {
	    {"base size 0", SDF().create(Typeface::Regular, 0, FontStyle::Default)},
	    {"negative base size", SDF().create(Typeface::Regular, -3, FontStyle::Default)},
	    {"missing file", SDF().create(String{U"/no/such/folder/font.ttf"}, 32, FontStyle::Default)},
	    {"typeface past the table", SDF().create(Typeface(11), 32, FontStyle::Default)},
	    {"negative typeface", SDF().create(Typeface(-1), 32, FontStyle::Default)},
	    {"cache of a typeface past the table", SDF().create(MSDFFontCache{U"a.png", U"a.json"}, Typeface(12), 32, FontStyle::Default)},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.id, 0u) << c.what;
	}
	EXPECT_EQ(engine.log.lines.size(), before) << engine.log.lines.back();
	// A cache that cannot be read leaves no font either (the image module says why).
	EXPECT_EQ(SDF().create(MSDFFontCache{U"/no/such.png", U"/no/such.json"}, Typeface::Regular, 32, FontStyle::Default), 0u);
	// Only the null font is counted, so no failed creation took a slot.
	EXPECT_EQ(SDF().fontCountForTest(), 1u);
}

TEST(SDFFontComponent, ReleasedIDsActAsTheNullFont)
{
	test::FontEngine engine;
	const AssetID id = SDF().create(Typeface::Regular, 32, FontStyle::Default);
	ASSERT_NE(id, 0u);
	const auto before = engine.log.lines.size();
	// Releasing ID 0 is a no-op that logs nothing, as is releasing an ID a second time below.
	SDF().release(0);
	EXPECT_EQ(engine.log.lines.size(), before);
	SDF().release(id);
	EXPECT_TRUE(engine.log.logged("♻️ Released SDFFont[" + std::to_string(id) + "]"));
	const auto after = engine.log.lines.size();
	SDF().release(id);
	EXPECT_EQ(engine.log.lines.size(), after);
	// A released font no longer counts, leaving the null font alone.
	EXPECT_EQ(SDF().fontCountForTest(), 1u);

	// The null font and a released ID answer alike.
	for (const AssetID gone : {AssetID{0}, id, AssetID{77}})
	{
		SCOPED_TRACE(gone);
		EXPECT_FALSE(SDF().preload(gone, U"A"));
		// Every call on a null, released or never-issued ID returns an empty result: draw gives a
		// zero-size rectangle at the pen position.
		EXPECT_EQ(SDF().draw(gone, 20, U"AB", Vec2{5, 6}, ColorF{1.0}, 1.0), (RectF{5, 6, 0, 0}));
		EXPECT_EQ(SDF().boundingRect(gone, 20, U"AB", 1.0), (RectF{0, 0, 0, 0}));
		EXPECT_EQ(SDF().region(gone, 20, U"AB", 1.0), (RectF{0, 0, 0, 0}));
		EXPECT_TRUE(SDF().getXAdvances(gone, 20, U"AB").empty());
		const Array<SDFGlyph> glyphs = SDF().getGlyphs(gone, U"AB");
		// getGlyphs still returns one entry per code point, with code point 0.
		ASSERT_EQ(glyphs.size(), 2u);
		EXPECT_EQ(glyphs[1].codePoint, 0u);
		EXPECT_TRUE(SDF().getTexture(gone).isEmpty());
		EXPECT_EQ(SDF().getBaseSize(gone), 0);
	}
	EXPECT_EQ(SDF().fontCountForTest(), 1u);
}

TEST(SDFFontComponent, TypefacesOpenTheCachedCopyOfTheirFile)
{
	TempFolder tmp;
	// Points the data home at the temporary folder, so the engine's cached font copies land under
	// it and can be swapped out.
	ScopedDataHome home{tmp.native("data")};
	test::FontEngine engine;
	// Another face put in place of the cached regular copy is what the typeface then opens.
	const std::filesystem::path fonts = tmp.native("data/Orbak/0.4.3/font");
	std::filesystem::copy_file(fonts / "mplus/mplus-1p-bold.ttf", fonts / "mplus/mplus-1p-regular.ttf",
	                           std::filesystem::copy_options::overwrite_existing);
	const AssetID id = SDF().create(Typeface::Regular, 32, FontStyle::Default);
	// Bold proves the typeface opened the swapped cached file, not a copy of its own.
	EXPECT_EQ(SDF().getStyleName(id), String{U"Bold"});
}

TEST(SDFFontData, TheFirstGlyphStartsAnAtlasSizedByTheBaseSize)
{
	test::FontEngine engine;
	const struct
	{
		int32 baseSize;
		Point atlas;
	} cases[] = {{16, {512, 256}}, {32, {768, 256}}, {33, {1024, 256}}, {64, {1536, 256}}, {65, {2048, 256}}};
	for (const auto& c : cases)
	{
		SDFFontData& font = SDF().getFontDataForTest(SDF().create(Typeface::Regular, c.baseSize, FontStyle::Default));
		// No atlas exists until the first glyph is preloaded.
		EXPECT_TRUE(font.getAtlas().isEmpty());
		EXPECT_TRUE(font.preload(U"A"));
		EXPECT_EQ(font.getAtlas().size(), c.atlas) << c.baseSize;
		EXPECT_EQ(font.getTexture().size(), c.atlas);
		// The first glyph is placed at (1, 1), inside a one-pixel border.
		EXPECT_EQ((Vec2{font.findGlyph(U'A')->bitmapRect.x, font.findGlyph(U'A')->bitmapRect.y}), (Vec2{1, 1}));
	}
	EXPECT_TRUE(engine.log.logged("ℹ️ Created SDFFont texture (size: 768x256)"));
}

TEST(SDFFontData, AGlyphsBitmapAndOffsetFollowItsFreeTypeMetrics)
{
	test::FontEngine engine;
	SDFFontData& font = SDF().getFontDataForTest(SDF().create(Typeface::Regular, 32, FontStyle::Default));
	ASSERT_TRUE(font.preload(U"Ag"));
	test::ReferenceFace reference{test::CachedFont(U"mplus/mplus-1p-regular.ttf"), 32};
	for (const char32_t c : {U'A', U'g'})
	{
		// Unscaled outline metrics, in font units, so the test can scale them itself.
		ASSERT_EQ(FT_Load_Char(reference.face, c, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP), 0);
		const FT_Glyph_Metrics& m = reference.face->glyph->metrics;
		// t is pixels per 64 font units at base 32, so a metric in units times t / 64 is pixels;
		// the bitmap adds 3t, which is 1.5t of margin a side.
		const double t = 32.0 / (reference.face->units_per_EM / 64.0);
		const SDFGlyphInfo& glyph = *font.findGlyph(c);
		// trunc(x + 0.5) rounds these positive sizes half up.
		EXPECT_EQ(glyph.bitmapRect.w, std::trunc(3 * t + m.width * t / 64 + 0.5));
		EXPECT_EQ(glyph.bitmapRect.h, std::trunc(3 * t + m.height * t / 64 + 0.5));
		EXPECT_NEAR(glyph.offset.x, m.horiBearingX * t / 64 - 1.5 * t, 1e-9);
		// The y offset runs from the line top: the ascender less the bearing, less the top margin.
		EXPECT_NEAR(glyph.offset.y, font.getAscender() - m.horiBearingY * t / 64 - 1.5 * t, 1e-9);
		EXPECT_NEAR(glyph.xAdvance, m.horiAdvance * t / 64, 1e-9);
	}
	// Two glyphs apart by two empty columns, inside 'A' the median is high and in its margin low.
	const SDFGlyphInfo& a = *font.findGlyph(U'A');
	EXPECT_EQ(font.findGlyph(U'g')->bitmapRect.x, a.bitmapRect.x + a.bitmapRect.w + 2);
	// The rectangle's top-left texel is margin, so its median is low, yet its alpha is 255 like
	// every glyph texel, unlike the untouched atlas corner at (0, 0).
	EXPECT_LT(Median(font.getAtlas(), int(a.bitmapRect.x), int(a.bitmapRect.y)), 60);
	EXPECT_EQ(font.getAtlas()(0, 0), (Color{0, 0, 0, 0}));
	EXPECT_EQ(font.getAtlas()(size_t(a.bitmapRect.x), size_t(a.bitmapRect.y)).a, 255);
}

TEST(SDFFontData, SyntheticBoldWidensAndItalicSlantsTheGlyphs)
{
	test::FontEngine engine;
	// Each style's glyph, checked to lie wholly inside its bitmap: every border texel is outside.
	const auto glyph = [](const FontStyle style) {
		// Every call creates a new font, so each style gets its own atlas.
		SDFFontData& font = SDF().getFontDataForTest(SDF().create(Typeface::Regular, 32, style));
		EXPECT_TRUE(font.preload(U"l"));
		const SDFGlyphInfo info = *font.findGlyph(U'l');
		const int x0 = int(info.bitmapRect.x), y0 = int(info.bitmapRect.y);
		const int x1 = x0 + int(info.bitmapRect.w) - 1, y1 = y0 + int(info.bitmapRect.h) - 1;
		for (int y = y0; y <= y1; ++y)
		{
			for (int x = x0; x <= x1; ++x)
			{
				if (x == x0 || x == x1 || y == y0 || y == y1)
				{
					EXPECT_LT(Median(font.getAtlas(), x, y), 128) << int(style) << " at " << x << ", " << y;
				}
			}
		}
		return info;
	};
	const SDFGlyphInfo regular = glyph(FontStyle::Default), bold = glyph(FontStyle::Bold),
	                   italic = glyph(FontStyle::Italic);
	// Synthetic bold and italic both widen the bitmap; italic keeps the height.
	EXPECT_GT(bold.bitmapRect.w, regular.bitmapRect.w);
	EXPECT_GT(italic.bitmapRect.w, regular.bitmapRect.w);
	EXPECT_EQ(italic.bitmapRect.h, regular.bitmapRect.h);
}

TEST(SDFFontData, TheAtlasGrowsBy256RowsAndStopsAt4096)
{
	test::FontEngine engine;
	SDFFontData& font = SDF().getFontDataForTest(SDF().create(Typeface::Regular, 32, FontStyle::Default));
	String kana;
	for (char32 c = U'ぁ'; c <= U'ゖ'; ++c)
	{
		kana.push_back(c);
	}
	for (char32 c = U'ァ'; c <= U'ヺ'; ++c)
	{
		kana.push_back(c);
	}
	// あ is in the kana range too, so preloading it first must not map it twice: the mapped count
	// equals the kana length.
	ASSERT_TRUE(font.preload(U"あ"));
	ASSERT_TRUE(font.preload(kana));
	EXPECT_EQ(font.getAtlas().height() % 256, 0u);
	EXPECT_GT(font.getAtlas().height(), 256u);
	EXPECT_EQ(font.mappedCount(), kana.size());
	// Growth adds 256 rows and keeps the width: 768x256 becomes 768x512.
	EXPECT_TRUE(engine.log.logged("ℹ️ SDFFont texture resized (768x256 -> 768x512)"));

	// At a large base size few glyphs fill the 4096 rows; the rest stay unmapped and are tried again.
	SDFFontData& large = SDF().getFontDataForTest(SDF().create(Typeface::Regular, 640, FontStyle::Default));
	const String letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
	EXPECT_TRUE(large.preload(letters));
	// It stops where the next glyph would need more than 4096 rows.
	EXPECT_EQ(large.getAtlas().width(), 2048u);
	EXPECT_GT(large.getAtlas().height(), 3000u);
	EXPECT_LE(large.getAtlas().height(), 4096u);
	EXPECT_GT(large.mappedCount(), 10u);
	EXPECT_LT(large.mappedCount(), letters.size());
	// Preload still reports success when glyphs stay unmapped, and trying again maps no more of
	// them.
	EXPECT_TRUE(large.preload(letters));
	EXPECT_LT(large.mappedCount(), letters.size());

	// A glyph no row or atlas can hold is refused before its field is made.
	for (const int32 baseSize : {2500, 6000})
	{
		SDFFontData& huge = SDF().getFontDataForTest(SDF().create(Typeface::Regular, baseSize, FontStyle::Default));
		// At these sizes preload returns true, maps no glyph and leaves the texture unmade.
		EXPECT_TRUE(huge.preload(U"W"));
		EXPECT_EQ(huge.mappedCount(), 0u) << baseSize;
		EXPECT_TRUE(huge.getTexture().isEmpty());
	}
}

TEST(SDFFontData, RowsOfDamagedFacesStayApartInsideTheAtlas)
{
	test::FontEngine engine;
	TempFolder tmp;
	// Every glyph's vertical advance set to 65535 units: 12287 pixels at base size 6, more than any atlas holds.
	test::FontBytes farApart = test::FontBytes::Read(test::DataFile("tall-notdef.ttf"));
	farApart.put(farApart.table("vmtx"), 0xFFFF, 2);
	tmp.write("far-apart.ttf", farApart.bytes);
	String ascii;
	for (char32 c = U'!'; c <= U'~'; ++c)
	{
		ascii.push_back(c);
	}
	const struct
	{
		const char* what;
		String path;
		int32 baseSize;
		String text;
	} cases[] = {
	    // No vertical metrics table and an ascender below the descender: the vertical advance is negative.
	    {"upward vertical advance", test::DataFile("inverted-metrics.otf"), 32, ascii},
	    // Its three glyphs are each more than half the atlas wide, so each starts a row.
	    {"vertical advance past any atlas", tmp.path("far-apart.ttf"), 6, U"\u2764\U0001F408\U0001F600"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		SDFFontData& font = SDF().getFontDataForTest(SDF().create(c.path, c.baseSize, FontStyle::Default));
		ASSERT_TRUE(font.preload(c.text));
		EXPECT_EQ(font.mappedCount(), c.text.size());
		const Array<SDFGlyphInfo>& glyphs = font.getGlyphInfos();
		const Image& atlas = font.getAtlas();
		ASSERT_FALSE(glyphs.isEmpty());
		// Glyph infos run in mapping order, so the last lying below the first shows packing moved
		// to a new row.
		ASSERT_GT(glyphs.back().bitmapRect.y, glyphs.front().bitmapRect.y) << "the glyphs take more than one row";
		for (size_t i = 0; i < glyphs.size(); ++i)
		{
			const RectF r = glyphs[i].bitmapRect;
			// Each rectangle keeps the one-pixel border, stays inside the atlas and overlaps no
			// earlier one.
			EXPECT_GE(r.x, 1);
			EXPECT_GE(r.y, 1);
			EXPECT_LE(r.x + r.w, atlas.width());
			EXPECT_LE(r.y + r.h, atlas.height());
			for (size_t j = 0; j < i; ++j)
			{
				EXPECT_FALSE(r.intersects(glyphs[j].bitmapRect)) << i << " over " << j;
			}
		}
	}
}

TEST(SDFFontData, ControlCharactersLayOutAsTheyShould)
{
	test::FontEngine engine;
	SDFFontData& font = SDF().getFontDataForTest(SDF().create(Typeface::Regular, 32, FontStyle::Default));
	// Drawing at 64 with base size 32 scales by s = 2, so a line is twice the font height.
	const double s = 64.0 / 32.0, line = font.getHeight() * s;
	ASSERT_TRUE(font.preload(U"ABC"));
	const double advanceA = font.findGlyph(U'A')->xAdvance * s;
	const Vec2 pos{10, 20};
	// All cases are computed when the array is built. Tabs alone draw a zero-size rectangle though
	// region and boundingRect count their width, each line feed adds a line height, and a line
	// spacing of 1.5 makes "A\n" 2 * 1.5 lines high.
	const struct
	{
		const char* what;
		RectF got, expected;
	} cases[] = {
	    {"draw of tabs only", font.draw(64, U"\t\t", pos, ColorF{1.0}, 1.0), RectF{pos, 0, 0}},
	    {"draw of line feeds only", font.draw(64, U"\n\n", pos, ColorF{1.0}, 1.0), RectF{pos, 0, 2 * line}},
	    {"draw of a line feed and three letters", font.draw(64, U"\nABC", pos, ColorF{1.0}, 1.0),
	     RectF{pos.x, pos.y, font.draw(64, U"ABC", pos, ColorF{1.0}, 1.0).w, line}},
	    {"draw of a letter, a line feed", font.draw(64, U"A\n", pos, ColorF{1.0}, 1.5),
	     RectF{pos.x, pos.y, font.draw(64, U"A", pos, ColorF{1.0}, 1.0).w, 2 * 1.5 * line}},
	    {"region of one tab", font.region(64, U"\t", 1.0), RectF{0, 0, s * font.getTabWidth(), 0}},
	    {"region of a letter", font.region(64, U"A", 1.0), RectF{0, 0, advanceA, line}},
	    {"bounding rectangle of tabs only", font.boundingRect(64, U"\t\t", 1.0),
	     RectF{0, 0, 2 * s * font.getTabWidth(), 0}},
	    {"bounding rectangle of nothing but controls", font.boundingRect(64, U"\x01\x7f\x85", 1.0), RectF{0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_NEAR(c.got.x, c.expected.x, 1e-9);
		EXPECT_NEAR(c.got.y, c.expected.y, 1e-9);
		EXPECT_NEAR(c.got.w, c.expected.w, 1e-9);
		EXPECT_NEAR(c.got.h, c.expected.h, 1e-9);
	}
	EXPECT_GT(font.getTabWidth(), 0);

	// One advance per code point: line feed and control 0, tab s times the tab width; all scaled
	// to size 64.
	const Array<double> advances = font.getXAdvances(64, U"A\nB\t\x01");
	ASSERT_EQ(advances.size(), 5u);
	EXPECT_DOUBLE_EQ(advances[0], advanceA);
	EXPECT_EQ(advances[1], 0.0);
	EXPECT_DOUBLE_EQ(advances[3], s * font.getTabWidth());
	EXPECT_EQ(advances[4], 0.0);
	// Control characters are never given a glyph.
	const uint64 mapped = font.mappedCount();
	// Control characters preload successfully yet add no glyph.
	EXPECT_TRUE(font.preload(U"\x01\x1f\x7f\x9f\t\n"));
	EXPECT_EQ(font.mappedCount(), mapped);

	const Array<SDFGlyph> glyphs = font.getGlyphs(U"A\tB");
	ASSERT_EQ(glyphs.size(), 3u);
	EXPECT_EQ(glyphs[1].codePoint, U'\t');
	// A tab's entry keeps its string position as index and the unscaled tab width, unlike
	// getXAdvances above.
	EXPECT_EQ(glyphs[1].index, 1);
	EXPECT_EQ(glyphs[1].xAdvance, font.getTabWidth());
	EXPECT_EQ(glyphs[2].xAdvance, font.findGlyph(U'B')->xAdvance);
	EXPECT_EQ(glyphs[2].texture.size, (Float2{float(font.findGlyph(U'B')->bitmapRect.w), float(font.findGlyph(U'B')->bitmapRect.h)}));
}

TEST(SDFFontData, CodePointsMissingFromBothFacesShareTheNullGlyph)
{
	test::FontEngine engine;
	SDFFontData& font = SDF().getFontDataForTest(SDF().create(Typeface::Regular, 32, FontStyle::Default));
	// The null glyph index is unset until a code point missing from both faces is met.
	EXPECT_FALSE(font.getNullCharacterIndex());
	ASSERT_TRUE(font.preload(U"\U000F0001A\U000F0002"));
	ASSERT_TRUE(font.getNullCharacterIndex());
	EXPECT_EQ(font.findGlyph(U'\U000F0001'), font.findGlyph(U'\U000F0002'));
	EXPECT_EQ(font.findGlyph(U'\U000F0001'), &font.getGlyphInfos()[*font.getNullCharacterIndex()]);
	// Two missing code points share one null glyph, so with 'A' there are just two infos.
	EXPECT_EQ(font.getGlyphInfos().size(), 2u);
}

TEST(SDFFontData, FallbackEmojiComeAtTheMainFacesScale)
{
	test::FontEngine engine;
	SDFFontData& font = SDF().getFontDataForTest(SDF().create(Typeface::Regular, 32, FontStyle::Default));
	const char32_t emoji = U'\U0001F600';
	ASSERT_TRUE(font.preload(U"\U0001F600"));
	const SDFGlyphInfo* glyph = font.findGlyph(char32(emoji));
	ASSERT_NE(glyph, nullptr);
	test::ReferenceFace reference{test::CachedFont(U"noto/NotoEmoji-Regular.ttf"), 32};
	const FT_GlyphSlot slot = reference.render(emoji, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
	ASSERT_NE(slot, nullptr);
	// The bitmap less its margins of 1.5 units a side against FreeType's glyph box at the base size (its
	// bitmap adds a row or column wherever the box ends inside a pixel).
	const double margins = 3 * 32.0 / font.getScale();
	EXPECT_NEAR(glyph->bitmapRect.w - margins, slot->metrics.width / 64.0, 2.0);
	EXPECT_NEAR(glyph->bitmapRect.h - margins, slot->metrics.height / 64.0, 2.0);
	EXPECT_NEAR(glyph->bitmapRect.h - margins, slot->bitmap.rows, 3.0);
	EXPECT_NEAR(glyph->xAdvance, slot->advance.x / 64.0, 1.0);
}

TEST(MSDFIcon, IconsAreFieldsWithAOneUnitMargin)
{
	test::FontEngine engine;
	const Image circle = Icon::CreateMSDFImage(0xF111, 2.0);
	// The circle is 512 units (8 shape units) across, plus a unit a side.
	ASSERT_EQ(circle.size(), (Point{20, 20}));
	// The centre lies inside the circle and the corner in the margin, which is still opaque.
	EXPECT_GT(Median(circle, 10, 10), 200);
	EXPECT_LT(Median(circle, 0, 0), 60);
	EXPECT_EQ(circle(0, 0).a, 255);
	// The low 16 bits name the icon.
	EXPECT_EQ(Icon::CreateMSDFImage(0x1F111, 2.0).size(), circle.size());

	// The last case gives (8 + 2) * 1000 = 10000 pixels a side, past 8192.
	const struct
	{
		const char* what;
		uint32 code;
		double scale;
	} refused[] = {
	    {"no such icon", 0x41, 2.0},         {"scale 0", 0xF111, 0.0},
	    {"negative scale", 0xF111, -1.0},    {"NaN scale", 0xF111, std::nan("")},
	    {"infinite scale", 0xF111, INFINITY}, {"a side over 8192", 0xF111, 1000.0},
	};
	for (const auto& c : refused)
	{
		EXPECT_TRUE(Icon::CreateMSDFImage(c.code, c.scale).isEmpty()) << c.what;
	}
}
