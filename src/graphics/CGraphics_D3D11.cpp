/*
 * Implements the Direct3D 11 graphics component by owning a device, swap chain, render target,
 * four state caches and a screen-capture helper, and by handing the device and context to the
 * shader, texture and 2D renderer components during set-up. Every per-frame call and query
 * forwards to one of these owned objects. Until initWithWindow has run (no window yet, or init
 * never reached it), each one does nothing or answers a fixed default. The frame order this code
 * keeps is: flush replays the 2D renderer's recording and then resolves the render target, and
 * present shows the swap chain and then takes any requested capture from the render target's
 * capture source.
 */
#include "CGraphics_D3D11.hpp"
#include "CTexture_D3D11.hpp"
#include "CRenderer2D_D3D11.hpp"
#include "CShader_D3D11.hpp"
#include "D3D11Device.hpp"
#include "D3D11RenderTarget.hpp"
#include "D3D11ScreenCapture.hpp"
#include "D3D11StateCaches.hpp"
#include "D3D11SwapChain.hpp"
#include "foundation/Error.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"
#include "window/IOrbakWindow.hpp"

namespace orb
{
	// Factory for the engine. Nothing else keeps the returned object, so the caller owns it.
	IOrbakGraphics* IOrbakGraphics::Create()
	{
		return new CGraphics_D3D11();
	}

	namespace detail
	{
		// The bounds lambda captures the window pointer and asks for the bounds each time it runs,
		// so it depends on the window component outliving whoever holds the callback.
		GraphicsWindow GetGraphicsWindow()
		{
			auto* window = Engine<IOrbakWindow>();
			if (!window || !window->getHWND())
			{
				// A default GraphicsWindow has a null handle, an 800x600 client size and no bounds
				// callback; init reads the null handle as "no window" and creates nothing.
				return {};
			}
			return {window->getHWND(), window->getClientSize(), [window] { return window->getWindowBounds(); }};
		}
	} // namespace detail

	namespace
	{
		// What the getters answer before a device exists (no window yet, or set-up never ran).
		const Point NoDeviceSize{800, 600};
	} // namespace

	CGraphics_D3D11::CGraphics_D3D11() = default;

	// Releases members in the exact reverse of their creation in initWithWindow, so the capture
	// helper, caches, render target and swap chain all go before the device they were made from.
	CGraphics_D3D11::~CGraphics_D3D11()
	{
		LOG_TRACE(U"CGraphics_D3D11::~CGraphics_D3D11()");
		m_screenCapture.reset();
		m_samplerState.reset();
		m_depthStencilState.reset();
		m_rasterizerState.reset();
		m_blendState.reset();
		m_renderTarget.reset();
		m_swapChain.reset();
		m_device.reset();
	}

	void CGraphics_D3D11::init()
	{
		const detail::GraphicsWindow window = detail::GetGraphicsWindow();
		// With no window handle every member stays null, so later calls fall back to their
		// defaults instead of failing.
		if (!window.hWnd)
		{
			LOG_TRACE(U"CGraphics_D3D11::init()");
			return;
		}
		initWithWindow(window);
	}

	void CGraphics_D3D11::initWithWindow(const detail::GraphicsWindow& window)
	{
		LOG_TRACE(U"CGraphics_D3D11::init()");
		// The order is fixed by dependencies: the swap chain needs the device, the render target
		// needs both, and the caches and capture helper take the raw device and context.
		m_device = std::make_unique<D3D11Device>();
		m_swapChain = std::make_unique<D3D11SwapChain>(*m_device, window.hWnd, window.clientSize, window.bounds);
		m_renderTarget = std::make_unique<D3D11RenderTarget>(*m_device, *m_swapChain);
		ID3D11Device* device = m_device->getDevice();
		ID3D11DeviceContext* context = m_device->getContext();
		m_blendState = std::make_unique<D3D11BlendState>(device, context);
		m_rasterizerState = std::make_unique<D3D11RasterizerState>(device, context);
		m_depthStencilState = std::make_unique<D3D11DepthStencilState>(device, context);
		m_samplerState = std::make_unique<D3D11SamplerState>(device, context);
		m_screenCapture = std::make_unique<D3D11ScreenCapture>(device, context);

		// The shader and texture components are set up before the 2D renderer, because
		// CRenderer2D_D3D11::init loads shaders, reads a vertex shader binary through
		// CShader_D3D11 and builds a texture. Any other implementation of these components throws
		// EngineError.
		auto* shader = dynamic_cast<CShader_D3D11*>(detail::Engine<IOrbakShader>());
		if (!shader)
		{
			throw EngineError{U"dynamic_cast<CShader_D3D11*> failed"};
		}
		shader->init(device, context);

		auto* texture = dynamic_cast<CTexture_D3D11*>(detail::Engine<IOrbakTexture>());
		if (!texture)
		{
			throw EngineError{U"dynamic_cast<CTexture_D3D11*> failed"};
		}
		texture->init(device, context);

		auto* renderer2D = dynamic_cast<CRenderer2D_D3D11*>(detail::Engine<IOrbakRenderer2D>());
		if (!renderer2D)
		{
			throw EngineError{U"dynamic_cast<CRenderer2D_D3D11*> failed"};
		}
		renderer2D->init(device, context);

		// The scene's scaled composition is the 2D renderer's full-screen draw.
		m_renderTarget->setFullscreenDraw([renderer2D](const bool multisampled)
		                                  { renderer2D->drawFullscreen(multisampled); });

		// Only triangle lists are ever set here. Both the renderer's DrawIndexed replay and the
		// three-vertex Draw in drawFullscreen depend on this topology.
		context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
		LOG_INFO(U"ℹ️ CGraphics_D3D11 initialized");
	}

