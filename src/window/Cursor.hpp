#pragma once
#include "CursorStyle.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/PointVector.hpp"

namespace orb::Cursor
{
	// Scene coordinates, truncated toward zero.
	[[nodiscard]] Point Pos();
	[[nodiscard]] Point PreviousPos();
	[[nodiscard]] Point Delta();
	// Scene coordinates.
	[[nodiscard]] Vec2 PosF();
	[[nodiscard]] Vec2 PreviousPosF();
	[[nodiscard]] Vec2 DeltaF();
	// Client pixels.
	[[nodiscard]] Point PosRaw();
	[[nodiscard]] Point PreviousPosRaw();
	[[nodiscard]] Point DeltaRaw();
	// Screen pixels.
	[[nodiscard]] Point ScreenPos();
	[[nodiscard]] Point PreviousScreenPos();
	[[nodiscard]] Point ScreenDelta();
	[[nodiscard]] bool OnClientRect();
	// Client pixels of the scale of PosRaw.
	void SetPos(const Point& pos);
	void SetPos(int32 x, int32 y);
	void ClipToWindow(bool clip);
	// Lasts the current frame only.
	void RequestStyle(CursorStyle style);
	void SetDefaultStyle(CursorStyle style);
	[[nodiscard]] CursorStyle GetRequestedStyle();
	[[nodiscard]] CursorStyle GetDefaultStyle();
	void SetLocalTransform(const Mat3x2& matrix);
	[[nodiscard]] const Mat3x2& GetLocalTransform();
	void SetCameraTransform(const Mat3x2& matrix);
	[[nodiscard]] const Mat3x2& GetCameraTransform();
} // namespace orb::Cursor
