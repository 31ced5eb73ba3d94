// Text layout: the line counter, region, bounding rectangle and advances, the position draw and the area draw
// with wrapping and "...", all read from the draws the renderer receives.
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include "TextTestSupport.hpp"
#include "text/DrawableText.hpp"
#include "text/Font.hpp"

using namespace orb;

namespace
{
	// Declared ahead so that the alias M can name the fixture in the case tables' lambda
	// signatures before the class body exists.
	class TextLayoutTest;
	using M = TextLayoutTest;

	class TextLayoutTest : public ::testing::Test
	{
	public:
		test::FontEngine engine;
		Font font{20, Typeface::Regular};
		// Initialised from engine and font, so those two members must stay declared above it or
		// the reference would be taken from unbuilt objects.
		FontData& data = engine.data(font.id());

		GlyphInfo glyph(const char32 c)
		{
			// Prepared before the lookup because findGlyph can return null for a glyph not yet
			// prepared, as the paint test shows. The dereference assumes preparation succeeded.
			data.prepareGlyphs(String(1, c));
			return *data.findGlyph(c);
		}
		double adv(const char32 c) { return glyph(c).xAdvance; }
		double tab() const { return data.getTabWidth(); }
		double height() const { return data.getHeight(); }

		// The code points drawn since the last call, in order, with their quads' top-left corners.
		std::vector<std::pair<char32, Vec2>> drawn(const StringView alphabet)
		{
			data.prepareGlyphs(alphabet);
			// Maps each prepared glyph's top-left atlas pixel to its code point. If two glyphs
			// share a corner, the one later in the alphabet wins.
			std::map<std::pair<int32, int32>, char32> byPos;
			for (const char32 c : alphabet)
			{
				byPos[{data.findGlyph(c)->bitmapRect.x, data.findGlyph(c)->bitmapRect.y}] = c;
			}
			std::vector<std::pair<char32, Vec2>> out;
			const Point atlas = data.getAtlas().size();
			for (const auto& d : engine.renderer().draws)
			{
				// Each draw's UV corner is scaled back to atlas pixels and rounded. For example,
				// uv.left 0.25 on a 512-wide atlas gives x 128, which is then looked up.
				const std::pair<int32, int32> key{int32(std::lround(d.uv.left * atlas.x)),
				                                  int32(std::lround(d.uv.top * atlas.y))};
				// A quad whose corner matches no glyph of the alphabet still appears, as '?', so
				// counts and comparisons catch unexpected draws.
				out.emplace_back(byPos.contains(key) ? byPos[key] : U'?', Vec2{d.rect.left, d.rect.top});
			}
			// Clearing here makes the next call report only the draws made after this one.
			engine.renderer().draws.clear();
			return out;
		}
	};
} // namespace

