/*
 * Declares the record kept for each DXGI adapter and the class that holds the factory, the adapter
 * list, the device and the immediate context in ComPtr members. createDevice takes the wanted
 * device kind, an optional adapter index and creation flags, and reports success as a bool. The
 * getters then hand out borrowed raw pointers that stay valid only while this object holds them.
 * Copying is deleted, so each COM reference has one owner.
 */
#pragma once
// The Direct3D 11 device: DXGI factory, usable hardware adapters, WARP and reference levels, device and context.
#include "foundation/Array.hpp"
#include "foundation/Optional.hpp"
#include "foundation/String.hpp"
#include "platform/d3d11/D3D11.hpp"

namespace orb
{
	namespace detail
	{
		struct D3D11Adapter
		{
			ComPtr<IDXGIAdapter> adapter;
			uint32 adapterIndex = 0;
			bool supportsD3D11_1Runtime = false;
			DXGI_ADAPTER_DESC desc{};
			// 4 is the code VendorCode gives to vendors it does not name, so a new record counts
			// as another vendor until a vendor ID is mapped.
			int32 vendor = 4;
			D3D_FEATURE_LEVEL maxLevel = D3D_FEATURE_LEVEL_9_1;
			D3D_FEATURE_LEVEL selectedLevel = D3D_FEATURE_LEVEL_9_1;
		};

		// "D3D_FEATURE_LEVEL_11_0" and so on; "Unknown" for other values.
		[[nodiscard]] StringView FeatureLevelName(D3D_FEATURE_LEVEL level) noexcept;
		// NVIDIA 0, AMD 1, Intel 2, Microsoft 3, anything else 4.
		[[nodiscard]] int32 VendorCode(uint32 vendorID) noexcept;
		// Target 0: the largest dedicated video memory, first on ties; target 1: the first Intel adapter, else 0.
		[[nodiscard]] size_t ChooseAdapter(const Array<D3D11Adapter>& adapters, int32 targetDevice,
		                                   const Optional<size_t>& index);
	} // namespace detail

	class D3D11Device
	{
	public:
		D3D11Device();
		~D3D11Device();
		D3D11Device(const D3D11Device&) = delete;
		D3D11Device& operator=(const D3D11Device&) = delete;

		bool createDevice(int32 targetDevice, const Optional<size_t>& targetAdapterIndex, uint32 deviceFlags);

		[[nodiscard]] ID3D11Device* getDevice() const noexcept { return m_device.Get(); }
		[[nodiscard]] ID3D11DeviceContext* getContext() const noexcept { return m_context.Get(); }
		[[nodiscard]] IDXGIFactory2* getDXGIFactory2() const noexcept { return m_factory2.Get(); }
		// True only once m_factory5 holds an interface; the class has no getter for the pointer
		// itself.
		[[nodiscard]] bool hasDXGIFactory5() const noexcept { return static_cast<bool>(m_factory5); }
		[[nodiscard]] D3D_DRIVER_TYPE getDriverType() const noexcept { return m_driverType; }
		[[nodiscard]] D3D_FEATURE_LEVEL getFeatureLevel() const noexcept { return m_featureLevel; }
		[[nodiscard]] const Array<detail::D3D11Adapter>& adapters() const noexcept { return m_adapters; }

	private:
		ComPtr<IDXGIFactory2> m_factory2;
		ComPtr<IDXGIFactory5> m_factory5;
		Array<detail::D3D11Adapter> m_adapters;
		// WARP and reference levels start at 10_1, one step above the 10_0 that m_featureLevel
		// starts at.
		D3D_FEATURE_LEVEL m_WARPFeatureLevel = D3D_FEATURE_LEVEL_10_1;
		D3D_FEATURE_LEVEL m_REFFeatureLevel = D3D_FEATURE_LEVEL_10_1;
		Optional<size_t> m_selectedAdapterIndex;
		D3D_DRIVER_TYPE m_driverType = D3D_DRIVER_TYPE_UNKNOWN;
		D3D_FEATURE_LEVEL m_featureLevel = D3D_FEATURE_LEVEL_10_0;
		ComPtr<IDXGIAdapter> m_adapter;
		ComPtr<ID3D11Device> m_device;
		ComPtr<ID3D11DeviceContext> m_context;
		// Stays null until assigned, so a call through it needs a value set first.
		PFN_D3D11_CREATE_DEVICE m_D3D11CreateDevice = nullptr;

		Array<detail::D3D11Adapter> getAdapters();
		bool checkHardwareDevice(detail::D3D11Adapter& adapter, D3D_FEATURE_LEVEL minimumFeatureLevel,
		                         const Optional<D3D_FEATURE_LEVEL>& forceFeatureLevel);
		D3D_FEATURE_LEVEL probeLevel(D3D_DRIVER_TYPE type,
		                             std::initializer_list<std::initializer_list<D3D_FEATURE_LEVEL>> lists);
	};
} // namespace orb
