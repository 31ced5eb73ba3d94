#pragma once
// ole32 object creation and task memory. CoCreateInstance knows the classes the layer implements (the
// common file dialogs, the speech voice and its token categories, the XAudio2 2.7 engine); any other class is not
// registered, and callers take their own fallbacks.
#include <cstddef>
#include "platform/ComBase.hpp"

using CLSID = GUID;
using REFCLSID = const CLSID&;

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_ALL = 0x17;
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

constexpr HRESULT HRESULT_FROM_WIN32(const DWORD error)
{
	return error == 0 ? 0 : static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu));
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object);
void* CoTaskMemAlloc(std::size_t bytes);
void CoTaskMemFree(void* memory);
