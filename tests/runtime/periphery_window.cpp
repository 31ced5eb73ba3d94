// The periphery on the X display: a JSON file round trip, an effect list run to its end, an image saved
// through the (fake) save dialog, a toast on a private bus whose second button comes back, and the licence
// page written and opened once while F1 is held.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "foundation/FilesTestSupport.hpp"
#include "support/FakeDialog.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/RunningProgram.hpp"
#include "support/WaitFor.hpp"

using namespace std::chrono_literals;

namespace
{
	// ORB_PROGRAM_DIR is set by the build.
	const std::string PeripheryProgram = std::string{ORB_PROGRAM_DIR} + "/prog_periphery";

	std::string Read(const std::string& path)
	{
		std::ifstream in{path, std::ios::binary};
		return {std::istreambuf_iterator<char>{in}, {}};
	}
} // namespace

TEST(Periphery, WholeRun)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	TempFolder folder;
	orbtest::PrivateSessionBus bus;
	ASSERT_FALSE(bus.address().empty());
	orbtest::FakeNotificationServer server{bus.address()};
	ASSERT_TRUE(server.own());
	// The fake dialog sits in folder "bin" with its answer set in advance. Its directory goes
	// first on the program's PATH.
	orbtest::FakeDialog dialog{folder.native("bin")};
	dialog.answer(folder.native("picture"), 0);

	const std::string title = "Orbak periphery test " + std::to_string(::getpid());
	const char* path = std::getenv("PATH");
	// The title lets the window be found later. XDG_DATA_HOME decides where the licence page is
	// written. A fixed PATH is used when PATH is unset.
	orbtest::RunningProgram program{PeripheryProgram,
	                                {"ORB_TEST_TITLE=" + title, "ORB_TEST_JSON=" + folder.native("round.json"),
	                                 "XDG_DATA_HOME=" + folder.native("data"),
	                                 "PATH=" + dialog.dir().string() + ":" + (path ? path : "/usr/bin:/bin")}};

	// Each wait gives the program up to 60 s to print the next marker line, and the markers are
	// awaited in this order.
	ASSERT_TRUE(program.waitForOutput("JSON_OK", 60s)) << program.out() << program.err();
	// The JSON file is expected to start with a UTF-8 byte order mark and to use CRLF line ends
	// with two-space indents.
	EXPECT_TRUE(Read(folder.native("round.json")).starts_with("\xEF\xBB\xBF{\r\n  \"name\": \"periphery ✓\",\r\n"));
	ASSERT_TRUE(program.waitForOutput("EFFECTS_DONE several calls", 60s)) << program.out();
	ASSERT_TRUE(program.waitForOutput("IMAGE_SAVED", 60s)) << program.out();
	// The answer "picture" comes back saved as picture.png, starting with the PNG signature.
	EXPECT_TRUE(Read(folder.native("picture.png")).starts_with("\x89PNG\r\n"));
	EXPECT_EQ(dialog.arguments().at(1), "--save");

	ASSERT_TRUE(program.waitForOutput("TOAST_SHOWN", 60s)) << program.out();
	ASSERT_TRUE(orbtest::WaitFor([&] { return !server.received().empty(); }));
	EXPECT_EQ(server.received().back().summary, "Periphery");
	// Invoking "action-1" on the last notification is reported as "TOAST_ACTIVATED 1".
	server.invokeAction(server.received().back().id, "action-1");
	ASSERT_TRUE(program.waitForOutput("TOAST_ACTIVATED 1", 60s)) << program.out();

	ASSERT_TRUE(program.waitForOutput("PRESS_F1", 60s)) << program.out();
	const std::string window = orbtest::FindWindow(title, true, 60s);
	ASSERT_FALSE(window.empty());
	// F1 stays down until the program reports one launch. The count is still 1 after release, so
	// holding the key did not open the page again.
	orbtest::Xdotool({"keydown", "--window", window, "F1"});
	ASSERT_TRUE(program.waitForOutput("HELD launches=1", 60s)) << program.out() << program.err();
	orbtest::Xdotool({"keyup", "--window", window, "F1"});
	ASSERT_TRUE(program.waitForOutput("RELEASED launches=1", 60s)) << program.out();
	EXPECT_EQ(program.wait(60s), 0) << program.err();
	// The processor's four set-up lines; the values are this machine's.
	for (const char* line : {"[info] ℹ️ CPU vendor: ", "[info] ℹ️ CPU name: ", "[info] ℹ️ Instruction set extensions: SSE",
	                         "[info] ℹ️ CCPU initialized\n"})
	{
		// Only the fixed prefixes are searched, since the values after them vary.
		EXPECT_NE(program.err().find(line), std::string::npos) << line << "\n" << program.err();
	}

	const std::string page = folder.native("data/Orbak/0.4.3/Licenses.html");
	// The program prints the page it opens on a LAUNCH line.
	EXPECT_NE(program.out().find("LAUNCH " + page + "\n"), std::string::npos) << program.out();
	const std::string text = Read(page);
	for (const char* present : {"Orbak Engine", "Simple DirectMedia Layer", "libepoxy", "Boost", "kissfft", "M PLUS 1",
	                            "General MIDI bank", "FFmpeg", "espeak-ng", "libnotify", "RapidJSON"})
	{
		// Each entry appears as a line of its own right after a c0 div with CRLF; the absent names
		// are checked against the same pattern.
		EXPECT_NE(text.find(std::string{"<div class=\"c0\">\r\n"} + present + "\r\n"), std::string::npos) << present;
	}
	for (const char* absent : {"WinToast", "DirectXMath", "DXUT", "pffft", "Earcut", "msdfgen", "lbpcascade animeface"})
	{
		EXPECT_EQ(text.find(std::string{"<div class=\"c0\">\r\n"} + absent + "\r\n"), std::string::npos) << absent;
	}
}
