#pragma once
// The XInput component's vocabulary: dead zones and the per-user snapshot of a frame.
#include "Key.hpp"

namespace orb
{
	enum class DeadZoneType : int32
	{
		// Raw values.
		None = 0,
		// Each axis on its own.
		Independent = 1,
		// The stick's two axes together, on the squared length.
		Circular = 2,
	};

	struct DeadZone
	{
		double size = 0.0;
		double maxValue = 1.0;
		DeadZoneType type = DeadZoneType::None;
	};

	struct XInputState
	{
		int32 userIndex = 0;
		Key buttonUp, buttonDown, buttonLeft, buttonRight;
		Key buttonStart, buttonBack;
		Key buttonLThumb, buttonRThumb;
		Key buttonLB, buttonRB;
		Key buttonA, buttonB, buttonX, buttonY;
		double leftTrigger = 0.0;
		double rightTrigger = 0.0;
		double leftThumbX = 0.0;
		double leftThumbY = 0.0;
		double rightThumbX = 0.0;
		double rightThumbY = 0.0;
	};
} // namespace orb
