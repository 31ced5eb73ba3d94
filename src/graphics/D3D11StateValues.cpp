/*
 * Converts the packed state values into Direct3D descriptions and builds the named presets. Blend
 * and rasterizer presets come from fixed tables of packed values indexed by the Preset enums.
 * Sampler presets are computed: the address mode comes from index / 3 and the filtering from index
 * % 3. The asDesc functions cast bit-fields straight to Direct3D enums and fill fixed values for
 * the fields that the packing leaves out.
 */
#include "D3D11StateValues.hpp"
#include <cfloat>

namespace orb
{
	BlendState BlendState::GetPreset(const int32 index) noexcept
	{
		static constexpr uint32 Presets[7] = {0x220E262F, 0x220E2617, 0x220E262E, 0x220E222F,
		                                      0x220E622F, 0x220E230F, 0x220E234F};
		// index is used without a range check, so it must be one of the seven Preset values.
		return {Presets[index]};
	}

	D3D11_BLEND_DESC BlendState::asDesc() const noexcept
	{
		D3D11_BLEND_DESC d{};
		d.AlphaToCoverageEnable = alphaToCoverageEnable;
		d.IndependentBlendEnable = FALSE;
		auto& rt = d.RenderTarget[0];
		rt.BlendEnable = enable;
		rt.SrcBlend = static_cast<D3D11_BLEND>(src);
		rt.DestBlend = static_cast<D3D11_BLEND>(dst);
		rt.BlendOp = static_cast<D3D11_BLEND_OP>(op);
		rt.SrcBlendAlpha = static_cast<D3D11_BLEND>(srcAlpha);
		rt.DestBlendAlpha = static_cast<D3D11_BLEND>(dstAlpha);
		rt.BlendOpAlpha = static_cast<D3D11_BLEND_OP>(opAlpha);
		// The four write bits lie apart in the packing, so they are gathered into the Direct3D
		// mask order: R = 1, G = 2, B = 4, A = 8.
		rt.RenderTargetWriteMask = static_cast<UINT8>(writeR | (writeG << 1) | (writeB << 2) | (writeA << 3));
		return d;
	}

	RasterizerState RasterizerState::GetPreset(const int32 index) noexcept
	{
		static constexpr uint64 Presets[14] = {0x0F, 0x0B, 0x07, 0x0E, 0x0A, 0x06, 0x47,
		                                       0x1F, 0x1B, 0x17, 0x1E, 0x1A, 0x16, 0x57};
		// As with blend presets, index must be one of the fourteen Preset values.
		return {Presets[index]};
	}

	D3D11_RASTERIZER_DESC RasterizerState::asDesc() const noexcept
	{
		const bool antialiased = (antialiasedLine != 0);
		D3D11_RASTERIZER_DESC d{};
		d.FillMode = static_cast<D3D11_FILL_MODE>(fillMode);
		d.CullMode = static_cast<D3D11_CULL_MODE>(cullMode);
		d.FrontCounterClockwise = FALSE;
		d.DepthBias = depthBias;
		d.DepthBiasClamp = 0.0f;
		d.SlopeScaledDepthBias = 0.0f;
		d.DepthClipEnable = TRUE;
		d.ScissorEnable = (scissorEnable != 0);
		// The antialiased-line flag turns line antialiasing on and multisampling off, so the two
		// are never on together.
		d.MultisampleEnable = !antialiased;
		d.AntialiasedLineEnable = antialiased;
		return d;
	}

	SamplerState SamplerState::GetPreset(const int32 index) noexcept
	{
		// For example, index 7 (ClampLinear) gives mode 2 and kind 1, which means linear filtering
		// with anisotropy 1. Index 8 gives the same with anisotropy 16.
		const auto mode = static_cast<uint8>(index / 3);
		const int32 kind = index % 3;
		const uint8 linear = (kind == 0) ? 0 : 1;
		// Fields not set here keep the struct defaults, including a lodBias of 0 and a zero border
		// colour.
		SamplerState s;
		s.addressU = s.addressV = s.addressW = mode;
		s.minLinear = s.magLinear = s.mipLinear = linear;
		s.maxAnisotropy = (kind == 2) ? 16 : 1;
		return s;
	}

	D3D11_SAMPLER_DESC SamplerState::asDesc() const noexcept
	{
		static constexpr D3D11_FILTER Filters[8] = {D3D11_FILTER_MIN_MAG_MIP_POINT,
		                                            D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR,
		                                            D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT,
		                                            D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR,
		                                            D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT,
		                                            D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR,
		                                            D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT,
		                                            D3D11_FILTER_MIN_MAG_MIP_LINEAR};
		const uint32 anisotropy = maxAnisotropy;
		D3D11_SAMPLER_DESC d{};
		// The index bits are min, mag and mip, from high to low, matching the table order. For
		// example, linear min, point mag and linear mip give 4 + 0 + 1 = 5, which is
		// MIN_LINEAR_MAG_POINT_MIP_LINEAR.
		d.Filter = Filters[minLinear * 4 + magLinear * 2 + mipLinear];
		// Anisotropic filtering replaces the filter only when all three stages are linear and
		// anisotropy is over 1.
		if (d.Filter == D3D11_FILTER_MIN_MAG_MIP_LINEAR && anisotropy > 1)
		{
			d.Filter = D3D11_FILTER_ANISOTROPIC;
		}
		// Packed modes start at 0, while D3D11_TEXTURE_ADDRESS_WRAP is 1. So 0 maps to WRAP and 3
		// maps to BORDER.
		d.AddressU = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(addressU + 1);
		d.AddressV = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(addressV + 1);
		d.AddressW = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(addressW + 1);
		// lodBias is stored as a whole int16, so only integer biases can be expressed.
		d.MipLODBias = static_cast<float>(lodBias);
		d.MaxAnisotropy = anisotropy;
		d.ComparisonFunc = D3D11_COMPARISON_NEVER;
		for (int i = 0; i < 4; ++i)
		{
			d.BorderColor[i] = borderColor[i];
		}
		// The full LOD range leaves mip selection unclamped.
		d.MinLOD = -FLT_MAX;
		d.MaxLOD = FLT_MAX;
		return d;
	}
} // namespace orb
