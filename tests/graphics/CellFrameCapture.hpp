#pragma once
// Runs a one-frame cell program in a folder of its own and loads the frame it captured there.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "CellFrame.hpp"
#include "GraphicsTestSupport.hpp"
#include "foundation/Unicode.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "support/Subprocess.hpp"

namespace orbtest::cell_frame
{
	// The empty image when the program failed or saved nothing (the failures are reported).
	inline orb::Image RunAndLoadCapture(const std::string& program, const char* captureFile, const int timeoutSeconds)
	{
		namespace fs = std::filesystem;
		const fs::path dir = fs::temp_directory_path() / ("orb_" + program + "_" + std::to_string(::getpid()));
		fs::remove_all(dir);
		fs::create_directories(dir);
		const auto result =
		    orbtest::RunProgram(std::string{ORB_PROGRAM_DIR} + "/" + program, {}, timeoutSeconds, dir.string());
		EXPECT_EQ(result.exitCode, 0) << result.err;
		EXPECT_NE(result.out.find("CAPTURED\n"), std::string::npos) << result.out << result.err;
		const fs::path capture = dir / captureFile;
		EXPECT_TRUE(fs::exists(capture)) << result.out;

		orb::test::LoggedEngine engine;
		orb::detail::Engine<orb::IOrbakImageFormat>()->init();
		orb::Image image = fs::exists(capture) ? orb::Image{orb::Unicode::Widen(capture.string())} : orb::Image{};
		fs::remove_all(dir);
		EXPECT_EQ(image.width(), uint32_t(SceneWidth));
		EXPECT_EQ(image.height(), uint32_t(SceneHeight));
		return image;
	}
} // namespace orbtest::cell_frame
