// Glyph records for a program's own layout, vertical forms from the 'vert' feature, and outlines.
#include <gtest/gtest.h>
#include "TextTestSupport.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "text/Font.hpp"
#include FT_TRUETYPE_TABLES_H

using namespace orb;

namespace
{
	void PutU16(std::string& out, const uint32 v)
	{
		out.push_back(char(v >> 8));
		out.push_back(char(v));
	}

	// A GSUB whose one 'vert' feature names `lookups` different lookups, each of them the same single
	// substitution of every glyph 0 to 65533 by the next one.
	std::string ManyLookupsGsub(const uint32 lookups)
	{
		std::string t;
		PutU16(t, 1), PutU16(t, 0), PutU16(t, 10), PutU16(t, 30), PutU16(t, 42 + 2 * lookups);
		// ScriptList: 'DFLT' with a default language system that uses feature 0.
		PutU16(t, 1), t += "DFLT", PutU16(t, 8), PutU16(t, 4), PutU16(t, 0);
		PutU16(t, 0), PutU16(t, 0xFFFF), PutU16(t, 1), PutU16(t, 0);
		// FeatureList.
		PutU16(t, 1), t += "vert", PutU16(t, 8), PutU16(t, 0), PutU16(t, lookups);
		for (uint32 i = 0; i < lookups; ++i)
		{
			PutU16(t, i);
		}
		// LookupList, the lookups, and the subtable they share.
		PutU16(t, lookups);
		for (uint32 i = 0; i < lookups; ++i)
		{
			PutU16(t, 2 + 2 * lookups + 8 * i);
		}
		for (uint32 i = 0; i < lookups; ++i)
		{
			PutU16(t, 1), PutU16(t, 0), PutU16(t, 1), PutU16(t, 8 * (lookups - i));
		}
		PutU16(t, 1), PutU16(t, 6), PutU16(t, 1);
		PutU16(t, 2), PutU16(t, 1), PutU16(t, 0), PutU16(t, 65533), PutU16(t, 0);
		return t;
	}
} // namespace

TEST(GlyphQueries, OneRecordPerCodePoint)
{
	test::FontEngine engine;
	const Font font{20, Typeface::Regular};
	FontData& data = engine.data(font.id());
	const Array<Glyph> glyphs = font.getGlyphs(U"ab\tc\n");
	ASSERT_EQ(glyphs.size(), 5u);
	for (size_t i = 0; i < glyphs.size(); ++i)
	{
		EXPECT_EQ(glyphs[i].index, int32(i));
		EXPECT_EQ(glyphs[i].yAdvance, 0);
	}
	const Glyph& tab = glyphs[2];
	EXPECT_EQ(tab.codePoint, U'\t');
	EXPECT_EQ(tab.xAdvance, data.getTabWidth());
	EXPECT_TRUE(tab.texture.texture.isEmpty());
	EXPECT_EQ(tab.texture.size, (Float2{0, 0}));
	EXPECT_EQ(glyphs[4].xAdvance, 0);
	EXPECT_TRUE(glyphs[4].texture.texture.isEmpty());

	const Glyph& b = glyphs[1];
	const GlyphInfo& info = *data.findGlyph(U'b');
	EXPECT_EQ(b.codePoint, U'b');
	EXPECT_EQ(b.texture.texture, font.getTexture());
	EXPECT_EQ(b.texture.size, (Float2{float(info.bitmapRect.w), float(info.bitmapRect.h)}));
	const Point atlas = data.getAtlas().size();
	EXPECT_EQ(b.texture.uvRect.left, float(double(info.bitmapRect.x) / atlas.x));
	EXPECT_EQ(b.offset, info.offset);
	EXPECT_EQ(b.bearingY, info.bearingY);
	EXPECT_EQ(b.xAdvance, info.xAdvance);
}

