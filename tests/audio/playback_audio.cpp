// The device's output, captured by SDL's disk driver while a program plays: every sound is found exact.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <csignal>
#include "support/RunningProgram.hpp"
#include "support/Subprocess.hpp"
#include "DiskCapture.hpp"

namespace
{
	const std::string AudioPlaybackProgram = std::string{ORB_PROGRAM_DIR} + "/prog_audio_playback";

	using orbtest::Frame;
	using orbtest::Group;
	using orbtest::ProgramEnv;

	// The program on XAudio2 2.8, and on 2.7 as on a system without "xaudio2_8.dll": the same sounds come out.
	struct On28
	{
		static constexpr const char* Version = "2.8";
		static constexpr const char* Backend = "CAudio_X28";
		static constexpr const char* Env = "ORBTEST_WITHOUT_XAUDIO2_8=0";
	};
	struct On27
	{
		static constexpr const char* Version = "2.7";
		static constexpr const char* Backend = "CAudio_X27";
		static constexpr const char* Env = "ORBTEST_WITHOUT_XAUDIO2_8=1";
	};

	template <class On> class PlaybackCapture : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			orbtest::DiskCapture capture = orbtest::RunCapturingAudio(AudioPlaybackProgram, {On::Env});
			s_result = std::move(capture.result);
			s_frames = std::move(capture.frames);
			// Sounds are apart by at least 0.2 s; the null tone crosses zero only for single frames.
			s_groups = orbtest::SoundingGroups(s_frames, 2400);
		}

		static int64_t RampIndex(const float v) { return std::llround(static_cast<double>(v) * 1048576.0) - 1; }

		// The group's frames are the ramp indices first, first + step, ... scaled by (l, -r).
		static void ExpectRamp(const Group& g, const int64_t count, const int64_t step, const float l, const float r)
		{
			ASSERT_EQ(static_cast<int64_t>(g.end - g.begin), count);
			for (int64_t k = 0; k < count; ++k)
			{
				const float v = static_cast<float>(k * step + 1) / 1048576.0f;
				const Frame& f = s_frames[g.begin + static_cast<size_t>(k)];
				ASSERT_EQ(f.left, v * l) << "frame " << k;
				ASSERT_EQ(f.right, -v * r) << "frame " << k;
			}
		}

		static inline orbtest::ProcessResult s_result;
		static inline std::vector<Frame> s_frames;
		static inline std::vector<Group> s_groups;
	};

	using Versions = ::testing::Types<On28, On27>;
	TYPED_TEST_SUITE(PlaybackCapture, Versions);
} // namespace

TYPED_TEST(PlaybackCapture, ProgramPlaysEverySoundOnTheDevice)
{
	const auto& result = TestFixture::s_result;
	EXPECT_EQ(result.exitCode, 0) << result.err;
	EXPECT_NE(result.out.find(std::string{"backend device on XAudio2 "} + TypeParam::Version), std::string::npos)
	    << result.out;
	EXPECT_NE(result.err.find(std::string{TypeParam::Backend} + " initialized"), std::string::npos) << result.err;
	EXPECT_NE(result.out.find("played"), std::string::npos) << result.out;
	ASSERT_EQ(TestFixture::s_groups.size(), 9u);
}

TYPED_TEST(PlaybackCapture, RampsComeOutExactAtTheirVolumesAndSpeeds)
{
	const auto& groups = TestFixture::s_groups;
	ASSERT_EQ(groups.size(), 9u);
	TestFixture::ExpectRamp(groups[0], 48000, 1, 1.0f, 1.0f); // contiguous across every refill
	TestFixture::ExpectRamp(groups[1], 9600, 1, 0.5f, 0.25f);
	TestFixture::ExpectRamp(groups[2], 4800, 2, 1.0f, 1.0f); // an octave up: every second frame
	for (size_t shot = 5; shot < 8; ++shot)
	{
		TestFixture::ExpectRamp(groups[shot], 2400, 1, 1.0f, 1.0f);
	}
}

TYPED_TEST(PlaybackCapture, FadeInFollowsTheSquareOfTime)
{
	const auto& frames = TestFixture::s_frames;
	ASSERT_EQ(TestFixture::s_groups.size(), 9u);
	const Group& g = TestFixture::s_groups[3];
	// Each new amplitude stands for a time on the (t / 1 s)^2 curve; it must reach the output within 100 ms of that
	// time, counted from the fade's start (the median offset). Amplitudes change at the worker's ticks, so only
	// the first frame of each step is measured. On a loaded machine the device's clock and the worker's drift apart
	// by tens of milliseconds; a linear curve misses by up to 250 ms.
	std::vector<double> lags;
	size_t full = 0;
	for (size_t i = g.begin; i < g.end && !full; ++i)
	{
		ASSERT_EQ(frames[i].left, frames[i].right);
		const double a = std::min(frames[i].left / 0.5, 1.0);
		full = (a == 1.0) ? i : 0;
		// Full volume comes at the first tick after the fade's end: a clamped value, not a point on the curve.
		if (!full && (i == g.begin || frames[i].left != frames[i - 1].left))
		{
			lags.push_back(static_cast<double>(i - g.begin) / 48000.0 - std::sqrt(a));
		}
	}
	ASSERT_GT(lags.size(), 20u); // about one step per 20 ms tick
	std::vector<double> sorted = lags;
	std::sort(sorted.begin(), sorted.end());
	const double median = sorted[sorted.size() / 2];
	for (size_t k = 0; k < lags.size(); ++k)
	{
		EXPECT_LT(std::fabs(lags[k] - median), 0.100) << "step " << k;
	}
	ASSERT_GT(full, g.begin);
	EXPECT_EQ(frames[g.end - 1].left, 0.5f);
}

