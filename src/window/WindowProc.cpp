/*
 * Routes the window's messages to the engine's components. The text input sees each message first.
 * A switch then turns window, keyboard, mouse, touch and device messages into calls on the window,
 * mouse, cursor and system components, or into reported user actions. Any message whose case does
 * not end in a return goes on to DefWindowProcW.
 */
#include "WindowProc.hpp"
#include <vector>
#include "CMouse.hpp"
#include "CTextInput.hpp"
#include "IOrbakCursor.hpp"
#include "IOrbakWindow.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/User32.hpp"
#include "runtime/CSystem.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"
#include "runtime/UserAction.hpp"

namespace orb::detail
{
	namespace
	{
		// Does nothing when no system component is present, such as during shutdown.
		void Report(const uint32 userActions)
		{
			if (auto* system = Engine<IOrbakSystem>())
			{
				system->reportUserActions(userActions);
			}
		}

		Rect WindowRect(const HWND hWnd)
		{
			RECT r{};
			::GetWindowRect(hWnd, &r);
			// Converts right and bottom edges into a width and height: left 100 and right 900 give
			// width 800.
			return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
		}

		void OnSize(const HWND hWnd, const WPARAM wParam)
		{
			auto* window = Engine<IOrbakWindow>();
			if (!window)
			{
				return;
			}
			// The outer bounds are updated first, then the client size goes to the back-buffer
			// request with SIZE_MINIMIZED and SIZE_MAXIMIZED passed as flags.
			window->updateWindowBounds(WindowRect(hWnd));
			RECT client{};
			::GetClientRect(hWnd, &client);
			window->requestBackBufferResizing({client.right - client.left, client.bottom - client.top},
			                                  wParam == SIZE_MINIMIZED, wParam == SIZE_MAXIMIZED);
		}

		LRESULT OnTouch(const HWND hWnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
		{
			// The low word of WPARAM is the number of touch points; with zero there is nothing to
			// read.
			const UINT count = LOWORD(wParam);
			if (count == 0)
			{
				return ::DefWindowProcW(hWnd, message, wParam, lParam);
			}
			std::vector<TOUCHINPUT> records(count);
			const auto handle = reinterpret_cast<HTOUCHINPUT>(lParam);
			if (!::GetTouchInputInfo(handle, count, records.data(), sizeof(TOUCHINPUT)))
			{
				return ::DefWindowProcW(hWnd, message, wParam, lParam);
			}
			// A mouse component that is not a CMouse gets no touch records, but the handle is
			// still closed and the message still counts as handled.
			if (auto* mouse = dynamic_cast<CMouse*>(Engine<IOrbakMouse>()))
			{
				mouse->onTouch(records.data(), records.size());
			}
			::CloseTouchInputHandle(handle);
			return 0;
		}
	} // namespace

