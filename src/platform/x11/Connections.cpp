#include "platform/x11/Connections.hpp"
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/WindowThread.hpp"
#include "platform/x11/Atoms.hpp"

// Xlib's hook for how events are read off the wire; its header clashes with the layer's Windows types.
struct _xEvent;
extern "C" Bool (*XESetWireToEvent(Display*, int, Bool (*)(Display*, XEvent*, _xEvent*)))(Display*, XEvent*, _xEvent*);

namespace orb::platform::x11
{
	namespace
	{
		// The handler runs on whichever thread reads the error, possibly with that connection locked: it takes no
		// lock that is held while waiting on a connection.
		// The handler the process had before the layer's (Xlib's own, which ends the process) and SDL's while its
		// video runs.
		std::atomic<XErrorHandler> g_before{nullptr};
		std::atomic<XErrorHandler> g_sdlHandler{nullptr};
		std::once_flag g_installed;
		// SDL's handler hands what it does not keep to the handler it found at its start, which is the layer's.
		thread_local bool t_withSdl = false;
		std::array<std::atomic<Display*>, 4> g_dropped{};

		// Window thread.
		Display* g_sdl = nullptr;

		std::atomic<Time> g_lastEventTime{CurrentTime};

		void NoteEventTime(const SDL_Event& e)
		{
			if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
			{
				return;
			}
			const XEvent& x = e.syswm.msg->msg.x11.event;
			switch (x.type)
			{
			case KeyPress:
			case KeyRelease:
				g_lastEventTime = x.xkey.time;
				break;
			case ButtonPress:
			case ButtonRelease:
				g_lastEventTime = x.xbutton.time;
				break;
			case MotionNotify:
				g_lastEventTime = x.xmotion.time;
				break;
			default:
				break;
			}
		}

		std::once_flag g_layerOpened;
		Display* g_layer = nullptr;

		int HandleError(Display* display, XErrorEvent* error)
		{
			const XErrorHandler before = g_before.load();
			if (t_withSdl)
			{
				return before ? before(display, error) : 0;
			}
			for (const auto& dropped : g_dropped)
			{
				if (dropped.load() == display)
				{
					return 0;
				}
			}
			if (error->error_code == BadWindow || error->error_code == BadAtom)
			{
				::OutputDebugStringW(u"x11: a request about a window that is gone or an atom that was made up "
				                     u"failed and was ignored\n");
				return 0;
			}
			const XErrorHandler sdl = g_sdlHandler.load();
			if (!sdl)
			{
				return before ? before(display, error) : 0;
			}
			t_withSdl = true;
			const int result = sdl(display, error);
			t_withSdl = false;
			return result;
		}

		// Once: later calls would take the place of a handler SDL sets for a while (and puts back).
		void InstallHandler()
		{
			std::call_once(g_installed, [] { g_before = XSetErrorHandler(HandleError); });
		}

		// Atoms another program's drag offered that exist; asked of the server once each.
		std::mutex g_atomsMutex;
		std::set<Atom> g_existing;

		bool Exists(const Atom atom)
		{
			{
				std::lock_guard lock{g_atomsMutex};
				if (g_existing.contains(atom))
				{
					return true;
				}
			}
			// On the layer's connection: a made-up atom's error there is dropped.
			Display* layer = LayerDisplay();
			char* name = layer ? XGetAtomName(layer, atom) : nullptr;
			if (!name)
			{
				return false;
			}
			XFree(name);
			std::lock_guard lock{g_atomsMutex};
			g_existing.insert(atom);
			return true;
		}

		bool OffersRealTypes(const XClientMessageEvent& enter)
		{
			const auto types = DragTypes(enter);
			return types && std::all_of(types->begin(), types->end(), Exists);
		}

		using WireToEvent = Bool (*)(Display*, XEvent*, _xEvent*);
		std::atomic<WireToEvent> g_clientMessageFromWire{nullptr};

		// Every client message SDL's connection reads passes here first. SDL names the types of a drag's enter
		// message and fails on one that does not exist (it ends the program), and takes its source's type list for
		// atoms whatever its type and length: an enter offering a made-up type or a list that is not one of atoms
		// or is too long to check, or one not made of 32-bit values (SDL reads them as such whatever the format),
		// is given no type of message, which SDL and the layer pass over.
		Bool ClientMessageFromWire(Display* display, XEvent* event, _xEvent* wire)
		{
			const WireToEvent original = g_clientMessageFromWire.load();
			const Bool keep = original ? original(display, event, wire) : False;
			if (keep && event->type == ClientMessage && event->xclient.message_type == A().xdndEnter &&
			    (event->xclient.format != 32 || !OffersRealTypes(event->xclient)))
			{
				event->xclient.message_type = None;
			}
			return keep;
		}

