/*
 * Runs the painting program as a child process inside a temporary directory, then checks what it
 * printed and the PNG it saved. The printed outline area must lie within one percent of the disc's
 * pixel count, and the single detected face must sit near where the fixture was placed. The saved
 * image is then sampled at fixed probe points, and its 5-pixel margin must be opaque white
 * throughout. A fatal assertion returns before the final cleanup, so a failing run leaves its
 * directory behind.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include "ImageTestSupport.hpp"
#include "PaintTestSupport.hpp"
#include "support/Subprocess.hpp"

using namespace orb;
namespace fs = std::filesystem;

namespace
{
	const std::string ImagePaintingProgram = std::string{ORB_PROGRAM_DIR} + "/prog_image_painting";
}

TEST(ImagePaintingProgram, PaintsOutlinesDetectsAndSaves)
{
	// The process id in the name keeps concurrent test processes apart; the directory is emptied
	// first so files left by an earlier run with the same id cannot be mistaken for fresh output.
	const fs::path dir = fs::temp_directory_path() / ("orb_painting_" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);
	const fs::path png = dir / "painted.png";
	// XDG_DATA_HOME points into the temporary directory, so anything the program keeps under its
	// data home is removed along with the directory.
	const orbtest::ProcessResult run = orbtest::RunProgram(
	    ImagePaintingProgram, {"ORB_TEST_OUTPUT=" + png.string(), "XDG_DATA_HOME=" + (dir / "data").string()}, 120,
	    dir.string());
	ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
	EXPECT_NE(run.err.find("[info] ℹ️ CObjectDetection initialized\n"), std::string::npos) << run.err;
	EXPECT_NE(run.out.find("saved\n"), std::string::npos) << run.out;

	// The outline of a 100-pixel disc against its pixel count.
	std::smatch m;
	ASSERT_TRUE(std::regex_search(run.out, m, std::regex{R"(area ([0-9.]+) pixels ([0-9]+))"})) << run.out;
	const double area = std::stod(m[1]), pixels = std::stod(m[2]);
	EXPECT_NEAR(area, pixels, pixels * 0.01);

	// One face, where the fixture was put: 136 x 128 emoji in a 64-pixel white border at (360, 200).
	ASSERT_TRUE(std::regex_search(run.out, m, std::regex{R"(faces 1\nface (-?\d+) (-?\d+) (\d+) (\d+))"})) << run.out;
	const int x = std::stoi(m[1]), y = std::stoi(m[2]), w = std::stoi(m[3]), h = std::stoi(m[4]);
	// Expected centre x is 360 + 64 + 136 / 2 = 492 and centre y is 200 + 64 + 128 / 2 = 328, each
	// with a 15-pixel tolerance.
	EXPECT_NEAR(x + w / 2, 360 + 64 + 68, 15);
	EXPECT_NEAR(y + h / 2, 200 + 64 + 64, 15);
	EXPECT_NEAR(w, 100, 30);
	EXPECT_NEAR(h, 100, 30);

	std::ifstream in{png, std::ios::binary};
	const test::Bytes bytes{std::istreambuf_iterator<char>{in}, {}};
	const Image image = test::Decode(ImageFormat_PNG{}, bytes);
	ASSERT_EQ(image.size(), (Point{640, 480}));

	struct Probe
	{
		const char* what;
		Point at;
		Color expected;
	};
	// The expected colours follow from the program's colours over white; for example, the
	// half-alpha paint of (200, 100, 50) gives 255 - 55 * 128 / 255 ≈ 227 for red, the grey tint
	// of 128 gives 200 * 128 / 255 ≈ 100, and Red at alpha 128 leaves green at 127.
	const Probe probes[] = {
	    {"image overwritten under a grey tint", {20, 20}, {100, 50, 25, 255}},
	    {"image painted at half alpha", {70, 20}, {227, 177, 152, 255}},
	    {"point painted", {120, 20}, {255, 127, 127, 255}},
	    {"point overwritten", {120, 80}, {10, 200, 30, 255}},
	    {"circle overwritten, centre", {200, 60}, {0, 0, 255, 255}},
	    {"circle painted, centre", {260, 30}, {255, 127, 127, 255}},
	    {"ellipse overwritten, centre", {360, 90}, {10, 200, 30, 255}},
	    {"rectangle overwritten", {30, 310}, {10, 200, 30, 255}},
	    {"rectangle painted", {80, 310}, {255, 127, 127, 255}},
	    {"rectangle frame, top band", {30, 339}, {250, 150, 0, 255}},
	    {"inside the frame", {40, 355}, {255, 255, 255, 255}},
	    {"round rectangle overwritten, centre", {160, 370}, {10, 200, 30, 255}},
	    {"polygon painted, centre", {300, 345}, {255, 127, 127, 255}},
	    {"triangle overwritten", {415, 85}, {10, 200, 30, 255}},
	    {"quad overwritten", {520, 90}, {10, 200, 30, 255}},
	    {"face fixture border", {370, 210}, {255, 255, 255, 255}},
	};
	for (const auto& p : probes)
	{
		EXPECT_EQ(image[p.at], p.expected) << p.what;
	}
	// Nothing is drawn in a 5-pixel margin around the image.
	for (uint32 y = 0; y < 480; ++y)
	{
		for (uint32 x = 0; x < 640; ++x)
		{
			// ASSERT stops at the first bad margin pixel, so a broken margin reports one line
			// instead of thousands.
			if ((x < 5) || (y < 5) || (x >= 635) || (y >= 475))
			{
				ASSERT_EQ(image(x, y), (Color{255, 255, 255, 255})) << "margin at " << x << ", " << y;
			}
		}
	}
	fs::remove_all(dir);
}
