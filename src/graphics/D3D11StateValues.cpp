#include "D3D11StateValues.hpp"
#include <cfloat>

namespace orb
{
	namespace
	{
		constexpr uint32 Bits(const uint32 v, const int first, const int count) noexcept
		{
			return (v >> first) & ((1u << count) - 1);
		}
	} // namespace

	BlendState BlendState::GetPreset(const int32 index) noexcept
	{
		static constexpr uint32 Presets[7] = {0x220E262F, 0x220E2617, 0x220E262E, 0x220E222F,
		                                      0x220E622F, 0x220E230F, 0x220E234F};
		return {Presets[index]};
	}

	D3D11_BLEND_DESC BlendState::asDesc() const noexcept
	{
		D3D11_BLEND_DESC d{};
		d.AlphaToCoverageEnable = Bits(value, 16, 1);
		d.IndependentBlendEnable = FALSE;
		auto& rt = d.RenderTarget[0];
		rt.BlendEnable = Bits(value, 0, 1);
		rt.SrcBlend = static_cast<D3D11_BLEND>(Bits(value, 3, 5));
		rt.DestBlend = static_cast<D3D11_BLEND>(Bits(value, 8, 5));
		rt.BlendOp = static_cast<D3D11_BLEND_OP>(Bits(value, 13, 3));
		rt.SrcBlendAlpha = static_cast<D3D11_BLEND>(Bits(value, 19, 5));
		rt.DestBlendAlpha = static_cast<D3D11_BLEND>(Bits(value, 24, 5));
		rt.BlendOpAlpha = static_cast<D3D11_BLEND_OP>(Bits(value, 29, 3));
		rt.RenderTargetWriteMask = static_cast<UINT8>(Bits(value, 1, 1) | (Bits(value, 2, 1) << 1) |
		                                              (Bits(value, 17, 1) << 2) | (Bits(value, 18, 1) << 3));
		return d;
	}

	RasterizerState RasterizerState::GetPreset(const int32 index) noexcept
	{
		static constexpr uint64 Presets[14] = {0x0F, 0x0B, 0x07, 0x0E, 0x0A, 0x06, 0x47,
		                                       0x1F, 0x1B, 0x17, 0x1E, 0x1A, 0x16, 0x57};
		return {Presets[index]};
	}

	D3D11_RASTERIZER_DESC RasterizerState::asDesc() const noexcept
	{
		const auto low = static_cast<uint32>(value);
		const bool antialiased = Bits(low, 6, 2) != 0;
		D3D11_RASTERIZER_DESC d{};
		d.FillMode = static_cast<D3D11_FILL_MODE>(Bits(low, 0, 2));
		d.CullMode = static_cast<D3D11_CULL_MODE>(Bits(low, 2, 2));
		d.FrontCounterClockwise = FALSE;
		d.DepthBias = depthBias();
		d.DepthBiasClamp = 0.0f;
		d.SlopeScaledDepthBias = 0.0f;
		d.DepthClipEnable = TRUE;
		d.ScissorEnable = Bits(low, 4, 2) != 0;
		d.MultisampleEnable = !antialiased;
		d.AntialiasedLineEnable = antialiased;
		return d;
	}

	SamplerState SamplerState::GetPreset(const int32 index) noexcept
	{
		const int32 mode = index / 3, kind = index % 3;
		SamplerState s;
		const uint8 address = static_cast<uint8>(mode | (mode << 2) | (mode << 4));
		s.addressFilter = static_cast<uint8>(address | ((kind == 0) ? 0 : 0xC0));
		s.mipAniso = static_cast<uint8>(((kind == 0) ? 0 : 1) | (((kind == 2) ? 16 : 1) << 1));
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
		const uint32 min = Bits(addressFilter, 6, 1), mag = Bits(addressFilter, 7, 1), mip = Bits(mipAniso, 0, 1);
		const uint32 anisotropy = Bits(mipAniso, 1, 7);
		D3D11_SAMPLER_DESC d{};
		d.Filter = Filters[min * 4 + mag * 2 + mip];
		if (d.Filter == D3D11_FILTER_MIN_MAG_MIP_LINEAR && anisotropy > 1)
		{
			d.Filter = D3D11_FILTER_ANISOTROPIC;
		}
		d.AddressU = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(Bits(addressFilter, 0, 2) + 1);
		d.AddressV = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(Bits(addressFilter, 2, 2) + 1);
		d.AddressW = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(Bits(addressFilter, 4, 2) + 1);
		d.MipLODBias = static_cast<float>(lodBias);
		d.MaxAnisotropy = anisotropy;
		d.ComparisonFunc = D3D11_COMPARISON_NEVER;
		for (int i = 0; i < 4; ++i)
		{
			d.BorderColor[i] = borderColor[i];
		}
		d.MinLOD = -FLT_MAX;
		d.MaxLOD = FLT_MAX;
		return d;
	}
} // namespace orb
