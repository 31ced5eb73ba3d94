#include "platform/d3d11/MultisampleSupport.hpp"
#include "platform/ComBase.hpp"

HRESULT CheckMultisampleQualityLevels(ID3D11Device* device, const DXGI_FORMAT format, const UINT sampleCount,
                                      UINT* numQualityLevels)
{
	if (!device || !numQualityLevels)
	{
		return E_INVALIDARG;
	}
	*numQualityLevels = 0;
	if (sampleCount == 1)
	{
		*numQualityLevels = 1;
		return S_OK;
	}
	// A format supports the count when a smallest target of it can be made; the layer offers quality 0 only.
	const D3D11_TEXTURE2D_DESC d{1, 1, 1, 1, format, {sampleCount, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET,
	                             0, 0};
	ComPtr<ID3D11Texture2D> probe;
	if (SUCCEEDED(device->CreateTexture2D(&d, nullptr, probe.GetAddressOf())))
	{
		*numQualityLevels = 1;
	}
	return S_OK;
}
