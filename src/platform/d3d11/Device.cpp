// The device: creation of every d3d11 object, and D3D11CreateDevice.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "platform/d3d11/DeviceContext.hpp"
#include "platform/dxgi/Adapter.hpp"
#include "platform/kernel32/Kernel.hpp"

namespace orb::platform::d3d11
{
	namespace
	{
		// Byte code must begin with ORB_SHADER_TAG, and the result is everything after those 4
		// bytes, so a 10-byte blob yields 6 characters. Any other input, including a bare 4-byte
		// tag, yields an empty string, and every caller treats that as invalid.
		std::string ShaderText(const void* byteCode, const SIZE_T length)
		{
			if (!byteCode || length < 4 || std::memcmp(byteCode, ORB_SHADER_TAG, 4) != 0)
			{
				return {};
			}
			return std::string(static_cast<const char*>(byteCode) + 4, length - 4);
		}

		// Builds a T and hands its one reference to *out, with no GL work. A null out returns
		// before anything is built.
		template <class T, class I, class... Args> HRESULT Hand(I** out, Args&&... args)
		{
			if (!out)
			{
				return S_FALSE; // validation only, as Direct3D answers a null output
			}
			*out = new T(std::forward<Args>(args)...);
			return S_OK;
		}

		// The device owns its immediate context as a member, so the context lives exactly as long
		// as the device.
		class Device final : public ComObject<ID3D11Device>
		{
		public:
			explicit Device(D3D_FEATURE_LEVEL level) : m_level{level}, m_context{this} {}

			HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<ID3D11Device>(riid, object); }

			HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* init,
			                     ID3D11Buffer** out) override
			{
				// Initial data must carry pSysMem. gl::ValidateBuffer is told whether initial data
				// was given.
				if (!desc || (init && !init->pSysMem) || FAILED(gl::ValidateBuffer(*desc, init != nullptr)))
				{
					return E_INVALIDARG;
				}
				return materialised<Buffer>(out, this, *desc, init);
			}

			HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* init,
			                        ID3D11Texture2D** out) override
			{
				if (!desc || FAILED(gl::ValidateTexture2D(*desc, init != nullptr)))
				{
					return E_INVALIDARG;
				}
				// With MipLevels 0 the full chain is created, so init is then read for
				// gl::FullMipCount(Width, Height) entries.
				const UINT levels = desc->MipLevels ? desc->MipLevels : gl::FullMipCount(desc->Width, desc->Height);
				for (UINT l = 0; init && l < levels; ++l)
				{
					if (!init[l].pSysMem)
					{
						return E_INVALIDARG;
					}
				}
				return materialised<Texture2D>(out, this, *desc, init);
			}

			HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
			                                 ID3D11ShaderResourceView** out) override
			{
				// Only a texture can be viewed. Without a desc, the view covers the texture's
				// format and all of its mip levels.
				Texture2D* t = AsTexture(resource);
				if (!t || !(t->desc().BindFlags & D3D11_BIND_SHADER_RESOURCE))
				{
					return E_INVALIDARG;
				}
				D3D11_SHADER_RESOURCE_VIEW_DESC d{};
				d.Format = t->desc().Format;
				d.ViewDimension = t->isMultisampled() ? D3D11_SRV_DIMENSION_TEXTURE2DMS : D3D11_SRV_DIMENSION_TEXTURE2D;
				d.Texture2D = {0, t->desc().MipLevels};
				if (desc)
				{
					const bool ms = (desc->ViewDimension == D3D11_SRV_DIMENSION_TEXTURE2DMS);
					if ((desc->Format != DXGI_FORMAT_UNKNOWN && desc->Format != t->desc().Format) ||
					    ms != t->isMultisampled() || (!ms && desc->ViewDimension != D3D11_SRV_DIMENSION_TEXTURE2D))
					{
						return E_INVALIDARG;
					}
					if (!ms)
					{
						const UINT first = desc->Texture2D.MostDetailedMip;
						// Suppose the texture has 10 levels and the view asks for UINT(-1) levels
						// from first 3; the count becomes 10 - 3 = 7. std::min keeps the
						// subtraction from wrapping when first lies past the end, and the check
						// below then rejects that case.
						const UINT count = (desc->Texture2D.MipLevels == UINT(-1))
						                       ? t->desc().MipLevels - std::min(first, t->desc().MipLevels)
						                       : desc->Texture2D.MipLevels;
						if (first >= t->desc().MipLevels || count == 0 || first + count > t->desc().MipLevels)
						{
							return E_INVALIDARG;
						}
						d.Texture2D = {first, count};
					}
				}
				return Hand<ShaderResourceView>(out, this, t, d);
			}

			HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
			                               ID3D11RenderTargetView** out) override
			{
				Texture2D* t = AsTexture(resource);
				if (!t || !(t->desc().BindFlags & D3D11_BIND_RENDER_TARGET))
				{
					return E_INVALIDARG;
				}
				D3D11_RENDER_TARGET_VIEW_DESC d{};
				d.Format = t->desc().Format;
				d.ViewDimension = t->isMultisampled() ? D3D11_RTV_DIMENSION_TEXTURE2DMS : D3D11_RTV_DIMENSION_TEXTURE2D;
				// A given desc may only narrow the default view. Its format must be UNKNOWN or the
				// texture's own, and its dimension must match the texture's multisampling.
				if (desc)
				{
					const bool ms = (desc->ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2DMS);
					if ((desc->Format != DXGI_FORMAT_UNKNOWN && desc->Format != t->desc().Format) ||
					    ms != t->isMultisampled() || (!ms && desc->ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2D) ||
					    (!ms && desc->Texture2D.MipSlice >= t->desc().MipLevels))
					{
						return E_INVALIDARG;
					}
					if (!ms)
					{
						d.Texture2D.MipSlice = desc->Texture2D.MipSlice;
					}
				}
				return Hand<RenderTargetView>(out, this, t, d);
			}

			HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void* byteCode,
			                          SIZE_T length, ID3D11InputLayout** out) override
			{
				const std::string text = ShaderText(byteCode, length);
				// The byte code is read here as well as in CreateVertexShader because the layout
				// is checked against the shader's declared inputs.
				if (!elements || count == 0 || count > 16 || text.empty())
				{
					return E_INVALIDARG;
				}
				std::vector<InputLayout::Element> list;
				std::array<UINT, MaxSlots> next{};
				std::vector<std::string> semantics;
				for (UINT i = 0; i < count; ++i)
				{
					const auto& e = elements[i];
					const auto format = gl::GetAttributeFormat(e.Format);
					if (!e.SemanticName || !format.components || e.InputSlot >= MaxSlots ||
					    e.InputSlotClass != D3D11_INPUT_PER_VERTEX_DATA)
					{
						return E_INVALIDARG;
					}
					// An appended element starts where the previous element in its slot ended.
					// With a 12-byte format at 0 and then an appended 8-byte one, next[slot] goes
					// 0 → 12 → 20. An explicit offset also moves next, so later appended elements
					// follow it.
					const UINT offset =
					    (e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT) ? next[e.InputSlot] : e.AlignedByteOffset;
					next[e.InputSlot] = offset + format.bytes;
					// Name and index are joined as in TEXCOORD plus 1 giving TEXCOORD1, then
					// passed through UpperSemantic. The shader's input names go through the same
					// function below, so both sides are compared in the same form.
					const std::string semantic =
					    UpperSemantic(std::string{e.SemanticName} + std::to_string(e.SemanticIndex));
					semantics.push_back(semantic);
					list.push_back({SemanticLocation(semantic), e.InputSlot, offset, format});
				}
				// Every input of the vertex shader must be fed by the layout.
				VertexShader probe{nullptr, text};
				for (const auto& [name, location] : probe.inputs())
				{
					if (std::find(semantics.begin(), semantics.end(), UpperSemantic(name)) == semantics.end())
					{
						return E_INVALIDARG;
					}
				}
				return Hand<InputLayout>(out, this, std::move(list));
			}

			HRESULT CreateVertexShader(const void* byteCode, SIZE_T length, ID3D11ClassLinkage*,
			                           ID3D11VertexShader** out) override
			{
				return createShader<VertexShader>(byteCode, length, out);
			}

			HRESULT CreatePixelShader(const void* byteCode, SIZE_T length, ID3D11ClassLinkage*,
			                          ID3D11PixelShader** out) override
			{
				return createShader<PixelShader>(byteCode, length, out);
			}

			HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** out) override
			{
				// Each state is checked by its gl:: validator first. Blend, depth-stencil and
				// rasterizer states are built through Hand with no GL object, while the sampler
				// goes through materialised and so gets one.
				return (desc && SUCCEEDED(gl::ValidateBlend(*desc))) ? Hand<BlendState>(out, this, *desc)
				                                                     : E_INVALIDARG;
			}
			HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc,
			                                ID3D11DepthStencilState** out) override
			{
				return (desc && SUCCEEDED(gl::ValidateDepthStencil(*desc))) ? Hand<DepthStencilState>(out, this, *desc)
				                                                            : E_INVALIDARG;
			}
			HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** out) override
			{
				return (desc && SUCCEEDED(gl::ValidateRasterizer(*desc))) ? Hand<RasterizerState>(out, this, *desc)
				                                                          : E_INVALIDARG;
			}
			HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** out) override
			{
				return (desc && SUCCEEDED(gl::ValidateSampler(*desc))) ? materialised<SamplerState>(out, this, *desc)
				                                                       : E_INVALIDARG;
			}

			D3D_FEATURE_LEVEL GetFeatureLevel() override { return m_level; }
			// The device gains a reference for each context handed out, because the context is a
			// member of the device.
			void GetImmediateContext(ID3D11DeviceContext** context) override
			{
				*context = &m_context;
				AddRef();
			}

		private:
			// Made now on the context thread; elsewhere validated now and made at the next present.
			template <class T, class I, class... Args> HRESULT materialised(I** out, Args&&... args)
			{
				if (!out)
				{
					return S_FALSE;
				}
				auto* object = new T(std::forward<Args>(args)...);
				// On the context thread, ensure() builds the GL object at once, and a failure
				// releases the object and returns E_OUTOFMEMORY. Anywhere else, an extra reference
				// keeps the object alive until the deferred ensure() runs, even if the caller
				// releases it first. The result of that later ensure() is not checked.
				if (HasGLContext())
				{
					if (!object->ensure())
					{
						object->Release();
						*out = nullptr;
						return E_OUTOFMEMORY;
					}
				}
				else
				{
					object->AddRef();
					DeferGLWork(
					    [object]
					    {
						    object->ensure();
						    object->Release();
					    });
				}
				*out = object;
				return S_OK;
			}

			template <class T, class I> HRESULT createShader(const void* byteCode, SIZE_T length, I** out)
			{
				// The text is checked before out, so bad byte code with a null out still returns
				// E_INVALIDARG rather than S_FALSE.
				std::string text = ShaderText(byteCode, length);
				if (text.empty())
				{
					return E_INVALIDARG;
				}
				if (!out)
				{
					return S_FALSE;
				}
				auto* shader = new T(this, std::move(text));
				// With a context, name() compiles the shader now. On failure the log is written to
				// the debug output with each char widened to one char16_t, and the shader is
				// released.
				if (HasGLContext() && !shader->name())
				{
					::OutputDebugStringW(u"d3d11: shader compilation failed\n");
					std::u16string log(shader->log().begin(), shader->log().end());
					::OutputDebugStringW(log.c_str());
					shader->Release();
					*out = nullptr;
					return E_INVALIDARG;
				}
				// Without a context, compilation waits for the deferred ensure(). The extra
				// reference keeps the shader alive until it runs.
				if (!HasGLContext())
				{
					shader->AddRef();
					DeferGLWork(
					    [shader]
					    {
						    shader->ensure();
						    shader->Release();
					    });
				}
				*out = shader;
				return S_OK;
			}

			D3D_FEATURE_LEVEL m_level;
			DeviceContext m_context;
		};
	} // namespace
} // namespace orb::platform::d3d11

