#include "platform/clipboard/Clipboard.hpp"
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <unistd.h>
#include <chrono>
#include <optional>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>
#include "platform/WideText.hpp"
#include "platform/clipboard/ClipboardImages.hpp"
#include "platform/gdi32/Gdi.hpp"
#include "platform/user32/WindowThread.hpp"
#include "platform/x11/Atoms.hpp"
#include "platform/x11/Connections.hpp"
#include "platform/x11/Keymap.hpp"

namespace
{
	using orb::platform::clipboard::Bytes;

	// A value sent in pieces (INCR) to a requestor that deletes each piece to ask for the next.
	struct Transfer
	{
		Window requestor = 0;
		Atom property = 0;
		Atom type = 0;
		const Bytes* data = nullptr;
		std::size_t offset = 0;
	};

	// What the clipboard keeps on the layer's own X connection; window thread only.
	struct Selection
	{
		bool tried = false;
		Display* display = nullptr;
		// The layer's own window: owner of the images it copies, receiver of what it reads.
		Window window = 0;
		Atom clipboard = 0, targets = 0, incr = 0, png = 0, bmp = 0, uriList = 0, property = 0;
		int fixesEvent = 0;
		// The server can name the client, and its process, behind a window.
		bool clientIds = false;
		// The image this process copied while it owns the selection.
		bool owning = false;
		Bytes ownPng, ownBmp, ownDib;
		std::vector<Transfer> transfers;
	};

	// Pieces of at most this many bytes; a foreign value larger than MaxRead is refused.
	constexpr std::size_t ChunkBytes = 256 * 1024;
	constexpr std::size_t MaxRead = std::size_t{512} * 1024 * 1024;
	// A foreign owner that has not answered by then is taken as having nothing.
	constexpr auto ReadDeadline = std::chrono::seconds{10};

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

	// Window thread: opens the connection and asks for selection-owner events, once.
	Selection* Connected()
	{
		auto& s = S();
		if (!s.tried && orb::platform::x11::SdlOnX11())
		{
			s.tried = true;
			s.display = orb::platform::x11::LayerDisplay();
			int error = 0;
			if (s.display && XFixesQueryExtension(s.display, &s.fixesEvent, &error))
			{
				const auto& a = orb::platform::x11::A();
				s.clipboard = a.clipboard;
				s.targets = a.targets;
				s.incr = a.incr;
				s.png = a.png;
				s.bmp = a.bmp;
				s.uriList = a.uriList;
				s.property = a.selectionProperty;
				s.window = XCreateSimpleWindow(s.display, DefaultRootWindow(s.display), 0, 0, 1, 1, 0, 0, 0);
				XSelectInput(s.display, s.window, PropertyChangeMask);
				int resEvent = 0, resError = 0, major = 0, minor = 0;
				s.clientIds = XResQueryExtension(s.display, &resEvent, &resError) &&
				              XResQueryVersion(s.display, &major, &minor) && (major > 1 || (major == 1 && minor >= 2));
				XFixesSelectSelectionInput(s.display, DefaultRootWindow(s.display), s.clipboard,
				                           XFixesSetSelectionOwnerNotifyMask);
				XFlush(s.display);
			}
			else
			{
				s.display = nullptr;
			}
		}
		return s.display ? &s : nullptr;
	}

	// Window thread, after SDL took the selection: its request reaches the server before the layer's next one,
	// so an image copied right after an emptied clipboard is not overtaken by the empty text.
	void SyncSdl()
	{
		if (Display* sdl = orb::platform::x11::SdlDisplay())
		{
			XSync(sdl, False);
		}
	}

	// The client behind a window: its process (-1 when the server cannot tell, as for a remote connection) and
	// the base of its resource ids (0 when the window is gone).
	struct Client
	{
		pid_t pid = -1;
		XID base = 0;
	};

