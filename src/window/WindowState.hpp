#pragma once
#include "foundation/PointVector.hpp"
#include "foundation/String.hpp"
#include "foundation/Types.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	enum class WindowStyle : int32
	{
		Fixed = 0,
		Sizable = 1,
		Frameless = 2,
	};

	enum class ScaleMode : int32
	{
		ResizeFill = 0,
		AspectFit = 1,
	};

	enum class WindowResizeOption : int32
	{
		ResizeSceneSize = 0,
		KeepSceneSize = 1,
		UseDefaultScaleMode = 2,
	};

	// The window's geometry as the engine keeps it.
	struct WindowState
	{
		// Client area size (x = width, y = height).
		Point clientSize{800, 600};
		Point minimumSize{240, 180};
		// Outer window rectangle in screen coordinates.
		Rect bounds{0, 0, 0, 0};
		// Horizontal and vertical sizing-border thickness.
		Point frameSize{0, 0};
		int32 titleBarHeight = 0;
		WindowStyle style = WindowStyle::Fixed;
		// Stays 1.0; the DPI factor in use comes from the graphics component.
		double scaling = 1.0;
		bool minimized = false;
		bool maximized = false;
		bool fullscreen = false;
	};

	struct Monitor
	{
		String name;
		String id;
		String displayDeviceName;
		Rect displayRect{0, 0, 0, 0};
		Rect workArea{0, 0, 0, 0};
		bool isPrimary = false;
	};

	namespace detail
	{
		// The window style bits of each WindowStyle: one mapping for creation, style changes and frame sizes.
		[[nodiscard]] constexpr uint32 StyleBits(const WindowStyle style) noexcept
		{
			switch (style)
			{
			case WindowStyle::Sizable:
				return 0x00CF0000;
			case WindowStyle::Frameless:
				return 0x90020000;
			default:
				return 0x00CA0000;
			}
		}
	} // namespace detail
} // namespace orb
