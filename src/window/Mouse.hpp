#pragma once
// The mouse wheel of the current frame: notches received before it, toward the user (and to the right) positive.

namespace orb::Mouse
{
	[[nodiscard]] double Wheel();
	[[nodiscard]] double WheelH();
} // namespace orb::Mouse
