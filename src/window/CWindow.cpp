/*
 * Provides the application window on Win32. It registers a class named after the module path,
 * creates a window centred on the primary monitor, and switches between windowed and fullscreen,
 * optionally changing the display resolution. The window thread reports size changes and
 * fullscreen toggles as requests under m_mutex. update, on the main thread, takes both requests
 * and acts on them through the graphics component. Every scene resize after a size change goes
 * through resizeSceneIf, which follows the WindowResizeOption and the scale mode.
 */
#include "CWindow.hpp"
#include <algorithm>
#include "Monitor.hpp"
#include "WindowProc.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Format.hpp"
#include "foundation/Unicode.hpp"
#include "foundation/Error.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/User32.hpp"
#include "platform/user32/VideoStart.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// These flags make a move position-only: size, Z order and background erase are left
		// alone.
		constexpr UINT SetPosFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_DEFERERASE;
		// Style bits outside this mask are cleared from the window style when entering fullscreen.
		constexpr uint32 FullscreenStyleMask = 0xFF30FFFF;

		IOrbakGraphics* Graphics()
		{
			return detail::Engine<IOrbakGraphics>();
		}

		// Outer position centred on the primary monitor's work area, never negative.
		Point CentredOnPrimary(const Point& outerSize)
		{
			for (const auto& monitor : System::EnumerateMonitors())
			{
				if (monitor.isPrimary)
				{
					const Rect& w = monitor.workArea;
					// Example: a work area at (0, 0) sized 1920×1040 and an outer size of 1296×759
					// give (312, 140). A window wider than the work area is placed at x = 0.
					return {std::max(0, w.x + (w.w - outerSize.x) / 2), std::max(0, w.y + (w.h - outerSize.y) / 2)};
				}
			}
			// If no monitor is listed as primary, the window goes to the origin.
			return {0, 0};
		}

		Point RectSize(const RECT& r)
		{
			return {r.right - r.left, r.bottom - r.top};
		}

		// The display rectangle of the current mode (position and size).
		Rect CurrentDisplayRect()
		{
			DEVMODEW mode{};
			mode.dmSize = sizeof(DEVMODEW);
			// If the current mode cannot be read, an empty rectangle is returned.
			if (!::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
			{
				return Rect{0, 0, 0, 0};
			}
			return Rect{mode.dmPosition.x, mode.dmPosition.y, static_cast<int32>(mode.dmPelsWidth),
			            static_cast<int32>(mode.dmPelsHeight)};
		}

		// Starts from the current mode, so only width and height change. Flag CDS_TEST only checks
		// the mode; flag 0 applies it dynamically without storing it. The result is the
		// DISP_CHANGE code, which is negative on failure.
		LONG TryDisplayMode(const Point& size, const DWORD flags)
		{
			DEVMODEW mode{};
			mode.dmSize = sizeof(DEVMODEW);
			if (!::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
			{
				return DISP_CHANGE_FAILED;
			}
			mode.dmPelsWidth = static_cast<DWORD>(size.x);
			mode.dmPelsHeight = static_cast<DWORD>(size.y);
			return ::ChangeDisplaySettingsW(&mode, flags);
		}
	} // namespace

	IOrbakWindow* IOrbakWindow::Create()
	{
		return new CWindow();
	}

	CWindow::CWindow() = default;

	CWindow::~CWindow()
	{
		LOG_TRACE(U"CWindow::~CWindow()");
		if (m_hWnd)
		{
			::DestroyWindow(m_hWnd);
			// The procedure sees what is left; components in lower slots are already gone and are skipped.
			for (int32 i = 0; i < 100; ++i)
			{
				MSG message{};
				if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
				{
					if (message.message == WM_QUIT)
					{
						LOG_TRACE(U"message.message == WM_QUIT");
						break;
					}
					::TranslateMessage(&message);
					::DispatchMessageW(&message);
				}
			}
			m_hWnd = nullptr;
		}
		// An empty class name means registration failed or never ran, so nothing is unregistered.
		if (!m_className.empty())
		{
			::UnregisterClassW(m_className.c_str(), m_hInstance);
		}
		// A resolution changed for fullscreen is put back to the stored mode before exit.
		if (m_displayModeChanged)
		{
			::ChangeDisplaySettingsW(nullptr, 0);
			m_displayModeChanged = false;
		}
	}

	void CWindow::init()
	{
		LOG_TRACE(U"CWindow::init()");
		m_hInstance = ::GetModuleHandleW(nullptr);
		// The module path becomes the class name, so each executable registers its own class.
		m_className = Unicode::ToWstring(FileSystem::ModulePath());

		SetHighDPIAwareness(false);

		LOG_TRACE(U"CWindow::registerWindowClass()");
		WNDCLASSEXW windowClass{};
		windowClass.cbSize = 80;
		windowClass.style = CS_HREDRAW | CS_VREDRAW;
		windowClass.lpfnWndProc = detail::WindowProc;
		windowClass.hInstance = m_hInstance;
		windowClass.hIcon = ::LoadIconW(m_hInstance, MAKEINTRESOURCEW(100));
		windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(DKGRAY_BRUSH));
		windowClass.lpszClassName = m_className.c_str();
		if (!::RegisterClassExW(&windowClass))
		{
			// Clearing the name keeps the destructor from unregistering a class that was never
			// registered.
			m_className.clear();
			// The first class starts the video: without a display, the user is told which one is missing.
			const std::string why = platform::VideoStartFailure();
			throw EngineError{why.empty() ? String{U"RegisterClassExW() failed"} : Unicode::FromUTF8(why)};
		}

		createWindow();
		LOG_INFO(U"ℹ️ CWindow initialized");
	}

	void CWindow::createWindow()
	{
		LOG_TRACE(U"CWindow::createWindow()");
		WindowState state = getWindowState();
		// With a nonzero padded border, the frame is the padding plus the sizable frame. Otherwise
		// the dialog frame sizes are used.
		if (const int32 padded = ::GetSystemMetrics(SM_CXPADDEDBORDER))
		{
			state.frameSize = {padded + ::GetSystemMetrics(SM_CXFRAME), padded + ::GetSystemMetrics(SM_CYFRAME)};
		}
		else
		{
			state.frameSize = {::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME)};
		}
		state.titleBarHeight = ::GetSystemMetrics(SM_CYCAPTION);
		LOG_TRACE(Fmt(U"CWindow::m_state.frameSize: {}, CWindow::m_state.titleBarHeight: {}", state.frameSize,
		              state.titleBarHeight));

		// The frame is always measured with the sizable bits, whatever the style.
		RECT r{0, 0, state.clientSize.x, state.clientSize.y};
		::AdjustWindowRect(&r, detail::StyleBits(WindowStyle::Sizable), FALSE);
		// The adjusted outer size is used here only to centre the window and to fill the initial
		// bounds.
		const Point outer = RectSize(r);
		state.bounds = Rect{CentredOnPrimary(outer), outer};
		{
			std::lock_guard lock{m_mutex};
			// The lock is released before CreateWindowExW, which dispatches creation messages to
			// the window procedure.
			m_state = state;
		}

		const std::u16string title = Unicode::ToWstring(m_actualTitle);
		m_hWnd =
		    ::CreateWindowExW(0, m_className.c_str(), title.c_str(), detail::StyleBits(state.style), state.bounds.x,
		                      state.bounds.y, state.bounds.w, state.bounds.h, nullptr, nullptr, m_hInstance, nullptr);
		if (!m_hWnd)
		{
			throw EngineError{U"CreateWindowExW() failed"};
		}
		// Touch and pen feedback (SetWindowFeedbackSetting) has no counterpart here: the desktop draws none.
	}

	void CWindow::show(const bool show)
	{
		if (show)
		{
			::ShowWindow(m_hWnd, SW_SHOW);
			::ValidateRect(m_hWnd, nullptr);
			::UpdateWindow(m_hWnd);
			::SetForegroundWindow(m_hWnd);
		}
		else
		{
			::ShowWindow(m_hWnd, SW_HIDE);
		}
	}

	void CWindow::update()
	{
		Optional<Point> resize;
		bool toggle = false;
		{
			std::lock_guard lock{m_mutex};
			// Both requests are taken and cleared under the lock, then acted on outside it. The
			// window thread can post new requests meanwhile, and each request seen here is handled
			// once.
			resize = std::exchange(m_backBufferResizingRequest, none);
			toggle = std::exchange(m_toggleFullscreenRequest, false);
		}
		if (resize)
		{
			if (auto* graphics = Graphics())
			{
				// Under AspectFit the scene keeps its size and only the back buffer follows the
				// client. Under any other mode the scene is set to the client size as well.
				const Point scene = (m_scaleMode == ScaleMode::AspectFit) ? graphics->getSceneSize() : *resize;
				graphics->resizeBuffers(*resize, scene);
			}
		}
		if (toggle)
		{
			LOG_TRACE(U"CWindow::doToggleFullscreen()");
			// A toggle keeps the scene size and uses the current desktop mode, never a resolution
			// change.
			setFullscreen(!isFullscreen(), none, WindowResizeOption::KeepSceneSize);
		}
		// Each fullscreen change sets the countdown to 3, so the graphics display info is
		// refreshed in three consecutive frames.
		if (m_displayInfoCountdown > 0)
		{
			if (auto* graphics = Graphics())
			{
				graphics->updateDisplayInfo();
			}
			--m_displayInfoCountdown;
		}
	}

	void CWindow::setWindowTitle(const String& title)
	{
		// An unchanged title skips the SetWindowTextW call.
		if (title == m_title)
		{
			return;
		}
		m_title = title;
		m_actualTitle = title;
		::SetWindowTextW(m_hWnd, Unicode::ToWstring(m_actualTitle).c_str());
	}

	const String& CWindow::getWindowTitle() const noexcept
	{
		return m_title;
	}

	void CWindow::updateWindowBounds(const Rect& rect)
	{
		LOG_TRACE(Fmt(U"CWindow::updateWindowBounds(rect = {})", rect));
		{
			std::lock_guard lock{m_mutex};
			// Only the cached bounds change; the window is not moved.
			m_state.bounds = rect;
		}
		::ValidateRect(m_hWnd, nullptr);
	}

	WindowState CWindow::getWindowState() const
	{
		std::lock_guard lock{m_mutex};
		return m_state;
	}

	void CWindow::setScaleMode(const ScaleMode scaleMode)
	{
		m_scaleMode = scaleMode;
	}

	ScaleMode CWindow::getScaleMode() const
	{
		return m_scaleMode;
	}

	bool CWindow::setStyle(const WindowStyle style)
	{
		WindowState state;
		{
			std::lock_guard lock{m_mutex};
			// While fullscreen, the new style is only recorded. Leaving fullscreen below applies
			// it together with the stored rectangle.
			if (m_state.fullscreen)
			{
				m_state.style = style;
			}
			state = m_state;
		}
		if (state.fullscreen)
		{
			return setFullscreen(false, none, WindowResizeOption::KeepSceneSize);
		}
		// For the same style, nothing is sent to the window.
		if (state.style == style)
		{
			return true;
		}
		// A change to or from Frameless lets SetWindowPos resize the window to the adjusted
		// rectangle. Between framed styles the size is kept.
		const bool frameless = (state.style == WindowStyle::Frameless) || (style == WindowStyle::Frameless);
		const UINT flags =
		    SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE | (frameless ? 0 : SWP_NOSIZE);
		{
			std::lock_guard lock{m_mutex};
			m_state.style = style;
		}
		::SetWindowLongPtrW(m_hWnd, GWL_STYLE, detail::StyleBits(style));
		// The outer size is recomputed from the client size under the new style, so the client
		// area keeps its size when the frame changes.
		RECT r{0, 0, state.clientSize.x, state.clientSize.y};
		::AdjustWindowRect(&r, detail::StyleBits(style), FALSE);
		::SetWindowPos(m_hWnd, HWND_NOTOPMOST, state.bounds.x, state.bounds.y, r.right - r.left, r.bottom - r.top,
		               flags);
		::ShowWindow(m_hWnd, SW_SHOWNORMAL);
		return true;
	}

	Point CWindow::getClientSize() const
	{
		std::lock_guard lock{m_mutex};
		return m_state.clientSize;
	}

	Rect CWindow::getWindowBounds() const
	{
		std::lock_guard lock{m_mutex};
		return m_state.bounds;
	}

	void CWindow::setPos(const Point& pos)
	{
		if (isFullscreen())
		{
			return;
		}
		::SetWindowPos(m_hWnd, HWND_TOPMOST, pos.x, pos.y, 0, 0, SetPosFlags);
	}

	bool CWindow::resizeClient(const Point& size, const WindowResizeOption option, const bool resize)
	{
		// The scene is resized first, even when the client below turns out to need no change.
		resizeSceneIf(option, size);
		auto* graphics = Graphics();
		// A size equal to the back buffer ends the call here. The comparison uses the requested
		// size, before the minimum is applied.
		if (graphics && size == graphics->getBackBufferSize())
		{
			return true;
		}
		LOG_TRACE(Fmt(U"CWindow::resizeClient(size = {})", size));
		const WindowState state = getWindowState();
		// Sizes below the stored minimum are raised to it.
		const int32 w = std::max(size.x, state.minimumSize.x);
		const int32 h = std::max(size.y, state.minimumSize.y);
		const uint32 bits = detail::StyleBits(state.style);
		::SetWindowLongPtrW(m_hWnd, GWL_STYLE, bits);

		const double s = graphics ? graphics->getDPIScaling() : 1.0;
		RECT r{0, 0, w, h};
		if (s != 1.0)
		{
			// Under DPI scaling, the requested pixels are converted before adjusting. For example,
			// a width of 1280 at scaling 1.5 gives (1280 − 1.5) / 1.5 = 852.33, truncated to 852.
			r = RECT{0, 0, static_cast<LONG>((w - 1.5) / s), static_cast<LONG>((h - 3.0) / s)};
		}
		::AdjustWindowRect(&r, bits, FALSE);
		Rect bounds = state.bounds;
		if (resize)
		{
			// With resize true, the window is recentred on the primary monitor and the new bounds
			// are stored. Otherwise it keeps its cached position and only the size changes.
			bounds = Rect{CentredOnPrimary(RectSize(r)), RectSize(r)};
			std::lock_guard lock{m_mutex};
			m_state.bounds = bounds;
		}
		::SetWindowPos(m_hWnd, HWND_NOTOPMOST, bounds.x, bounds.y, r.right - r.left, r.bottom - r.top,
		               SWP_FRAMECHANGED | SWP_NOACTIVATE);
		::ShowWindow(m_hWnd, SW_SHOWNORMAL);
		return true;
	}

	void CWindow::maximize()
	{
		::ShowWindow(m_hWnd, SW_SHOWMAXIMIZED);
	}

	void CWindow::restore()
	{
		::ShowWindow(m_hWnd, SW_RESTORE);
	}

	void CWindow::minimize()
	{
		::ShowWindow(m_hWnd, SW_MINIMIZE);
	}

	bool CWindow::setFullscreen(const bool fullscreen, const Optional<Point>& size, const WindowResizeOption option)
	{
		LOG_TRACE(Fmt(U"CWindow::setFullscreen({})", fullscreen));
		const WindowState state = getWindowState();
		// finish records the new fullscreen flag and starts the three-frame display-info refresh
		// in update.
		const auto finish = [&](const bool nowFullscreen)
		{
			std::lock_guard lock{m_mutex};
			m_state.fullscreen = nowFullscreen;
			m_displayInfoCountdown = 3;
		};

		// From windowed, staying windowed only resizes the scene. Without a size, the window
		// covers the current desktop mode. With a size, the mode is tested and applied before the
		// window is enlarged.
		if (!state.fullscreen)
		{
			if (!fullscreen)
			{
				resizeSceneIf(option, state.clientSize);
				return true;
			}
			if (!size)
			{
				const Point fullscreenSize = enterFullscreen();
				finish(true);
				resizeSceneIf(option, fullscreenSize);
				return true;
			}
			// A failed test or change returns false and leaves the window and the fullscreen flag
			// as they were.
			if (!isSupportedDisplayMode(*size) || !changeDisplayResolution(*size))
			{
				return false;
			}
			::Sleep(150);
			(void)enterFullscreen();
			finish(true);
			resizeSceneIf(option, *size);
			return true;
		}

		// From fullscreen, without a size, only the scene changes. With a size, only the display
		// mode changes, and the window stays where enterFullscreen put it.
		if (fullscreen)
		{
			if (!size)
			{
				resizeSceneIf(option, state.clientSize);
				return true;
			}
			if (!isSupportedDisplayMode(*size) || !changeDisplayResolution(*size))
			{
				return false;
			}
			finish(true);
			resizeSceneIf(option, *size);
			return true;
		}

		// Leaving fullscreen restores the style bits and the outer rectangle stored by
		// enterFullscreen. The display mode then goes back to the stored setting, if this object
		// changed it.
		RECT stored;
		{
			std::lock_guard lock{m_mutex};
			stored = m_storedWindowRect;
		}
		::SetWindowLongPtrW(m_hWnd, GWL_STYLE, detail::StyleBits(state.style));
		::SetWindowPos(m_hWnd, HWND_NOTOPMOST, stored.left, stored.top, stored.right - stored.left,
		               stored.bottom - stored.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
		::ShowWindow(m_hWnd, SW_SHOWNORMAL);
		::ValidateRect(m_hWnd, nullptr);
		if (m_displayModeChanged)
		{
			::ChangeDisplaySettingsW(nullptr, 0);
			m_displayModeChanged = false;
		}
		finish(false);
		// The scene takes the client size of the restored window: the stored outer rectangle less its frame.
		const Point outer = RectSize(stored);
		// Example: a stored outer size of 1296×759, with frame {8, 8} and a title bar of 23, gives
		// a scene of 1280×720.
		resizeSceneIf(option,
		              {outer.x - 2 * state.frameSize.x, outer.y - 2 * state.frameSize.y - state.titleBarHeight});
		return true;
	}

	Point CWindow::enterFullscreen()
	{
		RECT windowRect{};
		::GetWindowRect(m_hWnd, &windowRect);
		{
			std::lock_guard lock{m_mutex};
			// The rectangle is saved before the style and position change, so it holds the
			// windowed rectangle.
			m_storedWindowRect = windowRect;
		}
		const uint32 bits = static_cast<uint32>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)) & FullscreenStyleMask;
		::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(bits));
		Rect display = CurrentDisplayRect();
		if (auto* graphics = Graphics())
		{
			// A rectangle from the graphics component, when there is one, takes precedence over
			// the current mode's rectangle.
			if (const auto rect = graphics->getFullscreenRect())
			{
				display = *rect;
			}
		}
		::SetWindowPos(m_hWnd, HWND_TOPMOST, display.x, display.y, display.w, display.h,
		               SWP_FRAMECHANGED | SWP_NOACTIVATE);
		::ShowWindow(m_hWnd, SW_SHOWMAXIMIZED);
		::ValidateRect(m_hWnd, nullptr);
		return display.size;
	}

	HWND CWindow::getHWND() const noexcept
	{
		return m_hWnd;
	}

	bool CWindow::isSupportedDisplayMode(const Point& size) const
	{
		// DISP_CHANGE codes below zero are failures. Zero, and positive codes, count as supported.
		return TryDisplayMode(size, CDS_TEST) >= 0;
	}

	bool CWindow::changeDisplayResolution(const Point& size)
	{
		if (TryDisplayMode(size, 0) < 0)
		{
			return false;
		}
		// The flag marks the mode for restoring when leaving fullscreen or in the destructor.
		m_displayModeChanged = true;
		return true;
	}

	void CWindow::requestBackBufferResizing(const Point& clientSize, const bool minimized, const bool maximized)
	{
		LOG_TRACE(U"CWindow::requestBackBufferResizing()");
		auto* graphics = Graphics();
		// The back buffer size is read before taking the lock, which keeps the graphics call
		// outside it.
		const bool sameSize = graphics && (clientSize == graphics->getBackBufferSize());
		std::lock_guard lock{m_mutex};
		// A minimized window keeps its last client size and posts no request. The minimized and
		// maximized flags are updated either way.
		if (!minimized)
		{
			// A request replaces any earlier one that update has not yet taken, so only the latest
			// size is applied.
			if (!sameSize)
			{
				m_backBufferResizingRequest = clientSize;
				LOG_TRACE(Fmt(U"CWindow::m_backBufferResizingRequest = {}", clientSize));
			}
			m_state.clientSize = clientSize;
		}
		m_state.minimized = minimized;
		m_state.maximized = maximized;
	}

	void CWindow::requestToggleFullscreen()
	{
		LOG_TRACE(U"CWindow::requestToggleFullscreen()");
		std::lock_guard lock{m_mutex};
		// Several requests before the next update collapse into a single toggle.
		m_toggleFullscreenRequest = true;
	}

	bool CWindow::resizesScene(const WindowResizeOption option) const
	{
		// KeepSceneSize leaves the scene size alone, and so does UseDefaultScaleMode under any
		// scale mode other than ResizeFill.
		return (option == WindowResizeOption::ResizeSceneSize) ||
		       ((option == WindowResizeOption::UseDefaultScaleMode) && (m_scaleMode == ScaleMode::ResizeFill));
	}

	void CWindow::resizeSceneIf(const WindowResizeOption option, const Point& size) const
	{
		if (resizesScene(option))
		{
			if (auto* graphics = Graphics())
			{
				graphics->resizeScene(size);
			}
		}
	}

	bool CWindow::isFullscreen() const
	{
		std::lock_guard lock{m_mutex};
		return m_state.fullscreen;
	}
} // namespace orb
