/*
 * Turns SDL events into Win32 MSG records and serves them through PeekMessageW, TranslateMessage
 * and DispatchMessageW. On the window thread, PumpWindowThread runs queued window commands and
 * pumps SDL, then moves events one at a time into the shared Queue. Each key goes to the input
 * method first, and while the input method has not answered, that key and everything after it are
 * held back. Other threads, while SDL video is not initialised, only turn SDL_QUIT into WM_CLOSE
 * for the main window. PeekMessageW pumps only when the queue is empty and applies the key state
 * of each message it removes. Observers registered by id see each event the window thread handles,
 * after its messages are queued.
 */
#include "platform/user32/Messages.hpp"
#include <SDL.h>
#include <map>
#include <mutex>
#include <optional>
#include "platform/clipboard/Clipboard.hpp"
#include "platform/imm32/Imm.hpp"
#include "platform/user32/Cursor.hpp"
#include "platform/user32/Keys.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "platform/user32/WindowThread.hpp"
#include "platform/winmm/PadDevices.hpp"

using orb::platform::user32::Queue;

namespace
{
	// Guards g_observers and g_nextObserver; ids count up from 1.
	std::mutex g_observerMutex;
	// Set once the SDL events subsystem is known to run; only PumpQuitOnly reads and writes it.
	bool g_eventsReady = false;
	std::map<int, std::function<void(const SDL_Event&)>> g_observers;
	int g_nextObserver = 1;

	constexpr LPARAM Bit(const int n)
	{
		return LPARAM{1} << n;
	}

	// Each coordinate is truncated to 16 bits, so a negative x such as -5 is carried as 0xFFFB in
	// the low word.
	LPARAM PointParam(const int x, const int y)
	{
		return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
	}

