/*
 * Declares the render-target owner and the texture bundle it uses for the scene and its copy.
 * Device, context and swap chain are borrowed raw pointers taken at construction, so the
 * D3D11Device and D3D11SwapChain must outlive this object. The composition itself is a callback
 * set with setFullscreenDraw, which keeps shaders and pipeline states out of this class.
 */
#pragma once
// Back buffer, the 4x multisampled scene, its single-sample copy, clears and the scene's composition.
#include <functional>
#include <utility>
#include "foundation/Color.hpp"
#include "foundation/PointVector.hpp"
#include "platform/D3D11.hpp"
#include "runtime/Scene.hpp"

namespace orb
{
	class D3D11Device;
	class D3D11SwapChain;

	namespace detail
	{
		// A texture with its render-target and shader-resource views; size stays 0x0 until a
		// creation has succeeded.
		struct RenderTarget2D
		{
			ComPtr<ID3D11Texture2D> texture;
			ComPtr<ID3D11RenderTargetView> renderTargetView;
			ComPtr<ID3D11ShaderResourceView> shaderResourceView;
			Point size{0, 0};

			// Assigning a default object drops all three references and resets the size to 0x0, so
			// the next size comparison forces a rebuild.
			void release() { *this = {}; }
		};
	} // namespace detail

	class D3D11RenderTarget
	{
	public:
		// Draws the bound scene texture over the letterbox rectangle of the back buffer (multisampled or not).
		using FullscreenDraw = std::function<void(bool multisampled)>;

		D3D11RenderTarget(const D3D11Device& device, const D3D11SwapChain& swapChain);
		~D3D11RenderTarget();
		D3D11RenderTarget(const D3D11RenderTarget&) = delete;
		D3D11RenderTarget& operator=(const D3D11RenderTarget&) = delete;

		void setFullscreenDraw(FullscreenDraw draw) { m_drawFullscreen = std::move(draw); }

		void clear(bool all);
		void resolve();
		[[nodiscard]] std::pair<ID3D11Texture2D*, Point> getCaptureSource();
		void resizeBuffers(const Point& backBufferSize, const Point& sceneSize);
		void resizeScene(const Point& sceneSize);
		void setRenderTargetView(ID3D11RenderTargetView* view);
		void setRenderTarget(int32 which);

		[[nodiscard]] const Point& getBackBufferSize() const noexcept { return m_backBufferSize; }
		[[nodiscard]] const Point& getSceneSize() const noexcept { return m_scene.size; }
		void setLetterboxColor(const ColorF& color) noexcept { m_letterboxColor = color; }
		void setBackgroundColor(const ColorF& color) noexcept { m_backgroundColor = color; }
		[[nodiscard]] const ColorF& getLetterboxColor() const noexcept { return m_letterboxColor; }
		[[nodiscard]] const ColorF& getBackgroundColor() const noexcept { return m_backgroundColor; }
		// One-shot: the next clear(false) keeps the scene's contents, and any clear uses up the
		// request.
		void skipClearScreen() noexcept { m_skipClearScreen = true; }
		// True composes from the single-sample copy, false from the multisampled scene directly.
		void setSceneResolveFiltered(bool filtered) noexcept { m_sceneResolveFiltered = filtered; }
		[[nodiscard]] bool getSceneResolveFiltered() const noexcept { return m_sceneResolveFiltered; }

	private:
		ID3D11Device* m_device;
		ID3D11DeviceContext* m_context;
		IDXGISwapChain1* m_swapChain;
		ComPtr<ID3D11Texture2D> m_backBufferTexture;
		ComPtr<ID3D11RenderTargetView> m_backBufferView;
		Point m_backBufferSize{0, 0};
		detail::RenderTarget2D m_scene;
		detail::RenderTarget2D m_resolvedScene;
		// The bits clear(false) uses: 1 for the back buffer, 2 for the scene.
		int32 m_clearFlags = 3;
		bool m_skipClearScreen = false;
		ColorF m_letterboxColor = Scene::DefaultLetterBoxColor;
		ColorF m_backgroundColor = Scene::DefaultBackgroundColor;
		bool m_sceneResolveFiltered = true;
		FullscreenDraw m_drawFullscreen;

		void createRTVFromBackBuffer();
		void createRenderTarget2D(detail::RenderTarget2D& target, const Point& size, uint32 sampleCount);
		void resolveToCopy();
		void unbind();
		void bind(ID3D11RenderTargetView* view);
	};
} // namespace orb
