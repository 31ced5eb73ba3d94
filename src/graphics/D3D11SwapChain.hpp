#pragma once
// The window's swap chain: vertical sync or software frame pacing, refresh rate and DPI scaling.
#include <functional>
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"
#include "platform/d3d11/D3D11.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	class D3D11Device;

	class D3D11SwapChain
	{
	public:
		// Gives the window's current outer rectangle (the window component's state).
		using WindowBoundsSource = std::function<Rect()>;

		D3D11SwapChain(const D3D11Device& device, HWND hWnd, const Point& clientSize, WindowBoundsSource windowBounds);
		~D3D11SwapChain();
		D3D11SwapChain(const D3D11SwapChain&) = delete;
		D3D11SwapChain& operator=(const D3D11SwapChain&) = delete;

		// False only when the device was reset or removed.
		bool present();
		void updateDisplayInfo();
		[[nodiscard]] Optional<Rect> getFullscreenRect();

		[[nodiscard]] IDXGISwapChain1* getSwapChain1() const noexcept { return m_swapChain.Get(); }
		[[nodiscard]] double getDPIScaling() const noexcept { return m_dpiScaling; }
		[[nodiscard]] double getDisplayRefreshRateHz() const noexcept { return m_displayRefreshRateHz; }
		[[nodiscard]] const Optional<double>& getTargetFrameRateHz() const noexcept { return m_targetFrameRateHz; }
		void setTargetFrameRateHz(const Optional<double>& targetFrameRateHz)
		{
			m_targetFrameRateHz = targetFrameRateHz;
		}

	private:
		using GetDpiForWindowFunc = UINT (*)(HWND);

		HWND m_hWnd;
		GetDpiForWindowFunc m_pGetDpiForWindow = nullptr;
		ID3D11Device* m_device;
		ID3D11DeviceContext* m_context;
		bool m_useFlipModel;
		DXGI_SWAP_CHAIN_DESC1 m_desc{};
		ComPtr<IDXGISwapChain1> m_swapChain;
		double m_dpiScaling = 1.0;
		double m_displayRefreshRateHz = 60.0;
		Rect m_previousWindowBounds{0, 0, 0, 0};
		Optional<double> m_targetFrameRateHz;
		int64 m_lastPresentTime = 0;
		WindowBoundsSource m_windowBounds;

		bool presentPaced(double targetFrameRateHz, bool wait);
		bool presentVSync();
		void sleepWhileOccluded() const;
	};
} // namespace orb