	WPARAM MouseKeyFlags(const Uint32 buttons)
	{
		WPARAM flags = 0;
		flags |= (buttons & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0;
		flags |= (buttons & SDL_BUTTON_RMASK) ? MK_RBUTTON : 0;
		flags |= (buttons & SDL_BUTTON_MMASK) ? MK_MBUTTON : 0;
		flags |= (buttons & SDL_BUTTON_X1MASK) ? MK_XBUTTON1 : 0;
		flags |= (buttons & SDL_BUTTON_X2MASK) ? MK_XBUTTON2 : 0;
		return flags;
	}

	// Decodes UTF-8 text into code points; malformed bytes become U+FFFD.
	std::vector<char32_t> DecodeUtf8(const char* text)
	{
		std::vector<char32_t> out;
		const auto* p = reinterpret_cast<const unsigned char*>(text);
		while (*p)
		{
			const unsigned char c = *p;
			int extra = (c < 0x80)             ? 0
			            : ((c & 0xE0) == 0xC0) ? 1
			            : ((c & 0xF0) == 0xE0) ? 2
			            : ((c & 0xF8) == 0xF0) ? 3
			                                   : -1;
			if (extra < 0)
			{
				out.push_back(0xFFFD);
				++p;
				continue;
			}
			char32_t cp = (extra == 0) ? c : (c & (0x3F >> extra));
			++p;
			bool ok = true;
			for (int i = 0; i < extra; ++i, ++p)
			{
				if ((*p & 0xC0) != 0x80)
				{
					ok = false;
					break;
				}
				cp = (cp << 6) | (*p & 0x3F);
			}
			out.push_back(ok ? cp : 0xFFFD);
		}
		return out;
	}

	void TranslateWindowEvent(const SDL_WindowEvent& e, const orb::platform::EventTarget& t, std::vector<MSG>& out)
	{
		const auto push = [&](const UINT message, const WPARAM w, const LPARAM l) {
			out.push_back(MSG{t.hwnd, message, w, l, e.timestamp, {}});
		};
		// The size from the window snapshot, used by MAXIMIZED and RESTORED; SIZE_CHANGED takes
		// the size its event carries instead.
		const int w = t.windowRect.right - t.windowRect.left;
		const int h = t.windowRect.bottom - t.windowRect.top;
		switch (e.event)
		{
		case SDL_WINDOWEVENT_CLOSE:
			push(WM_CLOSE, 0, 0);
			break;
		case SDL_WINDOWEVENT_FOCUS_LOST:
			push(WM_KILLFOCUS, 0, 0);
			break;
		case SDL_WINDOWEVENT_FOCUS_GAINED:
			push(WM_SETFOCUS, 0, 0);
			break;
		case SDL_WINDOWEVENT_SIZE_CHANGED:
			push(WM_SIZE, t.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, PointParam(e.data1, e.data2));
			break;
		case SDL_WINDOWEVENT_MINIMIZED:
			push(WM_SIZE, SIZE_MINIMIZED, 0);
			break;
		case SDL_WINDOWEVENT_MAXIMIZED:
			push(WM_SIZE, SIZE_MAXIMIZED, PointParam(w, h));
			break;
		case SDL_WINDOWEVENT_RESTORED:
			push(WM_SIZE, SIZE_RESTORED, PointParam(w, h));
			break;
		case SDL_WINDOWEVENT_MOVED:
			push(WM_MOVE, 0, PointParam(e.data1, e.data2));
			break;
		case SDL_WINDOWEVENT_EXPOSED:
			push(WM_PAINT, 0, 0);
			break;
		default:
			break;
		}
	}

	void TranslateKeyEvent(const SDL_KeyboardEvent& e, const orb::platform::EventTarget& t, std::vector<MSG>& out)
	{
		// Keys without a virtual-key code produce no message; wParam carries the side-less code,
		// e.g. right Ctrl gives VK_CONTROL.
		const int scancode = e.keysym.scancode;
		const BYTE sided = orb::platform::ScancodeToVirtualKey(scancode);
		if (sided == 0)
		{
			return;
		}
		const BYTE vk = orb::platform::GenericVirtualKey(sided);
		const bool down = (e.type == SDL_KEYDOWN);
		const bool alt = (e.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
		// Alt combinations and F10 are system keys, as the menu bar would take them.
		const bool system = alt || vk == VK_F10;
		// lParam bits: repeat count 1 in 0 to 15, the low byte of the SDL scancode in 16 to 23,
		// extended in 24, context code in 29 while Alt is held, previous state in 30 on release or
		// repeat, transition in 31 on release. F10 alone is a system key with bit 29 clear.
		LPARAM l = 1;
		l |= static_cast<LPARAM>(scancode & 0xFF) << 16;
		l |= orb::platform::IsExtendedKey(scancode) ? Bit(24) : 0;
		l |= (alt && system) ? Bit(29) : 0;
		l |= (!down || e.repeat) ? Bit(30) : 0;
		l |= down ? 0 : Bit(31);
		const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
		out.push_back(MSG{t.hwnd, message, vk, l, e.timestamp, {}});
	}

	void TranslateButtonEvent(const SDL_MouseButtonEvent& e, const orb::platform::EventTarget& t, std::vector<MSG>& out)
	{
		const bool down = (e.type == SDL_MOUSEBUTTONDOWN);
		UINT message = 0;
		WPARAM w = 0;
		switch (e.button)
		{
		case SDL_BUTTON_LEFT:
			message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
			break;
		case SDL_BUTTON_RIGHT:
			message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
			break;
		case SDL_BUTTON_MIDDLE:
			message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
			break;
		case SDL_BUTTON_X1:
		case SDL_BUTTON_X2:
			message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
			// The X button number goes in the high word of wParam.
			w = static_cast<WPARAM>((e.button == SDL_BUTTON_X1) ? XBUTTON1 : XBUTTON2) << 16;
			break;
		default:
			return;
		}
		out.push_back(MSG{t.hwnd, message, w, PointParam(e.x, e.y), e.timestamp, {}});
	}

	void TranslateWheelEvent(const SDL_MouseWheelEvent& e, const orb::platform::EventTarget& t, std::vector<MSG>& out)
	{
		// Flipped devices report inverted values, so the sign restores the usual direction. A
		// preciseY of 1.0 gives 120; values below 1/120 truncate to 0 and send nothing.
		const float sign = (e.direction == SDL_MOUSEWHEEL_FLIPPED) ? -1.0f : 1.0f;
		// Positive SDL y is away from the user, as a positive Windows wheel delta is.
		const int vertical = static_cast<int>(e.preciseY * sign * WHEEL_DELTA);
		const int horizontal = static_cast<int>(e.preciseX * sign * WHEEL_DELTA);
		// Wheel messages carry screen coordinates: the window origin plus the window-relative
		// mouse position.
		const LPARAM pos = PointParam(t.windowRect.left + e.mouseX, t.windowRect.top + e.mouseY);
		if (vertical != 0)
		{
			// The cast to WORD lets a negative delta fill only the high word, e.g. -120 becomes
			// 0xFF88.
			out.push_back(MSG{
			    t.hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(vertical)) << 16, pos, e.timestamp, {}});
		}
		if (horizontal != 0)
		{
			out.push_back(MSG{t.hwnd,
			                  WM_MOUSEHWHEEL,
			                  static_cast<WPARAM>(static_cast<WORD>(horizontal)) << 16,
			                  pos,
			                  e.timestamp,
			                  {}});
		}
	}

	void TranslateFingerEvent(const SDL_TouchFingerEvent& e, const orb::platform::EventTarget& t, std::vector<MSG>& out)
	{
		// Only windows marked for touch get WM_TOUCH; for others fingers produce nothing.
		if (!t.touch)
		{
			return;
		}
		const double w = t.windowRect.right - t.windowRect.left;
		const double h = t.windowRect.bottom - t.windowRect.top;
		TOUCHINPUT record{};
		// Hundredths of a screen pixel.
		record.x = static_cast<LONG>((t.windowRect.left + e.x * w) * 100.0);
		record.y = static_cast<LONG>((t.windowRect.top + e.y * h) * 100.0);
		record.dwID = static_cast<DWORD>(e.fingerId);
		record.dwFlags = (e.type == SDL_FINGERDOWN) ? TOUCHEVENTF_DOWN
		                 : (e.type == SDL_FINGERUP) ? TOUCHEVENTF_UP
		                                            : TOUCHEVENTF_MOVE;
		record.dwTime = e.timestamp;
		// lParam carries the handle StoreTouchInput returns for the record; wParam is the record
		// count, 1.
		const HTOUCHINPUT handle = orb::platform::StoreTouchInput({record});
		out.push_back(MSG{t.hwnd, WM_TOUCH, 1, reinterpret_cast<LPARAM>(handle), e.timestamp, {}});
	}

	// 0 for events tied to no window, which TargetOf sends to the main window.
	Uint32 EventWindowId(const SDL_Event& e)
	{
		switch (e.type)
		{
		case SDL_WINDOWEVENT:
			return e.window.windowID;
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			return e.key.windowID;
		case SDL_TEXTINPUT:
			return e.text.windowID;
		case SDL_TEXTEDITING:
			return e.edit.windowID;
		case SDL_TEXTEDITING_EXT:
			return e.editExt.windowID;
		case SDL_MOUSEMOTION:
			return e.motion.windowID;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			return e.button.windowID;
		case SDL_MOUSEWHEEL:
			return e.wheel.windowID;
		case SDL_FINGERDOWN:
		case SDL_FINGERUP:
		case SDL_FINGERMOTION:
			return e.tfinger.windowID;
		default:
			return 0;
		}
	}

	// The window comes from the event's SDL window id, else from the queue's main window; rect and
	// maximized keep their defaults when no snapshot exists for that window.
	orb::platform::EventTarget TargetOf(const SDL_Event& e)
	{
		orb::platform::EventTarget target;
		if (const Uint32 id = EventWindowId(e))
		{
			target.hwnd = orb::platform::GetHwnd(SDL_GetWindowFromID(id));
		}
		if (!target.hwnd)
		{
			auto& q = Queue();
			std::lock_guard lock{q.mutex};
			target.hwnd = q.mainWindow;
		}
		orb::platform::WindowSnapshot snap;
		if (orb::platform::GetWindowSnapshot(target.hwnd, snap))
		{
			target.windowRect = snap.rect;
			target.maximized = snap.maximized;
		}
		target.touch = orb::platform::IsTouchWindow(target.hwnd);
		return target;
	}

	// Appends all of one event's messages under a single lock, so they stay together in order.
	void Push(const std::vector<MSG>& messages)
	{
		auto& q = Queue();
		std::lock_guard lock{q.mutex};
		q.messages.insert(q.messages.end(), messages.begin(), messages.end());
	}

	bool QueueHasMessages()
	{
		auto& q = Queue();
		std::lock_guard lock{q.mutex};
		return !q.messages.empty();
	}

	// A key offered to the input method whose answer has not come (window thread only).
	std::optional<SDL_Event> g_keyAtInputMethod;

	// Observers are copied under the lock and called outside it, so an observer may add or remove
	// observers; one removed during this call still sees the current event.
	void NotifyObservers(const SDL_Event& event)
	{
		std::vector<std::function<void(const SDL_Event&)>> observers;
		{
			std::lock_guard lock{g_observerMutex};
			for (const auto& [id, observer] : g_observers)
			{
				observers.push_back(observer);
			}
		}
		for (const auto& observer : observers)
		{
			observer(event);
		}
	}

	// One pass of the window thread: queued window commands, SDL events, published snapshot.
	void PumpWindowThread()
	{
		orb::platform::RunWindowCommands();
		SDL_PumpEvents();
		// Pads first: the device-change messages of this pass must find their devices published.
		orb::platform::pads::Poll();
		orb::platform::clipboard::PumpSelectionEvents();
		orb::platform::PublishSnapshot();
		SDL_Event event;
		std::vector<MSG> messages;
		// The text of a key the input method took follows its key event, and is dropped with it.
		bool dropText = false;
		// Read once per pass: keys are held back for ordering only if an input method was active
		// when the pass began.
		const bool composer = orb::platform::imm32::InputMethodActive();
		while (true)
		{
			orb::platform::EventTarget target;
			messages.clear();
			if (g_keyAtInputMethod)
			{
				// Everything after a key the input method has not answered yet waits with it, in order.
				const auto answer = orb::platform::imm32::AwaitKeyAnswer(messages);
				if (answer == orb::platform::imm32::KeyFilter::Waiting)
				{
					break;
				}
				// The held key is translated after the messages AwaitKeyAnswer appended; when the
				// input method took it, no key message is made and the text that follows is
				// dropped.
				event = *g_keyAtInputMethod;
				g_keyAtInputMethod.reset();
				target = TargetOf(event);
				dropText = answer == orb::platform::imm32::KeyFilter::Taken;
				if (!dropText)
				{
					orb::platform::TranslateSdlEvent(event, target, messages);
				}
			}
			else
			{
				// Peeked, not taken, so the event stays in SDL's queue when this pass stops before
				// it.
				if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
				{
					break;
				}
				// What the input method makes of a key reaches the window at once, so a key is offered to it only
				// once the keys before it have been taken from the queue; the rest waits for the next pass.
				if (composer && (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && QueueHasMessages())
				{
					break;
				}
				SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
				target = TargetOf(event);
				if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
				{
					const auto filter = orb::platform::imm32::FilterKeyEvent(
					    target.hwnd, event.type == SDL_KEYDOWN, event.key.keysym.scancode, event.key.keysym.mod,
					    event.key.timestamp);
					// The key is kept and the next turn waits for its answer; the queue and the
					// observers see it only once answered.
					if (filter == orb::platform::imm32::KeyFilter::Waiting)
					{
						g_keyAtInputMethod = event;
						continue;
					}
					dropText = false;
					orb::platform::TranslateSdlEvent(event, target, messages);
				}
				else if (event.type != SDL_TEXTINPUT || !dropText)
				{
					dropText = false;
					orb::platform::TranslateSdlEvent(event, target, messages);
				}
			}
			Push(messages);
			// RefreshDisplays runs after the WM_DISPLAYCHANGE is already queued.
			if (event.type == SDL_DISPLAYEVENT)
			{
				orb::platform::RefreshDisplays();
			}
			else if (event.type == SDL_WINDOWEVENT && target.hwnd)
			{
				if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
				{
					orb::platform::RestoreCursorClip();
					orb::platform::AskScreenSaver(target.hwnd);
					orb::platform::imm32::SetWindowFocus(target.hwnd, true);
				}
				else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
				{
					SDL_EnableScreenSaver();
					orb::platform::imm32::SetWindowFocus(target.hwnd, false);
				}
			}
			NotifyObservers(event);
			// SDL allocates the text of TEXTEDITING_EXT and drop events and the receiver frees it;
			// this happens after the observers run, so they must not keep the pointer.
			if (event.type == SDL_TEXTEDITING_EXT)
			{
				SDL_free(event.editExt.text);
			}
			else if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT)
			{
				SDL_free(event.drop.file);
			}
		}
		// Runs once per pass, after every event of the pass is handled.
		orb::platform::imm32::PumpInputMethod();
	}

	// Before any window exists only the quit request is of interest. SDL owns SIGINT and SIGTERM once
	// its event subsystem runs: both arrive as SDL_QUIT, which becomes the close-button message of the
	// main window, so Ctrl+C ends the program the same way the close button does.
	void PumpQuitOnly()
	{
		if (!g_eventsReady)
		{
			// Uses the events subsystem if it already runs, else starts it; on failure the next
			// call tries again.
			g_eventsReady = (SDL_WasInit(SDL_INIT_EVENTS) != 0) || (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0);
			if (!g_eventsReady)
			{
				return;
			}
		}
		SDL_PumpEvents();
		SDL_Event event;
		// Only SDL_QUIT events are taken; all others stay in SDL's queue.
		while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0)
		{
			auto& q = Queue();
			std::lock_guard lock{q.mutex};
			q.messages.push_back(MSG{q.mainWindow, WM_CLOSE, 0, 0, SDL_GetTicks(), {}});
		}
	}

