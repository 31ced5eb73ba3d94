/*
 * Turns the engine's texture description into Direct3D 11 texture, shader-resource-view and
 * render-target-view descriptions, and names texture types for output. The sample count decides
 * between plain and multisampled view dimensions, so one description gives a texture and views
 * that match.
 */
#include "D3D11Texture2DDesc.hpp"

namespace orb
{
	StringView ToString(const TextureType type) noexcept
	{
		switch (type)
		{
		case TextureType::Normal:
			return U"Normal";
		case TextureType::Dynamic:
			return U"Dynamic";
		case TextureType::Render:
			return U"Render";
		case TextureType::MSRender:
			return U"MSRender";
		}
		// Reached only for values outside the four named types.
		return U"";
	}

	D3D11_TEXTURE2D_DESC Texture2DDesc::makeD3D11Desc() const noexcept
	{
		// Always a single array slice; every other field is copied from the description.
		return D3D11_TEXTURE2D_DESC{
		    .Width = static_cast<UINT>(size.x),
		    .Height = static_cast<UINT>(size.y),
		    .MipLevels = mipLevels,
		    .ArraySize = 1,
		    .Format = static_cast<DXGI_FORMAT>(format.DXGIFormat()),
		    .SampleDesc = {sampleCount, sampleQuality},
		    .Usage = usage,
		    .BindFlags = bindFlags,
		    .CPUAccessFlags = cpuAccessFlags,
		    .MiscFlags = miscFlags,
		};
	}

	D3D11_SHADER_RESOURCE_VIEW_DESC Texture2DDesc::makeSRVDesc() const noexcept
	{
		D3D11_SHADER_RESOURCE_VIEW_DESC d{};
		d.Format = static_cast<DXGI_FORMAT>(format.DXGIFormat());
		// A multisampled view has no mip range, so only its dimension is set.
		if (sampleCount == 1)
		{
			d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
			d.Texture2D = {.MostDetailedMip = 0, .MipLevels = mipLevels};
		}
		else
		{
			d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DMS;
		}
		return d;
	}

	D3D11_RENDER_TARGET_VIEW_DESC Texture2DDesc::makeRTVDesc() const noexcept
	{
		D3D11_RENDER_TARGET_VIEW_DESC d{};
		d.Format = static_cast<DXGI_FORMAT>(format.DXGIFormat());
		if (sampleCount == 1)
		{
			d.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
			d.Texture2D = {.MipSlice = 0};
		}
		else
		{
			d.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DMS;
		}
		return d;
	}
} // namespace orb
