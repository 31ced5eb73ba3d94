/*
 * Declares the Win32 window backend. The public members implement the window interface, and the
 * private helpers split fullscreen entry, display-mode tests and scene resizing out of
 * setFullscreen and resizeClient.
 */
#pragma once
#include <mutex>
#include <string>
#include "IOrbakWindow.hpp"

namespace orb
{
	class CWindow final : public IOrbakWindow
	{
	public:
		CWindow();
		~CWindow() override;

		void init() override;
		void show(bool show) override;
		void update() override;
		void setWindowTitle(const String& title) override;
		[[nodiscard]] const String& getWindowTitle() const noexcept override;
		void updateWindowBounds(const Rect& rect) override;
		[[nodiscard]] WindowState getWindowState() const override;
		void setScaleMode(ScaleMode scaleMode) override;
		[[nodiscard]] ScaleMode getScaleMode() const override;
		bool setStyle(WindowStyle style) override;
		[[nodiscard]] Point getClientSize() const override;
		[[nodiscard]] Rect getWindowBounds() const override;
		void setPos(const Point& pos) override;
		bool resizeClient(const Point& size, WindowResizeOption option, bool resize) override;
		void maximize() override;
		void restore() override;
		void minimize() override;
		bool setFullscreen(bool fullscreen, const Optional<Point>& size, WindowResizeOption option) override;
		[[nodiscard]] HWND getHWND() const noexcept override;
		bool changeDisplayResolution(const Point& size) override;
		void requestBackBufferResizing(const Point& clientSize, bool minimized, bool maximized) override;
		void requestToggleFullscreen() override;

	private:
		HWND m_hWnd = nullptr;
		HINSTANCE m_hInstance = nullptr;
		// Empty until init registers the class, and cleared again if registration fails. The
		// destructor unregisters only a non-empty name.
		std::u16string m_className;
		String m_title{U"Orbak App"};
		// The text actually given to the window; setWindowTitle keeps it equal to m_title.
		String m_actualTitle{U"Orbak App"};
		// Set only after a successful resolution change. Cleared when the stored mode is restored
		// on leaving fullscreen.
		bool m_displayModeChanged = false;

		// Guards what the window thread (window procedure) and the main thread (frame, Window:: functions)
		// share: the state and the two requests. Never held across a platform call, which may wait for the
		// window thread.
		mutable std::mutex m_mutex;
		WindowState m_state;
		ScaleMode m_scaleMode = ScaleMode::AspectFit;
		// The outer window rectangle saved by enterFullscreen and put back when leaving
		// fullscreen.
		RECT m_storedWindowRect{};
		// The number of frames in which update still calls updateDisplayInfo. Each fullscreen
		// change sets it to 3.
		int32 m_displayInfoCountdown = 0;
		// The latest client size the window thread asked the back buffer to take. update clears it
		// when it takes the request.
		Optional<Point> m_backBufferResizingRequest;
		bool m_toggleFullscreenRequest = false;

		void createWindow();
		[[nodiscard]] Point enterFullscreen();
		[[nodiscard]] bool isSupportedDisplayMode(const Point& size) const;
		[[nodiscard]] bool resizesScene(WindowResizeOption option) const;
		void resizeSceneIf(WindowResizeOption option, const Point& size) const;
		[[nodiscard]] bool isFullscreen() const;
	};
} // namespace orb