	void Pump()
	{
		// Once video is initialised, only the window thread pumps; other threads just read the
		// queue.
		if (orb::platform::IsWindowThread())
		{
			PumpWindowThread();
		}
		else if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
		{
			PumpQuitOnly();
		}
	}
} // namespace

BOOL PeekMessageW(MSG* msg, HWND, UINT, UINT, const UINT removeMsg)
{
	// Other threads' window calls wait for this: they run on every call, not only when the queue is empty.
	orb::platform::RunWindowCommands();
	auto& q = Queue();
	bool empty = false;
	{
		std::lock_guard lock{q.mutex};
		// Pumping happens only on an empty queue, so queued messages are served before new SDL
		// events are read.
		empty = q.messages.empty();
	}
	if (empty)
	{
		Pump();
	}
	{
		std::lock_guard lock{q.mutex};
		if (q.messages.empty())
		{
			return FALSE;
		}
		*msg = q.messages.front();
		// Peeking without PM_REMOVE leaves the key state unchanged.
		if (!(removeMsg & PM_REMOVE))
		{
			return TRUE;
		}
		q.messages.pop_front();
	}
	// The key table follows the messages the window thread has taken, as on Windows.
	orb::platform::ApplyKeyState(*msg);
	return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
	// Only WM_KEYDOWN gives characters here, not WM_SYSKEYDOWN. A letter with Ctrl and without Alt
	// gives its control code, e.g. Ctrl+C gives 'C' - 'A' + 1 = 3, judged by the calling thread's
	// key state.
	if (!msg || msg->message != WM_KEYDOWN)
	{
		return FALSE;
	}
	// SDL text events carry printable text only; the control characters come from the keys.
	WPARAM ch = 0;
	switch (msg->wParam)
	{
	case VK_BACK:
	case VK_TAB:
	case VK_RETURN:
	case VK_ESCAPE:
		ch = msg->wParam;
		break;
	default:
		if (msg->wParam >= 'A' && msg->wParam <= 'Z' && (orb::platform::KeyStateOfCallingThread(VK_CONTROL) & 0x8000) &&
		    !(orb::platform::KeyStateOfCallingThread(VK_MENU) & 0x8000))
		{
			ch = msg->wParam - 'A' + 1;
		}
		break;
	}
	if (ch == 0)
	{
		return FALSE;
	}
	auto& q = Queue();
	std::lock_guard lock{q.mutex};
	// push_front makes WM_CHAR the next message PeekMessageW returns, directly after its key down.
	q.messages.push_front(MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
	return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
	return orb::platform::DeliverMessage(*msg);
}

BOOL PostMessageW(HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
{
	orb::platform::QueueMessage(MSG{hwnd, message, wParam, lParam, 0, {}});
	return TRUE;
}

void PostQuitMessage(const int exitCode)
{
	// WM_QUIT goes to no window and carries the exit code in wParam.
	orb::platform::QueueMessage(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {}});
}

namespace orb::platform
{
	void TranslateSdlEvent(const SDL_Event& event, const EventTarget& target, std::vector<MSG>& out)
	{
		switch (event.type)
		{
		case SDL_QUIT:
			// SDL_QUIT carries no window id, so it closes the main window.
			out.push_back(MSG{target.hwnd, WM_CLOSE, 0, 0, event.quit.timestamp, {}});
			break;
		case SDL_WINDOWEVENT:
			TranslateWindowEvent(event.window, target, out);
			break;
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			TranslateKeyEvent(event.key, target, out);
			break;
		case SDL_TEXTEDITING:
			orb::platform::imm32::TranslateEditing(target.hwnd, event.edit.text, event.edit.start, event.edit.length, out);
			break;
		case SDL_TEXTEDITING_EXT:
			orb::platform::imm32::TranslateEditing(target.hwnd, event.editExt.text, event.editExt.start,
			                                       event.editExt.length, out);
			break;
		case SDL_TEXTINPUT:
			// Any composition ends before the text, and each code point becomes its own
			// WM_UNICHAR.
			orb::platform::imm32::EndCompositionBeforeText(target.hwnd, out);
			for (const char32_t cp : DecodeUtf8(event.text.text))
			{
				out.push_back(MSG{target.hwnd, WM_UNICHAR, cp, 0, event.text.timestamp, {}});
			}
			break;
		case SDL_MOUSEMOTION:
			// SDL's mouse events made from touch are skipped here and for buttons and wheel, so
			// touch reaches windows only as WM_TOUCH.
			if (event.motion.which != SDL_TOUCH_MOUSEID)
			{
				out.push_back(MSG{target.hwnd,
				                  WM_MOUSEMOVE,
				                  MouseKeyFlags(event.motion.state),
				                  PointParam(event.motion.x, event.motion.y),
				                  event.motion.timestamp,
				                  {}});
			}
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			if (event.button.which != SDL_TOUCH_MOUSEID)
			{
				TranslateButtonEvent(event.button, target, out);
			}
			break;
		case SDL_MOUSEWHEEL:
			if (event.wheel.which != SDL_TOUCH_MOUSEID)
			{
				TranslateWheelEvent(event.wheel, target, out);
			}
			break;
		case SDL_FINGERDOWN:
		case SDL_FINGERUP:
		case SDL_FINGERMOTION:
			TranslateFingerEvent(event.tfinger, target, out);
			break;
		case SDL_DISPLAYEVENT:
			// wParam passes 32 as the bit depth; lParam carries no resolution.
			out.push_back(MSG{target.hwnd, WM_DISPLAYCHANGE, 32, 0, event.display.timestamp, {}});
			break;
		case SDL_JOYDEVICEADDED:
		case SDL_JOYDEVICEREMOVED:
			// Pads were polled earlier in the same pass, so the change is already published when
			// this message is read.
			out.push_back(MSG{target.hwnd, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, event.jdevice.timestamp, {}});
			break;
		default:
			break;
		}
	}

	int AddSdlEventObserver(std::function<void(const SDL_Event&)> observer)
	{
		std::lock_guard lock{g_observerMutex};
		const int id = g_nextObserver++;
		g_observers.emplace(id, std::move(observer));
		return id;
	}

	// Removing an unknown id does nothing.
	void RemoveSdlEventObserver(const int id)
	{
		std::lock_guard lock{g_observerMutex};
		g_observers.erase(id);
	}
} // namespace orb::platform
