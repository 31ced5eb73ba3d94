/*
 * Declares the window component: init, visibility, per-frame update, title, state, scale mode,
 * style, bounds, client size, position, resizing, maximize, restore, minimize, fullscreen, display
 * resolution and the native handle. The Window namespace functions forward to it and fall back to
 * defaults when the engine has no such component.
 */
#pragma once
#include "WindowState.hpp"
#include "foundation/Optional.hpp"
#include "platform/Windows.hpp"

namespace orb
{
	class IOrbakWindow
	{
	public:
		static IOrbakWindow* Create();

		virtual ~IOrbakWindow() = default;
		virtual void init() = 0;
		virtual void show(bool show) = 0;
		virtual void update() = 0;
		virtual void setWindowTitle(const String& title) = 0;
		[[nodiscard]] virtual const String& getWindowTitle() const noexcept = 0;
		virtual void updateWindowBounds(const Rect& rect) = 0;
		[[nodiscard]] virtual WindowState getWindowState() const = 0;
		virtual void setScaleMode(ScaleMode scaleMode) = 0;
		[[nodiscard]] virtual ScaleMode getScaleMode() const = 0;
		virtual bool setStyle(WindowStyle style) = 0;
		[[nodiscard]] virtual Point getClientSize() const = 0;
		[[nodiscard]] virtual Rect getWindowBounds() const = 0;
		virtual void setPos(const Point& pos) = 0;
		// Window::Resize passes its centering flag as the third argument.
		virtual bool resizeClient(const Point& size, WindowResizeOption option, bool resize) = 0;
		virtual void maximize() = 0;
		virtual void restore() = 0;
		virtual void minimize() = 0;
		// size may be none; Window::SetFullscreen passes all three arguments through unchanged and
		// returns false when no component exists.
		virtual bool setFullscreen(bool fullscreen, const Optional<Point>& size, WindowResizeOption option) = 0;
		// GetCurrentMonitorIndex passes this handle to MonitorFromWindow to find the window's
		// monitor.
		[[nodiscard]] virtual HWND getHWND() const noexcept = 0;
		virtual bool changeDisplayResolution(const Point& size) = 0;
		// Window thread, on WM_SIZE.
		virtual void requestBackBufferResizing(const Point& clientSize, bool minimized, bool maximized) = 0;
		// Window thread, on Alt+Enter.
		virtual void requestToggleFullscreen() = 0;
	};
} // namespace orb
