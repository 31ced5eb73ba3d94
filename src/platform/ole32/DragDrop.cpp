/*
 * Turns SDL drop events and raw XDND client messages into IDropTarget calls for windows registered
 * with RegisterDragDrop, and hands outgoing drags to XdndDrag. g_registrations maps each window to
 * its target, its SDL observer id and the state of the drop in progress; the map is read and
 * changed under g_mutex, while targets are called with the mutex released. An SDL drop is
 * collected from begin to complete and then replayed as DragEnter and Drop with a filled DropData.
 * XDND enter, position and leave messages drive hover feedback with a DropData that only names its
 * formats.
 */
#include "platform/ole32/DragDrop.hpp"
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "platform/WideText.hpp"
#include "platform/clipboard/Clipboard.hpp"
#include "platform/ole32/XdndDrag.hpp"
#include "platform/shell32/DragQuery.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/User32.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "platform/x11/Atoms.hpp"
#include "platform/x11/Connections.hpp"

namespace
{
	// What a drop or a drag over the window carries. Without content (a drag still over the window) it only
	// answers which formats it would have.
	class DropData final : public IDataObject
	{
	public:
		// The flags decide which formats QueryGetData offers, whether or not paths and text are
		// filled.
		DropData(const bool files, const bool text) : m_files{files}, m_text{text} {}

		// Filled by Complete after construction; left empty for the hover object built in OnXdnd.
		std::vector<std::u16string> paths;
		std::u16string text;

		HRESULT QueryInterface(REFIID riid, void** object) override
		{
			if (!object)
			{
				return E_POINTER;
			}
			if (riid == __uuidof(IUnknown) || riid == __uuidof(IDataObject))
			{
				*object = static_cast<IDataObject*>(this);
				AddRef();
				return S_OK;
			}
			*object = nullptr;
			return E_NOINTERFACE;
		}
		ULONG AddRef() override { return ++m_references; }
		// The object starts with one reference held by its creator; the last Release deletes it,
		// which is why the destructor is private.
		ULONG Release() override
		{
			const ULONG left = --m_references;
			if (left == 0)
			{
				delete this;
			}
			return left;
		}

		HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override
		{
			// Formats are validated through QueryGetData, so no block is built for a format the
			// flags do not offer.
			if (!medium || QueryGetData(format) != S_OK)
			{
				return DV_E_FORMATETC;
			}
			// Each call builds a new block; with pUnkForRelease null, the caller owns it and frees
			// it through ReleaseStgMedium.
			const HGLOBAL block = (format->cfFormat == CF_HDROP) ? FileBlock() : TextBlock();
			if (!block)
			{
				return E_OUTOFMEMORY;
			}
			*medium = STGMEDIUM{TYMED_HGLOBAL, block, nullptr};
			return S_OK;
		}
		HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
		HRESULT QueryGetData(FORMATETC* format) override
		{
			if (!format || !(format->tymed & TYMED_HGLOBAL) || format->dwAspect != DVASPECT_CONTENT)
			{
				return DV_E_FORMATETC;
			}
			// Example: a DropData built with files true and text false answers S_OK for CF_HDROP
			// and DV_E_FORMATETC for CF_UNICODETEXT.
			const bool offered =
			    (format->cfFormat == CF_HDROP && m_files) || (format->cfFormat == CF_UNICODETEXT && m_text);
			return offered ? S_OK : DV_E_FORMATETC;
		}
		HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
		{
			if (out)
			{
				out->ptd = nullptr;
			}
			return E_NOTIMPL;
		}
		HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
		HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
		HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
		HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
		HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

	private:
		~DropData() override = default;

		HGLOBAL FileBlock() const
		{
			// FileListBlock lays the paths out as the shell's file list; the block is a copy, so
			// later changes to paths do not reach it.
			const auto bytes = orb::platform::shell32::FileListBlock(paths);
			const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
			if (block)
			{
				std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
				GlobalUnlock(block);
			}
			return block;
		}