TYPED_TEST(PlaybackCapture, LoopRepeatsAllButTheLastSample)
{
	ASSERT_EQ(TestFixture::s_groups.size(), 9u);
	const Group& g = TestFixture::s_groups[4];
	ASSERT_GT(g.end - g.begin, 479u * 10);
	for (size_t k = 0; k < g.end - g.begin; ++k)
	{
		ASSERT_EQ(TestFixture::RampIndex(TestFixture::s_frames[g.begin + k].left), static_cast<int64_t>(k % 479)) << k;
	}
}

TYPED_TEST(PlaybackCapture, NullSoundLastsHalfASecond)
{
	ASSERT_EQ(TestFixture::s_groups.size(), 9u);
	const Group& g = TestFixture::s_groups[8];
	EXPECT_NEAR(static_cast<double>(g.end - g.begin) / 48000.0, 0.5, 0.005);
}

// Every line on stderr is a log line ("<ms>: ..."): a box that could not be shown lands there as "caption: text".
bool OnlyLogLines(const std::string& err)
{
	size_t start = 0;
	while (start < err.size())
	{
		const size_t end = std::min(err.find('\n', start), err.size());
		const std::string line = err.substr(start, end - start);
		const size_t digits = line.find_first_not_of("0123456789");
		if (!line.empty() && (digits == 0 || digits == std::string::npos || line.compare(digits, 2, ": ") != 0))
		{
			ADD_FAILURE() << "not a log line: " << line;
			return false;
		}
		start = end + 1;
	}
	return true;
}

TEST(PlaybackWithoutDevice, GameAndPlaybackRunSilentlyWithoutABoxOrFailure)
{
	struct Case
	{
		const char* name;
		std::string path;
		// Said on stdout once the program runs; empty: the program runs until the desktop asks it to quit.
		const char* said;
	};
	const Case cases[] = {{"playback", AudioPlaybackProgram, "played"}, {"game", ORB_GAME_PATH, ""}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// No display: a box cannot appear on screen and its text falls through to stderr instead.
		auto env = ProgramEnv("SDL_AUDIODRIVER=bogus");
		env.push_back("DISPLAY=");
		orbtest::RunningProgram program{c.path, env};
		if (*c.said == '\0')
		{
			ASSERT_TRUE(orbtest::WaitUntil("the engine's set-up to complete", [&] {
				return program.hasEnded() || program.err().find("✅ Orbak engine setup completed") != std::string::npos;
			})) << program.err();
			// The desktop's quit request: the game's loop ends as on its close button.
			program.signal(SIGTERM);
		}
		EXPECT_EQ(program.wait(), 0) << program.err();
		EXPECT_NE(program.out().find(c.said), std::string::npos) << program.out();
		EXPECT_NE(program.err().find("✅ Orbak engine has terminated"), std::string::npos) << program.err();
		// The silent back-end writes no line of its own; the device's back-end would.
		EXPECT_EQ(program.err().find("CAudio_X28 initialized"), std::string::npos) << program.err();
		EXPECT_TRUE(OnlyLogLines(program.err()));
		for (const char* bad : {"[Application Error]", "Application Error", "Fail", "Error", "[error]", "[fail]"})
		{
			EXPECT_EQ(program.out().find(bad), std::string::npos) << bad;
			EXPECT_EQ(program.err().find(bad), std::string::npos) << bad;
		}
	}
}

TEST(PlaybackBeforeTheEngine, AudioMadeBeforeTheEngineShowsTheNoticeAndEndsWithMinusOne)
{
	const orbtest::ProcessResult result =
	    orbtest::RunProgram(std::string{ORB_PROGRAM_DIR} + "/prog_audio_before_engine",
	                         ProgramEnv("SDL_AUDIODRIVER=dummy"), 120);
	EXPECT_EQ(result.exitCode, -1) << result.err;
	EXPECT_NE(result.out.find("BOX[Application Error|`Audio` must be initialized after engine setup.|64]"),
	          std::string::npos)
	    << result.out;
	EXPECT_EQ(result.out.find("MAIN"), std::string::npos) << result.out;
}
