/*
 * Creates a window's DXGI swap chain and presents frames through one of three paths, chosen on
 * each present from the target frame rate and the display refresh rate: vsync, immediate, or a
 * software-paced wait before an unsynced present. Display data (refresh rate and DPI scaling) is
 * read at construction and again whenever the window-bounds callback reports a moved or resized
 * window. Both present paths return false only on device reset or removal. They sleep for most of
 * a display frame while occluded and record the present time that the next paced wait starts from.
 */
#include "D3D11SwapChain.hpp"
#include <cmath>
#include "D3D11Device.hpp"
#include "D3D11FramePacing.hpp"
#include "foundation/Error.hpp"
#include "foundation/Format.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "runtime/DLL.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		int64 PerformanceCounter() noexcept
		{
			// The value is in performance-counter ticks, the same unit m_lastPresentTime holds on
			// both present paths.
			LARGE_INTEGER c{};
			::QueryPerformanceCounter(&c);
			return c.QuadPart;
		}
	} // namespace

	D3D11SwapChain::D3D11SwapChain(const D3D11Device& device, const HWND hWnd, const Point& clientSize,
	                               WindowBoundsSource windowBounds)
	    : m_hWnd{hWnd}, m_device{device.getDevice()}, m_context{device.getContext()},
	      m_useFlipModel{device.hasDXGIFactory5()}, m_windowBounds{std::move(windowBounds)}
	{
		LOG_TRACE(U"D3D11SwapChain::D3D11SwapChain()");
		LOG_TRACE(Format(U"Use flip model = ", m_useFlipModel ? U"true" : U"false"));

		// GetDpiForWindow is looked up at run time. updateDisplayInfo calls it only when the
		// pointer is set, and otherwise keeps a scaling of 1.0.
		if (const HMODULE user32 = DLL::LoadSystemLibrary(u"User32.dll"))
		{
			m_pGetDpiForWindow = DLL::GetFunctionNoThrow(user32, "GetDpiForWindow");
		}

		m_desc.Width = static_cast<UINT>(clientSize.x);
		m_desc.Height = static_cast<UINT>(clientSize.y);
		m_desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
		m_desc.Stereo = FALSE;
		m_desc.SampleDesc = {1, 0};
		m_desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
		// The flip model needs at least two buffers.
		m_desc.BufferCount = 2;
		m_desc.Scaling = DXGI_SCALING_STRETCH;
		// The flip model is used only when the device reports DXGI factory 5. Otherwise the swap
		// chain uses the older DISCARD effect.
		m_desc.SwapEffect = m_useFlipModel ? DXGI_SWAP_EFFECT_FLIP_DISCARD : DXGI_SWAP_EFFECT_DISCARD;
		m_desc.AlphaMode = DXGI_ALPHA_MODE_IGNORE;
		m_desc.Flags = 0;

		LOG_TRACE(U"IDXGIFactory2::CreateSwapChainForHwnd()");
		if (FAILED(device.getDXGIFactory2()->CreateSwapChainForHwnd(m_device, m_hWnd, &m_desc, nullptr, nullptr,
		                                                            m_swapChain.GetAddressOf())))
		{
			throw EngineError{U"IDXGIFactory2::CreateSwapChainForHwnd() failed"};
		}
		LOG_TRACE(U"IDXGIFactory1::MakeWindowAssociation()");
		// DXGI's own Alt+Enter handling and its watching of the window's message queue are both
		// turned off, leaving those to the window code.
		if (FAILED(device.getDXGIFactory2()->MakeWindowAssociation(m_hWnd,
		                                                           DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER)))
		{
			throw EngineError{U"IDXGIFactory2::MakeWindowAssociation() failed"};
		}
		// GetContainingOutput needs the swap chain, so display data is read only now. The bounds
		// snapshot then gives present() something to compare against.
		updateDisplayInfo();
		if (m_windowBounds)
		{
			m_previousWindowBounds = m_windowBounds();
		}
	}

	D3D11SwapChain::~D3D11SwapChain() = default;

	void D3D11SwapChain::updateDisplayInfo()
	{
		double refreshRate = 0.0;
		double dpiScaling = 1.0;
		ComPtr<IDXGIOutput> output;
		DXGI_OUTPUT_DESC desc{};
		if (FAILED(m_swapChain->GetContainingOutput(output.GetAddressOf())) || FAILED(output->GetDesc(&desc)))
		{
			refreshRate = 60.0; // no compositor timing to ask here
		}
		else
		{
			refreshRate = platform::GetOutputRefreshRate(output.Get());
			if (m_pGetDpiForWindow)
			{
				// 96 DPI is a scale of 1.0, so for example 144 DPI gives 1.5.
				dpiScaling = m_pGetDpiForWindow(m_hWnd) / 96.0;
			}
		}
		// A display that does not tell its rate (0 under some X servers) would make every frame time divide by 0.
		refreshRate = detail::UsableRefreshRate(refreshRate);
		m_dpiScaling = dpiScaling;
		// The rate is logged only when it changes, rounded to whole hertz. For example, 59.94 logs
		// as 60.
		if (!(refreshRate == m_displayRefreshRateHz))
		{
			m_displayRefreshRateHz = refreshRate;
			LOG_INFO(Format(U"Display refresh rate: ", static_cast<int64>(std::lround(refreshRate)), U" Hz"));
		}
	}

	bool D3D11SwapChain::present()
	{
		if (m_windowBounds)
		{
			const Rect bounds = m_windowBounds();
			// Any change in position or size re-reads the display data, since the refresh rate and
			// DPI are tied to the output holding the window.
			if (bounds.x != m_previousWindowBounds.x || bounds.y != m_previousWindowBounds.y ||
			    bounds.w != m_previousWindowBounds.w || bounds.h != m_previousWindowBounds.h)
			{
				updateDisplayInfo();
				m_previousWindowBounds = bounds;
			}
		}
		switch (detail::DecidePresentMode(m_targetFrameRateHz, m_displayRefreshRateHz))
		{
		case detail::PresentMode::SoftwarePacing:
			return presentPaced(*m_targetFrameRateHz, true);
		case detail::PresentMode::Immediate:
			// Immediate presents at once with sync interval 0 and no wait.
			return presentPaced(0.0, false);
		default:
			return presentVSync();
		}
	}

	// For example, at 60 Hz this sleeps 1000 / 60 × 0.9 = 15 ms once the DWORD cast drops the
	// fraction.
	void D3D11SwapChain::sleepWhileOccluded() const
	{
		// About 0.9 of a display frame keeps a minimised or hidden window from spinning.
		::Sleep(static_cast<DWORD>(1000.0 / m_displayRefreshRateHz * 0.9));
	}

	bool D3D11SwapChain::presentPaced(const double targetFrameRateHz, const bool wait)
	{
		m_context->Flush(); // the GPU starts on the frame before the wait
		// Without a wait, now is taken just before Present. The stored value is what the next
		// paced wait measures from.
		const int64 now = wait ? detail::WaitForFrame(targetFrameRateHz, m_lastPresentTime) : PerformanceCounter();
		// Sync interval 0 does not wait for a vertical blank, so any pacing comes from the wait
		// above.
		const HRESULT hr = m_swapChain->Present(0, 0);
		// Occlusion is not an error: the frame counts as presented and its time is still recorded.
		if (hr == DXGI_STATUS_OCCLUDED)
		{
			sleepWhileOccluded();
		}
		else if (hr == DXGI_ERROR_DEVICE_RESET)
		{
			LOG_FAIL(U"❌ IDXGISwapChain::Present() failed (DXGI_ERROR_DEVICE_RESET)");
			return false;
		}
		else if (hr == DXGI_ERROR_DEVICE_REMOVED)
		{
			LOG_FAIL(U"❌ IDXGISwapChain::Present() failed (DXGI_ERROR_DEVICE_REMOVED)");
			return false;
		}
		m_lastPresentTime = now;
		return true;
	}

	bool D3D11SwapChain::presentVSync()
	{
		// Sync interval 1 ties presentation to the next vertical blank.
		const HRESULT hr = m_swapChain->Present(1, 0);
		if (hr == DXGI_STATUS_OCCLUDED)
		{
			sleepWhileOccluded();
		}
		else if (hr == DXGI_ERROR_DEVICE_RESET)
		{
			LOG_FAIL(U"❌ IDXGISwapChain1::Present() failed (DXGI_ERROR_DEVICE_RESET)");
			return false;
		}
		else if (hr == DXGI_ERROR_DEVICE_REMOVED)
		{
			LOG_FAIL(U"❌ IDXGISwapChain1::Present() failed (DXGI_ERROR_DEVICE_REMOVED)");
			return false;
		}
		// Here the time is taken after Present returns, unlike on the paced path.
		m_lastPresentTime = PerformanceCounter();
		return true;
	}

	Optional<Rect> D3D11SwapChain::getFullscreenRect()
	{
		LOG_TRACE(U"D3D11SwapChain::getFullscreenRect()");
		ComPtr<IDXGIOutput> output;
		DXGI_OUTPUT_DESC desc{};
		if (FAILED(m_swapChain->GetContainingOutput(output.GetAddressOf())) || FAILED(output->GetDesc(&desc)))
		{
			return none;
		}
		const RECT& r = desc.DesktopCoordinates;
		// DesktopCoordinates holds edges. For example, an output at {1920, 0, 3840, 1080} becomes
		// the rectangle {1920, 0, 1920, 1080}.
		return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
	}
} // namespace orb