		HGLOBAL TextBlock() const
		{
			// Counts the terminating zero: u"ab" gives (2 + 1) * 2 = 6 bytes, copied with the
			// terminator from c_str().
			const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
			const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
			if (block)
			{
				std::memcpy(GlobalLock(block), text.c_str(), bytes);
				GlobalUnlock(block);
			}
			return block;
		}

		std::atomic<ULONG> m_references{1};
		bool m_files;
		bool m_text;
	};

	struct Registration
	{
		// Holds one reference, taken in RegisterDragDrop and released in RevokeDragDrop.
		IDropTarget* target = nullptr;
		// Id returned by AddSdlEventObserver, used to remove the observer on revoke.
		int observer = 0;
		// The drop SDL is delivering.
		bool collecting = false;
		std::vector<std::u16string> paths;
		std::vector<std::u16string> texts;
		// An X drag over the window that the target accepted (entered).
		bool entered = false;
		DWORD effect = DROPEFFECT_NONE;
	};

	std::mutex g_mutex;
	// Window thread only after registration; the mutex guards registering against the observer.
	std::map<HWND, Registration> g_registrations;

	// p starts zeroed, so the point is (0, 0) if GetCursorPos leaves it unchanged.
	POINTL CursorPoint()
	{
		POINT p{};
		GetCursorPos(&p);
		return POINTL{p.x, p.y};
	}

	// Calls the target of the window without the table locked: the target may call back into the layer.
	template <class F> void WithTarget(const HWND hwnd, F f)
	{
		IDropTarget* target = nullptr;
		{
			std::lock_guard lock{g_mutex};
			const auto it = g_registrations.find(hwnd);
			if (it == g_registrations.end())
			{
				return;
			}
			target = it->second.target;
			// The extra reference keeps the target alive if RevokeDragDrop releases the
			// registration's reference while f runs.
			target->AddRef();
		}
		f(*target);
		target->Release();
	}

	// Callers must hold g_mutex; the pointer is only valid until the lock is released or the map
	// changes.
	Registration* Find(const HWND hwnd)
	{
		const auto it = g_registrations.find(hwnd);
		return (it == g_registrations.end()) ? nullptr : &it->second;
	}

	void Complete(const HWND hwnd)
	{
		std::vector<std::u16string> paths, texts;
		bool entered = false;
		{
			std::lock_guard lock{g_mutex};
			Registration* r = Find(hwnd);
			// Nothing to do when no drop is being collected, for example a DROPCOMPLETE after its
			// items were already completed one by one.
			if (!r || !r->collecting)
			{
				return;
			}
			paths = std::move(r->paths);
			texts = std::move(r->texts);
			// The XDND enter is consumed here, so a later xdndLeave sends no second DragLeave.
			entered = std::exchange(r->entered, false);
			r->collecting = false;
			r->paths.clear();
			r->texts.clear();
		}
		// An empty drop still balances an accepted XDND enter with DragLeave.
		if (paths.empty() && texts.empty())
		{
			if (entered)
			{
				WithTarget(hwnd, [](IDropTarget& t) { t.DragLeave(); });
			}
			return;
		}
		// Text is offered only when there are no paths: a drop of one file and one text line
		// offers CF_HDROP alone.
		auto* data = new DropData{!paths.empty(), paths.empty()};
		data->paths = std::move(paths);
		for (std::size_t i = 0; i < texts.size(); ++i)
		{
			// SDL hands dropped text over line by line.
			data->text += (i ? u"\n" : u"") + texts[i];
		}
		WithTarget(hwnd,
		           [&](IDropTarget& t)
		           {
			           const POINTL point = CursorPoint();
			           // All three effects are offered; the target narrows them in DragEnter and
			           // Drop.
			           DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
			           if (entered)
			           {
				           // A drag that came in as one kind may end as another: ask again with the data itself.
				           t.DragLeave();
			           }
			           t.DragEnter(data, MK_LBUTTON_STATE, point, &effect);
			           // Drop is called only when the target accepted in DragEnter; otherwise the
			           // drag is closed with DragLeave.
			           if (effect == DROPEFFECT_NONE)
			           {
				           t.DragLeave();
				           return;
			           }
			           t.Drop(data, 0, point, &effect);
		           });
		// Releases the creator's reference; a target that kept the data holds its own.
		data->Release();
	}

