/*
 * Declares the Direct3D 11 graphics component and the window description it is built from.
 * GraphicsWindow carries the window handle, the client size and a callback for the window's
 * bounds. GetGraphicsWindow fills it from the window component, while initWithWindow accepts one
 * directly. The component owns its device, swap chain, render target, state caches and screen
 * capture through unique_ptrs that stay null until set-up, and it lends out non-owning pointers so
 * the 2D renderer can drive those objects during replay.
 */
#pragma once
#include <functional>
#include <memory>
#include "IOrbakGraphics.hpp"
#include "platform/d3d11/D3D11.hpp"

namespace orb
{
	// Forward declarations keep the D3D11 helper headers out of every file that includes this one;
	// the unique_ptr destructors are instantiated in the .cpp, where the types are complete.
	class D3D11Device;
	class D3D11SwapChain;
	class D3D11RenderTarget;
	class D3D11BlendState;
	class D3D11RasterizerState;
	class D3D11DepthStencilState;
	class D3D11SamplerState;
	class D3D11ScreenCapture;

	namespace detail
	{
		// What the graphics component needs of the main window.
		struct GraphicsWindow
		{
			// A null handle means "no window", and init then creates no device.
			HWND hWnd = nullptr;
			// Matches the 800x600 that the component reports for its sizes before any device
			// exists.
			Point clientSize{800, 600};
			// A callback rather than a stored Rect, so each call reads the window's bounds at that
			// moment.
			std::function<Rect()> bounds;
		};

		// The engine's main window as the window component has it; no handle while it has none.
		[[nodiscard]] GraphicsWindow GetGraphicsWindow();
	} // namespace detail

	class CGraphics_D3D11 final : public IOrbakGraphics
	{
	public:
		CGraphics_D3D11();
		~CGraphics_D3D11() override;

		void init() override;
		// init() for a given window (tests and programs that bring their own window).
		void initWithWindow(const detail::GraphicsWindow& window);
		bool present() override;
		void clear() override;
		void flush() override;
		void setSceneResolveFiltered(bool enabled) override;
		[[nodiscard]] bool getSceneResolveFiltered() const override;
		void setBackgroundColor(const ColorF& color) override;
		void setLetterboxColor(const ColorF& color) override;
		void setTargetFrameRateHz(const Optional<double>& targetFrameRateHz) override;
		[[nodiscard]] Optional<double> getTargetFrameRateHz() const override;
		[[nodiscard]] double getDPIScaling() const override;
		[[nodiscard]] double getDisplayRefreshRateHz() const override;
		void skipClearScreen() override;
		[[nodiscard]] const Point& getBackBufferSize() const override;
		[[nodiscard]] const Point& getSceneSize() const override;
		void resizeScene(const Point& sceneSize) override;
		void resizeBuffers(const Point& backBufferSize, const Point& sceneSize) override;
		[[nodiscard]] Optional<Rect> getFullscreenRect() override;
		void requestScreenCapture() override;
		[[nodiscard]] const Image& getScreenCapture() const override;
		[[nodiscard]] detail::ScreenCaptureStatus getScreenCaptureStatus() const override;

		void updateDisplayInfo() override;

		// Both getters return null until initWithWindow has run.
		[[nodiscard]] ID3D11Device* getDevice() const noexcept;
		[[nodiscard]] ID3D11DeviceContext* getContext() const noexcept;
		// Non-owning pointers that are null before set-up and valid until this object is
		// destroyed.
		[[nodiscard]] D3D11SwapChain* getSwapChain() const noexcept { return m_swapChain.get(); }
		[[nodiscard]] D3D11RenderTarget* getRenderTarget() const noexcept { return m_renderTarget.get(); }
		[[nodiscard]] D3D11BlendState* getBlendState() const noexcept { return m_blendState.get(); }
		[[nodiscard]] D3D11RasterizerState* getRasterizerState() const noexcept { return m_rasterizerState.get(); }
		[[nodiscard]] D3D11SamplerState* getSamplerState() const noexcept { return m_samplerState.get(); }

	private:
		// The destructor resets these members explicitly in reverse order, so it does not rely on
		// declaration order.
		std::unique_ptr<D3D11Device> m_device;
		std::unique_ptr<D3D11SwapChain> m_swapChain;
		std::unique_ptr<D3D11RenderTarget> m_renderTarget;
		std::unique_ptr<D3D11BlendState> m_blendState;
		std::unique_ptr<D3D11RasterizerState> m_rasterizerState;
		std::unique_ptr<D3D11DepthStencilState> m_depthStencilState;
		std::unique_ptr<D3D11SamplerState> m_samplerState;
		std::unique_ptr<D3D11ScreenCapture> m_screenCapture;
	};
} // namespace orb