TEST(GlyphQueries, TheNullFontAnswersRecordsOfZeros)
{
	test::FontEngine engine;
	const Font none;
	for (const bool vertical : {false, true})
	{
		SCOPED_TRACE(vertical ? "vertical" : "horizontal");
		const Array<Glyph> glyphs = vertical ? none.getVerticalGlyphs(U"xy\t") : none.getGlyphs(U"xy\t");
		ASSERT_EQ(glyphs.size(), 3u);
		for (const Glyph& g : glyphs)
		{
			EXPECT_EQ(g.codePoint, 0u);
			EXPECT_EQ(g.index, 0);
			EXPECT_EQ(g.offset, (Point{0, 0}));
			EXPECT_EQ(g.bearingY, 0);
			EXPECT_EQ(g.xAdvance, 0);
			EXPECT_EQ(g.yAdvance, 0);
			EXPECT_TRUE(g.texture.texture.isEmpty());
			EXPECT_EQ(g.texture.size, (Float2{0, 0}));
		}
	}
}

TEST(GlyphQueries, VerticalFormsComeFromTheVertFeatureReadOnce)
{
	test::FontEngine engine;
	const Font font{30, Typeface::Regular};
	const Array<Glyph> horizontal = font.getGlyphs(U"、あー");
	const Array<Glyph> vertical = font.getVerticalGlyphs(U"、あー\t");
	ASSERT_EQ(vertical.size(), 4u);
	const std::string tableLine = "ℹ️ Vertical glyph table generated (table size: 37)";
	EXPECT_EQ(engine.log.count(tableLine), 1);
	EXPECT_EQ(engine.data(font.id()).verticalTableSize(), 37u);

	// U+3001 and U+30FC have vertical substitutes, U+3042 has none and reuses its horizontal glyph.
	EXPECT_NE(vertical[0].texture.uvRect.left, horizontal[0].texture.uvRect.left);
	EXPECT_EQ(vertical[1].texture.uvRect.left, horizontal[1].texture.uvRect.left);
	EXPECT_EQ(vertical[1].texture.uvRect.top, horizontal[1].texture.uvRect.top);
	EXPECT_NE(vertical[2].texture.uvRect.left, horizontal[2].texture.uvRect.left);
	EXPECT_GT(vertical[1].yAdvance, 0);
	EXPECT_EQ(vertical[3].xAdvance, vertical[3].yAdvance);
	EXPECT_EQ(vertical[3].xAdvance, engine.data(font.id()).getTabWidth());

	// Later vertical queries use the table read the first time.
	EXPECT_EQ(font.getVerticalGlyphs(U"ー、日本").size(), 4u);
	EXPECT_EQ(engine.log.count(tableLine), 1);
}

TEST(GlyphQueries, FacesWithoutAGsubTableHaveNoVerticalForms)
{
	test::FontEngine engine;
	const Font icons{24, EngineCacheDirectory() + U"font/fontawesome/fontawesome-solid.otf"};
	ASSERT_FALSE(icons.isEmpty());
	const Array<Glyph> horizontal = icons.getGlyphs(U"\uF007\uF111");
	const Array<Glyph> vertical = icons.getVerticalGlyphs(U"\uF007\uF111");
	ASSERT_EQ(vertical.size(), 2u);
	EXPECT_EQ(engine.data(icons.id()).verticalTableSize(), 0u);
	EXPECT_EQ(vertical[0].texture.uvRect.left, horizontal[0].texture.uvRect.left);
	EXPECT_FALSE(vertical[1].texture.texture.isEmpty());
}

