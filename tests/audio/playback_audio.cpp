// The device's output, captured by SDL's disk driver while a program plays: every sound is found exact.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "DiskCapture.hpp"

namespace
{
	const std::string Program = std::string{ORB_PROGRAM_DIR} + "/prog_audio_playback";

	using orbtest::Frame;
	using orbtest::Group;
	using orbtest::ProgramEnv;

	class PlaybackCapture : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			orbtest::DiskCapture capture = orbtest::RunCapturingAudio(Program);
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
} // namespace

TEST_F(PlaybackCapture, ProgramPlaysEverySoundOnTheDevice)
{
	EXPECT_EQ(s_result.exitCode, 0) << s_result.err;
	EXPECT_NE(s_result.out.find("backend device"), std::string::npos) << s_result.out;
	EXPECT_NE(s_result.out.find("played"), std::string::npos) << s_result.out;
	ASSERT_EQ(s_groups.size(), 9u);
}

TEST_F(PlaybackCapture, RampsComeOutExactAtTheirVolumesAndSpeeds)
{
	ASSERT_EQ(s_groups.size(), 9u);
	ExpectRamp(s_groups[0], 48000, 1, 1.0f, 1.0f); // contiguous across every refill
	ExpectRamp(s_groups[1], 9600, 1, 0.5f, 0.25f);
	ExpectRamp(s_groups[2], 4800, 2, 1.0f, 1.0f); // an octave up: every second frame
	for (size_t shot = 5; shot < 8; ++shot)
	{
		ExpectRamp(s_groups[shot], 2400, 1, 1.0f, 1.0f);
	}
}

TEST_F(PlaybackCapture, FadeInFollowsTheSquareOfTime)
{
	ASSERT_EQ(s_groups.size(), 9u);
	const Group& g = s_groups[3];
	// Each new amplitude stands for a time on the (t / 1 s)^2 curve; it must reach the output within 30 ms of that
	// time, counted from the fade's start (the median offset). Amplitudes change at the worker's ticks, so only
	// the first frame of each step is measured.
	std::vector<double> lags;
	size_t full = 0;
	for (size_t i = g.begin; i < g.end && !full; ++i)
	{
		ASSERT_EQ(s_frames[i].left, s_frames[i].right);
		const double a = std::min(s_frames[i].left / 0.5, 1.0);
		full = (a == 1.0) ? i : 0;
		// Full volume comes at the first tick after the fade's end: a clamped value, not a point on the curve.
		if (!full && (i == g.begin || s_frames[i].left != s_frames[i - 1].left))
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
		EXPECT_LT(std::fabs(lags[k] - median), 0.030) << "step " << k;
	}
	ASSERT_GT(full, g.begin);
	EXPECT_EQ(s_frames[g.end - 1].left, 0.5f);
}

TEST_F(PlaybackCapture, LoopRepeatsAllButTheLastSample)
{
	ASSERT_EQ(s_groups.size(), 9u);
	const Group& g = s_groups[4];
	ASSERT_GT(g.end - g.begin, 479u * 10);
	for (size_t k = 0; k < g.end - g.begin; ++k)
	{
		ASSERT_EQ(RampIndex(s_frames[g.begin + k].left), static_cast<int64_t>(k % 479)) << k;
	}
}

TEST_F(PlaybackCapture, NullSoundLastsHalfASecond)
{
	ASSERT_EQ(s_groups.size(), 9u);
	const Group& g = s_groups[8];
	EXPECT_NEAR(static_cast<double>(g.end - g.begin) / 48000.0, 0.5, 0.005);
}

TEST(PlaybackWithoutDevice, RunsSilentlyWithoutABoxOrFailure)
{
	const orbtest::ProcessResult result = orbtest::RunProgram(Program, ProgramEnv("SDL_AUDIODRIVER=bogus"), 300);
	EXPECT_EQ(result.exitCode, 0) << result.err;
	EXPECT_NE(result.out.find("backend silent"), std::string::npos) << result.out;
	EXPECT_NE(result.out.find("played"), std::string::npos) << result.out;
	for (const char* bad : {"[Application Error]", "Fail", "Error"})
	{
		EXPECT_EQ(result.out.find(bad), std::string::npos) << bad;
		EXPECT_EQ(result.err.find(bad), std::string::npos) << bad;
	}
}
