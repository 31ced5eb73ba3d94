// One frame with every draw form of the shapes, drawn by prog_every_shape and saved by the engine's screen
// capture: each cell shows its shape in its colour, holes and margins show the background, and drop shadows fade
// from the shape outward.
#include <gtest/gtest.h>
#include <string>
#include "graphics/CellFrameCapture.hpp"
#include "shapes/EveryShape.hpp"

using namespace orb;
namespace es = orbtest::every_shape;

namespace
{
	std::string Where(int cell, int x, int y, const char* what)
	{
		return "cell " + std::to_string(cell) + " (" + std::to_string(x) + ", " + std::to_string(y) + "), " + what;
	}

	void ExpectColor(const Color c, const es::RGB& want, int tolerance, const std::string& where)
	{
		EXPECT_NEAR(c.r, want.r, tolerance) << where << ", red";
		EXPECT_NEAR(c.g, want.g, tolerance) << where << ", green";
		EXPECT_NEAR(c.b, want.b, tolerance) << where << ", blue";
	}

	void ExpectBetween(const Color c, const es::RGB& a, const es::RGB& b, const std::string& where)
	{
		const auto within = [](int v, int x, int y) { return v >= std::min(x, y) - 2 && v <= std::max(x, y) + 2; };
		EXPECT_TRUE(within(c.r, a.r, b.r) && within(c.g, a.g, b.g) && within(c.b, a.b, b.b))
		    << where << ": " << int(c.r) << ", " << int(c.g) << ", " << int(c.b);
		EXPECT_FALSE(c.r == es::Background.r && c.g == es::Background.g && c.b == es::Background.b) << where;
	}

	int Brightness(const Color c)
	{
		return c.r + c.g + c.b;
	}
} // namespace

TEST(EveryShape, OneFrameDrawsEachFormInItsCell)
{
	const Image image = orbtest::cell_frame::RunAndLoadCapture("prog_every_shape", es::CaptureFile, 120);
	ASSERT_EQ(image.width(), uint32{es::SceneWidth});
	ASSERT_EQ(image.height(), uint32{es::SceneHeight});

	for (const es::Probe& p : es::Probes())
	{
		const Color c = image(es::CellLeft(p.cell) + p.x, es::CellTop(p.cell) + p.y);
		const std::string where = Where(p.cell, p.x, p.y, p.what);
		switch (p.expect)
		{
		case es::Expect::Primary: ExpectColor(c, es::Primary(p.cell), 2, where); break;
		case es::Expect::Secondary: ExpectColor(c, es::Secondary(p.cell), 2, where); break;
		case es::Expect::Background: ExpectColor(c, es::Background, 0, where); break;
		case es::Expect::Between: ExpectBetween(c, es::Primary(p.cell), es::Secondary(p.cell), where); break;
		}
	}

	// Shadows: darker than the background beside the shape, fading outward to the background.
	for (const es::ShadowProbe& s : es::ShadowProbes())
	{
		const int left = es::CellLeft(s.cell), top = es::CellTop(s.cell);
		const Color nearPixel = image(left + s.nearX, top + s.y), mid = image(left + s.midX, top + s.y),
		            far = image(left + s.farX, top + s.y);
		const std::string where = "shadow of cell " + std::to_string(s.cell);
		EXPECT_LT(Brightness(nearPixel), Brightness(mid)) << where;
		EXPECT_LT(Brightness(mid), Brightness(far)) << where;
		ExpectColor(far, es::Background, 0, where + ", far out");
	}

	// The corners of every cell lie outside its shape (and its shadow).
	for (int cell = 0; cell < es::CellCount; ++cell)
	{
		for (const auto& [x, y] : {std::pair{3, 3}, {96, 3}, {3, 96}, {96, 96}})
		{
			ExpectColor(image(es::CellLeft(cell) + x, es::CellTop(cell) + y), es::Background, 0,
			            Where(cell, x, y, "margin"));
		}
	}
	ExpectColor(image(750, 550), es::Background, 0, "past the last cell");
}
