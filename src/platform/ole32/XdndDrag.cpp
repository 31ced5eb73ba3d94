#include "platform/ole32/XdndDrag.hpp"
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <poll.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "platform/clipboard/Clipboard.hpp"
#include "platform/clipboard/ClipboardImages.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/WindowThread.hpp"
#include "platform/x11/Atoms.hpp"
#include "platform/x11/Connections.hpp"

namespace orb::platform::ole32
{
	namespace
	{
		using Clock = std::chrono::steady_clock;

		constexpr long OwnVersion = 5;
		// Versions before 3 word their messages differently and are no longer spoken.
		constexpr long OldestVersion = 3;
		// How long the drag sleeps between looks at the pointer and the keyboard while nothing arrives.
		constexpr int StepMilliseconds = 10;
		// After the release, a target silent for this long refuses the drop (no status) or failed it (no finish).
		constexpr auto AnswerDeadline = std::chrono::seconds{10};
		// The pointer events of SDL's own capture: under the grab SDL still hears the buttons.
		constexpr unsigned int GrabMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
		constexpr unsigned int ButtonsMask = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
		// How deep below the root the drag looks for the window that speaks the protocol (window-manager frames).
		constexpr int MaxDepth = 8;

		// SDL's connection and window, where the pointer is grabbed (window thread only), and the effects' cursors
		// for the grab, made on that connection: no-drop, copy, move.
		struct SdlSide
		{
			Display* display = nullptr;
			Window window = None;
			std::string displayName;
			bool grabbed = false;
			std::array<Cursor, 3> cursors{};
		};

		// Window thread: the pointer is grabbed for SDL's window. SDL holds the press's own grab, which another
		// connection could not take; grabbing on SDL's keeps the release coming to SDL.
		std::optional<SdlSide> GrabOnSdl()
		{
			Display* display = x11::SdlOnX11() ? x11::SdlDisplay() : nullptr;
			const Window window = display ? x11::SdlWindow() : None;
			if (!display || !window)
			{
				return std::nullopt;
			}
			SdlSide side{display, window, DisplayString(display)};
			side.grabbed = XGrabPointer(side.display, side.window, False, GrabMask, GrabModeAsync, GrabModeAsync, None,
			                            None, CurrentTime) == GrabSuccess;
			if (side.grabbed)
			{
				side.cursors = {XCreateFontCursor(display, XC_circle), XCreateFontCursor(display, XC_plus),
				                XCreateFontCursor(display, XC_fleur)};
			}
			XFlush(side.display);
			return side;
		}

		// Window thread: the grab ends now, or when SDL hears the last button go up.
		void EndGrab(const SdlSide& side)
		{
			if (!side.grabbed)
			{
				return;
			}
			// The grab keeps what it shows until it changes or ends; the ids go now.
			for (const Cursor cursor : side.cursors)
			{
				XFreeCursor(side.display, cursor);
			}
			Window root = None, child = None;
			int rootX = 0, rootY = 0, x = 0, y = 0;
			unsigned int mask = 0;
			XQueryPointer(side.display, side.window, &root, &child, &rootX, &rootY, &x, &y, &mask);
			if (!(mask & ButtonsMask))
			{
				XUngrabPointer(side.display, CurrentTime);
				XSync(side.display, False);
				return;
			}
			XChangeActivePointerGrab(side.display, GrabMask, None, CurrentTime);
			XSync(side.display, False);
			auto id = std::make_shared<int>(0);
			Display* display = side.display;
			*id = AddSdlEventObserver(
			    [display, id](const SDL_Event& e)
			    {
				    if (e.type != SDL_MOUSEBUTTONUP || (SDL_GetGlobalMouseState(nullptr, nullptr) != 0))
				    {
					    return;
				    }
				    XUngrabPointer(display, CurrentTime);
				    XFlush(display);
				    RemoveSdlEventObserver(*id);
			    });
		}

		// A window that takes drops, and the proxy that receives its messages when it names one.
		struct Target
		{
			Window window = None;
			long version = 0;
			Window proxy = None;
		};

