/*
 * Forwards the Window functions to the engine's window component, looked up on each call. Without
 * it, setters do nothing, getters return empty or zero values, and the bool calls return false.
 * Centering combines the monitor list, the current monitor index and the window bounds to place
 * the window.
 */
#include "Window.hpp"
#include "IOrbakWindow.hpp"
#include "Monitor.hpp"
#include "foundation/Error.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::Window
{
	namespace
	{
		IOrbakWindow* Component()
		{
			return detail::Engine<IOrbakWindow>();
		}
	} // namespace

	void SetTitle(const String& title)
	{
		if (auto* window = Component())
		{
			window->setWindowTitle(title);
		}
	}

	const String& GetTitle()
	{
		// The static empty string keeps the returned reference valid when no component exists.
		static const String empty;
		const auto* window = Component();
		return window ? window->getWindowTitle() : empty;
	}

	WindowState GetState()
	{
		const auto* window = Component();
		return window ? window->getWindowState() : WindowState{};
	}

	void SetStyle(const WindowStyle style)
	{
		if (auto* window = Component())
		{
			window->setStyle(style);
		}
	}

	WindowStyle GetStyle()
	{
		return GetState().style;
	}

	Point ClientSize()
	{
		const auto* window = Component();
		return window ? window->getClientSize() : Point{0, 0};
	}

	int32 ClientWidth()
	{
		return ClientSize().x;
	}

	int32 ClientHeight()
	{
		return ClientSize().y;
	}

	Point ClientCenter()
	{
		const Point size = ClientSize();
		// Integer halves: a 1281x721 client gives {640, 360}.
		return {size.x / 2, size.y / 2};
	}

	void SetPos(const Point& pos)
	{
		if (auto* window = Component())
		{
			window->setPos(pos);
		}
	}

	void SetPos(const int32 x, const int32 y)
	{
		SetPos(Point{x, y});
	}

	void Centering()
	{
		const auto monitors = System::EnumerateMonitors();
		const auto* window = Component();
		if (monitors.isEmpty() || !window)
		{
			return;
		}
		const size_t index = System::GetCurrentMonitorIndex();
		// Falls back to the first monitor when the index lies past the list.
		const Rect& work = monitors[(index < monitors.size()) ? index : 0].workArea;
		const Rect bounds = window->getWindowBounds();
		// Example: work area x 0, width 1920 and window width 1280 give x = 320; only y is clamped
		// at 0.
		const int32 x = work.x + (work.w - bounds.w) / 2;
		const int32 y = std::max(0, work.y + (work.h - bounds.h) / 2);
		SetPos(x, y);
	}

	bool Resize(const Point& size, const WindowResizeOption option, const bool centering)
	{
		// The range check runs before the component lookup, so a size outside it throws even with
		// no window.
		if (size.x < 1 || 8192 < size.x || size.y < 1 || 8192 < size.y)
		{
			throw Error{U"Window::Resize(): width and height must be in the range [1, 8192]"};
		}
		auto* window = Component();
		// centering goes to resizeClient's third parameter.
		return window && window->resizeClient(size, option, centering);
	}

	bool Resize(const int32 width, const int32 height, const WindowResizeOption option, const bool centering)
	{
		return Resize(Point{width, height}, option, centering);
	}

	void Maximize()
	{
		if (auto* window = Component())
		{
			window->maximize();
		}
	}

	void Restore()
	{
		if (auto* window = Component())
		{
			window->restore();
		}
	}

	void Minimize()
	{
		if (auto* window = Component())
		{
			window->minimize();
		}
	}

	bool SetFullscreen(const bool fullscreen, const Optional<Point>& size, const WindowResizeOption option)
	{
		auto* window = Component();
		return window && window->setFullscreen(fullscreen, size, option);
	}
} // namespace orb::Window
