// The print overlay's lines, wrapping, scrolling and drawing; the GUI's font and colour wheel.
#include <gtest/gtest.h>
#include <cmath>
#include "TextTestSupport.hpp"
#include "text/CGUI.hpp"
#include "text/DrawableText.hpp"

using namespace orb;

namespace
{
	// Fixture giving each test a fresh font engine and its print overlay; draws recorded by
	// engine.renderer() accumulate across draw calls until a test clears them.
	class PrintTest : public ::testing::Test
	{
	protected:
		test::FontEngine engine;
		// Members initialise in declaration order, so this reference is bound only after engine is
		// built; declaring it above engine would bind it to an unconstructed object.
		CPrint& print = engine.print();

		// The tops of the quads drawn in white, one per drawn glyph.
		std::vector<float> whiteTops()
		{
			std::vector<float> tops;
			for (const auto& d : engine.renderer().draws)
			{
				// Only the first corner colour is compared, which leaves out the black shadow
				// quads drawn under each glyph.
				if (d.colors.at(0) == Float4{1, 1, 1, 1})
				{
					tops.push_back(d.rect.top);
				}
			}
			return tops;
		}
	};
} // namespace

// A line feed only breaks the line: kept in the line it would move the rest of that line down onto the next.
TEST_F(PrintTest, EachTextStartsALineAndLineFeedsBreakIt)
{
	// Before any text the limits read 6 lines and 800 pixels; after the first add they read 780
	// and 25, matching 600 / 24 = 25 lines and the width less 20 pixels.
	EXPECT_EQ(print.getMaxLineCountForTest(), 6u);
	EXPECT_EQ(print.getMaxLineWidthForTest(), 800);
	print.add(U"a");
	// An 800 x 600 scene with the 24-pixel overlay font.
	EXPECT_EQ(print.getMaxLineWidthForTest(), 780);
	EXPECT_EQ(print.getMaxLineCountForTest(), 25u);
	print.add(U"b");
	print.add(U"c\nd");
	// An empty text still adds a line of its own, as the expected list shows.
	print.add(U"");
	EXPECT_EQ(print.getLinesForTest(), (Array<String>{U"a", U"b", U"c", U"d", U""}));
}

TEST_F(PrintTest, LongTextsWrapBeforeTheFirstCharacterThatDoesNotFit)
{
	const Font font{16, Typeface::Medium};
	const int32 w = font(U"W").getXAdvances()[0];
	// Integer division, so perLine is the count of whole W advances in 780 pixels; the text is
	// three longer, so the remainder of exactly 3 starts a second line.
	const int32 perLine = 780 / w;
	print.add(String(size_t(perLine + 3), U'W'));
	EXPECT_EQ(print.getLinesForTest(), (Array<String>{String(size_t(perLine), U'W'), String(3, U'W')}));
}

TEST_F(PrintTest, AFullOverlayScrollsAndDrawsTwentyPixelsHigher)
{
	print.add(U"x");
	engine.renderer().draws.clear();
	print.draw();
	// One glyph gives one white quad.
	ASSERT_EQ(whiteTops().size(), 1u);
	const float firstTop = whiteTops()[0];
	// The shadow is drawn first, 0.85 pixels right of and below the white glyph, which is the last
	// draw.
	const auto shadow = engine.renderer().draws.front();
	EXPECT_EQ(shadow.colors.at(0), (Float4{0, 0, 0, 1}));
	EXPECT_NEAR(shadow.rect.top - firstTop, 0.85, 1e-4);
	EXPECT_NEAR(shadow.rect.left - engine.renderer().draws.back().rect.left, 0.85, 1e-4);

	// With the first x this makes 25 lines, the overlay's line count, which is what shifts drawing
	// up.
	for (int i = 1; i < 25; ++i)
	{
		print.add(U"x");
	}
	engine.renderer().draws.clear();
	print.draw();
	auto tops = whiteTops();
	ASSERT_EQ(tops.size(), 25u);
	EXPECT_FLOAT_EQ(tops[0], firstTop - 20);
	// Lines are 24 pixels apart, so the 25th top is firstTop - 20 + 24 * 24 = firstTop + 556.
	EXPECT_FLOAT_EQ(tops[24], firstTop - 20 + 24 * 24);

	// A 26th line drops the oldest, keeping 25 with the newest last.
	print.add(U"y");
	const auto lines = print.getLinesForTest();
	ASSERT_EQ(lines.size(), 25u);
	EXPECT_EQ(lines.back(), String{U"y"});

	print.clear();
	EXPECT_TRUE(print.getLinesForTest().isEmpty());
	engine.renderer().draws.clear();
	print.draw();
	EXPECT_TRUE(engine.renderer().draws.empty());
	print.add(U"z");
	print.draw();
	EXPECT_EQ(whiteTops().size(), 1u);
}

