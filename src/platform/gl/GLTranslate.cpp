/*
 * Translates Direct3D 11 enums and descriptions into OpenGL values and checks descriptions against
 * what the layer supports. The lookups return Invalid, or an empty struct for formats, for
 * anything unmapped. The Validate functions test for exactly that and refuse with E_INVALIDARG, so
 * one table decides both what is accepted and which GL value is used. ChooseFeatureLevel picks a
 * feature level from the caller's list. The functions keep no state.
 */
#include "platform/gl/GLTranslate.hpp"
#include <epoxy/gl.h>
#include <cmath>

namespace orb::platform::gl
{
	// An unlisted format gives a value-initialised FormatInfo. ValidateTexture2D refuses its zero
	// internalFormat, and CreateSwapChainForHwnd refuses its false renderable flag.
	FormatInfo GetFormatInfo(const DXGI_FORMAT format) noexcept
	{
		switch (format)
		{
		case DXGI_FORMAT_R8G8B8A8_UNORM:
			return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true, false};
		case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
			// Shares upload format and type with plain RGBA8. Only the internal format and the
			// final flag differ, so GL encodes on write.
			return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true, true};
		case DXGI_FORMAT_R16G16_FLOAT:
			return {GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, true, false};
		case DXGI_FORMAT_R32_FLOAT:
			return {GL_R32F, GL_RED, GL_FLOAT, 4, true, false};
		case DXGI_FORMAT_R10G10B10A2_UNORM:
			// Packed reversed layouts hold a whole texel in one 32-bit word, matching the 4 bytes
			// per pixel.
			return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4, true, false};
		case DXGI_FORMAT_R11G11B10_FLOAT:
			return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, 4, true, false};
		case DXGI_FORMAT_R16G16B16A16_FLOAT:
			return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, true, false};
		case DXGI_FORMAT_R32G32_FLOAT:
			return {GL_RG32F, GL_RG, GL_FLOAT, 8, true, false};
		case DXGI_FORMAT_R32G32B32A32_FLOAT:
			return {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, true, false};
		default:
			return {};
		}
	}

	// Each entry holds the component count, the GL component type, whether integers are
	// normalised, and the size in bytes. For example, R8G8B8A8_UNORM is four normalised bytes in 4
	// bytes, and R32G32B32_FLOAT is three floats in 12. Unlisted formats give an empty entry.
	AttributeFormat GetAttributeFormat(const DXGI_FORMAT format) noexcept
	{
		switch (format)
		{
		case DXGI_FORMAT_R32_FLOAT:
			return {1, GL_FLOAT, false, 4};
		case DXGI_FORMAT_R32G32_FLOAT:
			return {2, GL_FLOAT, false, 8};
		case DXGI_FORMAT_R32G32B32_FLOAT:
			return {3, GL_FLOAT, false, 12};
		case DXGI_FORMAT_R32G32B32A32_FLOAT:
			return {4, GL_FLOAT, false, 16};
		case DXGI_FORMAT_R8G8B8A8_UNORM:
			return {4, GL_UNSIGNED_BYTE, true, 4};
		case DXGI_FORMAT_R16G16_FLOAT:
			return {2, GL_HALF_FLOAT, false, 4};
		case DXGI_FORMAT_R16G16B16A16_FLOAT:
			return {4, GL_HALF_FLOAT, false, 8};
		default:
			return {};
		}
	}

	GLenumValue BlendFactor(const D3D11_BLEND blend) noexcept
	{
		switch (blend)
		{
		case D3D11_BLEND_ZERO:
			return GL_ZERO;
		case D3D11_BLEND_ONE:
			return GL_ONE;
		case D3D11_BLEND_SRC_COLOR:
			return GL_SRC_COLOR;
		case D3D11_BLEND_INV_SRC_COLOR:
			return GL_ONE_MINUS_SRC_COLOR;
		case D3D11_BLEND_SRC_ALPHA:
			return GL_SRC_ALPHA;
		case D3D11_BLEND_INV_SRC_ALPHA:
			return GL_ONE_MINUS_SRC_ALPHA;
		case D3D11_BLEND_DEST_ALPHA:
			return GL_DST_ALPHA;
		case D3D11_BLEND_INV_DEST_ALPHA:
			return GL_ONE_MINUS_DST_ALPHA;
		case D3D11_BLEND_DEST_COLOR:
			return GL_DST_COLOR;
		case D3D11_BLEND_INV_DEST_COLOR:
			return GL_ONE_MINUS_DST_COLOR;
		case D3D11_BLEND_SRC_ALPHA_SAT:
			return GL_SRC_ALPHA_SATURATE;
		case D3D11_BLEND_BLEND_FACTOR:
			// The blend-factor colour maps to GL's constant colour, so it must be set as the GL
			// blend colour.
			return GL_CONSTANT_COLOR;
		case D3D11_BLEND_INV_BLEND_FACTOR:
			return GL_ONE_MINUS_CONSTANT_COLOR;
		case D3D11_BLEND_SRC1_COLOR:
			// Second-source factors need a shader writing two colour outputs to the same target.
			return GL_SRC1_COLOR;
		case D3D11_BLEND_INV_SRC1_COLOR:
			return GL_ONE_MINUS_SRC1_COLOR;
		case D3D11_BLEND_SRC1_ALPHA:
			return GL_SRC1_ALPHA;
		case D3D11_BLEND_INV_SRC1_ALPHA:
			return GL_ONE_MINUS_SRC1_ALPHA;
		default:
			return Invalid;
		}
	}

	GLenumValue AlphaBlendFactor(const D3D11_BLEND blend) noexcept
	{
		// Direct3D refuses colour factors in the alpha part.
		switch (blend)
		{
		case D3D11_BLEND_SRC_COLOR:
		case D3D11_BLEND_INV_SRC_COLOR:
		case D3D11_BLEND_DEST_COLOR:
		case D3D11_BLEND_INV_DEST_COLOR:
		case D3D11_BLEND_SRC1_COLOR:
		case D3D11_BLEND_INV_SRC1_COLOR:
			// These colour factors give Invalid, so ValidateBlend refuses them as SrcBlendAlpha or
			// DestBlendAlpha. Every other factor falls through to BlendFactor.
			return Invalid;
		default:
			return BlendFactor(blend);
		}
	}

	GLenumValue BlendOp(const D3D11_BLEND_OP op) noexcept
	{
		switch (op)
		{
		case D3D11_BLEND_OP_ADD:
			return GL_FUNC_ADD;
		case D3D11_BLEND_OP_SUBTRACT:
			return GL_FUNC_SUBTRACT;
		case D3D11_BLEND_OP_REV_SUBTRACT:
			return GL_FUNC_REVERSE_SUBTRACT;
		// MIN and MAX ignore the blend factors in both APIs.
		case D3D11_BLEND_OP_MIN:
			return GL_MIN;
		case D3D11_BLEND_OP_MAX:
			return GL_MAX;
		default:
			return Invalid;
		}
	}

	GLenumValue CompareFunc(const D3D11_COMPARISON_FUNC func) noexcept
	{
		switch (func)
		{
		case D3D11_COMPARISON_NEVER:
			return GL_NEVER;
		case D3D11_COMPARISON_LESS:
			return GL_LESS;
		case D3D11_COMPARISON_EQUAL:
			return GL_EQUAL;
		case D3D11_COMPARISON_LESS_EQUAL:
			return GL_LEQUAL;
		case D3D11_COMPARISON_GREATER:
			return GL_GREATER;
		case D3D11_COMPARISON_NOT_EQUAL:
			return GL_NOTEQUAL;
		case D3D11_COMPARISON_GREATER_EQUAL:
			return GL_GEQUAL;
		case D3D11_COMPARISON_ALWAYS:
			return GL_ALWAYS;
		default:
			return Invalid;
		}
	}

	GLenumValue AddressMode(const D3D11_TEXTURE_ADDRESS_MODE mode) noexcept
	{
		switch (mode)
		{
		case D3D11_TEXTURE_ADDRESS_WRAP:
			return GL_REPEAT;
		case D3D11_TEXTURE_ADDRESS_MIRROR:
			return GL_MIRRORED_REPEAT;
		case D3D11_TEXTURE_ADDRESS_CLAMP:
			return GL_CLAMP_TO_EDGE;
		case D3D11_TEXTURE_ADDRESS_BORDER:
			return GL_CLAMP_TO_BORDER;
		case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE:
			return GL_MIRROR_CLAMP_TO_EDGE;
		default:
			return Invalid;
		}
	}

	GLenumValue StencilOp(const D3D11_STENCIL_OP op) noexcept
	{
		switch (op)
		{
		case D3D11_STENCIL_OP_KEEP:
			return GL_KEEP;
		case D3D11_STENCIL_OP_ZERO:
			return GL_ZERO;
		case D3D11_STENCIL_OP_REPLACE:
			return GL_REPLACE;
		case D3D11_STENCIL_OP_INCR_SAT:
			// Direct3D's saturating ops map to GL_INCR and GL_DECR, which clamp. The plain ones
			// map to the wrapping GL ops, since the names are swapped between the APIs.
			return GL_INCR;
		case D3D11_STENCIL_OP_DECR_SAT:
			return GL_DECR;
		case D3D11_STENCIL_OP_INVERT:
			return GL_INVERT;
		case D3D11_STENCIL_OP_INCR:
			return GL_INCR_WRAP;
		case D3D11_STENCIL_OP_DECR:
			return GL_DECR_WRAP;
		default:
			return Invalid;
		}
	}

	GLenumValue Topology(const D3D11_PRIMITIVE_TOPOLOGY topology) noexcept
	{
		// Only point, line and triangle lists and strips map. Adjacency and patch topologies give
		// Invalid.
		switch (topology)
		{
		case D3D_PRIMITIVE_TOPOLOGY_POINTLIST:
			return GL_POINTS;
		case D3D_PRIMITIVE_TOPOLOGY_LINELIST:
			return GL_LINES;
		case D3D_PRIMITIVE_TOPOLOGY_LINESTRIP:
			return GL_LINE_STRIP;
		case D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST:
			return GL_TRIANGLES;
		case D3D_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP:
			return GL_TRIANGLE_STRIP;
		default:
			return Invalid;
		}
	}

	SamplerFilter TranslateFilter(const D3D11_SAMPLER_DESC& desc) noexcept
	{
		if (desc.Filter == D3D11_FILTER_ANISOTROPIC)
		{
			// Anisotropic filtering becomes trilinear with the requested anisotropy as a float.
			return {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, static_cast<float>(desc.MaxAnisotropy)};
		}
		// Each bit picks linear over point for one stage. A filter with bits 0x10 and 0x4 but not
		// 0x1 gives GL_LINEAR_MIPMAP_NEAREST for minification and GL_LINEAR for magnification.
		const bool mip = (desc.Filter & 0x1) != 0;
		const bool mag = (desc.Filter & 0x4) != 0;
		const bool min = (desc.Filter & 0x10) != 0;
		// Even a point minification filter still selects a mip level, through GL_NEAREST_MIPMAP_*.
		const GLenumValue minFilter = min ? (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
		                                  : (mip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
		// Non-anisotropic filters use an anisotropy of 1.0.
		return {minFilter, static_cast<GLenumValue>(mag ? GL_LINEAR : GL_NEAREST), 1.0f};
	}

	namespace
	{
		// A bind bit outside this set, such as stream output or unordered access, makes
		// ValidateUsage refuse the description.
		constexpr UINT KnownBindFlags = D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER |
		                                D3D11_BIND_CONSTANT_BUFFER | D3D11_BIND_SHADER_RESOURCE |
		                                D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL;
		constexpr UINT KnownCpuFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;

		// Accepts the eight point/linear combinations and anisotropic. Comparison and
		// minimum/maximum filter variants are refused.
		bool ValidFilter(const D3D11_FILTER f) noexcept
		{
			switch (f)
			{
			case D3D11_FILTER_MIN_MAG_MIP_POINT:
			case D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR:
			case D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT:
			case D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR:
			case D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT:
			case D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR:
			case D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT:
			case D3D11_FILTER_MIN_MAG_MIP_LINEAR:
			case D3D11_FILTER_ANISOTROPIC:
				return true;
			default:
				return false;
			}
		}

		// Usage rules shared by textures and buffers.
		HRESULT ValidateUsage(const D3D11_USAGE usage, const UINT bind, const UINT cpu,
		                      const bool hasInitialData) noexcept
		{
			if ((bind & ~KnownBindFlags) || (cpu & ~KnownCpuFlags))
			{
				return E_INVALIDARG;
			}
			switch (usage)
			{
			case D3D11_USAGE_DEFAULT:
				// Default resources allow no CPU access.
				return (cpu == 0) ? S_OK : E_INVALIDARG;
			case D3D11_USAGE_IMMUTABLE:
				// Immutable resources need initial data and at least one bind flag.
				return (cpu == 0 && hasInitialData && bind != 0) ? S_OK : E_INVALIDARG;
			case D3D11_USAGE_DYNAMIC:
				// Dynamic resources are CPU write-only and cannot be render targets or
				// depth-stencil targets.
				return (cpu == D3D11_CPU_ACCESS_WRITE &&
				        !(bind & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL)))
				           ? S_OK
				           : E_INVALIDARG;
			case D3D11_USAGE_STAGING:
				// Staging resources have no bind flags and some CPU access.
				return (bind == 0 && cpu != 0) ? S_OK : E_INVALIDARG;
			default:
				return E_INVALIDARG;
			}
		}
	} // namespace

	// Counts halvings until both sides reach 1. 256x64 gives 9 levels, 5x3 gives 3, and a zero
	// side still returns 1.
	UINT FullMipCount(UINT width, UINT height) noexcept
	{
		UINT levels = 1;
		while (width > 1 || height > 1)
		{
			width = (width > 1) ? width / 2 : 1;
			height = (height > 1) ? height / 2 : 1;
			++levels;
		}
		return levels;
	}

	HRESULT ValidateTexture2D(const D3D11_TEXTURE2D_DESC& d, const bool hasInitialData) noexcept
	{
		const FormatInfo info = GetFormatInfo(d.Format);
		// Only single, non-array textures with no misc flags, inside the Direct3D side limit and
		// with a known format, are accepted.
		if (!info.internalFormat || d.Width == 0 || d.Height == 0 || d.Width > D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION ||
		    d.Height > D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION || d.ArraySize != 1 || d.MiscFlags != 0)
		{
			return E_INVALIDARG;
		}
		// A MipLevels of 0 passes this check.
		if (d.MipLevels > FullMipCount(d.Width, d.Height))
		{
			return E_INVALIDARG;
		}
		const UINT samples = d.SampleDesc.Count;
		// Sample counts must be 1, 2, 4 or 8, always at quality 0.
		if ((samples != 1 && samples != 2 && samples != 4 && samples != 8) || d.SampleDesc.Quality != 0)
		{
			return E_INVALIDARG;
		}
		// Multisampled textures must be default-usage render targets with one mip and no initial
		// data.
		if (samples > 1 && (d.MipLevels != 1 || d.Usage != D3D11_USAGE_DEFAULT || hasInitialData ||
		                    !(d.BindFlags & D3D11_BIND_RENDER_TARGET)))
		{
			return E_INVALIDARG;
		}
		// Buffer-only bind flags are refused on textures.
		if (d.BindFlags & (D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER))
		{
			return E_INVALIDARG;
		}
		if ((d.BindFlags & D3D11_BIND_RENDER_TARGET) && !info.renderable)
		{
			return E_INVALIDARG;
		}
		return ValidateUsage(d.Usage, d.BindFlags, d.CPUAccessFlags, hasInitialData);
	}

	HRESULT ValidateBuffer(const D3D11_BUFFER_DESC& d, const bool hasInitialData) noexcept
	{
		if (d.ByteWidth == 0 || d.MiscFlags != 0)
		{
			return E_INVALIDARG;
		}
		if (d.BindFlags & D3D11_BIND_CONSTANT_BUFFER)
		{
			// A constant buffer must be bound only as one, with a size that is a multiple of 16 up
			// to 65536. A size of 48 passes and 40 fails.
			if (d.BindFlags != D3D11_BIND_CONSTANT_BUFFER || (d.ByteWidth % 16) != 0 || d.ByteWidth > 65536)
			{
				return E_INVALIDARG;
			}
		}
		if (d.BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE))
		{
			return E_INVALIDARG; // buffer views are not part of this layer
		}
		return ValidateUsage(d.Usage, d.BindFlags, d.CPUAccessFlags, hasInitialData);
	}

	HRESULT ValidateBlend(const D3D11_BLEND_DESC& desc) noexcept
	{
		// Without independent blending only RenderTarget[0] is checked, and entries 1 to 7 are
		// ignored.
		const UINT count = desc.IndependentBlendEnable ? 8 : 1;
		for (UINT i = 0; i < count; ++i)
		{
			const auto& rt = desc.RenderTarget[i];
			// The write mask has four bits, one per channel, so values above 15 are refused.
			if (rt.RenderTargetWriteMask > 15)
			{
				return E_INVALIDARG;
			}
			if (!rt.BlendEnable)
			{
				// Disabled targets skip the factor checks, so their factors are never looked at.
				continue;
			}
			if (Invalid == BlendFactor(rt.SrcBlend) || Invalid == BlendFactor(rt.DestBlend) ||
			    Invalid == BlendOp(rt.BlendOp) || Invalid == AlphaBlendFactor(rt.SrcBlendAlpha) ||
			    Invalid == AlphaBlendFactor(rt.DestBlendAlpha) || Invalid == BlendOp(rt.BlendOpAlpha))
			{
				return E_INVALIDARG;
			}
		}
		return S_OK;
	}

	HRESULT ValidateRasterizer(const D3D11_RASTERIZER_DESC& d) noexcept
	{
		// NaN biases are refused by name because comparisons with NaN are always false and would
		// pass a range test.
		if ((d.FillMode != D3D11_FILL_WIREFRAME && d.FillMode != D3D11_FILL_SOLID) || d.CullMode < D3D11_CULL_NONE ||
		    d.CullMode > D3D11_CULL_BACK || std::isnan(d.DepthBiasClamp) || std::isnan(d.SlopeScaledDepthBias))
		{
			return E_INVALIDARG;
		}
		return S_OK;
	}

	HRESULT ValidateSampler(const D3D11_SAMPLER_DESC& d) noexcept
	{
		if (!ValidFilter(d.Filter) || Invalid == AddressMode(d.AddressU) || Invalid == AddressMode(d.AddressV) ||
		    Invalid == AddressMode(d.AddressW) || Invalid == CompareFunc(d.ComparisonFunc))
		{
			return E_INVALIDARG;
		}
		// MaxAnisotropy is checked whatever the filter. The LOD bias must lie in [-16, 15.99], and
		// MaxLOD may equal MinLOD but not fall below it.
		if (d.MaxAnisotropy > D3D11_MAX_MAXANISOTROPY || std::isnan(d.MipLODBias) || d.MipLODBias < -16.0f ||
		    d.MipLODBias > 15.99f || std::isnan(d.MinLOD) || std::isnan(d.MaxLOD) || d.MaxLOD < d.MinLOD)
		{
			return E_INVALIDARG;
		}
		return S_OK;
	}

	HRESULT ValidateDepthStencil(const D3D11_DEPTH_STENCIL_DESC& d) noexcept
	{
		// Write masks above ALL, or an unmapped depth function, fail.
		if (d.DepthWriteMask > D3D11_DEPTH_WRITE_MASK_ALL || Invalid == CompareFunc(d.DepthFunc))
		{
			return E_INVALIDARG;
		}
		// Both stencil faces are checked even when the stencil test is off.
		for (const auto* face : {&d.FrontFace, &d.BackFace})
		{
			if (Invalid == StencilOp(face->StencilFailOp) || Invalid == StencilOp(face->StencilDepthFailOp) ||
			    Invalid == StencilOp(face->StencilPassOp) || Invalid == CompareFunc(face->StencilFunc))
			{
				return E_INVALIDARG;
			}
		}
		return S_OK;
	}

	HRESULT ValidateMap(const D3D11_USAGE usage, const UINT cpu, const UINT bind, const D3D11_MAP type,
	                    const UINT flags) noexcept
	{
		// DO_NOT_WAIT is the only flag accepted.
		if (flags & ~D3D11_MAP_FLAG_DO_NOT_WAIT)
		{
			return E_INVALIDARG;
		}
		switch (type)
		{
		case D3D11_MAP_READ:
			return (usage == D3D11_USAGE_STAGING && (cpu & D3D11_CPU_ACCESS_READ)) ? S_OK : E_INVALIDARG;
		case D3D11_MAP_WRITE:
			return (usage == D3D11_USAGE_STAGING && (cpu & D3D11_CPU_ACCESS_WRITE)) ? S_OK : E_INVALIDARG;
		case D3D11_MAP_READ_WRITE:
			// Read-write maps need both CPU access bits.
			return (usage == D3D11_USAGE_STAGING && cpu == KnownCpuFlags) ? S_OK : E_INVALIDARG;
		case D3D11_MAP_WRITE_DISCARD:
			return (usage == D3D11_USAGE_DYNAMIC) ? S_OK : E_INVALIDARG;
		case D3D11_MAP_WRITE_NO_OVERWRITE:
			// Constant buffers take no-overwrite maps only from 11_1 runtimes.
			return (usage == D3D11_USAGE_DYNAMIC && !(bind & D3D11_BIND_CONSTANT_BUFFER)) ? S_OK : E_INVALIDARG;
		default:
			return E_INVALIDARG;
		}
	}

	HRESULT ChooseFeatureLevel(const D3D_FEATURE_LEVEL* levels, UINT count, D3D_FEATURE_LEVEL* chosen) noexcept
	{
		static constexpr D3D_FEATURE_LEVEL Defaults[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
		                                                 D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,
		                                                 D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};
		// A null list needs a count of 0 and then uses the six defaults, highest first. A null
		// list with a nonzero count is refused.
		if (!levels)
		{
			if (count != 0)
			{
				return E_INVALIDARG;
			}
			levels = Defaults;
			count = 6;
		}
		if (count == 0)
		{
			return E_INVALIDARG;
		}
		// Every entry must be a known level. One bad value fails the call even when an earlier
		// entry would have been chosen.
		for (UINT i = 0; i < count; ++i)
		{
			switch (levels[i])
			{
			case D3D_FEATURE_LEVEL_9_1:
			case D3D_FEATURE_LEVEL_9_2:
			case D3D_FEATURE_LEVEL_9_3:
			case D3D_FEATURE_LEVEL_10_0:
			case D3D_FEATURE_LEVEL_10_1:
			case D3D_FEATURE_LEVEL_11_0:
			case D3D_FEATURE_LEVEL_11_1:
			case D3D_FEATURE_LEVEL_12_0:
			case D3D_FEATURE_LEVEL_12_1:
				break;
			default:
				return E_INVALIDARG;
			}
		}
		for (UINT i = 0; i < count; ++i)
		{
			// The first entry at or below 11_0, in the caller's order, wins. {12_0, 11_1, 10_1}
			// picks 10_1, while {12_1, 12_0} gives DXGI_ERROR_UNSUPPORTED.
			if (levels[i] <= D3D_FEATURE_LEVEL_11_0)
			{
				// The out pointer may be null when the caller only wants the result code.
				if (chosen)
				{
					*chosen = levels[i];
				}
				return S_OK;
			}
		}
		return DXGI_ERROR_UNSUPPORTED;
	}
} // namespace orb::platform::gl