TEST_F(TextLayoutTest, LinesRegionsAndPositionDraws)
{
	const struct
	{
		const char32* text;
		int32 lines;
		// Region width, and the width the position draw at (10, 20) gives (-1: a zero-size rectangle).
		std::function<double(M&)> regionWidth;
		std::function<double(M&)> drawWidth;
	} cases[] = {
	    {U"", 0, [](M&) { return 0.0; }, [](M&) { return -1.0; }},
	    {U"ab", 1, [](M& m) { return m.adv('a') + m.adv('b'); },
	     [](M& m) { return m.adv('a') + m.glyph('b').offset.x + m.adv('b'); }},
	    {U"a\nb", 2, [](M& m) { return std::max(m.adv('a'), m.adv('b')); },
	     [](M& m) { return std::max(m.glyph('a').offset.x + m.adv('a'), m.glyph('b').offset.x + m.adv('b')); }},
	    {U"a\n", 2, [](M& m) { return m.adv('a'); }, [](M& m) { return m.glyph('a').offset.x + m.adv('a'); }},
	    {U"\na", 1, [](M& m) { return m.adv('a'); }, [](M& m) { return m.glyph('a').offset.x + m.adv('a'); }},
	    // Line feeds alone count lines but have no right edge.
	    {U"\n", 1, [](M&) { return 0.0; }, [](M&) { return 0.0; }},
	    {U"\n\n", 2, [](M&) { return 0.0; }, [](M&) { return 0.0; }},
	    // A tab has width but opens no line.
	    {U"\t", 0, [](M& m) { return m.tab(); }, [](M&) { return -1.0; }},
	    {U"a\tb", 1, [](M& m) { return m.adv('a') + m.tab() + m.adv('b'); },
	     [](M& m) { return m.adv('a') + m.tab() + m.glyph('b').offset.x + m.adv('b'); }},
	    // Controls other than tab and line feed, and C1, take no space anywhere.
	    {U"a\u0001\u007F\u0085\u009Fb", 1, [](M& m) { return m.adv('a') + m.adv('b'); },
	     [](M& m) { return m.adv('a') + m.glyph('b').offset.x + m.adv('b'); }},
	    {U"\u0001\u009F", 0, [](M&) { return 0.0; }, [](M&) { return -1.0; }},
	};
	for (const auto& c : cases)
	{
		const String text{c.text};
		SCOPED_TRACE(Unicode::ToUTF8(text));
		// Line count times line height. For example, "a\n" counts 2 lines, so its region is two
		// line heights tall.
		const double h = c.lines * height();
		const double regionWidth = c.regionWidth(*this);
		const RectF region = font(text).region(Vec2{0, 0});
		// A zero expected width collapses the whole region to zero, even when lines are counted,
		// as with "\n" (1 line, width 0).
		if (regionWidth == 0)
		{
			EXPECT_EQ(region, (RectF{0, 0, 0, 0}));
		}
		else
		{
			EXPECT_EQ(region, (RectF{0, 0, regionWidth, h}));
		}
		// Moving the origin only shifts the region. Its size stays the same.
		EXPECT_EQ(font(text).region(Vec2{5, 7}), (RectF{5 + region.x, 7 + region.y, region.w, region.h}));

		const double drawWidth = c.drawWidth(*this);
		// Leftover draws from earlier cases are cleared so the colour check sees only this draw.
		engine.renderer().draws.clear();
		const RectF drawn = font(text).draw(Vec2{10, 20}, ColorF{1, 0, 0, 1});
		// The draw's width also includes the last glyph's offset.x, unlike the region. A value of
		// -1 selects a zero-size result, as for "\t", which has width but no line.
		EXPECT_EQ(drawn, ((drawWidth < 0) ? RectF{10, 20, 0, 0} : RectF{10, 20, drawWidth, h}));
		for (const auto& d : engine.renderer().draws)
		{
			// Every quad of the draw carries the passed colour in its first corner.
			EXPECT_EQ(d.colors.at(0), (Float4{1, 0, 0, 1}));
		}
	}
}

TEST_F(TextLayoutTest, GlyphsAreDrawnAtThePenPlusTheirOffset)
{
	font(U"ab\ncd").draw(Vec2{10, 20});
	const auto d = drawn(U"abcd");
	ASSERT_EQ(d.size(), 4u);
	const struct
	{
		char32 c;
		double x, y;
	} expected[] = {
	    {'a', 10.0 + glyph('a').offset.x, 20.0 + glyph('a').offset.y},
	    {'b', 10 + adv('a') + glyph('b').offset.x, 20.0 + glyph('b').offset.y},
	    {'c', 10.0 + glyph('c').offset.x, 20 + height() + glyph('c').offset.y},
	    {'d', 10 + adv('c') + glyph('d').offset.x, 20 + height() + glyph('d').offset.y},
	};
	// Each quad's corner is the pen plus the glyph's offset. On the second line the pen returns to
	// x 10 and moves down one line height.
	for (size_t i = 0; i < 4; ++i)
	{
		EXPECT_EQ(d[i].first, expected[i].c);
		EXPECT_EQ(d[i].second, (Vec2{expected[i].x, expected[i].y})) << i;
	}
	// A space is advanced over but not drawn.
	font(U"a b").draw(Vec2{0, 0});
	// Only two quads here means the space produced none, since any extra quad would be listed as
	// '?'.
	EXPECT_EQ(drawn(U"ab").size(), 2u);
}

