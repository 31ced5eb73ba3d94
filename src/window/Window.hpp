#pragma once
#include "WindowState.hpp"
#include "foundation/Optional.hpp"

namespace orb::Window
{
	void SetTitle(const String& title);
	// The stored title ("Orbak App" until set).
	[[nodiscard]] const String& GetTitle();
	[[nodiscard]] WindowState GetState();
	void SetStyle(WindowStyle style);
	[[nodiscard]] WindowStyle GetStyle();
	[[nodiscard]] Point ClientSize();
	[[nodiscard]] int32 ClientWidth();
	[[nodiscard]] int32 ClientHeight();
	[[nodiscard]] Point ClientCenter();
	void SetPos(const Point& pos);
	void SetPos(int32 x, int32 y);
	// Centres the window on the work area of the monitor that holds it.
	void Centering();
	// Each side must lie in [1, 8192]; the client never becomes smaller than the minimum size.
	bool Resize(const Point& size, WindowResizeOption option = WindowResizeOption::ResizeSceneSize,
	            bool centering = true);
	bool Resize(int32 width, int32 height, WindowResizeOption option = WindowResizeOption::ResizeSceneSize,
	            bool centering = true);
	void Maximize();
	void Restore();
	void Minimize();
	bool SetFullscreen(bool fullscreen, const Optional<Point>& size = none,
	                   WindowResizeOption option = WindowResizeOption::ResizeSceneSize);
} // namespace orb::Window