	// An X drag passing over the window (its XDND messages): enter with the offered types, position, leave.
	// The message's type is only compared with the layer's atoms: a made-up atom is not an error then.
	void OnXdnd(const HWND hwnd, const XClientMessageEvent& m)
	{
		const auto& a = orb::platform::x11::A();
		// XDND messages carry 32-bit data; any other format, or no type at all, is ignored.
		if (m.format != 32 || m.message_type == None)
		{
			return;
		}
		if (m.message_type == a.xdndEnter)
		{
			// A list SDL could not read is passed over here too (it may have changed since SDL's connection let the
			// message through).
			const auto types = orb::platform::x11::DragTypes(m);
			if (!types)
			{
				return;
			}
			bool files = false, text = false;
			for (const Atom offered : *types)
			{
				files |= offered == a.uriList;
				text |= offered == a.textPlain || offered == a.utf8String || offered == a.textPlainUtf8;
			}
			// As in Complete, text counts only when no uri list is offered.
			auto* data = new DropData{files, text && !files};
			WithTarget(hwnd,
			           [&](IDropTarget& t)
			           {
				           DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
				           t.DragEnter(data, MK_LBUTTON_STATE, CursorPoint(), &effect);
				           // The lock is taken after DragEnter returns, because the target may
				           // call back into this layer while it runs.
				           std::lock_guard lock{g_mutex};
				           if (Registration* r = Find(hwnd))
				           {
					           // Only an accepted enter is remembered, so only that one is later
					           // balanced by DragLeave.
					           r->entered = effect != DROPEFFECT_NONE;
					           r->effect = effect;
				           }
			           });
			data->Release();
		}
		else if (m.message_type == a.xdndPosition)
		{
			// XDND packs the position as x in the high 16 bits and y in the low 16: l[2] =
			// 0x00640032 gives (100, 50).
			const POINTL point{static_cast<LONG>((m.data.l[2] >> 16) & 0xFFFF),
			                   static_cast<LONG>(m.data.l[2] & 0xFFFF)};
			WithTarget(hwnd,
			           [&](IDropTarget& t)
			           {
				           DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
				           t.DragOver(MK_LBUTTON_STATE, point, &effect);
			           });
		}
		else if (m.message_type == a.xdndLeave)
		{
			bool entered = false;
			{
				std::lock_guard lock{g_mutex};
				if (Registration* r = Find(hwnd))
				{
					// Clearing entered under the lock lets only one of xdndLeave and Complete send
					// the DragLeave.
					entered = std::exchange(r->entered, false);
				}
			}
			if (entered)
			{
				WithTarget(hwnd, [](IDropTarget& t) { t.DragLeave(); });
			}
		}
	}

	// Drop events name their window (0: the one with the focus).
	bool ForOtherWindow(const HWND hwnd, const SDL_Event& e)
	{
		const bool drop =
		    e.type == SDL_DROPBEGIN || e.type == SDL_DROPFILE || e.type == SDL_DROPTEXT || e.type == SDL_DROPCOMPLETE;
		// Non-drop events and window id 0 are always taken as this window's.
		if (!drop || e.drop.windowID == 0)
		{
			return false;
		}
		SDL_Window* window = orb::platform::GetSdlWindow(hwnd);
		// When the window has no SDL window, the event is also taken as this window's.
		return window && SDL_GetWindowID(window) != e.drop.windowID;
	}