TEST_F(PrintTest, EditingTextIsDrawnInBlackAtTheTopLeft)
{
	print.setEditingText(U"かな");
	print.draw();
	// Two glyphs, two quads: the editing text has no shadow.
	ASSERT_EQ(engine.renderer().draws.size(), 2u);
	const Font font{16, Typeface::Medium};
	for (const auto& d : engine.renderer().draws)
	{
		EXPECT_EQ(d.colors.at(0), (Float4{0, 0, 0, 1}));
	}
	const auto glyphs = font.getGlyphs(U"か");
	// The first glyph sits at (1, 1) plus its own offset.
	EXPECT_FLOAT_EQ(engine.renderer().draws[0].rect.left, 1.0f + glyphs[0].offset.x);
	EXPECT_FLOAT_EQ(engine.renderer().draws[0].rect.top, 1.0f + glyphs[0].offset.y);
	print.setEditingText(U"");
	engine.renderer().draws.clear();
	print.draw();
	EXPECT_TRUE(engine.renderer().draws.empty());
}

TEST(GUIComponent, DefaultFontAndColourWheel)
{
	test::FontEngine engine;
	IOrbakGUI& gui = *detail::Engine<IOrbakGUI>();
	EXPECT_EQ(gui.getDefaultFont().fontSize(), 20);
	EXPECT_EQ(gui.getDefaultFont().styleName(), String{U"Medium"});

	const Image wheel = detail::MakeColorWheelImage();
	ASSERT_EQ(wheel.size(), (Point{49, 49}));
	const auto hsv = [](const double h, const double s) { return HSV{h, s, 1.0}.toColor(); };
	// Pixel centres lie at x + 0.5 around a centre at 24 with radius 24: pixel (23, 23) is 0.5 *
	// sqrt(2) away, and (23, 0) is at offset (-0.5, -23.5), whose hue is atan(0.5 / 23.5) = 1.2188
	// degrees left of red.
	const double nearCentre = 0.5 / 24 * std::sqrt(2.0);
	const double topEdge = std::sqrt(0.5 * 0.5 + 23.5 * 23.5) / 24;
	const struct
	{
		int32 x, y;
		Color expected;
	} pixels[] = {
	    {0, 0, hsv(-45, 1)},       {48, 48, hsv(135, 1)},      {23, 23, hsv(-45, nearCentre)},
	    {24, 24, hsv(135, nearCentre)}, {23, 0, hsv(-1.2188, topEdge)}, {24, 0, hsv(1.2188, topEdge)},
	    {48, 23, hsv(88.8309, 1)}, {24, 48, hsv(178.83, 1)},
	};
	// Corners lie beyond the radius and expect saturation 1, so saturation is capped there; (48,
	// 23) at offset (24.5, -0.5) gives hue 90 - 1.169 = 88.83.
	for (const auto& p : pixels)
	{
		const Color c = wheel(p.x, p.y);
		// One unit per channel allows for rounding.
		EXPECT_NEAR(c.r, p.expected.r, 1) << p.x << ", " << p.y;
		EXPECT_NEAR(c.g, p.expected.g, 1) << p.x << ", " << p.y;
		EXPECT_NEAR(c.b, p.expected.b, 1) << p.x << ", " << p.y;
		EXPECT_EQ(c.a, 255);
	}
	// The pixels left and right of the top centre lean to opposite sides of red.
	EXPECT_GT(wheel(23, 0).b, wheel(23, 0).g);
	EXPECT_GT(wheel(24, 0).g, wheel(24, 0).b);

	const Texture& first = gui.getColorWheelTexture();
	EXPECT_EQ(first.size(), (Point{49, 49}));
	// The texture is made once and the same object comes back on later calls.
	EXPECT_EQ(&gui.getColorWheelTexture(), &first);
	EXPECT_EQ(gui.getColorWheelTexture().id(), first.id());
}