	LRESULT WindowProc(const HWND hWnd, const UINT message, const WPARAM wParam, LPARAM lParam)
	{
		// A text input component that is not a CTextInput counts as absent here and in the WM_CHAR
		// and WM_UNICHAR cases. lParam is not const so that a value rewritten by handleMessage
		// reaches the cases below and DefWindowProcW.
		auto* textInput = dynamic_cast<CTextInput*>(Engine<IOrbakTextInput>());
		// The input method sees every message first, and may change its LPARAM.
		if (textInput && textInput->handleMessage(message, wParam, &lParam))
		{
			return 0;
		}
		switch (message)
		{
		// Ends the message loop with exit code 0.
		case WM_DESTROY:
			LOG_TRACE(U"WM_DESTROY");
			::PostQuitMessage(0);
			return 0;
		case WM_MOVE:
			if (auto* window = Engine<IOrbakWindow>())
			{
				window->updateWindowBounds(WindowRect(hWnd));
			}
			return 0;
		case WM_SIZE:
			LOG_TRACE(U"WM_SIZE");
			OnSize(hWnd, wParam);
			return 0;
		case WM_KILLFOCUS:
			Report(UserAction::WindowDeactivated);
			break;
		// Validating the whole client area empties the update region, so the system stops
		// resending WM_PAINT while nothing is drawn through GDI.
		case WM_PAINT:
			LOG_TRACE(U"WM_PAINT");
			::ValidateRect(hWnd, nullptr);
			return 1;
		case WM_CLOSE:
			// The window stays: whether the application ends is the frame loop's decision.
			LOG_TRACE(U"WM_CLOSE");
			Report(UserAction::CloseButtonClicked);
			// Returning here skips DefWindowProcW, whose default handling would destroy the
			// window.
			return 0;
		case WM_GETMINMAXINFO:
			if (auto* window = Engine<IOrbakWindow>())
			{
				const WindowState s = window->getWindowState();
				auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
				// The minimum client size plus a sizing border on each side and the title bar.
				// With a 240 x 180 minimum, 8-pixel borders and a 31-pixel title bar, the result
				// is 256 x 227; the break then lets DefWindowProcW run as well.
				info->ptMinTrackSize =
				    POINT{s.minimumSize.x + 2 * s.frameSize.x, s.minimumSize.y + 2 * s.frameSize.y + s.titleBarHeight};
			}
			break;
		case WM_DISPLAYCHANGE:
			LOG_TRACE(U"WM_DISPLAYCHANGE");
			return 1;
		case WM_KEYDOWN:
			// Escape reports both actions. Codes below VK_BACK other than VK_CANCEL are mouse
			// buttons, so only keyboard keys count as AnyKeyDown.
			if (wParam == VK_ESCAPE)
			{
				Report(UserAction::EscapeKeyDown | UserAction::AnyKeyDown);
			}
			else if (wParam == VK_CANCEL || wParam >= VK_BACK)
			{
				Report(UserAction::AnyKeyDown);
			}
			break;
		case WM_LBUTTONDOWN:
		case WM_RBUTTONDOWN:
		case WM_MBUTTONDOWN:
		case WM_XBUTTONDOWN:
			Report(UserAction::MouseButtonDown);
			break;
		case WM_CHAR:
			LOG_TRACE(U"WM_CHAR");
			if (textInput)
			{
				textInput->pushChar(static_cast<uint32>(wParam));
			}
			return 0;
		case WM_SYSKEYDOWN:
			// Bit 29 of LPARAM is set while Alt is held, so Alt+Enter asks for a fullscreen
			// toggle, and returning 0 keeps the key from DefWindowProcW.
			if (wParam == VK_RETURN && (lParam & (LPARAM{1} << 29)))
			{
				if (auto* window = Engine<IOrbakWindow>())
				{
					window->requestToggleFullscreen();
				}
				return 0;
			}
			break;
		case WM_UNICHAR:
			LOG_TRACE(U"WM_UNICHAR");
			// UNICODE_NOCHAR is the system's probe; answering 1 tells it the window accepts
			// WM_UNICHAR.
			if (wParam == UNICODE_NOCHAR)
			{
				return 1;
			}
			if (textInput)
			{
				textInput->pushChar(static_cast<uint32>(wParam));
			}
			return 0;
		case WM_SYSCOMMAND:
			// Neither the screen saver nor monitor power-off while the window is active.
			if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)
			{
				// Returning 0 without DefWindowProcW cancels the command. The low four bits of
				// WPARAM are masked off because the system uses them internally.
				return 0;
			}
			break;
		case WM_MOUSEWHEEL:
			if (auto* mouse = Engine<IOrbakMouse>())
			{
				// One wheel notch is 120. A forward notch of +120 becomes -1.0 for the vertical
				// wheel, while the horizontal wheel keeps its sign, so +120 becomes +1.0.
				mouse->onScroll(GET_WHEEL_DELTA_WPARAM(wParam) / -120.0, 0.0);
			}
			return 0;
		case WM_MOUSEHWHEEL:
			if (auto* mouse = Engine<IOrbakMouse>())
			{
				mouse->onScroll(0.0, GET_WHEEL_DELTA_WPARAM(wParam) / 120.0);
			}
			return 0;
		case WM_DEVICECHANGE:
			LOG_TRACE(U"WM_DEVICECHANGE");
			if (auto* system = dynamic_cast<CSystem*>(Engine<IOrbakSystem>()))
			{
				system->onDeviceChange();
			}
			break;
		case WM_TOUCH:
			// OnTouch itself chooses between handling the message and the default procedure.
			return OnTouch(hWnd, message, wParam, lParam);
		case WM_SYSKEYUP:
			if (auto* cursor = Engine<IOrbakCursor>())
			{
				cursor->onSysKeyUp();
			}
			break;
		case WM_MOUSEMOVE:
			if (auto* cursor = Engine<IOrbakCursor>())
			{
				cursor->onMouseMove(LOWORD(lParam), HIWORD(lParam));
			}
			break;
		default:
			break;
		}
		return ::DefWindowProcW(hWnd, message, wParam, lParam);
	}
} // namespace orb::detail
