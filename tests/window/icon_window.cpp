// The engine's window carries the engine's icon on the X display: _NET_WM_ICON holds the largest image of
// icon group 100, pixel for pixel.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <unistd.h>
#include <sys/wait.h>
#include "platform/user32/Icon.hpp"
#include "platform/user32/User32.hpp"
#include "support/ReapChild.hpp"
#include "support/RunningProgram.hpp"
#include "support/Subprocess.hpp"

using namespace std::chrono_literals;

namespace
{
	// The window's _NET_WM_ICON as numbers (width, height, then ARGB pixels); empty when it has none.
	std::vector<std::uint32_t> NetWmIcon(const std::string& window)
	{
		int out = -1, err = -1;
		// xprop prints every 32-bit value of the property in decimal after its name. The -len
		// value keeps it from cutting off a large icon. Its error pipe is closed unread at once.
		const int pid = orbtest::SpawnProgram(
		    "xprop",
		    {"-id", window, "-len", "1000000", "-notype", "-f", "_NET_WM_ICON", "32c", " $0+\n", "_NET_WM_ICON"}, {},
		    {}, out, err);
		if (pid < 0)
		{
			return {};
		}
		close(err);
		std::string text;
		char buffer[65536];
		for (ssize_t n; (n = read(out, buffer, sizeof(buffer))) > 0;)
		{
			text.append(buffer, static_cast<std::size_t>(n));
		}
		close(out);
		// The child is reaped only once its output is drained to the end.
		orbtest::ReapChild(pid);
		// "_NET_WM_ICON 256, 256, 4278190080, ..." or "_NET_WM_ICON:  not found."
		std::vector<std::uint32_t> values;
		// Skipping the property's name leaves tokens such as "256," or, when there is no icon, ":"
		// and "not" from ":  not found.".
		std::istringstream in{text.substr(std::min(text.size(), std::string{"_NET_WM_ICON"}.size()))};
		for (std::string token; in >> token;)
		{
			char* end = nullptr;
			// In base 10, strtoul stops at the trailing comma. A token with no digits, like ":",
			// ends the parse with an empty result.
			const unsigned long value = std::strtoul(token.c_str(), &end, 10);
			if (end == token.c_str())
			{
				return {};
			}
			values.push_back(static_cast<std::uint32_t>(value));
		}
		return values;
	}
} // namespace

TEST(WindowIconOnDisplay, WindowCarriesTheLargestIconImage)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	// The test takes the last image of icon group 100 from its own module as the one the window
	// should carry.
	const auto* images = orb::platform::GetIconImages(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100)));
	ASSERT_NE(images, nullptr);
	const orb::platform::IconImage& largest = images->back();

	const std::string title = "Orbak icon test " + std::to_string(getpid());
	orbtest::RunningProgram program{std::string{ORB_PROGRAM_DIR} + "/prog_window_loop",
	                                {"ORB_TEST_CASE=loop", "ORB_TEST_TITLE=" + title}};
	ASSERT_TRUE(program.waitForOutput("FIRST_FRAME")) << program.err();
	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty());

	const std::vector<std::uint32_t> icon = NetWmIcon(window);
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();

	ASSERT_GE(icon.size(), 2u);
	EXPECT_EQ(icon[0], static_cast<std::uint32_t>(largest.size));
	EXPECT_EQ(icon[1], static_cast<std::uint32_t>(largest.size));
	// After width and height come size × size pixels, one value each.
	ASSERT_EQ(icon.size(), 2 + static_cast<std::size_t>(largest.size) * largest.size);
	std::size_t differing = 0;
	for (std::size_t i = 0; i + 2 < icon.size(); ++i)
	{
		const std::uint8_t* p = &largest.rgba[i * 4];
		// The rgba bytes R, G, B, A become one ARGB value. For example, bytes 0x11, 0x22, 0x33,
		// 0xFF give 0xFF112233.
		const std::uint32_t argb = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
		// Counting mismatches gives one failure for the whole image rather than one per pixel.
		differing += (icon[i + 2] != argb);
	}
	// For size 256, the middle pixel is at index 2 + 128 × 256 + 128.
	EXPECT_EQ(differing, 0u);
	// The middle of the picture is opaque.
	EXPECT_EQ(icon[2 + (largest.size / 2) * largest.size + largest.size / 2] >> 24, 0xFFu);
}
