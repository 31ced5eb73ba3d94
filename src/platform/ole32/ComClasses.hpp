#pragma once
// COM class creation over a table of in-process classes. Nothing is registered by default: on this system the
// classes callers ask for (XAudio2 2.7 among them) do not exist, and they take their own fallbacks.
#include "platform/ComBase.hpp"

using CLSID = GUID;
using REFCLSID = const CLSID&;

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object);

namespace orb::platform
{
	// Test control: a class the next CoCreateInstance calls can make (null factory removes it).
	using ComClassFactory = HRESULT (*)(REFIID riid, void** object);
	void RegisterComClass(const CLSID& clsid, ComClassFactory factory);
} // namespace orb::platform
