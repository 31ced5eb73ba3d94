#include <gtest/gtest.h>
#include "graphics/CGraphics_D3D11.hpp"

using namespace orb;

// Components may ask the graphics component for sizes before (or without) a device: never a crash.
TEST(GraphicsWithoutDevice, AnswersDefaultsAndIgnoresChanges)
{
	CGraphics_D3D11 graphics;
	EXPECT_EQ(graphics.getSceneSize(), Point(800, 600));
	EXPECT_EQ(graphics.getBackBufferSize(), Point(800, 600));
	graphics.resizeScene(Point{320, 240});
	graphics.resizeBuffers(Point{640, 480}, Point{320, 240});
	graphics.setBackgroundColor(ColorF{1.0, 0.0, 0.0});
	graphics.setTargetFrameRateHz(30.0);
	graphics.skipClearScreen();
	EXPECT_FALSE(graphics.getTargetFrameRateHz().has_value());
	EXPECT_FALSE(graphics.getFullscreenRect().has_value());
	EXPECT_TRUE(graphics.present());
}