		std::optional<SDL_SysWMinfo> FirstWindowInfo()
		{
			for (const HWND hwnd : user32::WindowHandles())
			{
				SDL_SysWMinfo info;
				SDL_VERSION(&info.version);
				if (SDL_Window* window = user32::Sdl(hwnd);
				    window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
				{
					return info;
				}
			}
			return std::nullopt;
		}
	} // namespace

	void VideoStarting()
	{
		InstallHandler();
	}

	void VideoStarted()
	{
		if (!SdlOnX11())
		{
			return;
		}
		// The process's own handler is taken first: SDL's is never mistaken for it.
		InstallHandler();
		if (const XErrorHandler sdl = XSetErrorHandler(HandleError); sdl != HandleError)
		{
			g_sdlHandler = sdl;
		}
		// The input events' server times come with SDL's window-manager events.
		static std::once_flag observed;
		std::call_once(observed, [] { AddSdlEventObserver(NoteEventTime); });
		SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	}

	std::optional<std::vector<Atom>> DragTypes(const XClientMessageEvent& enter)
	{
		std::vector<Atom> types;
		for (int i = 2; i <= 4; ++i)
		{
			if (enter.data.l[i] != 0)
			{
				types.push_back(static_cast<Atom>(enter.data.l[i]));
			}
		}
		Display* layer = LayerDisplay();
		if (!(enter.data.l[1] & 1) || !layer)
		{
			return types;
		}
		// Far more than any source offers; a longer list is not read at all, since SDL would read all of it.
		constexpr long MaxTypes = 1024;
		Atom type = None;
		int format = 0;
		unsigned long count = 0, after = 0;
		unsigned char* data = nullptr;
		// Any type, as SDL asks: a list of another type is seen as what it is, not as an empty answer.
		const bool read = XGetWindowProperty(layer, static_cast<Window>(enter.data.l[0]), A().xdndTypeList, 0, MaxTypes,
		                                     False, AnyPropertyType, &type, &format, &count, &after, &data) == Success;
		const std::unique_ptr<unsigned char, int (*)(void*)> held{data, XFree};
		// A source that is gone or has no list offers no more (SDL reads nothing there either).
		if (!read || type == None)
		{
			return types;
		}
		if (type != XA_ATOM || format != 32 || after != 0 || !data)
		{
			return std::nullopt;
		}
		const auto* listed = reinterpret_cast<const unsigned long*>(data);
		types.insert(types.end(), listed, listed + count);
		return types;
	}

	Time LastEventTime()
	{
		return g_lastEventTime.load();
	}

	void VideoStopping()
	{
		g_sdl = nullptr;
	}

	void VideoStopped()
	{
		g_sdlHandler = nullptr;
	}

	bool SdlOnX11()
	{
		const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
		return driver && std::strcmp(driver, "x11") == 0;
	}

	Display* SdlDisplay()
	{
		if (!g_sdl)
		{
			if (const auto info = FirstWindowInfo())
			{
				g_sdl = info->info.x11.display;
				const WireToEvent original = XESetWireToEvent(g_sdl, ClientMessage, ClientMessageFromWire);
				if (original != ClientMessageFromWire)
				{
					g_clientMessageFromWire = original;
				}
			}
		}
		return g_sdl;
	}

	Window SdlWindow()
	{
		const auto info = FirstWindowInfo();
		return info ? info->info.x11.window : None;
	}

	Display* LayerDisplay()
	{
		std::call_once(g_layerOpened,
		               []
		               {
			               InstallHandler();
			               g_layer = XOpenDisplay(nullptr);
			               DropErrorsOf(g_layer);
		               });
		return g_layer;
	}

	void DropErrorsOf(Display* display)
	{
		if (!display)
		{
			return;
		}
		for (auto& slot : g_dropped)
		{
			Display* empty = nullptr;
			if (slot.compare_exchange_strong(empty, display))
			{
				return;
			}
		}
	}

	void ForgetErrorsOf(Display* display)
	{
		for (auto& slot : g_dropped)
		{
			Display* expected = display;
			slot.compare_exchange_strong(expected, nullptr);
		}
	}
} // namespace orb::platform::x11
