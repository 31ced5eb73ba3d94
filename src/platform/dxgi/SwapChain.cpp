/*
 * Implements a swap chain with a single back buffer texture created on the caller's device.
 * Present first runs queued GL work. It then lets the immediate context write a pending clear or
 * resolve straight into the window, or blits the texture upside down into the default framebuffer,
 * and swaps. ResizeBuffers builds a new texture and, when that fails, rebuilds one from the old
 * description. GetBuffer serves only buffer 0, and GetContainingOutput makes a new Output for the
 * window's current display.
 */
#include "platform/dxgi/SwapChain.hpp"
#include <SDL.h>
#include <algorithm>
#include "platform/d3d11/DeviceContext.hpp"
#include "platform/dxgi/Output.hpp"

namespace orb::platform::dxgi
{
	SwapChain::SwapChain(ID3D11Device* device, HWND window, SDL_Window* sdl, const DXGI_SWAP_CHAIN_DESC1& desc)
		: m_device{device}, m_hwnd{window}, m_window{sdl}, m_desc{desc}
	{
	}

	HRESULT SwapChain::QueryInterface(REFIID riid, void** object)
	{
		return queryAs<IDXGIObject, IDXGIDeviceSubObject, IDXGISwapChain, IDXGISwapChain1>(riid, object);
	}

	// Builds the back buffer from m_desc: one mip, one sample, bindable both as render target and
	// as shader resource so the blit and shaders can read it.
	HRESULT SwapChain::makeBackBuffer()
	{
		D3D11_TEXTURE2D_DESC d{};
		d.Width = m_desc.Width;
		d.Height = m_desc.Height;
		d.MipLevels = 1;
		d.ArraySize = 1;
		d.Format = m_desc.Format;
		d.SampleDesc = {1, 0};
		d.Usage = D3D11_USAGE_DEFAULT;
		d.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
		ID3D11Texture2D* texture = nullptr;
		const HRESULT hr = m_device->CreateTexture2D(&d, nullptr, &texture);
		if (FAILED(hr))
		{
			return hr;
		}
		// Attach takes over the reference CreateTexture2D returned. The cast relies on this device
		// creating Texture2D objects.
		m_backBuffer.Attach(static_cast<Texture2D*>(texture));
		// Only plain 8-bit colour goes straight to the window: there a clear or a resolve gives the bytes the
		// copy would (sRGB and wider formats would be converted differently).
		m_backBuffer->setDefersContents(m_backBuffer->info().internalFormat == GL_RGBA8);
		return S_OK;
	}

	HRESULT SwapChain::Present(UINT syncInterval, UINT)
	{
		if (!HasGLContext())
		{
			return DXGI_ERROR_INVALID_CALL;
		}
		// Queued work runs before the occlusion check, so it still runs while the window is
		// minimised or hidden.
		RunDeferredGLWork();
		if (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
		{
			// An occluded window skips the blit and the swap entirely.
			return DXGI_STATUS_OCCLUDED;
		}
		if (!BindGLContextToWindow(m_window))
		{
			return DXGI_ERROR_DEVICE_REMOVED;
		}
		// Every nonzero interval becomes 1, so 2 and 4 both mean one vertical sync. m_interval
		// starts at -1, so the first Present always calls SDL.
		const int interval = (syncInterval > 0) ? 1 : 0;
		if (interval != m_interval)
		{
			SDL_GL_SetSwapInterval(interval);
			m_interval = interval;
		}
		int w = 0, h = 0;
		SDL_GL_GetDrawableSize(m_window, &w, &h);
		ComPtr<ID3D11DeviceContext> context;
		m_device->GetImmediateContext(context.GetAddressOf());
		// A back buffer still holding a clear or a resolve goes straight into the window; else it is copied.
		if (!static_cast<d3d11::DeviceContext*>(context.Get())->presentPending(m_backBuffer.Get(), w, h))
		{
			glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backBuffer->framebuffer());
			glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
			// Scissor, sRGB encoding and colour mask are reset so no state left by drawing alters
			// the copied bytes.
			glDisable(GL_SCISSOR_TEST);
			glDisable(GL_FRAMEBUFFER_SRGB);
			glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
			// Flipped: row 0 of the back buffer is the top of the window.
			glBlitFramebuffer(0, 0, static_cast<GLint>(m_desc.Width), static_cast<GLint>(m_desc.Height), 0, h, w, 0,
			                  GL_COLOR_BUFFER_BIT,
			                  (w == static_cast<int>(m_desc.Width) && h == static_cast<int>(m_desc.Height))
			                      ? GL_NEAREST
			                      : GL_LINEAR);
			// EnsureGLContext enables sRGB writes for all rendering, so it is switched back on
			// after the copy.
			glEnable(GL_FRAMEBUFFER_SRGB);
			glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
		}
		SDL_GL_SwapWindow(m_window);
		// Only out-of-memory is reported, as device removed. Any other GL error gives S_OK.
		return (glGetError() == GL_OUT_OF_MEMORY) ? DXGI_ERROR_DEVICE_REMOVED : S_OK;
	}

	HRESULT SwapChain::GetBuffer(UINT buffer, REFIID riid, void** surface)
	{
		// There is one back buffer, so any index but 0 is refused.
		if (!surface || buffer != 0 || !m_backBuffer)
		{
			return E_INVALIDARG;
		}
		return m_backBuffer->QueryInterface(riid, surface);
	}

	HRESULT SwapChain::ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags)
	{
		// Direct3D refuses while anything else still holds the back buffer.
		if (m_backBuffer && m_backBuffer->refCount() > 1)
		{
			return DXGI_ERROR_INVALID_CALL;
		}
		// Zero sides take the drawable size, clamped to at least 1, as at creation.
		if (width == 0 || height == 0)
		{
			int w = 0, h = 0;
			SDL_GL_GetDrawableSize(m_window, &w, &h);
			width = width ? width : static_cast<UINT>(std::max(w, 1));
			height = height ? height : static_cast<UINT>(std::max(h, 1));
		}
		if (format != DXGI_FORMAT_UNKNOWN && !gl::GetFormatInfo(format).renderable)
		{
			return E_INVALIDARG;
		}
		const DXGI_SWAP_CHAIN_DESC1 old = m_desc;
		// A count of 0 and DXGI_FORMAT_UNKNOWN keep the old values, while flags are always
		// replaced.
		m_desc.BufferCount = count ? count : m_desc.BufferCount;
		m_desc.Width = width;
		m_desc.Height = height;
		m_desc.Format = (format != DXGI_FORMAT_UNKNOWN) ? format : m_desc.Format;
		m_desc.Flags = flags;
		// The old texture is released before the new one is made.
		m_backBuffer.Reset();
		const HRESULT hr = makeBackBuffer();
		if (FAILED(hr))
		{
			// After a failure the old description is restored and rebuilt, and the first failure
			// is returned.
			m_desc = old;
			makeBackBuffer();
		}
		return hr;
	}

	HRESULT SwapChain::GetContainingOutput(IDXGIOutput** output)
	{
		if (!output)
		{
			return E_INVALIDARG;
		}
		const int display = SDL_GetWindowDisplayIndex(m_window);
		if (display < 0)
		{
			*output = nullptr;
			return DXGI_ERROR_NOT_FOUND;
		}
		*output = new Output(display);
		return S_OK;
	}

	HRESULT SwapChain::GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc)
	{
		if (!desc)
		{
			return E_INVALIDARG;
		}
		*desc = m_desc;
		return S_OK;
	}
} // namespace orb::platform::dxgi
