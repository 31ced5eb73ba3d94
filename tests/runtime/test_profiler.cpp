/*
 * Tests CProfiler with a clock the test moves by hand and a message-box hook that collects every
 * box. The profiler reads time through the function given to its constructor, so AtMillisec sets
 * what the next endFrame sees. The cases cover the frames-per-second window, draw statistics per
 * frame, the asset-churn check that makes endFrame fail after thirty churning frames in a row, the
 * Profiler facade routed through the engine, and the short statistics text.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "RuntimeTestSupport.hpp"
#include "platform/user32/MessageBox.hpp"
#include "runtime/CProfiler.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Profiler.hpp"

using namespace orb;

namespace
{
	// Shared by every profiler in a test; SetUp resets it so each test starts at time zero.
	uint64 g_nowMicrosec = 0;
	uint64 FakeClock()
	{
		return g_nowMicrosec;
	}

	void AtMillisec(const uint64 ms)
	{
		// The clock counts microseconds, while the tests work in milliseconds.
		g_nowMicrosec = ms * 1000;
	}

	struct Box
	{
		std::string caption, text;
		UINT flags;
	};

	// Each test runs in a temporary directory, so a log file made by an error entry can be checked
	// through logPath().
	class ProfilerTest : public test::InTempDirectory
	{
	protected:
		void SetUp() override
		{
			// The base SetUp runs first and the base TearDown last, so the directory outlives the
			// hook.
			InTempDirectory::SetUp();
			g_nowMicrosec = 0;
			platform::SetMessageBoxHook(
			    [this](const std::string& caption, const std::string& text, const UINT flags)
			    {
				    boxes.push_back({caption, text, flags});
				    return IDOK;
			    });
		}

		void TearDown() override
		{
			platform::SetMessageBoxHook(nullptr);
			InTempDirectory::TearDown();
		}

		// One frame in which assets were created and, optionally, released.
		static bool ChurnFrame(CProfiler& profiler, const bool release = true)
		{
			profiler.reportAssetCreation();
			if (release)
			{
				profiler.reportAssetRelease();
			}
			return profiler.endFrame();
		}

		std::vector<Box> boxes;
	};

	constexpr char ChurnText[] = "🔥 Assets have been created and released every frame. Set "
	                             "Profiler::EnableAssetCreationWarning(false) to suppress this assertion.";
} // namespace

TEST_F(ProfilerTest, FPSCountsTheFramesOfEachOneSecondWindow)
{
	CProfiler profiler{FakeClock};
	profiler.init();
	// Until the first one-second window closes, getFPS reports 1.
	EXPECT_EQ(profiler.getFPS(), 1);

	for (uint64 ms = 100; ms < 1000; ms += 100)
	{
		AtMillisec(ms);
		ASSERT_TRUE(profiler.endFrame());
		EXPECT_EQ(profiler.getFPS(), 1) << "the first window is still open at " << ms << " ms";
	}

	AtMillisec(1000); // closes the window of 9 frames and opens the next with this one
	ASSERT_TRUE(profiler.endFrame());
	EXPECT_EQ(profiler.getFPS(), 9);

	// 1999 ms still falls in the window opened at 1000; at 2000 it closes with the frames at 1000
	// and 1999, giving 2.
	AtMillisec(1999);
	ASSERT_TRUE(profiler.endFrame());
	EXPECT_EQ(profiler.getFPS(), 9);
	AtMillisec(2000);
	ASSERT_TRUE(profiler.endFrame());
	EXPECT_EQ(profiler.getFPS(), 2);
}

TEST_F(ProfilerTest, FPSStaysOneWhileTheStopwatchWasNeverStarted)
{
	// Without init the stopwatch never runs, so no window closes and FPS keeps its starting 1 even
	// after five seconds.
	CProfiler profiler{FakeClock};
	for (uint64 ms = 0; ms < 5000; ms += 500)
	{
		AtMillisec(ms);
		ASSERT_TRUE(profiler.endFrame());
	}
	EXPECT_EQ(profiler.getFPS(), 1);
}

TEST_F(ProfilerTest, StatisticsAreThoseOfTheLastFinishedFrame)
{
	CProfiler profiler{FakeClock};
	// Calls and triangles add up within a frame (2+1 calls, 10+4 triangles), but getStatistics
	// shows them only after endFrame.
	profiler.reportDrawcalls(2, 10);
	profiler.reportDrawcalls(1, 4);
	EXPECT_EQ(profiler.getStatistics().drawCalls, 0u) << "the frame is not finished yet";
	ASSERT_TRUE(profiler.endFrame());
	EXPECT_EQ(profiler.getStatistics().drawCalls, 3u);
	EXPECT_EQ(profiler.getStatistics().triangleCount, 14u);

	// Counters start again from zero at every frame.
	ASSERT_TRUE(profiler.endFrame()); // nothing drawn
	EXPECT_EQ(profiler.getStatistics().drawCalls, 0u);
	EXPECT_EQ(profiler.getStatistics().triangleCount, 0u);
}

TEST_F(ProfilerTest, AssetChurnInThirtyFramesInARowEndsTheApplication)
{
	test::DebugCapture capture;
	{
		// Scoped so the engine is shut down before the box, debugger-output and log-file checks
		// below.
		EngineContext engine;
		CProfiler profiler{FakeClock};
		// Frames 1 to 29 churn with no effect; the 30th ChurnFrame makes endFrame return false and
		// shows the single box.
		for (int frame = 1; frame < 30; ++frame)
		{
			ASSERT_TRUE(ChurnFrame(profiler)) << "frame " << frame;
		}
		EXPECT_TRUE(boxes.empty());
		EXPECT_FALSE(ChurnFrame(profiler));
	}
	ASSERT_EQ(boxes.size(), 1u);
	EXPECT_EQ(boxes[0].caption, "Asset creation report");
	EXPECT_EQ(boxes[0].text, ChurnText);
	EXPECT_EQ(boxes[0].flags, MB_ICONERROR | MB_OK);
	EXPECT_NE(capture.text.find(std::string{": [error] "} + ChurnText + "\n"), std::string::npos);
	EXPECT_TRUE(std::filesystem::exists(logPath())) << "the error entry makes the log file";
}

TEST_F(ProfilerTest, AFrameWithoutReleasesStartsTheCountAgain)
{
	CProfiler profiler{FakeClock};
	for (int frame = 1; frame < 30; ++frame)
	{
		ASSERT_TRUE(ChurnFrame(profiler));
	}
	// A frame that creates without releasing resets the run, so 29 more churning frames pass and
	// only the next one fails.
	ASSERT_TRUE(ChurnFrame(profiler, false));
	for (int frame = 1; frame < 30; ++frame)
	{
		ASSERT_TRUE(ChurnFrame(profiler)) << "frame " << frame << " after the quiet one";
	}
	EXPECT_TRUE(boxes.empty());
	EXPECT_FALSE(ChurnFrame(profiler));
}

TEST_F(ProfilerTest, DisabledWarningNeverFires)
{
	CProfiler profiler{FakeClock};
	profiler.setAssetCreationWarningEnabled(false);
	for (int frame = 0; frame < 100; ++frame)
	{
		ASSERT_TRUE(ChurnFrame(profiler));
	}
	EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfilerTest, FacadesReachTheEngineProfiler)
{
	// With no engine the facade reports 0 FPS and ignores asset reports.
	EXPECT_EQ(Profiler::FPS(), 0) << "no engine";
	Profiler::ReportAssetCreation(); // no engine: nothing happens

	EngineContext engine;
	EXPECT_EQ(Profiler::FPS(), 1);
	auto* profiler = detail::Engine<IOrbakProfiler>();
	// Thirty frames of reports, but endFrame runs only for the first 29, which leaves the 30th
	// frame's reports pending.
	for (int frame = 0; frame < 30; ++frame)
	{
		Profiler::ReportAssetCreation();
		Profiler::ReportAssetRelease();
		if (frame < 29)
		{
			ASSERT_TRUE(profiler->endFrame());
		}
	}
	// With the warning off, the 30th frame passes; after turning it back on, one more churning
	// frame fails, so the disabled frame did not reset the count.
	Profiler::EnableAssetCreationWarning(false);
	EXPECT_TRUE(profiler->endFrame());
	Profiler::EnableAssetCreationWarning(true);
	Profiler::ReportAssetCreation();
	Profiler::ReportAssetRelease();
	EXPECT_FALSE(profiler->endFrame());
}

TEST_F(ProfilerTest, SimpleStatisticsShowFPSWindowAndSceneSizes)
{
	CProfiler profiler{FakeClock};
	AtMillisec(0);
	profiler.init();
	for (uint64 ms = 100; ms <= 1000; ms += 100)
	{
		AtMillisec(ms);
		ASSERT_TRUE(profiler.endFrame());
	}
	// Without an engine there is no window and no scene to measure.
	EXPECT_EQ(profiler.getSimpleStatistics(), U"9 FPS | W 0x0 | S 0x0");
}
