#pragma once
// OLE drag and drop. Drops come from SDL's drop events (files and text, at the pointer's position); while an X
// drag passes over the window its XDND messages drive DragEnter, DragOver and DragLeave. Dragging out of the
// window (DoDragDrop) is an XDND drag of the file list; off X it fails.
#include "platform/ComBase.hpp"
#include "platform/kernel32/GlobalMemory.hpp"

using CLIPFORMAT = WORD;
struct DVTARGETDEVICE;
struct IAdviseSink;
struct IEnumSTATDATA;

struct FORMATETC
{
	CLIPFORMAT cfFormat;
	DVTARGETDEVICE* ptd;
	DWORD dwAspect;
	LONG lindex;
	DWORD tymed;
};

struct STGMEDIUM
{
	DWORD tymed;
	HGLOBAL hGlobal;
	IUnknown* pUnkForRelease;
};

inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DATADIR_GET = 1;

inline constexpr DWORD DROPEFFECT_NONE = 0;
inline constexpr DWORD DROPEFFECT_COPY = 1;
inline constexpr DWORD DROPEFFECT_MOVE = 2;
inline constexpr DWORD DROPEFFECT_LINK = 4;

inline constexpr DWORD MK_LBUTTON_STATE = 0x0001;
// The Alt key in a drag's key state.
inline constexpr DWORD MK_ALT = 0x0020;

inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003u);
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);

// The system's own interface identities: {xxxxxxxx-0000-0000-C000-000000000046}.
#define ORB_OLE_IID(n) static constexpr IID IID_value{(n), 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IEnumFORMATETC : IUnknown
{
	ORB_OLE_IID(0x00000103)
	virtual HRESULT Next(ULONG count, FORMATETC* items, ULONG* fetched) = 0;
	virtual HRESULT Skip(ULONG count) = 0;
	virtual HRESULT Reset() = 0;
	virtual HRESULT Clone(IEnumFORMATETC** clone) = 0;
};

struct IDataObject : IUnknown
{
	ORB_OLE_IID(0x0000010E)
	virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
	virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
	virtual HRESULT QueryGetData(FORMATETC* format) = 0;
	virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
	virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
	virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
	virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
	virtual HRESULT DUnadvise(DWORD connection) = 0;
	virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;
};

struct IDropTarget : IUnknown
{
	ORB_OLE_IID(0x00000122)
	virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
	virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
	virtual HRESULT DragLeave() = 0;
	virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
};

struct IDropSource : IUnknown
{
	ORB_OLE_IID(0x00000121)
	virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
	virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

// The target's calls come on the window thread. The layer holds a reference until RevokeDragDrop.
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);
void ReleaseStgMedium(STGMEDIUM* medium);
