// Without a display a program ends at once through the engine's set-up failure, saying which display it could
// not open, on standard error and in its log; the offscreen driver runs a program only when SDL_VIDEODRIVER asks.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "support/RunningProgram.hpp"
#include "support/Subprocess.hpp"

namespace
{
	namespace fs = std::filesystem;

	std::string ReadLogs(const fs::path& dir)
	{
		std::stringstream text;
		for (const auto& entry : fs::directory_iterator{dir})
		{
			if (entry.path().string().ends_with("_log.html"))
			{
				text << std::ifstream{entry.path(), std::ios::binary}.rdbuf();
			}
		}
		return text.str();
	}
} // namespace

TEST(NoDisplay, AProgramEndsAtOnceNamingTheDisplayUnlessAnOffscreenDriverIsAsked)
{
	const std::string unserved = orbtest::UnservedDisplay();
	const std::string windowLoop = std::string{ORB_PROGRAM_DIR} + "/prog_window_loop";
	// SDL_VIDEODRIVER comes from the test's label and WAYLAND_DISPLAY from a desktop: gone unless the case sets them.
	const std::vector<std::string> base{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy",
	                                    "ORB_TEST_CASE=exit"};
	struct Case
	{
		const char* name;
		std::string program;
		std::vector<std::string> env;
		int exitCode;
		// On standard error and, for a failure, in the log (where quotes are escaped).
		std::string said;
		std::string logged;
	};
	const Case cases[] = {
	    {"game, DISPLAY unset", ORB_GAME_PATH, {"DISPLAY"}, -1, "No window can be opened: DISPLAY is not set",
	     "DISPLAY is not set"},
	    {"game, unserved display", ORB_GAME_PATH, {"DISPLAY=" + unserved}, -1,
	     "No window can be opened: the X display \"" + unserved + "\" could not be opened",
	     "the X display &quot;" + unserved + "&quot; could not be opened"},
	    {"engine program, DISPLAY unset", windowLoop, {"DISPLAY"}, -1, "No window can be opened: DISPLAY is not set",
	     "DISPLAY is not set"},
	    {"engine program, DISPLAY unset, SDL_VIDEODRIVER empty", windowLoop, {"DISPLAY", "SDL_VIDEODRIVER="}, -1,
	     "No window can be opened: DISPLAY is not set", "DISPLAY is not set"},
	    {"engine program, unserved display", windowLoop, {"DISPLAY=" + unserved}, -1,
	     "No window can be opened: the X display \"" + unserved + "\" could not be opened",
	     "the X display &quot;" + unserved + "&quot; could not be opened"},
	    {"engine program, DISPLAY unset, unserved Wayland display",
	     windowLoop,
	     {"DISPLAY", "WAYLAND_DISPLAY=orb-unserved-wayland"},
	     -1,
	     "No window can be opened: DISPLAY is not set, nor the Wayland display \"orb-unserved-wayland\"",
	     "DISPLAY is not set, nor the Wayland display &quot;orb-unserved-wayland&quot;"},
	    {"engine program, X asked without a display",
	     windowLoop,
	     {"DISPLAY", "SDL_VIDEODRIVER=x11"},
	     -1,
	     "No window can be opened: DISPLAY is not set (SDL_VIDEODRIVER=x11: ",
	     "DISPLAY is not set"},
	    {"engine program, offscreen asked without a display",
	     windowLoop,
	     {"DISPLAY", "SDL_VIDEODRIVER=offscreen", "LIBGL_ALWAYS_SOFTWARE=1", "MESA_GL_VERSION_OVERRIDE=3.3",
	      "MESA_GLSL_VERSION_OVERRIDE=330"},
	     0,
	     "CWindow initialized",
	     {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		const fs::path dir = fs::temp_directory_path() / ("orb_no_display_" + std::to_string(getpid()));
		fs::remove_all(dir);
		fs::create_directories(dir);
		std::vector<std::string> env = base;
		env.insert(env.end(), c.env.begin(), c.env.end());
		// Far above the fraction of a second a failed start takes; a program running without a window is killed.
		const orbtest::ProcessResult r = orbtest::RunProgram(c.program, env, 60, dir.string());
		EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
		EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
		if (c.exitCode != 0)
		{
			EXPECT_NE(ReadLogs(dir).find(c.logged), std::string::npos);
			EXPECT_EQ(r.err.find("CWindow initialized"), std::string::npos) << r.err;
		}
		else
		{
			EXPECT_NE(r.out.find("FIRST_FRAME"), std::string::npos) << r.out << r.err;
		}
		fs::remove_all(dir);
	}
}
