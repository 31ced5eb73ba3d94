/*
 * Checks the pure helpers behind frame pacing and letterboxing. One picks a present mode from an
 * optional target rate and the display refresh rate, and another falls back to 60 Hz for an
 * unusable refresh rate. A third gives the time left in a frame, and a fourth the rectangle a
 * scene is scaled into on the back buffer.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "graphics/D3D11FramePacing.hpp"

using namespace orb;
using detail::PresentMode;

TEST(FramePacing, PresentModeDecision)
{
	struct Case
	{
		Optional<double> target;
		double refresh;
		PresentMode mode;
	};
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	// Rows trace the thresholds: a target 2.5 Hz off the refresh stays on vsync, while one 3.5 Hz
	// off paces in software.
	const Case cases[] = {
	    {none, 60.0, PresentMode::VSync},
	    {60.0, 60.0, PresentMode::VSync},
	    {60.0, 144.0, PresentMode::SoftwarePacing},
	    {29.9, 30.0, PresentMode::SoftwarePacing}, // below 30 Hz always paces
	    {62.5, 60.0, PresentMode::VSync},          // within 3 Hz
	    {63.5, 60.0, PresentMode::SoftwarePacing},
	    {60.0, 0.0, PresentMode::SoftwarePacing}, // an unknown display rate paces every target
	    {0.0, 60.0, PresentMode::Immediate},      // no frame time can be derived from these
	    {-30.0, 60.0, PresentMode::Immediate},
	    {nan, 60.0, PresentMode::Immediate},
	    {inf, 60.0, PresentMode::Immediate},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(detail::DecidePresentMode(c.target, c.refresh), c.mode)
		    << (c.target ? *c.target : -1.0) << " @ " << c.refresh;
	}
}

TEST(FramePacing, RefreshRateFallbackAndRemainingTime)
{
	EXPECT_EQ(detail::UsableRefreshRate(0.0), 60.0);
	EXPECT_EQ(detail::UsableRefreshRate(-1.0), 60.0);
	EXPECT_EQ(detail::UsableRefreshRate(std::numeric_limits<double>::quiet_NaN()), 60.0);
	EXPECT_EQ(detail::UsableRefreshRate(144.0), 144.0);
	// A 60 Hz frame lasts 1000 / 60 ≈ 16.667 ms, so with 10 ms elapsed about 6.667 ms remain.
	EXPECT_NEAR(detail::RemainingFrameTimeMs(60.0, 10.0), 6.6667, 1e-3);
	EXPECT_LT(detail::RemainingFrameTimeMs(60.0, 1e12), 0.0); // the first frame (last present 0) goes at once
}

TEST(Letterbox, CompositionRectangles)
{
	struct Case
	{
		float sw, sh, bw, bh;
		detail::LetterboxRect expected;
	};
	// The scale is the smaller of the two size ratios, and the leftover space is split evenly.
	// Pillarbox: min(1600/800, 900/600) = 1.5 gives a width of 1200 and x = (1600 − 1200) / 2 =
	// 200. Letterbox: min(1, 1.667) = 1 gives y = (1000 − 600) / 2 = 200.
	const Case cases[] = {
	    {800, 600, 1600, 900, {1.5f, 200, 0, 1200, 900}}, // pillarbox
	    {800, 600, 800, 1000, {1.0f, 0, 200, 800, 600}},  // letterbox
	    {800, 600, 800, 600, {1.0f, 0, 0, 800, 600}},     // equal sizes
	    {400, 300, 800, 600, {2.0f, 0, 0, 800, 600}},     // exact enlargement, ties go above/below
	};
	for (const auto& c : cases)
	{
		const auto r = detail::ComputeLetterbox(c.sw, c.sh, c.bw, c.bh);
		EXPECT_FLOAT_EQ(r.scale, c.expected.scale);
		EXPECT_FLOAT_EQ(r.x, c.expected.x);
		EXPECT_FLOAT_EQ(r.y, c.expected.y);
		EXPECT_FLOAT_EQ(r.width, c.expected.width);
		EXPECT_FLOAT_EQ(r.height, c.expected.height);
	}
}
