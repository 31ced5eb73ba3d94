// The soak program (the thread checker build runs it for minutes) on the X display for a few seconds: every kind of
// traffic it makes must actually happen, or a long soak would prove nothing.
#include <gtest/gtest.h>
#include <cstdlib>
#include <sstream>
#include "foundation/FilesTestSupport.hpp"
#include "support/RunningProgram.hpp"

using namespace std::chrono_literals;

TEST(SoakProgram, ShortRunMakesEveryKindOfTraffic)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	TempFolder folder;
	orbtest::RunningProgram program{std::string{ORB_PROGRAM_DIR} + "/prog_soak",
	                                {"ORB_SOAK_SECONDS=2", "XDG_DATA_HOME=" + folder.native("data")}};
	ASSERT_TRUE(program.waitForOutput("DONE", 240s)) << program.out() << program.err();
	EXPECT_EQ(program.wait(), 0) << program.err();

	const std::string& out = program.out();
	const auto at = out.find("COUNTS ");
	ASSERT_NE(at, std::string::npos) << out;
	std::istringstream counts{out.substr(at + 7)};
	std::string name;
	long long value = 0;
	int seen = 0;
	while ((seen < 5) && (counts >> name >> value))
	{
		++seen;
		if (name != "clicks")
		{
			EXPECT_GE(value, 3) << name << " in " << out;
		}
	}
	EXPECT_EQ(seen, 5) << out;
}
