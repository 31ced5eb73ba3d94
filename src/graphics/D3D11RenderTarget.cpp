/*
 * Manages the back buffer and an off-screen 4x multisampled scene, which normally stays bound as
 * the render target. Each frame, clear fills both and binds the scene. resolve then either
 * resolves the scene straight into the back buffer when the sizes match, or binds the back buffer
 * and hands the scene, or its single-sample copy, to the full-screen draw callback. Resizing must
 * unbind and drop every back-buffer reference before the swap chain is resized, then rebuild the
 * view and clear again.
 */
#include "D3D11RenderTarget.hpp"
#include "D3D11Device.hpp"
#include "D3D11SwapChain.hpp"
#include "foundation/Error.hpp"
#include "foundation/Format.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		void ToFloats(const ColorF& c, FLOAT (&out)[4]) noexcept
		{
			out[0] = static_cast<FLOAT>(c.r);
			out[1] = static_cast<FLOAT>(c.g);
			out[2] = static_cast<FLOAT>(c.b);
			out[3] = static_cast<FLOAT>(c.a);
		}

		// The description starts zeroed, so if GetDesc1 fails the size reads as 0x0.
		Point BufferSize(IDXGISwapChain1* swapChain)
		{
			DXGI_SWAP_CHAIN_DESC1 desc{};
			swapChain->GetDesc1(&desc);
			return {static_cast<int32>(desc.Width), static_cast<int32>(desc.Height)};
		}
	} // namespace

	D3D11RenderTarget::D3D11RenderTarget(const D3D11Device& device, const D3D11SwapChain& swapChain)
	    : m_device{device.getDevice()}, m_context{device.getContext()}, m_swapChain{swapChain.getSwapChain1()}
	{
		LOG_TRACE(U"D3D11RenderTarget::D3D11RenderTarget()");
		m_backBufferSize = BufferSize(m_swapChain);
		LOG_TRACE(Format(U"D3D11RenderTarget::m_backBuffer.size = ", m_backBufferSize));
		createRTVFromBackBuffer();
		createRenderTarget2D(m_scene, m_backBufferSize, 4);
		clear(true);
	}

	D3D11RenderTarget::~D3D11RenderTarget()
	{
		m_resolvedScene.release();
		m_scene.release();
		m_backBufferView.Reset();
		m_backBufferTexture.Reset();
	}

	void D3D11RenderTarget::createRTVFromBackBuffer()
	{
		LOG_TRACE(U"CreateRTVFromBackBuffer()");
		if (FAILED(m_swapChain->GetBuffer(0, __uuidof(ID3D11Texture2D),
		                                  reinterpret_cast<void**>(m_backBufferTexture.GetAddressOf()))))
		{
			throw EngineError{U"IDXGISwapChain1::GetBuffer() failed"};
		}
		if (FAILED(
		        m_device->CreateRenderTargetView(m_backBufferTexture.Get(), nullptr, m_backBufferView.GetAddressOf())))
		{
			throw EngineError{U"ID3D11Device::CreateRenderTargetView() failed"};
		}
	}

	void D3D11RenderTarget::createRenderTarget2D(detail::RenderTarget2D& target, const Point& size,
	                                             const uint32 sampleCount)
	{
		LOG_TRACE(Format(U"CreateRenderTarget2D(size = ", size, U", sampleCount = ", sampleCount, U")"));
		// One mip level and one array slice of RGBA8, usable both as a render target and as a
		// shader input; sample quality is 0.
		const D3D11_TEXTURE2D_DESC desc{static_cast<UINT>(size.x),
		                                static_cast<UINT>(size.y),
		                                1,
		                                1,
		                                DXGI_FORMAT_R8G8B8A8_UNORM,
		                                {sampleCount, 0},
		                                D3D11_USAGE_DEFAULT,
		                                D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET,
		                                0,
		                                0};
		if (FAILED(m_device->CreateTexture2D(&desc, nullptr, target.texture.ReleaseAndGetAddressOf())))
		{
			throw EngineError{U"ID3D11Device::CreateTexture2D() failed"};
		}
		D3D11_RENDER_TARGET_VIEW_DESC rtv{};
		rtv.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
		rtv.ViewDimension = (sampleCount == 1) ? D3D11_RTV_DIMENSION_TEXTURE2D : D3D11_RTV_DIMENSION_TEXTURE2DMS;
		if (FAILED(m_device->CreateRenderTargetView(target.texture.Get(), &rtv,
		                                            target.renderTargetView.ReleaseAndGetAddressOf())))
		{
			throw EngineError{U"ID3D11Device::CreateRenderTargetView() failed"};
		}
		D3D11_SHADER_RESOURCE_VIEW_DESC srv{};
		srv.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
		srv.ViewDimension = (sampleCount == 1) ? D3D11_SRV_DIMENSION_TEXTURE2D : D3D11_SRV_DIMENSION_TEXTURE2DMS;
		// Mip 0 with UINT(-1) asks for every mip level. For multisampled views the union is zeroed
		// again, because those views take no mip range.
		srv.Texture2D = {0, UINT(-1)};
		if (sampleCount != 1)
		{
			srv.Texture2DMS = {};
		}
		if (FAILED(m_device->CreateShaderResourceView(target.texture.Get(), &srv,
		                                              target.shaderResourceView.ReleaseAndGetAddressOf())))
		{
			throw EngineError{U"ID3D11Device::CreateShaderResourceView() failed"};
		}
		// The size is written only after all three objects exist, so after a throw it no longer
		// matches the texture.
		target.size = size;
	}

	void D3D11RenderTarget::clear(const bool all)
	{
		// Bit 1 clears the back buffer with the letterbox colour, bit 2 the scene with the
		// background colour. After skipClearScreen, clear(false) with flags 3 becomes 1, which
		// keeps the scene's last image; even clear(true) uses up the skip request.
		int32 flags = all ? 3 : m_clearFlags;
		if (m_skipClearScreen)
		{
			m_skipClearScreen = false;
			if (!all)
			{
				flags &= ~2;
			}
		}
		FLOAT color[4];
		if (flags & 1)
		{
			ToFloats(m_letterboxColor, color);
			m_context->ClearRenderTargetView(m_backBufferView.Get(), color);
		}
		if (flags & 2)
		{
			ToFloats(m_backgroundColor, color);
			m_context->ClearRenderTargetView(m_scene.renderTargetView.Get(), color);
		}
		// Every clear leaves the scene bound as the only render target.
		bind(m_scene.renderTargetView.Get());
	}

	void D3D11RenderTarget::resolveToCopy()
	{
		// The copy is rebuilt only when its size differs; after release it is 0x0, so the first
		// call always creates it.
		if (m_resolvedScene.size != m_scene.size)
		{
			m_resolvedScene.release();
			createRenderTarget2D(m_resolvedScene, m_scene.size, 1);
		}
		unbind();
		m_context->ResolveSubresource(m_resolvedScene.texture.Get(), 0, m_scene.texture.Get(), 0,
		                              DXGI_FORMAT_R8G8B8A8_UNORM);
	}

	void D3D11RenderTarget::resolve()
	{
		// Equal sizes need no scaling, so a hardware resolve writes straight into the back buffer.
		// This requires the back buffer's format to be compatible with RGBA8 UNORM. No render
		// target stays bound afterwards.
		if (m_scene.size == m_backBufferSize)
		{
			unbind();
			m_context->ResolveSubresource(m_backBufferTexture.Get(), 0, m_scene.texture.Get(), 0,
			                              DXGI_FORMAT_R8G8B8A8_UNORM);
			return;
		}
		// Filtered, the default, resolves to the single-sample copy first so the draw can sample
		// it with linear filtering; unfiltered hands the multisampled scene to the resolve
		// shaders. Example: a 1280x720 scene in a 1920x1080 back buffer is drawn at scale 1.5.
		const bool multisampled = !m_sceneResolveFiltered;
		if (!multisampled)
		{
			resolveToCopy();
		}
		bind(m_backBufferView.Get());
		ID3D11ShaderResourceView* source =
		    multisampled ? m_scene.shaderResourceView.Get() : m_resolvedScene.shaderResourceView.Get();
		m_context->PSSetShaderResources(0, 1, &source);
		// Without a callback, the back buffer keeps only what clear left in it, the letterbox
		// colour.
		if (m_drawFullscreen)
		{
			m_drawFullscreen(multisampled);
		}
		// Unbinds slots 0 to 15, so the scene textures are no longer bound as inputs when they are
		// next bound as outputs.
		ID3D11ShaderResourceView* nulls[16] = {};
		m_context->PSSetShaderResources(0, 16, nulls);
	}

	std::pair<ID3D11Texture2D*, Point> D3D11RenderTarget::getCaptureSource()
	{
		// resolve fills the copy only on the filtered path with differing sizes, so in the other
		// cases the copy is made here. The returned texture pointer is borrowed.
		if (m_scene.size == m_backBufferSize || !m_sceneResolveFiltered)
		{
			resolveToCopy();
		}
		return {m_resolvedScene.texture.Get(), m_scene.size};
	}

	void D3D11RenderTarget::resizeBuffers(const Point& backBufferSize, const Point& sceneSize)
	{
		LOG_TRACE(Format(U"D3D11RenderTarget::resizeBuffers(backBufferSize = ", backBufferSize, U", sceneSize = ",
		                 sceneSize, U")"));
		// DXGI refuses ResizeBuffers while references to the old buffers remain, so the binding,
		// the view and the texture are all dropped first.
		unbind();
		m_backBufferView.Reset();
		m_backBufferTexture.Reset();
		m_backBufferSize = {0, 0};
		DXGI_SWAP_CHAIN_DESC1 desc{};
		m_swapChain->GetDesc1(&desc);
		// Buffer count, format and flags are kept. A zero width or height lets DXGI take the
		// window's client size, which is why the size is read back afterwards.
		if (FAILED(m_swapChain->ResizeBuffers(desc.BufferCount, static_cast<UINT>(backBufferSize.x),
		                                      static_cast<UINT>(backBufferSize.y), desc.Format, desc.Flags)))
		{
			throw EngineError{U"IDXGISwapChain1->ResizeBuffers() failed"};
		}
		m_backBufferSize = BufferSize(m_swapChain);
		LOG_TRACE(Format(U"D3D11RenderTarget::m_backBuffer.size = ", m_backBufferSize));
		createRTVFromBackBuffer();
		if (m_scene.size != sceneSize)
		{
			m_scene.release();
			createRenderTarget2D(m_scene, sceneSize, 4);
		}
		clear(true);
	}

	void D3D11RenderTarget::resizeScene(const Point& sceneSize)
	{
		LOG_TRACE(Format(U"D3D11RenderTarget::resizeScene(sceneSize = ", sceneSize, U")"));
		if (sceneSize == m_scene.size)
		{
			return;
		}
		unbind();
		m_scene.release();
		createRenderTarget2D(m_scene, sceneSize, 4);
		clear(true);
	}

	void D3D11RenderTarget::setRenderTargetView(ID3D11RenderTargetView* view)
	{
		bind(view);
	}

	void D3D11RenderTarget::setRenderTarget(const int32 which)
	{
		// 0 is the back buffer and 1 the scene; any other value binds no target.
		bind((which == 0) ? m_backBufferView.Get() : (which == 1) ? m_scene.renderTargetView.Get() : nullptr);
	}

	void D3D11RenderTarget::unbind()
	{
		m_context->OMSetRenderTargets(0, nullptr, nullptr);
	}

	void D3D11RenderTarget::bind(ID3D11RenderTargetView* view)
	{
		// Three slots, so that no other view stays bound.
		ID3D11RenderTargetView* views[3] = {view, nullptr, nullptr};
		m_context->OMSetRenderTargets(3, views, nullptr);
	}
} // namespace orb
