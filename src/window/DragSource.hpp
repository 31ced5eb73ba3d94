#pragma once
// The objects of a drag out of the window: the data (one file as CF_HDROP), the drop source that decides when
// the drag ends, and the format enumerator. Reference counts start at 1 and are atomic.
#include <atomic>
#include <vector>
#include "platform/ole32/DragDrop.hpp"

namespace orb::detail
{
	class CEnumFormatEtc final : public IEnumFORMATETC
	{
	public:
		// E_INVALIDARG for no formats or no output, E_OUTOFMEMORY when it cannot be made.
		static HRESULT Create(const FORMATETC* formats, ULONG count, IEnumFORMATETC** out);

		HRESULT QueryInterface(REFIID riid, void** object) override;
		ULONG AddRef() override { return ++m_references; }
		ULONG Release() override;
		HRESULT Next(ULONG count, FORMATETC* items, ULONG* fetched) override;
		HRESULT Skip(ULONG count) override;
		HRESULT Reset() override;
		HRESULT Clone(IEnumFORMATETC** clone) override;

	private:
		CEnumFormatEtc(const FORMATETC* formats, ULONG count, ULONG index);
		~CEnumFormatEtc() override;

		std::atomic<ULONG> m_references{1};
		ULONG m_index = 0;
		std::vector<FORMATETC> m_formats;
	};

	class DataObject final : public IDataObject
	{
	public:
		// Takes the block (a global memory handle) for the format.
		DataObject(const FORMATETC& format, HGLOBAL block);

		HRESULT QueryInterface(REFIID riid, void** object) override;
		ULONG AddRef() override { return ++m_references; }
		ULONG Release() override;
		HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
		HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
		HRESULT QueryGetData(FORMATETC* format) override;
		HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
		HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
		HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
		HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
		HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
		HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

	private:
		~DataObject() override;
		// The entry serving the request, or -1.
		[[nodiscard]] int find(const FORMATETC* format) const;

		std::atomic<ULONG> m_references{1};
		std::vector<FORMATETC> m_formats;
		std::vector<STGMEDIUM> m_media;
	};

	class DropSource final : public IDropSource
	{
	public:
		HRESULT QueryInterface(REFIID riid, void** object) override;
		ULONG AddRef() override { return ++m_references; }
		ULONG Release() override;
		HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
		HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

	private:
		~DropSource() = default;
		std::atomic<ULONG> m_references{1};
	};
} // namespace orb::detail