		class Drag
		{
		public:
			Drag(Display* display, const SdlSide& sdl, IDataObject& data, IDropSource& source, const DWORD okEffects)
			    : m_d{display}, m_root{DefaultRootWindow(display)}, m_a{x11::A()}, m_sdl{sdl}, m_data{data},
			      m_source{source}, m_ok{okEffects}
			{
				m_own =
				    XCreateWindow(m_d, m_root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
				std::vector<Atom> actions;
				if (m_ok & DROPEFFECT_COPY)
				{
					actions.push_back(m_a.xdndActionCopy);
				}
				if (m_ok & DROPEFFECT_MOVE)
				{
					actions.push_back(m_a.xdndActionMove);
				}
				XChangeProperty(m_d, m_own, m_a.xdndActionList, XA_ATOM, 32, PropModeReplace,
				                reinterpret_cast<const unsigned char*>(actions.data()),
				                static_cast<int>(actions.size()));
				// Owned from the input event that started the drag: targets ask for the data with the times of the
				// drag's own messages, which are not older.
				m_since = x11::LastEventTime();
				XSetSelectionOwner(m_d, m_a.xdndSelection, m_own, m_since);
				// Escape reaches the drag wherever the focus is; the key map stands in when another program holds
				// the keyboard.
				m_keyboardGrabbed =
				    XGrabKeyboard(m_d, m_root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
				m_escapeKey = XKeysymToKeycode(m_d, XK_Escape);
				XFlush(m_d);
			}

			HRESULT run(DWORD& effect)
			{
				for (;;)
				{
					take();
					int x = 0, y = 0;
					unsigned int mask = 0;
					const Target under = pointer(x, y, mask);
					const DWORD keys = KeyState(mask);
					const BOOL escape = std::exchange(m_escape, false) || escapeDown();
					const HRESULT verdict = m_source.QueryContinueDrag(escape, keys);
					if (verdict == DRAGDROP_S_CANCEL)
					{
						leave();
						return DRAGDROP_S_CANCEL;
					}
					follow(under, x, y, keys);
					if (verdict == DRAGDROP_S_DROP)
					{
						return drop(effect);
					}
					const DWORD shown = offered();
					if (m_source.GiveFeedback(shown) == DRAGDROP_S_USEDEFAULTCURSORS)
					{
						show(shown);
					}
					sleep(StepMilliseconds);
				}
			}

			// The grab's cursor goes back to SDL's.
			~Drag() { show(DROPEFFECT_NONE, None); }
			Drag(const Drag&) = delete;
			Drag& operator=(const Drag&) = delete;

		private:
			static DWORD KeyState(const unsigned int mask)
			{
				DWORD keys = 0;
				keys |= (mask & Button1Mask) ? MK_LBUTTON : 0;
				keys |= (mask & Button3Mask) ? MK_RBUTTON : 0;
				keys |= (mask & Button2Mask) ? MK_MBUTTON : 0;
				keys |= (mask & ShiftMask) ? MK_SHIFT : 0;
				keys |= (mask & ControlMask) ? MK_CONTROL : 0;
				keys |= (mask & Mod1Mask) ? MK_ALT : 0;
				return keys;
			}

			DWORD effectOf(const Atom action) const
			{
				const DWORD effect = (action == m_a.xdndActionCopy)   ? DROPEFFECT_COPY
				                     : (action == m_a.xdndActionMove) ? DROPEFFECT_MOVE
				                                                      : 0;
				return effect & m_ok;
			}

			// The time of the latest input event; none while the selection was owned without one, since a conversion
			// asked with a time before the ownership is refused.
			Time stamp() const { return (m_since == CurrentTime) ? CurrentTime : x11::LastEventTime(); }

			// The effect the target's last status gives.
			DWORD offered() const { return (m_target.window && m_accepted) ? effectOf(m_action) : DROPEFFECT_NONE; }

			// Under the keyboard grab Escape arrives as a key press (take); the key map is read only without it.
			bool escapeDown() const
			{
				if (m_keyboardGrabbed)
				{
					return false;
				}
				char keys[32]{};
				XQueryKeymap(m_d, keys);
				return m_escapeKey != 0 && (keys[m_escapeKey / 8] & (1 << (m_escapeKey % 8)));
			}

			// The pointer's root position and buttons, and the window under it that takes drops.
			Target pointer(int& x, int& y, unsigned int& mask) const
			{
				Window root = None, child = None;
				int wx = 0, wy = 0;
				if (!XQueryPointer(m_d, m_root, &root, &child, &x, &y, &wx, &wy, &mask))
				{
					return {};
				}
				// Over no window, the desktop may take drops through the root's proxy.
				if (child == None)
				{
					return takerOf(m_root);
				}
				for (int depth = 0; child != None && depth < MaxDepth; ++depth)
				{
					if (const Target taker = takerOf(child); taker.window)
					{
						return taker;
					}
					const Window parent = child;
					unsigned int ignored = 0;
					int ix = 0, iy = 0;
					if (!XQueryPointer(m_d, parent, &root, &child, &ix, &iy, &wx, &wy, &ignored))
					{
						return {};
					}
				}
				return {};
			}

			// The single 32-bit value of a window's property of the type; 0 without it.
			long property(const Window window, const Atom name, const Atom type) const
			{
				Atom actual = None;
				int format = 0;
				unsigned long count = 0, after = 0;
				unsigned char* data = nullptr;
				long value = 0;
				if (XGetWindowProperty(m_d, window, name, 0, 1, False, type, &actual, &format, &count, &after, &data) ==
				        Success &&
				    data && actual == type && format == 32 && count == 1)
				{
					value = *reinterpret_cast<const long*>(data);
				}
				if (data)
				{
					XFree(data);
				}
				return value;
			}

			// The window as a drop target: its proxy when it names one that names itself back (a stale id gives
			// nothing), the protocol version from the proxy or the window; no window when it takes no drops.
			Target takerOf(const Window window) const
			{
				Target taker{window, 0, None};
				if (const auto proxy = static_cast<Window>(property(window, m_a.xdndProxy, XA_WINDOW));
				    proxy != None && static_cast<Window>(property(proxy, m_a.xdndProxy, XA_WINDOW)) == proxy)
				{
					taker.proxy = proxy;
				}
				long version = taker.proxy ? property(taker.proxy, m_a.xdndAware, XA_ATOM) : 0;
				if (version == 0)
				{
					version = property(window, m_a.xdndAware, XA_ATOM);
				}
				if (version < OldestVersion)
				{
					return {};
				}
				taker.version = std::min(version, OwnVersion);
				return taker;
			}

			void send(const Atom type, const long l1, const long l2 = 0, const long l3 = 0, const long l4 = 0)
			{
				XEvent e{};
				e.xclient.type = ClientMessage;
				e.xclient.display = m_d;
				e.xclient.window = m_target.window;
				e.xclient.message_type = type;
				e.xclient.format = 32;
				e.xclient.data.l[0] = static_cast<long>(m_own);
				e.xclient.data.l[1] = l1;
				e.xclient.data.l[2] = l2;
				e.xclient.data.l[3] = l3;
				e.xclient.data.l[4] = l4;
				// Through the proxy, the message still names the window it is for.
				XSendEvent(m_d, m_target.proxy ? m_target.proxy : m_target.window, False, NoEventMask, &e);
				XFlush(m_d);
			}

			// Enters the window now under the pointer (leaving the last), and tells it where the pointer is once
			// it has answered the last position.
			void follow(const Target& under, const int x, const int y, const DWORD keys)
			{
				if (under.window != m_target.window)
				{
					leave();
					m_target = under;
					if (m_target.window)
					{
						// One type, named in the message itself (no XdndTypeList).
						send(m_a.xdndEnter, m_target.version << 24, static_cast<long>(m_a.uriList));
						m_moved = true;
					}
				}
				const Atom action = ((keys & MK_SHIFT) && (m_ok & DROPEFFECT_MOVE)) || !(m_ok & DROPEFFECT_COPY)
				                        ? m_a.xdndActionMove
				                        : m_a.xdndActionCopy;
				const bool inQuiet =
				    x >= m_quiet.x && y >= m_quiet.y && x < m_quiet.x + m_quiet.width && y < m_quiet.y + m_quiet.height;
				if ((x != m_x || y != m_y || action != m_proposed) && !(inQuiet && action == m_proposed))
				{
					m_moved = true;
				}
				m_x = x;
				m_y = y;
				m_keys = keys;
				m_proposed = action;
				if (m_target.window && m_moved && !m_waiting)
				{
					send(m_a.xdndPosition, 0, (static_cast<long>(x) << 16) | (y & 0xFFFF), static_cast<long>(stamp()),
					     static_cast<long>(action));
					m_waiting = true;
					m_moved = false;
				}
			}

			void leave()
			{
				if (m_target.window)
				{
					send(m_a.xdndLeave, 0);
				}
				m_target = {};
				m_waiting = false;
				m_accepted = false;
				m_action = None;
				m_quiet = {};
			}

			HRESULT drop(DWORD& effect)
			{
				if (!m_target.window)
				{
					return DRAGDROP_S_CANCEL;
				}
				// The target answers the position of the release before it is asked to take the drop.
				auto deadline = Clock::now() + AnswerDeadline;
				while (m_waiting || m_moved)
				{
					if (!m_waiting)
					{
						follow(m_target, m_x, m_y, m_keys);
					}
					if (!awaitAnswer(deadline))
					{
						leave();
						return DRAGDROP_S_CANCEL;
					}
				}
				const DWORD accepted = offered();
				if (accepted == DROPEFFECT_NONE)
				{
					leave();
					return DRAGDROP_S_CANCEL;
				}
				send(m_a.xdndDrop, 0, static_cast<long>(stamp()));
				deadline = Clock::now() + AnswerDeadline;
				while (!m_finished)
				{
					if (!awaitAnswer(deadline))
					{
						return DRAGDROP_S_CANCEL;
					}
				}
				if (!m_succeeded)
				{
					return DRAGDROP_S_CANCEL;
				}
				const DWORD done = effectOf(m_finishedAction);
				effect = done ? done : accepted;
				return DRAGDROP_S_DROP;
			}

			// Sleeps until the connection has something or the deadline passes, then takes what came; false at
			// the deadline.
			bool awaitAnswer(const Clock::time_point deadline)
			{
				const auto left =
				    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
				if (left <= 0)
				{
					return false;
				}
				sleep(static_cast<int>(std::min<long long>(left, 100)));
				take();
				return true;
			}

			void sleep(const int milliseconds)
			{
				if (XPending(m_d) > 0)
				{
					return;
				}
				pollfd fd{ConnectionNumber(m_d), POLLIN, 0};
				poll(&fd, 1, milliseconds);
			}

			void take()
			{
				while (XPending(m_d) > 0)
				{
					XEvent e;
					XNextEvent(m_d, &e);
					if (e.type == KeyPress && XLookupKeysym(&e.xkey, 0) == XK_Escape)
					{
						m_escape = true;
					}
					else if (e.type == ClientMessage)
					{
						answered(e.xclient);
					}
					else if (e.type == SelectionRequest)
					{
						serve(e.xselectionrequest);
					}
				}
			}

			void answered(const XClientMessageEvent& m)
			{
				// Answers of a window the drag has left are stale.
				const auto from = static_cast<Window>(m.data.l[0]);
				if (m.format != 32 || !m_target.window || (from != m_target.window && from != m_target.proxy))
				{
					return;
				}
				if (m.message_type == m_a.xdndStatus)
				{
					m_waiting = false;
					m_accepted = (m.data.l[1] & 1) != 0;
					m_action = (m_target.version >= 2) ? static_cast<Atom>(m.data.l[4]) : m_a.xdndActionCopy;
					// Without bit 1 the target wants no positions while the pointer stays in the rectangle.
					m_quiet = (m.data.l[1] & 2) ? XRectangle{}
					                            : XRectangle{static_cast<short>((m.data.l[2] >> 16) & 0xFFFF),
					                                         static_cast<short>(m.data.l[2] & 0xFFFF),
					                                         static_cast<unsigned short>((m.data.l[3] >> 16) & 0xFFFF),
					                                         static_cast<unsigned short>(m.data.l[3] & 0xFFFF)};
				}
				else if (m.message_type == m_a.xdndFinished)
				{
					m_finished = true;
					m_succeeded = (m_target.version < 5) || (m.data.l[1] & 1) != 0;
					m_finishedAction = (m_target.version >= 5) ? static_cast<Atom>(m.data.l[2]) : None;
				}
			}

			// The file list as the data object gives it, asked for at each request as a drop target would.
			std::string uriList()
			{
				FORMATETC format{static_cast<CLIPFORMAT>(CF_HDROP), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
				STGMEDIUM medium{};
				if (m_data.GetData(&format, &medium) != S_OK)
				{
					return {};
				}
				std::string list;
				if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal)
				{
					list = clipboard::UriListFromHdrop(static_cast<const std::uint8_t*>(GlobalLock(medium.hGlobal)),
					                                   GlobalSize(medium.hGlobal));
					GlobalUnlock(medium.hGlobal);
				}
				ReleaseStgMedium(&medium);
				return list;
			}

			void serve(const XSelectionRequestEvent& r)
			{
				// Old requestors name no property: the target is the property then.
				const Atom property = (r.property == None) ? r.target : r.property;
				Atom answer = None;
				if (r.selection == m_a.xdndSelection && r.target == m_a.targets)
				{
					const Atom offered[] = {m_a.targets, m_a.uriList};
					XChangeProperty(m_d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
					                reinterpret_cast<const unsigned char*>(offered), 2);
					answer = property;
				}
				else if (r.selection == m_a.xdndSelection && r.target == m_a.uriList)
				{
					if (const std::string list = uriList(); !list.empty())
					{
						XChangeProperty(m_d, r.requestor, property, m_a.uriList, 8, PropModeReplace,
						                reinterpret_cast<const unsigned char*>(list.data()),
						                static_cast<int>(list.size()));
						answer = property;
					}
				}
				XEvent reply{};
				reply.xselection.type = SelectionNotify;
				reply.xselection.display = m_d;
				reply.xselection.requestor = r.requestor;
				reply.xselection.selection = r.selection;
				reply.xselection.target = r.target;
				reply.xselection.property = answer;
				reply.xselection.time = r.time;
				XSendEvent(m_d, r.requestor, False, NoEventMask, &reply);
				XFlush(m_d);
			}

			// The default cursor of the effect on SDL's grab; the window thread sets it.
			void show(const DWORD effect, std::optional<Cursor> cursor = std::nullopt)
			{
				const Cursor c = cursor                       ? *cursor
				                 : (effect & DROPEFFECT_MOVE) ? m_sdl.cursors[2]
				                 : (effect & DROPEFFECT_COPY) ? m_sdl.cursors[1]
				                                              : m_sdl.cursors[0];
				if (!m_sdl.grabbed || c == m_shown)
				{
					return;
				}
				m_shown = c;
				Display* display = m_sdl.display;
				user32::OnWindowThread(
				    [display, c]
				    {
					    XChangeActivePointerGrab(display, GrabMask, c, CurrentTime);
					    XFlush(display);
					    return true;
				    });
			}

			Display* m_d;
			Window m_root;
			const x11::Atoms& m_a;
			SdlSide m_sdl;
			IDataObject& m_data;
			IDropSource& m_source;
			DWORD m_ok;
			Window m_own = None;
			Time m_since = CurrentTime;
			KeyCode m_escapeKey = 0;
			bool m_keyboardGrabbed = false;
			Cursor m_shown = None;
			bool m_escape = false;
			// The window the drag is over and what it last answered.
			Target m_target;
			bool m_waiting = false;
			bool m_moved = false;
			bool m_accepted = false;
			Atom m_action = None;
			XRectangle m_quiet{};
			bool m_finished = false;
			bool m_succeeded = false;
			Atom m_finishedAction = None;
			// The pointer's last root position, the keys then and the action proposed there.
			int m_x = -1, m_y = -1;
			DWORD m_keys = 0;
			Atom m_proposed = None;
		};
	} // namespace