	Client ClientOf(Selection& s, const Window window)
	{
		Client client;
		XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK | XRES_CLIENT_ID_XID_MASK};
		long count = 0;
		XResClientIdValue* ids = nullptr;
		if (!s.clientIds || XResQueryClientIds(s.display, 1, &spec, &count, &ids) != Success)
		{
			return client;
		}
		for (long i = 0; i < count; ++i)
		{
			if (ids[i].spec.mask == XRES_CLIENT_ID_PID_MASK)
			{
				client.pid = XResGetClientPid(&ids[i]);
			}
			else if (ids[i].spec.mask == XRES_CLIENT_ID_XID_MASK)
			{
				client.base = ids[i].spec.client;
			}
		}
		XResClientIdsDestroy(count, ids);
		return client;
	}

	// Whether a selection owner belongs to this process: the layer's window, or SDL's (it owns the text this
	// process copies). Asked of the server each time: another program's window can get the id of one that is gone.
	bool OfThisProcess(Selection& s, const Window window)
	{
		if (window == s.window)
		{
			return true;
		}
		const Client owner = ClientOf(s, window);
		if (owner.pid != -1)
		{
			return owner.pid == getpid();
		}
		if (owner.base == 0)
		{
			return false;
		}
		// No process known: the owner is ours when it shares a client with the layer's or SDL's connection.
		if (ClientOf(s, s.window).base == owner.base)
		{
			return true;
		}
		const Window sdl = orb::platform::x11::SdlWindow();
		return sdl != None && ClientOf(s, sdl).base == owner.base;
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

	void CountOwnerChange(Selection& s, const XEvent& event)
	{
		const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
		// An owner that went away leaves the data as it was; an owner of this process is no change.
		if (notify.selection == s.clipboard && notify.owner != None && !OfThisProcess(s, notify.owner))
		{
			auto& b = B();
			std::lock_guard lock{b.mutex};
			++b.sequence;
		}
	}

	void SendNotify(Selection& s, const XSelectionRequestEvent& r, const Atom property)
	{
		XEvent reply{};
		reply.xselection.type = SelectionNotify;
		reply.xselection.display = s.display;
		reply.xselection.requestor = r.requestor;
		reply.xselection.selection = r.selection;
		reply.xselection.target = r.target;
		reply.xselection.property = property;
		reply.xselection.time = r.time;
		XSendEvent(s.display, r.requestor, False, NoEventMask, &reply);
	}

	void Serve(Selection& s, const XSelectionRequestEvent& r)
	{
		// Old clients name no property: the target is the property then.
		const Atom property = (r.property == None) ? r.target : r.property;
		if (!s.owning || r.selection != s.clipboard)
		{
			SendNotify(s, r, None);
			return;
		}
		if (r.target == s.targets)
		{
			const Atom offered[] = {s.targets, s.png, s.bmp};
			XChangeProperty(s.display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
			                reinterpret_cast<const unsigned char*>(offered), 3);
			SendNotify(s, r, property);
			return;
		}
		const Bytes* data = (r.target == s.png) ? &s.ownPng : (r.target == s.bmp) ? &s.ownBmp : nullptr;
		if (!data)
		{
			SendNotify(s, r, None);
			return;
		}
		if (data->size() <= ChunkBytes)
		{
			XChangeProperty(s.display, r.requestor, property, r.target, 8, PropModeReplace, data->data(),
			                static_cast<int>(data->size()));
		}
		else
		{
			// Announced with its size, then sent a piece each time the requestor deletes the property.
			const long size = static_cast<long>(data->size());
			XSelectInput(s.display, r.requestor, PropertyChangeMask);
			XChangeProperty(s.display, r.requestor, property, s.incr, 32, PropModeReplace,
			                reinterpret_cast<const unsigned char*>(&size), 1);
			s.transfers.push_back(Transfer{r.requestor, property, r.target, data, 0});
		}
		SendNotify(s, r, property);
	}

	void ContinueTransfer(Selection& s, const XPropertyEvent& e)
	{
		if (e.state != PropertyDelete)
		{
			return;
		}
		for (auto it = s.transfers.begin(); it != s.transfers.end(); ++it)
		{
			if (it->requestor != e.window || it->property != e.atom)
			{
				continue;
			}
			const std::size_t n = std::min(ChunkBytes, it->data->size() - it->offset);
			XChangeProperty(s.display, it->requestor, it->property, it->type, 8, PropModeReplace,
			                it->data->data() + it->offset, static_cast<int>(n));
			it->offset += n;
			// The piece of no bytes ends the transfer.
			if (n == 0)
			{
				s.transfers.erase(it);
			}
			return;
		}
	}

	void HandleEvent(Selection& s, XEvent& event)
	{
		if (event.type == s.fixesEvent + XFixesSelectionNotify)
		{
			CountOwnerChange(s, event);
		}
		else if (event.type == SelectionRequest)
		{
			Serve(s, event.xselectionrequest);
		}
		else if (event.type == SelectionClear && event.xselectionclear.selection == s.clipboard)
		{
			s.owning = false;
			s.transfers.clear();
			s.ownPng.clear();
			s.ownBmp.clear();
			s.ownDib.clear();
		}
		else if (event.type == PropertyNotify)
		{
			ContinueTransfer(s, event.xproperty);
		}
		else
		{
			// The connection is shared with the key map, which hears of keyboard changes on it.
			orb::platform::x11::KeymapEvent(event);
		}
	}

	// Waits for an event the predicate takes, handling every other event meanwhile; false at the deadline.
	template <class Predicate>
	bool WaitForEvent(Selection& s, XEvent& out, const std::chrono::steady_clock::time_point deadline, Predicate wanted)
	{
		for (;;)
		{
			while (XPending(s.display) > 0)
			{
				XNextEvent(s.display, &out);
				if (wanted(out))
				{
					return true;
				}
				HandleEvent(s, out);
			}
			const auto left =
			    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
			if (left.count() <= 0)
			{
				return false;
			}
			pollfd fd{ConnectionNumber(s.display), POLLIN, 0};
			poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
		}
	}

	// Reads and deletes the property on the layer's window; nullopt when it is absent or too large.
	std::optional<Bytes> TakeProperty(Selection& s, Atom& type)
	{
		Bytes out;
		long offset = 0;
		for (;;)
		{
			int format = 0;
			unsigned long count = 0, after = 0;
			unsigned char* data = nullptr;
			if (XGetWindowProperty(s.display, s.window, s.property, offset, static_cast<long>(ChunkBytes / 4), False,
			                       AnyPropertyType, &type, &format, &count, &after, &data) != Success)
			{
				return std::nullopt;
			}
			const std::size_t unit = (format == 32) ? sizeof(long) : static_cast<std::size_t>(format / 8);
			if (data)
			{
				out.insert(out.end(), data, data + count * unit);
				XFree(data);
			}
			if (out.size() > MaxRead)
			{
				XDeleteProperty(s.display, s.window, s.property);
				return std::nullopt;
			}
			if (after == 0)
			{
				break;
			}
			// The offset counts 32-bit units of the property's bytes on the wire.
			offset += static_cast<long>((format == 32) ? count : count * unit / 4);
		}
		XDeleteProperty(s.display, s.window, s.property);
		XFlush(s.display);
		return out;
	}

	// The selection converted to the target by its owner (another program); nullopt when it has none.
	std::optional<Bytes> ReadTarget(Selection& s, const Atom target)
	{
		const auto deadline = std::chrono::steady_clock::now() + ReadDeadline;
		XDeleteProperty(s.display, s.window, s.property);
		XConvertSelection(s.display, s.clipboard, target, s.property, s.window, CurrentTime);
		XFlush(s.display);
		XEvent event;
		if (!WaitForEvent(s, event, deadline,
		                  [&](const XEvent& e) {
			                  return e.type == SelectionNotify && e.xselection.requestor == s.window &&
			                         e.xselection.target == target;
		                  }) ||
		    event.xselection.property == None)
		{
			return std::nullopt;
		}
		Atom type = None;
		auto value = TakeProperty(s, type);
		if (!value || type != s.incr)
		{
			return value;
		}
		// Incremental: each new value of the property is the next piece, an empty one the end.
		Bytes whole;
		for (;;)
		{
			if (!WaitForEvent(s, event, deadline,
			                  [&](const XEvent& e)
			                  {
				                  return e.type == PropertyNotify && e.xproperty.window == s.window &&
				                         e.xproperty.atom == s.property && e.xproperty.state == PropertyNewValue;
			                  }))
			{
				return std::nullopt;
			}
			auto piece = TakeProperty(s, type);
			if (!piece || whole.size() + piece->size() > MaxRead)
			{
				return std::nullopt;
			}
			if (piece->empty())
			{
				return whole;
			}
			whole.insert(whole.end(), piece->begin(), piece->end());
		}
	}

	std::vector<Atom> ForeignTargets(Selection& s)
	{
		std::vector<Atom> atoms;
		if (const auto list = ReadTarget(s, s.targets))
		{
			atoms.resize(list->size() / sizeof(long));
			for (std::size_t i = 0; i < atoms.size(); ++i)
			{
				long v;
				std::memcpy(&v, list->data() + i * sizeof(long), sizeof(long));
				atoms[i] = static_cast<Atom>(v);
			}
		}
		return atoms;
	}

	bool Offers(const std::vector<Atom>& atoms, const Atom a)
	{
		return std::find(atoms.begin(), atoms.end(), a) != atoms.end();
	}

	enum class Owner
	{
		Nobody,
		// The layer's own window, holding an image.
		Layer,
		// Another window of this process: SDL's, holding text.
		Process,
		Foreign,
	};

	Owner OwnerOf(Selection& s)
	{
		const Window owner = XGetSelectionOwner(s.display, s.clipboard);
		return (owner == None)           ? Owner::Nobody
		       : (owner == s.window)     ? Owner::Layer
		       : OfThisProcess(s, owner) ? Owner::Process
		                                 : Owner::Foreign;
	}

	// Window thread: the clipboard's image as a CF_DIB block, from this process or from the owner.
	Bytes ReadDib()
	{
		Selection* s = Connected();
		if (!s)
		{
			return {};
		}
		const Owner owner = OwnerOf(*s);
		if (owner == Owner::Layer)
		{
			return s->ownDib;
		}
		if (owner != Owner::Foreign)
		{
			return {};
		}
		const auto targets = ForeignTargets(*s);
		if (Offers(targets, s->bmp))
		{
			if (auto bmp = ReadTarget(*s, s->bmp); bmp && !orb::platform::clipboard::DibFromBmp(*bmp).empty())
			{
				return orb::platform::clipboard::DibFromBmp(*bmp);
			}
		}
		if (Offers(targets, s->png))
		{
			if (auto png = ReadTarget(*s, s->png))
			{
				return orb::platform::clipboard::DibFromPng(*png);
			}
		}
		return {};
	}

	Bytes ReadHdrop()
	{
		Selection* s = Connected();
		if (!s || OwnerOf(*s) != Owner::Foreign)
		{
			return {};
		}
		const auto list = ReadTarget(*s, s->uriList);
		return list ? orb::platform::clipboard::HdropFromUriList(std::string{list->begin(), list->end()}) : Bytes{};
	}

	// Whether the clipboard has the format. Foreign owners are asked for their targets first: an owner may
	// answer a text request with anything it holds (xclip sends its image), which SDL cannot read in pieces.
	bool Available(const UINT format)
	{
		Selection* s = Connected();
		if (!s)
		{
			return format == CF_UNICODETEXT && SDL_HasClipboardText();
		}
		switch (OwnerOf(*s))
		{
		case Owner::Layer:
			return format == CF_DIB;
		case Owner::Process:
			return format == CF_UNICODETEXT && SDL_HasClipboardText();
		case Owner::Foreign:
		{
			const auto targets = ForeignTargets(*s);
			switch (format)
			{
			case CF_DIB:
				return Offers(targets, s->png) || Offers(targets, s->bmp);
			case CF_HDROP:
				return Offers(targets, s->uriList);
			case CF_UNICODETEXT:
			{
				const auto& a = orb::platform::x11::A();
				for (const Atom text : {a.utf8String, a.string, a.text, a.textPlain, a.textPlainUtf8})
				{
					if (Offers(targets, text))
					{
						return SDL_HasClipboardText();
					}
				}
				return false;
			}
			default:
				return false;
			}
		}
		default:
			return false;
		}
	}

	// Window thread: the bitmap's pixels become the clipboard's image, owned by the layer's window.
	bool OwnImage(const HBITMAP bitmap)
	{
		Selection* s = Connected();
		int width = 0, height = 0;
		Bytes bgra;
		if (!s || !orb::platform::gdi::ReadBitmap(bitmap, width, height, bgra))
		{
			return false;
		}
		// A bitmap of the screen has no transparency.
		for (std::size_t i = 3; i < bgra.size(); i += 4)
		{
			bgra[i] = 255;
		}
		s->ownPng = orb::platform::clipboard::EncodePng(width, height, bgra);
		s->ownBmp = orb::platform::clipboard::EncodeBmp(width, height, bgra);
		s->ownDib = orb::platform::clipboard::DibFromBmp(s->ownBmp);
		s->transfers.clear();
		XSetSelectionOwner(s->display, s->clipboard, s->window, CurrentTime);
		s->owning = XGetSelectionOwner(s->display, s->clipboard) == s->window;
		return s->owning;
	}

	HGLOBAL BlockOf(const Bytes& bytes)
	{
		if (bytes.empty())
		{
			return nullptr;
		}
		const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
		if (block)
		{
			std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
			GlobalUnlock(block);
		}
		return block;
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
	return orb::platform::user32::OnWindowThread(
	    []
	    {
		    const bool done = SDL_SetClipboardText("") == 0;
		    SyncSdl();
		    return done ? TRUE : FALSE;
	    });
}

BOOL IsClipboardFormatAvailable(const UINT format)
{
	return orb::platform::user32::OnWindowThread([format] { return Available(format) ? TRUE : FALSE; });
}

HANDLE GetClipboardData(const UINT format)
{
	auto& b = B();
	{
		std::lock_guard lock{b.mutex};
		if (!b.open)
		{
			return nullptr;
		}
	}
	if (format == CF_DIB || format == CF_HDROP)
	{
		const Bytes bytes =
		    orb::platform::user32::OnWindowThread([format] { return format == CF_DIB ? ReadDib() : ReadHdrop(); });
		const HGLOBAL block = BlockOf(bytes);
		if (block)
		{
			std::lock_guard lock{b.mutex};
			b.handedOut.push_back(block);
		}
		return block;
	}
	if (format != CF_UNICODETEXT)
	{
		return nullptr;
	}
	const std::string utf8 = orb::platform::user32::OnWindowThread(
	    []
	    {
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
	if (format == CF_BITMAP)
	{
		const auto bitmap = static_cast<HBITMAP>(data);
		const bool owned = orb::platform::user32::OnWindowThread([bitmap] { return OwnImage(bitmap); });
		if (!owned)
		{
			return nullptr;
		}
		// The clipboard has what it needs of the bitmap.
		DeleteObject(bitmap);
		return data;
	}
	if (format != CF_UNICODETEXT)
	{
		return nullptr;
	}
	const std::string utf8 = orb::platform::Utf16ToUtf8(BlockText(data));
	GlobalFree(data);
	const bool done = orb::platform::user32::OnWindowThread(
	    [utf8]
	    {
		    const bool set = SDL_SetClipboardText(utf8.c_str()) == 0;
		    SyncSdl();
		    return set;
	    });
	return done ? data : nullptr;
}

DWORD GetClipboardSequenceNumber()
{
	// Takes the owner changes that have arrived so far.
	orb::platform::user32::OnWindowThread(
	    []
	    {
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
			HandleEvent(*s, event);
		}
	}
} // namespace orb::platform::clipboard