TEST_F(TextLayoutTest, CentredAndBaselineDrawsMoveTheOrigin)
{
	const DrawableText text = font(U"Hello");
	const RectF r = text.region();
	// Centring uses the region's size truncated to whole units. For example, a region 41.6 wide
	// gives w 41, so the left edge is 100 - 20.5 = 79.5.
	const double w = std::trunc(r.w), h = std::trunc(r.h);
	EXPECT_EQ(text.regionAt(Vec2{100, 50}), (RectF{100 - w * 0.5, 50 - h * 0.5, w, h}));
	EXPECT_EQ(text.drawAt(Vec2{100, 50}).pos, (Vec2{100 - w * 0.5, 50 - h * 0.5}));
	// The base draws put the baseline at the given y, so the top sits one ascent higher.
	EXPECT_EQ(text.drawBase(Vec2{100, 50}).pos, (Vec2{100, 50.0 - data.getAscent()}));
	EXPECT_EQ(text.drawBaseAt(Vec2{100, 50}).pos, (Vec2{100 - w * 0.5, 50 - h * 0.5 - data.getAscent()}));
	const RectF b = text.boundingRect();
	// The bounding rectangle is centred by its untruncated size.
	EXPECT_EQ(text.boundingRectAt(Vec2{100, 50}), (RectF{100 - b.w * 0.5, 50 - b.h * 0.5, b.w, b.h}));
	// The integer overload truncates the width and height.
	EXPECT_EQ(text.region(Point{3, 4}), (Rect{3, 4, int32(r.w), int32(r.h)}));
}

