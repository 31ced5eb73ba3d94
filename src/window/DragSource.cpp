/*
 * Implements the COM objects a drag out of the window needs: a data object holding one global
 * memory block under one format, a drop source that turns key state into continue, drop or cancel,
 * and an enumerator over a copied format list. Each counts references atomically and deletes
 * itself when Release brings the count to zero. GetData hands the caller a fresh copy of the
 * block, so the data object keeps its own and releases it when destroyed.
 */
#include "DragSource.hpp"
#include <cstring>
#include <new>
#include "platform/clipboard/Clipboard.hpp"

namespace orb::detail
{
	namespace
	{
		// Answers for IUnknown and the one interface given, adding a reference on success and
		// clearing the output otherwise, as COM requires.
		template <class Interface, class Object> HRESULT Query(Object* self, REFIID riid, void** object)
		{
			if (!object)
			{
				return E_POINTER;
			}
			if (riid == __uuidof(IUnknown) || riid == __uuidof(Interface))
			{
				*object = static_cast<Interface*>(self);
				self->AddRef();
				return S_OK;
			}
			*object = nullptr;
			return E_NOINTERFACE;
		}
	} // namespace

	CEnumFormatEtc::CEnumFormatEtc(const FORMATETC* formats, const ULONG count, const ULONG index)
	    : m_index{index}, m_formats(formats, formats + count)
	{
		// No format of this engine names a target device, and none is kept: the enumerator outlives the list.
		for (auto& f : m_formats)
		{
			f.ptd = nullptr;
		}
	}

	CEnumFormatEtc::~CEnumFormatEtc() = default;

	HRESULT CEnumFormatEtc::Create(const FORMATETC* formats, const ULONG count, IEnumFORMATETC** out)
	{
		if (count == 0 || !formats || !out)
		{
			return E_INVALIDARG;
		}
		*out = new (std::nothrow) CEnumFormatEtc{formats, count, 0};
		return *out ? S_OK : E_OUTOFMEMORY;
	}

	HRESULT CEnumFormatEtc::QueryInterface(REFIID riid, void** object) { return Query<IEnumFORMATETC>(this, riid, object); }

	ULONG CEnumFormatEtc::Release()
	{
		const ULONG left = --m_references;
		if (left == 0)
		{
			delete this;
		}
		return left;
	}

	HRESULT CEnumFormatEtc::Next(const ULONG count, FORMATETC* items, ULONG* fetched)
	{
		if (count == 0 || !items)
		{
			return E_INVALIDARG;
		}
		ULONG copied = 0;
		// Copies from the current position until count items are copied or the list ends; e.g.
		// three formats at index 2 and a request for 4 copy one item and give S_FALSE.
		while (copied < count && m_index < m_formats.size())
		{
			items[copied] = m_formats[m_index];
			++copied;
			++m_index;
		}
		if (fetched)
		{
			*fetched = copied;
		}
		return (copied == count) ? S_OK : S_FALSE;
	}

	HRESULT CEnumFormatEtc::Skip(const ULONG count)
	{
		// The position may pass the end; later calls to Next then copy nothing until Reset.
		m_index += count;
		return (m_index > m_formats.size()) ? S_FALSE : S_OK;
	}

	HRESULT CEnumFormatEtc::Reset()
	{
		m_index = 0;
		return S_OK;
	}

	HRESULT CEnumFormatEtc::Clone(IEnumFORMATETC** clone)
	{
		if (!clone)
		{
			return E_INVALIDARG;
		}
		*clone = new (std::nothrow) CEnumFormatEtc{m_formats.data(), static_cast<ULONG>(m_formats.size()), m_index};
		return *clone ? S_OK : E_OUTOFMEMORY;
	}

	DataObject::DataObject(const FORMATETC& format, const HGLOBAL block)
	    : m_formats{format}, m_media{STGMEDIUM{TYMED_HGLOBAL, block, nullptr}}
	{
	}

	DataObject::~DataObject()
	{
		for (auto& m : m_media)
		{
			// Each medium has no release object, so ReleaseStgMedium frees its global block.
			ReleaseStgMedium(&m);
		}
	}

	HRESULT DataObject::QueryInterface(REFIID riid, void** object) { return Query<IDataObject>(this, riid, object); }

	ULONG DataObject::Release()
	{
		const ULONG left = --m_references;
		if (left == 0)
		{
			delete this;
		}
		return left;
	}

	int DataObject::find(const FORMATETC* format) const
	{
		// Only CF_HDROP content in global memory is ever served; any other request fails before
		// the list is searched.
		if (!format || !(format->tymed & TYMED_HGLOBAL) || format->cfFormat != CF_HDROP || format->dwAspect != DVASPECT_CONTENT)
		{
			return -1;
		}
		for (std::size_t i = 0; i < m_formats.size(); ++i)
		{
			if ((m_formats[i].tymed & format->tymed) && m_formats[i].cfFormat == format->cfFormat &&
			    m_formats[i].dwAspect == format->dwAspect)
			{
				return static_cast<int>(i);
			}
		}
		return -1;
	}

	HRESULT DataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
	{
		const int i = find(format);
		if (i < 0 || !medium)
		{
			return DV_E_FORMATETC;
		}
		const HGLOBAL stored = m_media[static_cast<std::size_t>(i)].hGlobal;
		const SIZE_T size = GlobalSize(stored);
		// The receiver gets its own fixed block of the same size, which it must release, since the
		// medium names no release object.
		const HGLOBAL copy = GlobalAlloc(GMEM_FIXED, size);
		if (!copy)
		{
			return E_OUTOFMEMORY;
		}
		std::memcpy(GlobalLock(copy), GlobalLock(stored), size);
		GlobalUnlock(copy);
		GlobalUnlock(stored);
		*medium = STGMEDIUM{m_formats[static_cast<std::size_t>(i)].tymed, copy, nullptr};
		return S_OK;
	}

	HRESULT DataObject::QueryGetData(FORMATETC* format) { return (find(format) < 0) ? DV_E_FORMATETC : S_OK; }

	HRESULT DataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
	{
		if (out)
		{
			out->ptd = nullptr;
		}
		return E_NOTIMPL;
	}

	HRESULT DataObject::EnumFormatEtc(const DWORD direction, IEnumFORMATETC** formats)
	{
		if (direction != DATADIR_GET)
		{
			return E_NOTIMPL;
		}
		return CEnumFormatEtc::Create(m_formats.data(), static_cast<ULONG>(m_formats.size()), formats);
	}

	HRESULT DropSource::QueryInterface(REFIID riid, void** object) { return Query<IDropSource>(this, riid, object); }

	ULONG DropSource::Release()
	{
		const ULONG left = --m_references;
		if (left == 0)
		{
			delete this;
		}
		return left;
	}

	HRESULT DropSource::QueryContinueDrag(const BOOL escapePressed, const DWORD keyState)
	{
		// Escape or both buttons cancel, releasing both buttons drops, and holding one button
		// continues the drag.
		const bool left = (keyState & MK_LBUTTON) != 0;
		const bool right = (keyState & MK_RBUTTON) != 0;
		if (escapePressed || (left && right))
		{
			return DRAGDROP_S_CANCEL;
		}
		return (!left && !right) ? DRAGDROP_S_DROP : S_OK;
	}
} // namespace orb::detail