	void Observe(const HWND hwnd, const SDL_Event& e)
	{
		if (ForOtherWindow(hwnd, e))
		{
			return;
		}
		switch (e.type)
		{
		case SDL_DROPBEGIN:
		{
			std::lock_guard lock{g_mutex};
			// A new begin discards anything left from an unfinished drop.
			if (Registration* r = Find(hwnd))
			{
				r->collecting = true;
				r->paths.clear();
				r->texts.clear();
			}
			break;
		}
		case SDL_DROPFILE:
		case SDL_DROPTEXT:
		{
			if (!e.drop.file)
			{
				break;
			}
			// e.drop.file holds UTF-8 for both dropped files and dropped text.
			const std::u16string item = orb::platform::Utf8ToUtf16(e.drop.file);
			bool single = false;
			{
				std::lock_guard lock{g_mutex};
				if (Registration* r = Find(hwnd))
				{
					// Without a begin (older senders) each item is a drop of its own.
					single = !r->collecting;
					r->collecting = true;
					(e.type == SDL_DROPFILE ? r->paths : r->texts).push_back(item);
				}
			}
			if (single)
			{
				// Completed after the lock is released, since Complete takes g_mutex itself.
				Complete(hwnd);
			}
			break;
		}
		case SDL_DROPCOMPLETE:
			Complete(hwnd);
			break;
		case SDL_SYSWMEVENT:
			// Only X11 ClientMessages are examined; every other window-manager event passes by.
			if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
			    e.syswm.msg->msg.x11.event.type == ClientMessage)
			{
				OnXdnd(hwnd, e.syswm.msg->msg.x11.event.xclient);
			}
			break;
		default:
			break;
		}
	}
} // namespace

HRESULT RegisterDragDrop(const HWND hwnd, IDropTarget* target)
{
	if (!hwnd || !target)
	{
		return E_INVALIDARG;
	}
	{
		std::lock_guard lock{g_mutex};
		// A window has at most one target; a second registration is refused before any reference
		// is taken.
		if (g_registrations.contains(hwnd))
		{
			return DRAGDROP_E_ALREADYREGISTERED;
		}
		// The registration keeps its own reference until RevokeDragDrop.
		target->AddRef();
		g_registrations[hwnd].target = target;
	}
	// Added after the entry exists, so the first event Observe sees finds the registration; the
	// observer id is filled in afterwards under the lock.
	const int observer = orb::platform::AddSdlEventObserver([hwnd](const SDL_Event& e) { Observe(hwnd, e); });
	// X's drag messages reach the layer only as window-manager events.
	if (SDL_WasInit(SDL_INIT_VIDEO))
	{
		SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	}
	std::lock_guard lock{g_mutex};
	g_registrations[hwnd].observer = observer;
	return S_OK;
}

HRESULT RevokeDragDrop(const HWND hwnd)
{
	Registration r;
	{
		std::lock_guard lock{g_mutex};
		const auto it = g_registrations.find(hwnd);
		if (it == g_registrations.end())
		{
			return DRAGDROP_E_NOTREGISTERED;
		}
		// The entry is copied out and erased under the lock; the observer is removed and the
		// target released after unlocking, since the release may run the target's destructor.
		r = it->second;
		g_registrations.erase(it);
	}
	orb::platform::RemoveSdlEventObserver(r.observer);
	r.target->Release();
	return S_OK;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, const DWORD okEffects, DWORD* effect)
{
	// effect is zeroed before the arguments are checked, so any failure with an effect pointer
	// leaves DROPEFFECT_NONE there.
	if (effect)
	{
		*effect = DROPEFFECT_NONE;
	}
	if (!data || !source || !effect)
	{
		return E_INVALIDARG;
	}
	const auto result = orb::platform::ole32::XdndDrag(*data, *source, okEffects, *effect);
	// No result from XdndDrag becomes E_NOTIMPL; otherwise its HRESULT is returned as is.
	return result ? *result : E_NOTIMPL;
}

void ReleaseStgMedium(STGMEDIUM* medium)
{
	if (!medium)
	{
		return;
	}
	// When pUnkForRelease is set, that object owns the storage, so the HGLOBAL is left to it.
	if (medium->pUnkForRelease)
	{
		medium->pUnkForRelease->Release();
	}
	else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal)
	{
		// Only HGLOBAL media are freed here; other storage kinds are just reset below.
		GlobalFree(medium->hGlobal);
	}
	*medium = STGMEDIUM{0, nullptr, nullptr};
}
