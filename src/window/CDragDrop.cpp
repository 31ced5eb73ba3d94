/*
 * Connects the window to OLE drag and drop in both directions. A DropTarget registered on the
 * window in init receives OLE's enter, over, leave and drop calls. It records the drag state and
 * queues dropped file paths or text with the client position and a millisecond time, all under its
 * mutex. Once per frame, update copies that state and appends the queued items to the component's
 * own lists. getDroppedFilePaths and getDroppedText hand those lists out, converting positions to
 * scene coordinates only at that point. makeDragDrop works the other way: it drags one file out of
 * the window and blocks in DoDragDrop until the drag ends.
 */
#include "CDragDrop.hpp"
#include <cmath>
#include <cstring>
#include "DragSource.hpp"
#include "IOrbakWindow.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "foundation/Error.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Time.hpp"
#include "foundation/Unicode.hpp"
#include "platform/clipboard/Clipboard.hpp"
#include "platform/shell32/DragQuery.hpp"
#include "platform/user32/Cursor.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"
#include "runtime/Scene.hpp"

namespace orb
{
	namespace detail
	{
		namespace
		{
			FORMATETC FormatOf(const CLIPFORMAT format)
			{
				// Both formats are asked for as a global memory block holding the content itself;
				// index -1 means all of it.
				return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
			}

			bool Offers(IDataObject* data, const CLIPFORMAT format)
			{
				FORMATETC f = FormatOf(format);
				// A null data object counts as offering nothing, so callers need no separate null
				// check.
				return data && data->QueryGetData(&f) == S_OK;
			}

			Point ToScene(const Point& client)
			{
				const Vec2 scene = Scene::ClientToScene(Vec2{static_cast<double>(client.x), static_cast<double>(client.y)});
				// The scene position is truncated toward zero by the cast, e.g. 12.9 becomes 12
				// and -0.5 becomes 0.
				return Point{static_cast<int32>(scene.x), static_cast<int32>(scene.y)};
			}

			// Hands the whole queue over, positions in scene coordinates.
			template <class Item> Array<Item> TakeInScene(Array<Item>& queue)
			{
				Array<Item> out = std::move(queue);
				// After the move the queue is valid but its contents are unspecified, so clearing
				// it leaves it surely empty.
				queue.clear();
				for (auto& item : out)
				{
					// Items stay in client coordinates until taken, so they are converted with
					// whatever transform Scene holds at take time.
					item.position = ToScene(item.position);
				}
				return out;
			}
		} // namespace

		HRESULT DropTarget::QueryInterface(REFIID riid, void** object)
		{
			if (!object)
			{
				return E_POINTER;
			}
			// Only IUnknown and IDropTarget are served, and both get the same pointer.
			if (riid == __uuidof(IUnknown) || riid == __uuidof(IDropTarget))
			{
				*object = static_cast<IDropTarget*>(this);
				// Each interface pointer handed out carries a reference that the receiver must
				// release.
				AddRef();
				return S_OK;
			}
			*object = nullptr;
			return E_NOINTERFACE;
		}

		ULONG DropTarget::AddRef() { return ++m_references; }

		ULONG DropTarget::Release()
		{
			// The decremented value is kept in a local because the object may already be deleted
			// when it is returned.
			const ULONG left = --m_references;
			if (left == 0)
			{
				delete this;
			}
			return left;
		}

		Point DropTarget::clientPosition(const POINTL point) const
		{
			// OLE gives screen coordinates; they are mapped into the window's client area.
			POINT p{point.x, point.y};
			::ScreenToClient(m_hWnd, &p);
			return Point{p.x, p.y};
		}

		HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, const POINTL point, DWORD* effect)
		{
			std::lock_guard lock{m_mutex};
			// Files win when the data offers both formats and both are accepted.
			if (m_acceptFilePaths && Offers(data, CF_HDROP))
			{
				*effect = DROPEFFECT_COPY;
				m_itemType = DragItemType::File;
			}
			else if (m_acceptText && Offers(data, CF_UNICODETEXT))
			{
				*effect = DROPEFFECT_LINK;
				m_itemType = DragItemType::Text;
			}
			else
			{
				*effect = DROPEFFECT_NONE;
				// When neither accepted format is offered, the drag is refused with no effect.
				return DRAGDROP_S_CANCEL;
			}
			// The type chosen here is what Drop later uses to pick the format it requests.
			m_dragging = true;
			m_position = clientPosition(point);
			return S_OK;
		}

