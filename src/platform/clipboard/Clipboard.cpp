#include "platform/clipboard/Clipboard.hpp"
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "platform/WideText.hpp"
#include "platform/user32/WindowThread.hpp"

namespace
{
	// The layer's own X connection, used only on the window thread.
	struct Selection
	{
		bool tried = false;
		Display* display = nullptr;
		Atom clipboard = 0;
		int fixesEvent = 0;
		// Owner windows that belong to this process: their ownership is no change.
		std::set<unsigned long> ownWindows;
	};

	struct Board
	{
		std::mutex mutex;
		bool open = false;
		DWORD sequence = 1;
		// Blocks handed out by GetClipboardData, freed when the clipboard closes.
		std::vector<HGLOBAL> handedOut;
	};

	Board& B()
	{
		static Board board;
		return board;
	}

	Selection& S()
	{
		static Selection selection;
		return selection;
	}

	bool VideoIsX11()
	{
		const char* driver = SDL_GetCurrentVideoDriver();
		return driver && std::strcmp(driver, "x11") == 0;
	}

	// Window thread: opens the connection and asks for selection-owner events, once.
	Selection* Connected()
	{
		auto& s = S();
		if (!s.tried && SDL_WasInit(SDL_INIT_VIDEO) && VideoIsX11())
		{
			s.tried = true;
			s.display = XOpenDisplay(nullptr);
			int error = 0;
			if (s.display && XFixesQueryExtension(s.display, &s.fixesEvent, &error))
			{
				s.clipboard = XInternAtom(s.display, "CLIPBOARD", False);
				XFixesSelectSelectionInput(s.display, DefaultRootWindow(s.display), s.clipboard,
				                           XFixesSetSelectionOwnerNotifyMask);
				XFlush(s.display);
			}
			else if (s.display)
			{
				XCloseDisplay(s.display);
				s.display = nullptr;
			}
		}
		return s.display ? &s : nullptr;
	}

	// Window thread, after SDL took the selection: its owner window is ours from now on.
	void NoteOwnOwner()
	{
		Selection* s = Connected();
		if (!s)
		{
			return;
		}
		// SDL's request must reach the server before the owner is asked for.
		for (const HWND hwnd : orb::platform::user32::WindowHandles())
		{
			SDL_SysWMinfo info;
			SDL_VERSION(&info.version);
			if (SDL_Window* window = orb::platform::user32::Sdl(hwnd);
			    window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
			{
				XSync(info.info.x11.display, False);
				break;
			}
		}
		const Window owner = XGetSelectionOwner(s->display, s->clipboard);
		if (owner != None)
		{
			s->ownWindows.insert(owner);
		}
	}

	void FreeHandedOut(Board& b)
	{
		for (const HGLOBAL h : b.handedOut)
		{
			GlobalFree(h);
		}
		b.handedOut.clear();
	}

	HGLOBAL TextBlock(const std::u16string& text)
	{
		const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
		if (block)
		{
			std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(char16_t));
			GlobalUnlock(block);
		}
		return block;
	}

	std::u16string BlockText(const HGLOBAL block)
	{
		const auto* text = static_cast<const char16_t*>(GlobalLock(block));
		const std::size_t capacity = GlobalSize(block) / sizeof(char16_t);
		std::size_t length = 0;
		// The terminator may be missing: the block's end bounds the text.
		while (text && length < capacity && text[length] != 0)
		{
			++length;
		}
		std::u16string out{text ? text : u"", length};
		GlobalUnlock(block);
		return out;
	}
} // namespace

BOOL OpenClipboard(HWND)
{
	auto& b = B();
	std::lock_guard lock{b.mutex};
	if (b.open)
	{
		return FALSE;
	}
	b.open = true;
	return TRUE;
}

BOOL CloseClipboard()
{
	auto& b = B();
	std::lock_guard lock{b.mutex};
	if (!b.open)
	{
		return FALSE;
	}
	FreeHandedOut(b);
	b.open = false;
	return TRUE;
}

BOOL EmptyClipboard()
{
	{
		auto& b = B();
		std::lock_guard lock{b.mutex};
		if (!b.open)
		{
			return FALSE;
		}
	}
	return orb::platform::user32::OnWindowThread([] {
		const bool done = SDL_SetClipboardText("") == 0;
		NoteOwnOwner();
		return done ? TRUE : FALSE;
	});
}

BOOL IsClipboardFormatAvailable(const UINT format)
{
	if (format != CF_UNICODETEXT)
	{
		return FALSE;
	}
	return orb::platform::user32::OnWindowThread([] { return SDL_HasClipboardText() ? TRUE : FALSE; });
}

HANDLE GetClipboardData(const UINT format)
{
	auto& b = B();
	{
		std::lock_guard lock{b.mutex};
		if (!b.open || format != CF_UNICODETEXT)
		{
			return nullptr;
		}
	}
	const std::string utf8 = orb::platform::user32::OnWindowThread([] {
		std::string text;
		if (char* t = SDL_GetClipboardText())
		{
			text = t;
			SDL_free(t);
		}
		return text;
	});
	const HGLOBAL block = TextBlock(orb::platform::Utf8ToUtf16(utf8));
	if (block)
	{
		std::lock_guard lock{b.mutex};
		b.handedOut.push_back(block);
	}
	return block;
}

HANDLE SetClipboardData(const UINT format, const HANDLE data)
{
	{
		auto& b = B();
		std::lock_guard lock{b.mutex};
		if (!b.open || !data)
		{
			return nullptr;
		}
	}
	if (format != CF_UNICODETEXT)
	{
		return nullptr;
	}
	const std::string utf8 = orb::platform::Utf16ToUtf8(BlockText(data));
	GlobalFree(data);
	const bool done = orb::platform::user32::OnWindowThread([utf8] {
		const bool set = SDL_SetClipboardText(utf8.c_str()) == 0;
		NoteOwnOwner();
		return set;
	});
	return done ? data : nullptr;
}

DWORD GetClipboardSequenceNumber()
{
	// Takes the owner changes that have arrived so far.
	orb::platform::user32::OnWindowThread([] {
		orb::platform::clipboard::PumpSelectionEvents();
		return true;
	});
	auto& b = B();
	std::lock_guard lock{b.mutex};
	return b.sequence;
}

namespace orb::platform::clipboard
{
	void PumpSelectionEvents()
	{
		Selection* s = Connected();
		if (!s)
		{
			return;
		}
		while (XPending(s->display) > 0)
		{
			XEvent event;
			XNextEvent(s->display, &event);
			if (event.type != s->fixesEvent + XFixesSelectionNotify)
			{
				continue;
			}
			const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
			// An owner that went away leaves the data as it was; an owner of this process is no change.
			if (notify.selection == s->clipboard && notify.owner != None && !s->ownWindows.contains(notify.owner))
			{
				auto& b = B();
				std::lock_guard lock{b.mutex};
				++b.sequence;
			}
		}
	}
} // namespace orb::platform::clipboard
