// The factory: adapters, window association and swap chains; CreateDXGIFactory1.
#include <SDL.h>
#include <algorithm>
#include <vector>
#include "platform/dxgi/Adapter.hpp"
#include "platform/dxgi/SwapChain.hpp"
#include "platform/user32/WindowHandle.hpp"

namespace orb::platform::dxgi
{
	namespace
	{
		// Answers DXGI factory calls for the SDL and OpenGL layer. It builds the adapter list on
		// first enumeration and keeps it afterwards.
		class Factory final : public ComObject<IDXGIFactory5>
		{
		public:
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return queryAs<IDXGIObject, IDXGIFactory, IDXGIFactory1, IDXGIFactory2, IDXGIFactory5>(riid, object);
			}
			HRESULT EnumAdapters(UINT index, IDXGIAdapter** out) override
			{
				if (!out)
				{
					return E_INVALIDARG;
				}
				*out = nullptr;
				// ListAdapters runs on the first call and its result is reused, so an index names
				// the same adapter on every call. An empty result is fetched again next time.
				if (m_adapters.empty())
				{
					m_adapters = ListAdapters();
				}
				if (index >= m_adapters.size())
				{
					return DXGI_ERROR_NOT_FOUND;
				}
				*out = m_adapters[index].Get();
				(*out)->AddRef();
				return S_OK;
			}
			HRESULT MakeWindowAssociation(HWND window, UINT flags) override
			{
				// Any flag outside the two named bits and the one extra bit is refused before the
				// window is looked at.
				if (flags & ~(DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER | 4u))
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				// Nothing watches the window's messages here, so every association is already what was asked.
				return (window && !GetSdlWindow(window)) ? DXGI_ERROR_INVALID_CALL : S_OK;
			}
			HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
			                               const DXGI_SWAP_CHAIN_FULLSCREEN_DESC*, IDXGIOutput*,
			                               IDXGISwapChain1** out) override
			{
				SDL_Window* sdl = GetSdlWindow(window);
				ComPtr<ID3D11Device> d3d;
				if (!device || !desc || !out || !sdl ||
				    FAILED(
				        device->QueryInterface(__uuidof(ID3D11Device), reinterpret_cast<void**>(d3d.GetAddressOf()))))
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				*out = nullptr;
				// Flip models need at least two buffers and refuse the sRGB RGBA8 format. A blit
				// model with BufferCount 1 passes.
				const bool flip = (desc->SwapEffect == DXGI_SWAP_EFFECT_FLIP_DISCARD ||
				                   desc->SwapEffect == DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL);
				// The format must be renderable at 4 bytes per pixel, so R16G16B16A16_FLOAT (8
				// bytes) is refused while R10G10B10A2_UNORM passes. Counts above 16 also fail.
				if (!gl::GetFormatInfo(desc->Format).renderable || gl::GetFormatInfo(desc->Format).bytesPerPixel != 4 ||
				    desc->SampleDesc.Count != 1 || desc->BufferCount < (flip ? 2u : 1u) || desc->BufferCount > 16 ||
				    (flip && desc->Format == DXGI_FORMAT_R8G8B8A8_UNORM_SRGB))
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				if (!HasGLContext() || !BindGLContextToWindow(sdl))
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				DXGI_SWAP_CHAIN_DESC1 d = *desc;
				// A zero side takes the drawable's size, at least 1. A 0x0 request on a 1280x720
				// drawable gives 1280x720.
				if (d.Width == 0 || d.Height == 0)
				{
					int w = 0, h = 0;
					SDL_GL_GetDrawableSize(sdl, &w, &h);
					d.Width = d.Width ? d.Width : static_cast<UINT>(std::max(w, 1));
					d.Height = d.Height ? d.Height : static_cast<UINT>(std::max(h, 1));
				}
				auto* chain = new SwapChain(d3d.Get(), window, sdl, d);
				if (const HRESULT hr = chain->makeBackBuffer(); FAILED(hr))
				{
					// Release drops the reference the chain was created with. On success that same
					// reference goes to the caller.
					chain->Release();
					return hr;
				}
				*out = chain;
				return S_OK;
			}

		private:
			std::vector<ComPtr<Adapter>> m_adapters;
		};
	} // namespace
} // namespace orb::platform::dxgi

// QueryInterface adds the caller's reference and Release drops the one from new. On an unknown
// riid the factory is freed and the error returned.
HRESULT CreateDXGIFactory1(REFIID riid, void** factory)
{
	if (!factory)
	{
		return E_INVALIDARG;
	}
	auto* f = new orb::platform::dxgi::Factory();
	const HRESULT hr = f->QueryInterface(riid, factory);
	f->Release();
	return hr;
}
