#pragma once
// Swap chains: one back buffer texture, blitted (and flipped) to the window at Present, or, while it still
// holds only a clear or a resolve, that written straight into the window.
#include "platform/d3d11/Texture2D.hpp"
#include "platform/dxgi/DXGI.hpp"

struct SDL_Window;

namespace orb::platform::dxgi
{
	using d3d11::Texture2D;

	class SwapChain final : public ComObject<IDXGISwapChain1>
	{
	public:
		SwapChain(ID3D11Device* device, HWND window, SDL_Window* sdl, const DXGI_SWAP_CHAIN_DESC1& desc);
		HRESULT QueryInterface(REFIID riid, void** object) override;

		HRESULT makeBackBuffer();

		HRESULT Present(UINT syncInterval, UINT) override;

		HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) override;

		HRESULT ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags) override;

		HRESULT GetContainingOutput(IDXGIOutput** output) override;

		HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) override;

	private:
		ComPtr<ID3D11Device> m_device;
		HWND m_hwnd;
		SDL_Window* m_window;
		DXGI_SWAP_CHAIN_DESC1 m_desc;
		ComPtr<Texture2D> m_backBuffer;
		int m_interval = -1;
	};
} // namespace orb::platform::dxgi