TEST(GlyphQueries, OutlinesAreContoursOfSegmentsInPixels)
{
	test::FontEngine engine;
	const Font text{64, Typeface::Regular};
	const Font icons{64, EngineCacheDirectory() + U"font/fontawesome/fontawesome-solid.otf"};

	const GlyphOutline o = text.getGlyphOutline(U'o');
	ASSERT_EQ(o.size(), 2u);
	for (const GlyphContour& contour : o)
	{
		ASSERT_FALSE(contour.isEmpty());
		// Closed: each segment starts where the previous one ended.
		for (size_t i = 1; i < contour.size(); ++i)
		{
			EXPECT_EQ(contour[i].front(), contour[i - 1].back());
		}
		for (const GlyphSegment& s : contour)
		{
			EXPECT_TRUE(s.size() == 2 || s.size() == 4) << s.size();
			for (const Vec2& p : s)
			{
				// Above the baseline (y negative), within the em.
				EXPECT_LE(p.y, 1.0);
				EXPECT_GT(p.y, -64.0);
				EXPECT_GE(p.x, 0.0);
				EXPECT_LT(p.x, 64.0);
			}
		}
	}

	const GlyphOutline circle = icons.getGlyphOutline(0xF111);
	ASSERT_EQ(circle.size(), 1u);
	ASSERT_EQ(circle[0].size(), 8u);
	double minX = 1e9, maxX = -1e9;
	for (const GlyphSegment& s : circle[0])
	{
		EXPECT_EQ(s.size(), 3u);
		minX = std::min(minX, s.back().x);
		maxX = std::max(maxX, s.back().x);
	}
	// A disc of most of the em.
	EXPECT_NEAR(maxX - minX, 62 - 2, 8);

	EXPECT_TRUE(text.getGlyphOutline(U' ').isEmpty());
	EXPECT_TRUE(text.getGlyphOutline(0xE000).isEmpty());
	EXPECT_TRUE(Font{}.getGlyphOutline(U'o').isEmpty());
}

TEST(GlyphQueries, ReadingTheVertFeatureCostsAtMostLinearTimeInTheTable)
{
	TempFolder tmp;
	// 65,535 glyphs; its GSUB has ten 'vert' records naming one Feature that names lookup 0 20,000 times,
	// and lookup 0 maps every glyph to itself.
	ASSERT_TRUE(DecompressFile(test::DataFile("vert-lookups.ttf.zst"), tmp.path("one-lookup.ttf")));
	test::FontBytes manyLookups{tmp.read("one-lookup.ttf")};
	manyLookups.replace("GSUB", ManyLookupsGsub(6000));
	tmp.write("many-lookups.ttf", manyLookups.bytes);

	test::FontEngine engine;
	const struct
	{
		const char* file;
		uint64 entries;
		// The glyph that the vertical form of U+2764 (glyph 1) shows.
		char32 verticalLooksLike;
	} cases[] = {{"one-lookup.ttf", 65535, U'\u2764'}, {"many-lookups.ttf", 65534, U'\U0001F408'}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		test::ReferenceFace reference{tmp.native(c.file), 0};
		ASSERT_EQ(FT_Get_Char_Index(reference.face, U'\u2764'), 1u);
		ASSERT_EQ(FT_Get_Char_Index(reference.face, U'\U0001F408'), 2u);
		FT_ULong gsubLength = 0;
		ASSERT_EQ(FT_Load_Sfnt_Table(reference.face, FT_MAKE_TAG('G', 'S', 'U', 'B'), 0, nullptr, &gsubLength), 0);

		const Font font{16, tmp.path(c.file)};
		ASSERT_FALSE(font.isEmpty());
		const Array<Glyph> vertical = font.getVerticalGlyphs(U"\u2764");
		const Array<Glyph> horizontal = font.getGlyphs(U"\u2764\U0001F408");
		const FontData& data = engine.data(font.id());
		EXPECT_EQ(data.verticalTableSize(), c.entries);
		// A substitute is rendered as a glyph of its own.
		EXPECT_NE(vertical[0].texture.uvRect, horizontal[0].texture.uvRect);
		EXPECT_EQ(vertical[0].texture.size, horizontal[(c.verticalLooksLike == U'\u2764') ? 0 : 1].texture.size);
		EXPECT_NE(horizontal[0].texture.size, horizontal[1].texture.size);
		EXPECT_LE(data.verticalTableReads(), 4 * (gsubLength + 65536));
	}
}
