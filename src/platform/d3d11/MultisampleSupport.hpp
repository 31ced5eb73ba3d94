#pragma once
// The device's multisample query, answered by the layer's own creation checks.
#include "platform/d3d11/D3D11.hpp"

// As ID3D11Device::CheckMultisampleQualityLevels: S_OK with 0 levels when the format cannot be a render target
// with that many samples, E_INVALIDARG for null arguments.
HRESULT CheckMultisampleQualityLevels(ID3D11Device* device, DXGI_FORMAT format, UINT sampleCount,
                                      UINT* numQualityLevels);
