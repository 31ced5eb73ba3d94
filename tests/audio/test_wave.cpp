/*
 * Checks how Wave is built from a duration with zeros, a fixed sample or a generator, how copying
 * and assignment treat the sampling rate, and how trimTrailingSilence shortens the end, all
 * through table-driven cases compared sample by sample.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "audio/Wave.hpp"

using namespace orb;

TEST(Wave, DurationsGiveWholeSamplesAndKeepTheRate)
{
	constexpr double Inf = std::numeric_limits<double>::infinity();
	// Samples are seconds × rate cut down to whole samples: 1.5 × 48000 = 72000, 0.00001 × 44100 =
	// 0.441 → 0, and 1/3 × 3000 = 1000. Negative, infinite and NaN durations give an empty wave
	// but keep the rate.
	const struct
	{
		double seconds;
		uint32 rate;
		uint64 samples;
	} cases[] = {
	    {1.5, 48000, 72000},
	    {0.0, 48000, 0},
	    {-1.0, 22050, 0},
	    {-Inf, 44100, 0},
	    {std::numeric_limits<double>::quiet_NaN(), 44100, 0},
	    {Inf, 44100, 0},
	    {0.00001, 44100, 0}, // less than one sample
	    {1.0 / 3.0, 3000, 1000},
	};
	for (const auto& c : cases)
	{
		const Wave zero{Duration{c.seconds}, c.rate};
		const Wave filled{Duration{c.seconds}, WaveSample{0.5f, -0.25f}, c.rate};
		EXPECT_EQ(zero.samples(), c.samples) << c.seconds;
		EXPECT_EQ(filled.samples(), c.samples) << c.seconds;
		EXPECT_EQ(zero.samplingRate(), c.rate);
		EXPECT_EQ(filled.samplingRate(), c.rate);
		if (c.samples > 0)
		{
			EXPECT_EQ(zero[c.samples - 1], (WaveSample{0.0f, 0.0f}));
			EXPECT_EQ(filled[c.samples - 1], (WaveSample{0.5f, -0.25f}));
		}
	}
	// A default Wave is empty at 44100 Hz.
	EXPECT_EQ(Wave{}.samplingRate(), 44100u);
	EXPECT_TRUE(Wave{}.isEmpty());
	EXPECT_EQ(Wave(5, WaveSample{1.0f, 2.0f}, 8000)[4], (WaveSample{1.0f, 2.0f}));
}

TEST(Wave, GeneratorIsCalledOnceAtEverySampleTimeAndNotClamped)
{
	std::vector<double> times;
	// 0.001 s at 8000 Hz gives 8 samples at t = i/8000. The value 2.0 lies outside [-1, 1] and is
	// stored as it is, in both channels.
	const Wave wave{Duration{0.001}, [&](const double t) {
		                times.push_back(t);
		                return 2.0;
	                },
	                8000};
	ASSERT_EQ(wave.samples(), 8u);
	ASSERT_EQ(times.size(), 8u);
	for (size_t i = 0; i < times.size(); ++i)
	{
		EXPECT_DOUBLE_EQ(times[i], static_cast<double>(i) / 8000.0);
		EXPECT_EQ(wave[i], (WaveSample{2.0f, 2.0f}));
	}
}

TEST(Wave, CopiesAreDeepAndAssignmentKeepsTheTargetRate)
{
	Wave source{3, WaveSample{0.25f, 0.5f}, 48000};
	Wave target{7, 44100};
	// Assignment and assign copy the samples but keep the target's own rate; copy construction
	// takes the source's rate.
	target = source;
	EXPECT_EQ(target.samplingRate(), 44100u);
	EXPECT_EQ(target.samples(), 3u);
	EXPECT_EQ(target[2], (WaveSample{0.25f, 0.5f}));
	Wave assigned{1, 22050};
	assigned.assign(source);
	EXPECT_EQ(assigned.samplingRate(), 22050u);

	const Wave copy{source};
	// Writing to the source after the copy leaves the copy unchanged, so the copy owns its own
	// samples.
	source[0] = {9.0f, 9.0f};
	EXPECT_EQ(copy.samplingRate(), 48000u);
	EXPECT_EQ(copy[0], (WaveSample{0.25f, 0.5f}));
}

TEST(Wave, TrimTrailingSilenceKeepsOneZeroedQuietSample)
{
	constexpr WaveSample x{0.9f, -0.9f};
	constexpr WaveSample q{0.01f, -0.01f};
	constexpr WaveSample z{0.0f, 0.0f};
	const struct
	{
		// With a threshold of 0.05, a sample is quiet only when both channels are below it. The
		// run of quiet samples at the end is cut, searching from the end down to index 2, and the
		// one kept is zeroed. A single quiet sample, or a wave of fewer than three samples, is
		// left as it is.
		std::vector<WaveSample> in;
		std::vector<WaveSample> out;
	} cases[] = {
	    {{x, x, q, q, q}, {x, x, z}},
	    {{x, x, x, q}, {x, x, x, q}},           // one quiet sample: unchanged
	    {{x, x, x, q, q}, {x, x, x, z}},        // two: one removed, the kept one zeroed
	    {{q, q}, {q, q}},                       // fewer than three samples
	    {{q}, {q}},
	    {{q, q, q, q, q}, {q, q, z}},           // indices 0 and 1 are never examined
	    {{x, x, q, x, q, q}, {x, x, q, x, z}},  // stops at the first louder sample
	    {{x, x, {0.0f, 0.5f}, q}, {x, x, {0.0f, 0.5f}, q}}, // one loud channel makes the sample loud
	};
	for (const auto& c : cases)
	{
		Wave wave{c.in.size(), 44100};
		std::copy(c.in.begin(), c.in.end(), wave.begin());
		wave.trimTrailingSilence(0.05f);
		EXPECT_EQ(std::vector<WaveSample>(wave.begin(), wave.end()), c.out) << c.in.size();
	}
}