TEST_F(TextLayoutTest, BoundingRectsCoverTheInk)
{
	const GlyphInfo a = glyph('a');
	const GlyphInfo b = glyph('b');
	const GlyphInfo space = glyph(' ');
	// The cases below rely on a space having no ink, so it contributes through its advance only.
	ASSERT_EQ(space.bitmapRect.w, 0);
	const double aRight = a.offset.x + a.bitmapRect.w;
	const struct
	{
		const char32* text;
		RectF expected;
	} cases[] = {
	    {U"", RectF{0, 0, 0, 0}},
	    {U"a", RectF{double(a.offset.x), double(a.offset.y), double(a.bitmapRect.w), double(a.bitmapRect.h)}},
	    // A space counts its advance as width, on its own top.
	    {U"a ", RectF{double(a.offset.x), double(std::min(a.offset.y, space.offset.y)),
	                  adv('a') + space.offset.x + space.xAdvance - a.offset.x,
	                  double(std::max(a.offset.y + a.bitmapRect.h, space.offset.y) - std::min(a.offset.y, space.offset.y))}},
	    {U"a\nb", RectF{double(std::min(a.offset.x, b.offset.x)), double(a.offset.y),
	                    std::max(aRight, double(b.offset.x + b.bitmapRect.w)) - std::min(a.offset.x, b.offset.x),
	                    height() + b.offset.y + b.bitmapRect.h - a.offset.y}},
	    // Tabs alone span their advances on the baseline: width, never a negative height.
	    {U"\t\t", RectF{0, double(data.getAscent()), 2 * tab(), 0}},
	    {U"\u0001", RectF{0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(Unicode::ToUTF8(c.text));
		EXPECT_EQ(font(c.text).boundingRect(), c.expected);
		// This is checked on its own so that an ink-less case, such as tabs on the baseline, can
		// never report a negative height.
		EXPECT_GE(font(c.text).boundingRect().h, 0);
	}
}

TEST_F(TextLayoutTest, AdvancesPerCodePoint)
{
	// Each code point gets one entry: the tab gives the tab width, and the line feed and the other
	// controls give 0. Values are truncated to int32.
	const Array<int32> advances = font(U"a\t\n\u0001\u0090b").getXAdvances();
	const Array<int32> expected{int32(adv('a')), int32(tab()), 0, 0, 0, int32(adv('b'))};
	EXPECT_EQ(advances, expected);
}

TEST_F(TextLayoutTest, AreaDrawsWrapPerCharacterAndEndOverflowingTextWithDots)
{
	const GlyphInfo dot = glyph('.');
	// The width of "..." is two full advances plus the last dot's ink right edge, measured the
	// same way as exactW.
	const double dots = dot.offset.x + dot.bitmapRect.w + 2.0 * dot.xAdvance;
	const double lineW = adv('a') + adv('b') + adv('c');
	const GlyphInfo c = glyph('c');
	// "abc" exactly fills a line when c's ink ends at the area's right edge.
	const double exactW = adv('a') + adv('b') + c.offset.x + c.bitmapRect.w;
	const struct
	{
		const char* what;
		const char32* text;
		RectF area;
		bool result;
		const char32* drawnText; // the code points drawn, line feeds omitted
	} cases[] = {
	    {"empty text", U"", RectF{0, 0, 100, 100}, true, U""},
	    {"fits exactly", U"abc", RectF{5, 6, exactW, height()}, true, U"abc"},
	    {"wraps before the first glyph that does not fit", U"abcabc", RectF{0, 0, exactW, 2 * height()}, true,
	     U"abcabc"},
	    {"one line high, two lines of text", U"abcabc", RectF{0, 0, exactW, height()}, false, U"a..."},
	    {"line feed past the bottom", U"ab\nc", RectF{0, 0, 200, height() + 3}, false, U"ab..."},
	    {"area lower than a line", U"a", RectF{0, 0, 200, height() - 1}, false, U""},
	    {"one glyph a line", U"ab", RectF{0, 0, std::max(adv('a'), adv('b')), 3 * height()}, true, U"ab"},
	    {"glyph advance wider than the area", U"w", RectF{0, 0, adv('w') - 1, 3 * height()}, false, U""},
	    {"tab wider than the area", U"a\t", RectF{0, 0, tab() - 1, 3 * height()}, false, U""},
	    {"controls take no space", U"a\u0001b\u0085c", RectF{0, 0, exactW, height()}, true, U"abc"},
	};
	// "a..." in the one-line case needs the dots to be narrower than a full line, so that dropping
	// "bc" makes room.
	ASSERT_GT(lineW, dots);
	for (const auto& tc : cases)
	{
		SCOPED_TRACE(tc.what);
		engine.renderer().draws.clear();
		// The area draw returns true only when all of the text fit.
		EXPECT_EQ(font(tc.text).draw(tc.area, ColorF{1.0}), tc.result);
		String drawnText;
		// Only these five code points are recognised. Any other quad becomes '?' and fails the
		// comparison.
		for (const auto& [ch, at] : drawn(U"abcw."))
		{
			drawnText.push_back(ch);
		}
		EXPECT_EQ(drawnText, String{tc.drawnText});
	}
}

TEST_F(TextLayoutTest, AreaDrawsPlaceLinesAndDots)
{
	const GlyphInfo dot = glyph('.');
	const double dots = dot.offset.x + dot.bitmapRect.w + 2.0 * dot.xAdvance;
	// Room for "ab" and a little: "abc" does not fit, and "..." only fits once b is gone.
	const RectF area{10, 20, adv('a') + adv('b') + dots * 0.5, height()};
	EXPECT_FALSE(font(U"abcd").draw(area));
	auto d = drawn(U"abcd.");
	ASSERT_EQ(d.size(), 4u);
	EXPECT_EQ(d[0].first, U'a');
	EXPECT_EQ(d[1].first, U'.');
	// The first dot is placed at the pen after 'a', plus the dot's own offset.
	EXPECT_EQ(d[1].second.x, 10 + adv('a') + dot.offset.x);

	// A removed tab gives back its own width.
	const RectF tabArea{0, 0, adv('a') + tab() + 1, height()};
	// This guarantees that removing the tab alone frees enough room for "..." after 'a'.
	ASSERT_GE(tab() + 1, dots);
	EXPECT_FALSE(font(U"a\tb").draw(tabArea));
	d = drawn(U"ab.");
	ASSERT_EQ(d.size(), 4u);
	EXPECT_EQ(d[0].first, U'a');
	EXPECT_EQ(d[1].first, U'.');
	EXPECT_EQ(d[1].second.x, adv('a') + dot.offset.x);

	// The second line starts at the area's left edge, one line lower.
	EXPECT_TRUE(font(U"a\nb").draw(RectF{10, 20, 100, 2 * height()}));
	d = drawn(U"ab");
	ASSERT_EQ(d.size(), 2u);
	// The second line starts again at x 10 and lies one line height below the first.
	EXPECT_EQ(d[1].second, (Vec2{10.0 + glyph('b').offset.x, 20 + height() + glyph('b').offset.y}));
}

TEST_F(TextLayoutTest, PaintBlendsAndOverwriteReplacesGlyphsRenderedForTheCall)
{
	// A FreeType face of the same file and size supplies the reference bitmap for 'a'.
	test::ReferenceFace reference{test::CachedFont(U"mplus/mplus-1p-regular.ttf"), 20};
	FT_GlyphSlot slot = reference.render(U'a');
	ASSERT_NE(slot, nullptr);
	const int32 w = int32(slot->bitmap.width), h = int32(slot->bitmap.rows);
	// The bitmap's top-left is the pen plus bitmap_left. The baseline lies at 20 plus the ascent,
	// and bitmap_top is measured up from it.
	const Point origin{10 + slot->bitmap_left, 20 + data.getAscent() - slot->bitmap_top};
	// Rows are pitch bytes apart, which can exceed the bitmap width.
	const auto coverage = [&](const int32 x, const int32 y) { return slot->bitmap.buffer[y * slot->bitmap.pitch + x]; };

	Image painted{64, 64, Color{0, 0, 0, 77}};
	const Rect r = font(U"a").paint(painted, Point{10, 20});
	// paint returns the ink width of 'a' and one line height, anchored at the pen.
	EXPECT_EQ(r, (Rect{10, 20, w, int32(height())}));
	Image overwritten{64, 64, Color{0, 0, 255, 255}};
	font(U"a").overwrite(overwritten, Point{10, 20}, Color{255, 0, 0, 255});
	int mismatches = 0;
	for (int32 y = 0; y < 64; ++y)
	{
		for (int32 x = 0; x < 64; ++x)
		{
			const bool inside = origin.x <= x && x < origin.x + w && origin.y <= y && y < origin.y + h;
			const uint8 a = inside ? coverage(x - origin.x, y - origin.y) : 0;
			// White over black by the coverage; the destination alpha stays.
			mismatches += (painted(x, y) != Color{a, a, a, 77});
			// overwrite writes the colour with the coverage as alpha inside the bitmap, and leaves
			// pixels outside untouched, even where the coverage is 0.
			mismatches += (overwritten(x, y) != (inside ? Color{255, 0, 0, a} : Color{0, 0, 255, 255}));
		}
	}
	EXPECT_EQ(mismatches, 0);
	// The glyphs came from FreeType, not the atlas.
	EXPECT_EQ(data.findGlyph(U'a'), nullptr);
}

TEST_F(TextLayoutTest, PaintedRectangles)
{
	Image image{200, 100};
	const struct
	{
		const char32* text;
		std::function<int32(M&)> width;
		int32 lines;
	} cases[] = {
	    {U"", [](M&) { return 0; }, 0},
	    {U"\t", [](M&) { return 0; }, 0},
	    {U"\n\n", [](M&) { return 0; }, 2},
	    {U"a\nbb", [](M& m) { return int32(m.adv('b') + m.glyph('b').bitmapRect.w); }, 2},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(Unicode::ToUTF8(c.text));
		const int32 w = c.width(*this);
		// With zero lines the result has no size whatever the width is. "\n\n" keeps its two-line
		// height with width 0.
		const Rect expected = (c.lines == 0) ? Rect{5, 6, 0, 0} : Rect{5, 6, w, int32(c.lines * height())};
		EXPECT_EQ(font(c.text).paint(image, Point{5, 6}), expected);
		EXPECT_EQ(font(c.text).overwrite(image, 5, 6), expected);
	}
	// A default-constructed Font is expected to paint nothing, giving a zero-size rectangle at the
	// pen.
	EXPECT_EQ(Font{}(U"abc").paint(image, Point{5, 6}), (Rect{5, 6, 0, 0}));
	const Rect region = font(U"ab").region(Point{0, 0});
	// The centred origin is computed from the integer region of "ab".
	const RectF at = font(U"ab").paintAt(image, Point{100, 50});
	// The centred origin is truncated to whole pixels.
	EXPECT_EQ(at.pos, (Vec2{double(int32(100 - region.w * 0.5)), double(int32(50 - region.h * 0.5))}));
}
