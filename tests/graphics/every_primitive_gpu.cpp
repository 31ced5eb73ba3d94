// One frame with every primitive kind of the 2D renderer, drawn by prog_every_primitive and saved by the engine's
// screen capture: each cell shows its shape in its colours, and the background between the cells stays clear.
#include <gtest/gtest.h>
#include <string>
#include "CellFrameCapture.hpp"
#include "EveryPrimitive.hpp"

using namespace orb;
namespace ep = orbtest::every_primitive;

namespace
{
	void ExpectColor(const Image& image, int x, int y, const ep::RGB& expected, int tolerance, const std::string& where)
	{
		const Color c = image(x, y);
		EXPECT_NEAR(c.r, expected.r, tolerance) << where << ", red";
		EXPECT_NEAR(c.g, expected.g, tolerance) << where << ", green";
		EXPECT_NEAR(c.b, expected.b, tolerance) << where << ", blue";
	}
} // namespace

TEST(EveryPrimitive, OneFrameDrawsEachKindInItsCell)
{
	const Image image = orbtest::cell_frame::RunAndLoadCapture("prog_every_primitive", ep::CaptureFile, 60);
	ASSERT_EQ(image.width(), uint32{ep::SceneWidth});
	ASSERT_EQ(image.height(), uint32{ep::SceneHeight});

	for (const ep::Probe& p : ep::Probes())
	{
		ExpectColor(image, ep::CellLeft(p.cell) + p.x, ep::CellTop(p.cell) + p.y, p.expected, p.tolerance,
		            "cell " + std::to_string(p.cell) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "), " +
		                p.what);
	}
	// Every cell's margin, and the cells left over, show the background.
	for (int cell = 0; cell < 4 * ep::Columns; ++cell)
	{
		for (const auto& [x, y] : {std::pair{3, 3}, {96, 3}, {3, 96}, {96, 96}, {50, 3}, {3, 50}})
		{
			ExpectColor(image, ep::CellLeft(cell) + x, ep::CellTop(cell) + y, ep::Background, 0,
			            "margin of cell " + std::to_string(cell) + " (" + std::to_string(x) + ", " + std::to_string(y) +
			                ")");
		}
	}
	ExpectColor(image, 400, 500, ep::Background, 0, "below the cells");
}