	bool CGraphics_D3D11::present()
	{
		// With no swap chain there is nothing to show, so this reports success and the frame loop
		// carries on.
		if (!m_swapChain)
		{
			return true;
		}
		if (!m_swapChain->present())
		{
			// Returns false only when the swap chain's present fails. Any capture is skipped for
			// that frame.
			return false;
		}
		if (m_screenCapture && m_screenCapture->isRequested())
		{
			// The capture is taken after presenting, from whatever surface and size the render
			// target offers as its capture source.
			const auto [source, size] = m_renderTarget->getCaptureSource();
			m_screenCapture->capture(source, size);
		}
		return true;
	}

	void CGraphics_D3D11::clear()
	{
		if (m_renderTarget)
		{
			m_renderTarget->clear(false);
		}
	}

	void CGraphics_D3D11::flush()
	{
		// The 2D renderer's recorded draws must reach the scene before resolve() runs, or the
		// resolved image would miss this frame's drawing.
		if (m_renderTarget)
		{
			if (auto* renderer2D = detail::Engine<IOrbakRenderer2D>())
			{
				renderer2D->flush();
			}
			m_renderTarget->resolve();
		}
	}

	void CGraphics_D3D11::setSceneResolveFiltered(const bool enabled)
	{
		if (m_renderTarget)
		{
			m_renderTarget->setSceneResolveFiltered(enabled);
		}
	}

	bool CGraphics_D3D11::getSceneResolveFiltered() const
	{
		// With no device the getters return fixed defaults: filtered resolve on, no frame-rate
		// target, scaling 1.0, 60 Hz, and NoDeviceSize for both sizes.
		return m_renderTarget ? m_renderTarget->getSceneResolveFiltered() : true;
	}

	void CGraphics_D3D11::setBackgroundColor(const ColorF& color)
	{
		if (m_renderTarget)
		{
			m_renderTarget->setBackgroundColor(color);
		}
	}

	void CGraphics_D3D11::setLetterboxColor(const ColorF& color)
	{
		if (m_renderTarget)
		{
			m_renderTarget->setLetterboxColor(color);
		}
	}

	void CGraphics_D3D11::setTargetFrameRateHz(const Optional<double>& targetFrameRateHz)
	{
		if (m_swapChain)
		{
			m_swapChain->setTargetFrameRateHz(targetFrameRateHz);
		}
	}

	Optional<double> CGraphics_D3D11::getTargetFrameRateHz() const
	{
		return m_swapChain ? m_swapChain->getTargetFrameRateHz() : none;
	}

	double CGraphics_D3D11::getDPIScaling() const
	{
		return m_swapChain ? m_swapChain->getDPIScaling() : 1.0;
	}

	double CGraphics_D3D11::getDisplayRefreshRateHz() const
	{
		return m_swapChain ? m_swapChain->getDisplayRefreshRateHz() : 60.0;
	}

	void CGraphics_D3D11::skipClearScreen()
	{
		if (m_renderTarget)
		{
			m_renderTarget->skipClearScreen();
		}
	}

	const Point& CGraphics_D3D11::getBackBufferSize() const
	{
		// The returned reference stays valid in both branches, because NoDeviceSize has static
		// storage.
		return m_renderTarget ? m_renderTarget->getBackBufferSize() : NoDeviceSize;
	}

	const Point& CGraphics_D3D11::getSceneSize() const
	{
		return m_renderTarget ? m_renderTarget->getSceneSize() : NoDeviceSize;
	}

	void CGraphics_D3D11::resizeScene(const Point& sceneSize)
	{
		if (m_renderTarget)
		{
			m_renderTarget->resizeScene(sceneSize);
		}
	}

	void CGraphics_D3D11::resizeBuffers(const Point& backBufferSize, const Point& sceneSize)
	{
		if (m_renderTarget)
		{
			m_renderTarget->resizeBuffers(backBufferSize, sceneSize);
		}
	}

	Optional<Rect> CGraphics_D3D11::getFullscreenRect()
	{
		return m_swapChain ? m_swapChain->getFullscreenRect() : Optional<Rect>{none};
	}

	void CGraphics_D3D11::requestScreenCapture()
	{
		if (m_screenCapture)
		{
			m_screenCapture->request();
		}
	}

	const Image& CGraphics_D3D11::getScreenCapture() const
	{
		// Without a capture helper, this falls back to the base interface's image.
		return m_screenCapture ? m_screenCapture->getImage() : IOrbakGraphics::getScreenCapture();
	}

	detail::ScreenCaptureStatus CGraphics_D3D11::getScreenCaptureStatus() const
	{
		return m_screenCapture ? m_screenCapture->getStatus() : detail::ScreenCaptureStatus::None;
	}

	void CGraphics_D3D11::updateDisplayInfo()
	{
		if (m_swapChain)
		{
			m_swapChain->updateDisplayInfo();
		}
	}

	ID3D11Device* CGraphics_D3D11::getDevice() const noexcept
	{
		// Returns null until initWithWindow has created the device; callers such as the state
		// caches' users must check for this.
		return m_device ? m_device->getDevice() : nullptr;
	}

	ID3D11DeviceContext* CGraphics_D3D11::getContext() const noexcept
	{
		return m_device ? m_device->getContext() : nullptr;
	}
} // namespace orb
