#pragma once
// The scene as a program sees it: its size, colours, how it is scaled into the window, and the frame clock.
#include "foundation/Color.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"
#include "shapes/Rect.hpp"
#include "window/WindowState.hpp"

namespace orb::Scene
{
	inline constexpr double DefaultMaxDeltaTime = 0.1;
	inline constexpr ColorF DefaultBackgroundColor{11 / 255.0, 22 / 255.0, 33 / 255.0, 1.0};
	inline constexpr ColorF DefaultLetterBoxColor{1 / 255.0, 2 / 255.0, 3 / 255.0, 1.0};

	// Each side must lie in [1, 8192]; otherwise throws Error and leaves the scene as it is.
	void Resize(const Point& size);
	void Resize(int32 width, int32 height);
	[[nodiscard]] Point Size();
	[[nodiscard]] int32 Width();
	[[nodiscard]] int32 Height();
	// Integer halves, truncated toward zero.
	[[nodiscard]] Point Center();
	[[nodiscard]] Vec2 CenterF();
	[[nodiscard]] orb::Rect Rect();
	void SetBackground(const ColorF& color);
	void SetLetterbox(const ColorF& color);
	void SetScaleMode(ScaleMode scaleMode);
	[[nodiscard]] ScaleMode GetScaleMode();
	// The cap of DeltaTime; a negative value becomes 0.
	void SetMaxDeltaTime(double timeSec);
	[[nodiscard]] double GetMaxDeltaTime();
	// Seconds of the last frame, capped.
	[[nodiscard]] double DeltaTime();
	// Sum of the capped frame times.
	[[nodiscard]] double Time();
	[[nodiscard]] int32 FrameCount();
	// A client position (DPI-scaled pixels) in scene coordinates, through the letterbox when the scene is fitted.
	[[nodiscard]] Vec2 ClientToScene(const Vec2& pos);
} // namespace orb::Scene