// Both outputs are set to null first, so every failure leaves them null. The call rejects any
// sdkVersion but 7, any software module, and any pairing other than an adapter with UNKNOWN or no
// adapter with a known type. The feature level is chosen before the debug flag is checked, so a
// bad level list is reported first.
HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** context)
{
	using namespace orb::platform;
	if (device)
	{
		*device = nullptr;
	}
	if (context)
	{
		*context = nullptr;
	}
	if (sdkVersion != D3D11_SDK_VERSION || software || (adapter && driverType != D3D_DRIVER_TYPE_UNKNOWN) ||
	    (!adapter && driverType == D3D_DRIVER_TYPE_UNKNOWN))
	{
		return E_INVALIDARG;
	}
	D3D_FEATURE_LEVEL level{};
	if (const HRESULT hr = gl::ChooseFeatureLevel(featureLevels, featureLevelCount, &level); FAILED(hr))
	{
		return hr;
	}
	if (flags & D3D11_CREATE_DEVICE_DEBUG)
	{
		return gl::DXGI_ERROR_UNSUPPORTED; // no debug layer
	}
	switch (driverType)
	{
	case D3D_DRIVER_TYPE_UNKNOWN:
		// The adapter is cast to dxgi::Adapter to ask isSoftware, and a software adapter is
		// refused. HARDWARE needs a GL context whose renderer name is not a software renderer,
		// while WARP accepts any renderer.
		if (static_cast<dxgi::Adapter*>(static_cast<IDXGIAdapter2*>(static_cast<IDXGIAdapter1*>(adapter)))->isSoftware())
		{
			return gl::DXGI_ERROR_UNSUPPORTED;
		}
		break;
	case D3D_DRIVER_TYPE_HARDWARE:
		if (!EnsureGLContext() || IsSoftwareRenderer(GLRendererName()))
		{
			return gl::DXGI_ERROR_UNSUPPORTED;
		}
		break;
	case D3D_DRIVER_TYPE_WARP:
		break;
	default:
		return gl::DXGI_ERROR_UNSUPPORTED; // no reference rasteriser
	}
	// Every accepted case reaches this check, so the adapter and WARP paths also fail when no GL
	// context can be made.
	if (!EnsureGLContext())
	{
		return gl::DXGI_ERROR_UNSUPPORTED;
	}
	if (featureLevel)
	{
		*featureLevel = level;
	}
	// Neither output is wanted: the level has already been reported, so no device is built.
	if (!device && !context)
	{
		return S_FALSE;
	}
	// The new device starts with one reference, and GetImmediateContext adds one for the context.
	// If the caller did not ask for the device, the creation reference is dropped, leaving only
	// the context's.
	auto* d = new d3d11::Device(level);
	if (context)
	{
		d->GetImmediateContext(context);
	}
	if (device)
	{
		*device = d;
	}
	else
	{
		d->Release();
	}
	return S_OK;
}
