#pragma once
// Direct3D 11 -> OpenGL translations and Direct3D's own validation of descriptions; no GL calls here.
#include <cstdint>
#include "platform/d3d11/D3D11.hpp"

namespace orb::platform::gl
{
	using GLenumValue = std::uint32_t;

	struct FormatInfo
	{
		GLenumValue internalFormat = 0; // 0: not supported
		GLenumValue format = 0;         // upload/download layout
		GLenumValue type = 0;
		UINT bytesPerPixel = 0;
		bool renderable = false;
		bool srgb = false;
	};
	[[nodiscard]] FormatInfo GetFormatInfo(DXGI_FORMAT format) noexcept;

	// Vertex attribute formats of input layouts.
	struct AttributeFormat
	{
		int components = 0; // 0: not supported
		GLenumValue type = 0;
		bool normalized = false;
		UINT bytes = 0;
	};
	[[nodiscard]] AttributeFormat GetAttributeFormat(DXGI_FORMAT format) noexcept;

	// Translations answer Invalid for values Direct3D does not define (GL_ZERO is 0, so 0 cannot mark them).
	inline constexpr GLenumValue Invalid = 0xFFFFFFFFu;
	[[nodiscard]] GLenumValue BlendFactor(D3D11_BLEND blend) noexcept;
	[[nodiscard]] GLenumValue AlphaBlendFactor(D3D11_BLEND blend) noexcept;
	[[nodiscard]] GLenumValue BlendOp(D3D11_BLEND_OP op) noexcept;
	[[nodiscard]] GLenumValue CompareFunc(D3D11_COMPARISON_FUNC func) noexcept;
	[[nodiscard]] GLenumValue AddressMode(D3D11_TEXTURE_ADDRESS_MODE mode) noexcept;
	[[nodiscard]] GLenumValue StencilOp(D3D11_STENCIL_OP op) noexcept;
	[[nodiscard]] GLenumValue Topology(D3D11_PRIMITIVE_TOPOLOGY topology) noexcept;

	struct SamplerFilter
	{
		GLenumValue minFilter = 0;
		GLenumValue magFilter = 0;
		float maxAnisotropy = 1.0f;
	};
	[[nodiscard]] SamplerFilter TranslateFilter(const D3D11_SAMPLER_DESC& desc) noexcept;

	// Direct3D's creation checks; S_OK or E_INVALIDARG.
	[[nodiscard]] HRESULT ValidateTexture2D(const D3D11_TEXTURE2D_DESC& desc, bool hasInitialData) noexcept;
	[[nodiscard]] HRESULT ValidateBuffer(const D3D11_BUFFER_DESC& desc, bool hasInitialData) noexcept;
	[[nodiscard]] HRESULT ValidateBlend(const D3D11_BLEND_DESC& desc) noexcept;
	[[nodiscard]] HRESULT ValidateRasterizer(const D3D11_RASTERIZER_DESC& desc) noexcept;
	[[nodiscard]] HRESULT ValidateSampler(const D3D11_SAMPLER_DESC& desc) noexcept;
	[[nodiscard]] HRESULT ValidateDepthStencil(const D3D11_DEPTH_STENCIL_DESC& desc) noexcept;
	// Map type and flags against the resource's usage and CPU access.
	[[nodiscard]] HRESULT ValidateMap(D3D11_USAGE usage, UINT cpuAccess, UINT bindFlags, D3D11_MAP type,
	                                  UINT flags) noexcept;

	// Number of mip levels of a full chain for the size.
	[[nodiscard]] UINT FullMipCount(UINT width, UINT height) noexcept;

	// The level a device is created with: the first requested level that is not above 11_0, the default
	// list when none is given. E_INVALIDARG for an unknown level, DXGI_ERROR_UNSUPPORTED when none fits.
	inline constexpr HRESULT DXGI_ERROR_UNSUPPORTED = static_cast<HRESULT>(0x887A0004u);
	[[nodiscard]] HRESULT ChooseFeatureLevel(const D3D_FEATURE_LEVEL* levels, UINT count,
	                                         D3D_FEATURE_LEVEL* chosen) noexcept;
} // namespace orb::platform::gl