		HRESULT DropTarget::DragOver(DWORD, const POINTL point, DWORD*)
		{
			std::lock_guard lock{m_mutex};
			m_position = clientPosition(point);
			return S_OK;
		}

		HRESULT DropTarget::DragLeave()
		{
			std::lock_guard lock{m_mutex};
			m_dragging = false;
			return S_OK;
		}

		HRESULT DropTarget::Drop(IDataObject* data, DWORD, const POINTL point, DWORD*)
		{
			std::lock_guard lock{m_mutex};
			const Point position = clientPosition(point);
			m_position = position;
			m_dragging = false;
			const bool files = m_itemType == DragItemType::File;
			// Acceptance is checked again because acceptFilePaths or acceptText may have changed
			// mid-drag.
			if ((files && !m_acceptFilePaths) || (!files && !m_acceptText))
			{
				return DRAGDROP_S_CANCEL;
			}
			FORMATETC format = FormatOf(files ? CF_HDROP : CF_UNICODETEXT);
			STGMEDIUM medium{};
			// On any failure nothing is queued, but the position and the end of the drag are
			// already recorded.
			if (!data || data->QueryGetData(&format) != S_OK || data->GetData(&format, &medium) != S_OK)
			{
				return E_FAIL;
			}
			// One timestamp is shared by every file of the same drop.
			const uint64 time = Time::GetMillisec();
			if (files)
			{
				const auto drop = static_cast<HDROP>(medium.hGlobal);
				// Index 0xFFFFFFFF asks for the number of files instead of a name.
				const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
				for (UINT i = 0; i < count; ++i)
				{
					WCHAR name[260]{};
					// The returned length excludes the terminator and is at most the 260-character
					// buffer.
					const UINT length = ::DragQueryFileW(drop, i, name, 260);
					const String path = FileSystem::FullPath(Unicode::FromWstring(std::u16string_view{name, length}));
					m_filePaths.push_back(DroppedFilePath{path, position, time});
				}
			}
			else
			{
				const auto* units = static_cast<const char16_t*>(::GlobalLock(medium.hGlobal));
				// The scan stops at the first NUL or at the end of the block, and a failed lock
				// yields empty text.
				const std::size_t capacity = ::GlobalSize(medium.hGlobal) / sizeof(char16_t);
				std::size_t length = 0;
				while (units && length < capacity && units[length] != 0)
				{
					++length;
				}
				m_texts.push_back(DroppedText{Unicode::FromWstring(std::u16string_view{units ? units : u"", length}), position, time});
				::GlobalUnlock(medium.hGlobal);
			}
			::ReleaseStgMedium(&medium);
			return S_OK;
		}
	} // namespace detail

	// The caller owns the returned component.
	IOrbakDragDrop* IOrbakDragDrop::Create() { return new CDragDrop(); }

	CDragDrop::CDragDrop() = default;

	CDragDrop::~CDragDrop()
	{
		LOG_TRACE(U"CDragDrop::~CDragDrop()");
		// Set only when init registered the target; revoking drops the registration's reference.
		if (m_dropTarget)
		{
			// The registration held the last reference: the target goes with it.
			::RevokeDragDrop(m_hWnd);
		}
	}

	void CDragDrop::init()
	{
		LOG_TRACE(U"CDragDrop::init()");
		// Without a window, m_hWnd stays null and registration is attempted with it.
		if (auto* window = detail::Engine<IOrbakWindow>())
		{
			m_hWnd = window->getHWND();
		}
		auto* target = new detail::DropTarget{m_hWnd};
		IDropTarget* dropTarget = nullptr;
		// QueryInterface takes the first reference, moving the count from 0 to 1.
		if (target->QueryInterface(__uuidof(IDropTarget), reinterpret_cast<void**>(&dropTarget)) != S_OK)
		{
			// The count is still 0 here; AddRef then Release drives it back to zero and deletes
			// the target.
			target->AddRef();
			target->Release();
			throw EngineError{U"DropTarget::QueryInterface() failed"};
		}
		if (::RegisterDragDrop(m_hWnd, dropTarget) != S_OK)
		{
			// Drops the QueryInterface reference before throwing.
			dropTarget->Release();
			throw EngineError{U"RegisterDragDrop() failed"};
		}
		m_dropTarget = target;
		// RegisterDragDrop took its own reference, so the local one is dropped; m_dropTarget is
		// not an owner.
		dropTarget->Release();
		LOG_INFO(U"ℹ️ CDragDrop initialized");
	}

	void CDragDrop::update()
	{
		// Before a successful init there is nothing to read.
		if (!m_dropTarget)
		{
			return;
		}
		Array<DroppedFilePath> filePaths;
		Array<DroppedText> texts;
		{
			// One lock both snapshots the state and drains the queues, so no drop is lost or read
			// twice.
			std::lock_guard lock{m_dropTarget->m_mutex};
			m_dragging = m_dropTarget->m_dragging;
			m_itemType = m_dropTarget->m_itemType;
			m_position = m_dropTarget->m_position;
			filePaths = std::move(m_dropTarget->m_filePaths);
			texts = std::move(m_dropTarget->m_texts);
			m_dropTarget->m_filePaths.clear();
			m_dropTarget->m_texts.clear();
		}
		// Items accumulate across frames until they are taken or cleared.
		m_droppedFilePaths.insert(m_droppedFilePaths.end(), filePaths.begin(), filePaths.end());
		m_droppedTexts.insert(m_droppedTexts.end(), texts.begin(), texts.end());
	}

	void CDragDrop::acceptFilePaths(const bool accept)
	{
		if (m_dropTarget)
		{
			std::lock_guard lock{m_dropTarget->m_mutex};
			// Takes effect on the next DragEnter or Drop; before init the call does nothing.
			m_dropTarget->m_acceptFilePaths = accept;
		}
	}

	void CDragDrop::acceptText(const bool accept)
	{
		if (m_dropTarget)
		{
			std::lock_guard lock{m_dropTarget->m_mutex};
			m_dropTarget->m_acceptText = accept;
		}
	}

	Optional<DragStatus> CDragDrop::dragOver() const
	{
		// Reads the snapshot from the last update.
		if (!m_dragging)
		{
			return none;
		}
		return DragStatus{m_itemType, detail::ToScene(m_position)};
	}

	void CDragDrop::clear()
	{
		m_droppedFilePaths.clear();
		m_droppedTexts.clear();
	}

	// Returns everything queued since the last take and empties the list, so hasNewFilePaths turns
	// false.
	Array<DroppedFilePath> CDragDrop::getDroppedFilePaths() { return detail::TakeInScene(m_droppedFilePaths); }

	Array<DroppedText> CDragDrop::getDroppedText() { return detail::TakeInScene(m_droppedTexts); }

	Optional<DWORD> CDragDrop::makeDragDrop(const String& path)
	{
		::OleInitialize(nullptr);
		// DROPFILES, then the path and two terminators.
		const std::u16string wide = Unicode::ToWstring(FileSystem::FullPath(path));
		// E.g. a 10-character path needs sizeof(DROPFILES) plus 12 units of 2 bytes, i.e. 24 more
		// bytes.
		const std::size_t bytes = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(char16_t);
		const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
		if (!block)
		{
			::OleUninitialize();
			return none;
		}
		auto* p = static_cast<uint8*>(::GlobalLock(block));
		// pFiles is the header size, so the path list starts right after it; fWide marks UTF-16
		// names.
		const DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
		std::memcpy(p, &header, sizeof(header));
		// Copies the path together with its own terminator.
		std::memcpy(p + sizeof(header), wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
		::GlobalUnlock(block);
		auto* data = new detail::DataObject{detail::FormatOf(CF_HDROP), block};
		auto* source = new detail::DropSource{};
		DWORD effect = DROPEFFECT_NONE;
		// Blocks until the drag ends, offering move or copy to the target.
		const HRESULT result = ::DoDragDrop(data, source, DROPEFFECT_MOVE | DROPEFFECT_COPY, &effect);
		::OleUninitialize();
		data->Release();
		source->Release();
		// Only a completed drop yields the effect the target chose; a cancel or an error gives
		// none.
		return (result == DRAGDROP_S_DROP) ? Optional<DWORD>{effect} : Optional<DWORD>{none};
	}
}
