// One frame with every primitive kind of the 2D renderer, drawn by prog_every_primitive and saved by the engine's
// screen capture: each cell shows its shape in its colours, and the background between the cells stays clear.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "EveryPrimitive.hpp"
#include "GraphicsTestSupport.hpp"
#include "foundation/Unicode.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "support/Subprocess.hpp"

using namespace orb;
namespace ep = orbtest::every_primitive;

namespace
{
	namespace fs = std::filesystem;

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
	const fs::path dir = fs::temp_directory_path() / ("orb_every_primitive_" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);
	const auto result =
	    orbtest::RunProgram(std::string{ORB_PROGRAM_DIR} + "/prog_every_primitive", {}, 120, dir.string());
	EXPECT_EQ(result.exitCode, 0) << result.err;
	EXPECT_NE(result.out.find("CAPTURED\n"), std::string::npos) << result.out << result.err;
	const fs::path capture = dir / ep::CaptureFile;
	ASSERT_TRUE(fs::exists(capture)) << result.out;

	test::LoggedEngine engine;
	detail::Engine<IOrbakImageFormat>()->init();
	const Image image{Unicode::Widen(capture.string())};
	fs::remove_all(dir);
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