	std::optional<HRESULT> XdndDrag(IDataObject& data, IDropSource& source, const DWORD okEffects, DWORD& effect)
	{
		effect = DROPEFFECT_NONE;
		const auto sdl = user32::OnWindowThread(GrabOnSdl);
		if (!sdl)
		{
			return std::nullopt;
		}
		// However the drag ends, an exception of the drop source or the data object included, the drag's
		// connection closes (ending its keyboard grab and giving up the selection) and SDL's pointer grab ends.
		struct Connection
		{
			const SdlSide& sdl;
			Display* display = XOpenDisplay(sdl.displayName.c_str());
			bool watched = false;
			~Connection()
			{
				if (display && watched)
				{
					// Errors of what the drag sent arrive by now.
					XSync(display, False);
					x11::ForgetErrorsOf(display);
				}
				if (display)
				{
					XCloseDisplay(display);
				}
				user32::OnWindowThread(
				    [side = sdl]
				    {
					    EndGrab(side);
					    return true;
				    });
			}
		} connection{*sdl};
		FORMATETC files{static_cast<CLIPFORMAT>(CF_HDROP), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
		HRESULT result = DRAGDROP_S_CANCEL;
		// Only files can be offered, and only by copying or moving them.
		if (connection.display && data.QueryGetData(&files) == S_OK &&
		    (okEffects & (DROPEFFECT_COPY | DROPEFFECT_MOVE)))
		{
			x11::DropErrorsOf(connection.display);
			connection.watched = true;
			Drag drag{connection.display, *sdl, data, source, okEffects};
			result = drag.run(effect);
		}
		if (result != DRAGDROP_S_DROP)
		{
			effect = DROPEFFECT_NONE;
		}
		return result;
	}
} // namespace orb::platform::ole32
