#pragma once
// d3dcompiler_47 as the engine calls it. The module does not exist on Linux, so D3DCompile2 is never found and
// the engine takes its "no compiler" path; the declarations keep that path's code honest.
#include "platform/dxgi/DXGI.hpp"

struct ID3D10Blob : IUnknown
{
	ORB_DECLARE_IID(ID3D10Blob, 200)
	virtual void* GetBufferPointer() = 0;
	virtual SIZE_T GetBufferSize() = 0;
};
using ID3DBlob = ID3D10Blob;

struct D3D_SHADER_MACRO
{
	LPCSTR Name;
	LPCSTR Definition;
};
struct ID3DInclude;

using pD3DCompile2 = HRESULT (*)(const void* srcData, SIZE_T srcDataSize, LPCSTR sourceName,
                                 const D3D_SHADER_MACRO* defines, ID3DInclude* include, LPCSTR entrypoint,
                                 LPCSTR target, UINT flags1, UINT flags2, UINT secondaryDataFlags,
                                 const void* secondaryData, SIZE_T secondaryDataSize, ID3DBlob** code,
                                 ID3DBlob** errorMsgs);
