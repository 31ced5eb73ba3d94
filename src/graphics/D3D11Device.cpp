/*
 * Finds a Direct3D 11 device for the engine. The constructor loads d3d11.dll and dxgi.dll, creates
 * the DXGI factory, and lists the adapters that can make a hardware device at level 10_0 or above.
 * It then probes the highest levels WARP and the reference rasterizer accept, and calls
 * createDevice() for the default target. createDevice() walks a fixed fallback chain (hardware on
 * a chosen adapter, then WARP, then reference) and stops at the first device created.
 * Feature-level probing retries with shorter level lists whenever the runtime answers
 * E_INVALIDARG.
 */
#include "D3D11Device.hpp"
#include <vector>
#include "foundation/Error.hpp"
#include "foundation/Format.hpp"
#include "foundation/Unicode.hpp"
#include "runtime/DLL.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace detail
	{
		// Used for log text; levels not listed print as Unknown.
		StringView FeatureLevelName(const D3D_FEATURE_LEVEL level) noexcept
		{
			switch (level)
			{
			case D3D_FEATURE_LEVEL_9_1:
				return U"D3D_FEATURE_LEVEL_9_1";
			case D3D_FEATURE_LEVEL_9_2:
				return U"D3D_FEATURE_LEVEL_9_2";
			case D3D_FEATURE_LEVEL_9_3:
				return U"D3D_FEATURE_LEVEL_9_3";
			case D3D_FEATURE_LEVEL_10_0:
				return U"D3D_FEATURE_LEVEL_10_0";
			case D3D_FEATURE_LEVEL_10_1:
				return U"D3D_FEATURE_LEVEL_10_1";
			case D3D_FEATURE_LEVEL_11_0:
				return U"D3D_FEATURE_LEVEL_11_0";
			case D3D_FEATURE_LEVEL_11_1:
				return U"D3D_FEATURE_LEVEL_11_1";
			case D3D_FEATURE_LEVEL_12_0:
				return U"D3D_FEATURE_LEVEL_12_0";
			case D3D_FEATURE_LEVEL_12_1:
				return U"D3D_FEATURE_LEVEL_12_1";
			default:
				return U"Unknown";
			}
		}

		// Maps four known PCI vendor IDs to codes 0 to 3 and every other ID to 4; ChooseAdapter()
		// compares against these codes.
		int32 VendorCode(const uint32 vendorID) noexcept
		{
			switch (vendorID)
			{
			case 0x10DE:
				return 0;
			case 0x1002:
				return 1;
			case 0x8086:
				return 2;
			case 0x1414:
				return 3;
			default:
				return 4;
			}
		}

		size_t ChooseAdapter(const Array<D3D11Adapter>& adapters, const int32 targetDevice,
		                     const Optional<size_t>& index)
		{
			// An explicit index wins and is clamped to the last adapter; index 7 with 3 adapters
			// picks 2. The list must not be empty, which createDevice() ensures by switching to
			// WARP when there are no adapters.
			if (index)
			{
				return std::min(*index, adapters.size() - 1);
			}
			// Target 1 takes the first adapter with vendor code 2 and falls back to adapter 0.
			if (targetDevice == 1)
			{
				for (size_t i = 0; i < adapters.size(); ++i)
				{
					if (adapters[i].vendor == 2)
					{
						return i;
					}
				}
				return 0;
			}
			// Otherwise the adapter with the most dedicated video memory wins, and ties keep the
			// earlier one; memories of 2, 8 and 8 GB select index 1.
			size_t best = 0;
			for (size_t i = 1; i < adapters.size(); ++i)
			{
				if (adapters[i].desc.DedicatedVideoMemory > adapters[best].desc.DedicatedVideoMemory)
				{
					best = i;
				}
			}
			return best;
		}
	} // namespace detail

	namespace
	{
		String AdapterName(const DXGI_ADAPTER_DESC& desc)
		{
			// Description is a fixed-size array, so the name is cut at its first null character.
			std::u16string_view name{desc.Description};
			name = name.substr(0, name.find(u'\0'));
			return Unicode::FromWstring(name);
		}
	} // namespace

	D3D11Device::D3D11Device()
	{
		LOG_TRACE(U"D3D11Device::D3D11Device()");
		const HMODULE d3d11 = DLL::LoadSystemLibrary(u"d3d11.dll");
		const HMODULE dxgi = DLL::LoadSystemLibrary(u"dxgi.dll");
		m_D3D11CreateDevice = DLL::GetFunction(d3d11, "D3D11CreateDevice");
		const PFN_CREATE_DXGI_FACTORY1 createFactory = DLL::GetFunction(dxgi, "CreateDXGIFactory1");

		// IDXGIFactory2 is required and its failure throws; IDXGIFactory5 below is optional and
		// only logged.
		if (FAILED(createFactory(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(m_factory2.GetAddressOf()))))
		{
			throw EngineError{U"CreateDXGIFactory1() failed"};
		}
		if (SUCCEEDED(createFactory(__uuidof(IDXGIFactory5), reinterpret_cast<void**>(m_factory5.GetAddressOf()))))
		{
			LOG_INFO(U"ℹ️ DXGIFactory5 is available");
		}

		m_adapters = getAdapters();
		LOG_INFO(Format(U"ℹ️ ", m_adapters.size(), U" adapters available"));

		LOG_TRACE(U"GetWARPFeatureLevel()");
		// WARP and the reference device are probed once here so createDevice() can ask each for a
		// single level later.
		m_WARPFeatureLevel =
		    probeLevel(D3D_DRIVER_TYPE_WARP, {{D3D_FEATURE_LEVEL_12_1, D3D_FEATURE_LEVEL_12_0, D3D_FEATURE_LEVEL_11_1,
		                                       D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1},
		                                      {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1},
		                                      {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1}});
		LOG_INFO(Format(U"ℹ️ [D3D_DRIVER_TYPE_WARP] supports ", detail::FeatureLevelName(m_WARPFeatureLevel)));

		LOG_TRACE(U"GetREFFeatureLevel()");
		m_REFFeatureLevel = probeLevel(D3D_DRIVER_TYPE_REFERENCE,
		                               {{D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1},
		                                {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1}});
		LOG_INFO(Format(U"ℹ️ [D3D_DRIVER_TYPE_REFERENCE] supports ", detail::FeatureLevelName(m_REFFeatureLevel)));

		// Default target 0 tries hardware first and falls back as createDevice() does; only a
		// total failure throws.
		if (!createDevice(0, none, 0))
		{
			throw EngineError{U"D3D11Device::createDevice() failed"};
		}
	}

	D3D11Device::~D3D11Device()
	{
		// References are dropped context first, then device, adapter, adapter list and factories.
		m_context.Reset();
		m_device.Reset();
		m_adapter.Reset();
		m_adapters.clear();
		m_factory5.Reset();
		m_factory2.Reset();
	}

	D3D_FEATURE_LEVEL
	D3D11Device::probeLevel(const D3D_DRIVER_TYPE type,
	                        const std::initializer_list<std::initializer_list<D3D_FEATURE_LEVEL>> lists)
	{
		for (const auto& list : lists)
		{
			ComPtr<ID3D11Device> device;
			D3D_FEATURE_LEVEL level{};
			const HRESULT hr =
			    m_D3D11CreateDevice(nullptr, type, nullptr, 0, list.begin(), static_cast<UINT>(list.size()),
			                        D3D11_SDK_VERSION, device.GetAddressOf(), &level, nullptr);
			// A list the runtime rejects as invalid moves on to the next, shorter list. Any other
			// failure, or running out of lists, reports 10_1.
			if (hr == E_INVALIDARG)
			{
				continue; // an older runtime that does not know a level
			}
			return SUCCEEDED(hr) ? level : D3D_FEATURE_LEVEL_10_1;
		}
		return D3D_FEATURE_LEVEL_10_1;
	}

	Array<detail::D3D11Adapter> D3D11Device::getAdapters()
	{
		LOG_TRACE(U"GetAdapters()");
		Array<detail::D3D11Adapter> list;
		// Enumeration ends at the first index on which EnumAdapters fails.
		for (uint32 i = 0;; ++i)
		{
			ComPtr<IDXGIAdapter> adapter;
			if (FAILED(m_factory2->EnumAdapters(i, adapter.GetAddressOf())))
			{
				break;
			}
			ComPtr<IDXGIAdapter2> adapter2;
			const bool has2 = SUCCEEDED(adapter.As(&adapter2));
			// Software adapters are recognised only through IDXGIAdapter2. Without that interface
			// the adapter is kept and supportsD3D11_1Runtime is false.
			if (has2)
			{
				DXGI_ADAPTER_DESC2 desc2{};
				if (SUCCEEDED(adapter2->GetDesc2(&desc2)) && (desc2.Flags & DXGI_ADAPTER_FLAG_SOFTWARE))
				{
					LOG_DEBUG(Format(U"ℹ️ IDXGIAdapter [", i, U"] is Microsoft Basics Display Driver (skipped)"));
					continue;
				}
			}
			detail::D3D11Adapter entry;
			entry.adapter = adapter;
			// adapterIndex is the DXGI index, which can differ from the entry's position once
			// adapters are skipped; createDevice() records the position instead.
			entry.adapterIndex = i;
			entry.supportsD3D11_1Runtime = has2;
			adapter->GetDesc(&entry.desc);
			entry.vendor = detail::VendorCode(entry.desc.VendorId);
			const String text =
			    Format(AdapterName(entry.desc), U" (Dedicated GPU memory: ",
			           FormatDataSize(static_cast<int64>(entry.desc.DedicatedVideoMemory)), U", System: ",
			           FormatDataSize(static_cast<int64>(entry.desc.DedicatedSystemMemory)), U", Shared: ",
			           FormatDataSize(static_cast<int64>(entry.desc.SharedSystemMemory)), U")");
			LOG_INFO(Format(U"ℹ️ IDXGIAdapter [", i, U"]: ", text, U" (supports Direct3D 11.", has2 ? 1 : 0,
			                U" runtime)"));
			// Only adapters that can create a hardware device at 10_0 or higher enter the list.
			if (checkHardwareDevice(entry, D3D_FEATURE_LEVEL_10_0, none))
			{
				list.push_back(std::move(entry));
			}
			else
			{
				LOG_FAIL(U"❌ - getHardwareDevice() failed");
			}
		}
		return list;
	}

	bool D3D11Device::checkHardwareDevice(detail::D3D11Adapter& entry, const D3D_FEATURE_LEVEL minimumFeatureLevel,
	                                      const Optional<D3D_FEATURE_LEVEL>& forceFeatureLevel)
	{
		LOG_TRACE(U"CheckHardwareDevice()");
		// The lists are tried from longest to shortest. The first call not rejected with
		// E_INVALIDARG decides, and it writes the highest level obtained into entry.maxLevel.
		const std::vector<std::vector<D3D_FEATURE_LEVEL>> lists = {
		    {D3D_FEATURE_LEVEL_12_1, D3D_FEATURE_LEVEL_12_0, D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0,
		     D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0},
		    {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0},
		    {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0}};
		ComPtr<ID3D11Device> device;
		ComPtr<ID3D11DeviceContext> context;
		HRESULT hr = E_INVALIDARG;
		for (const auto& list : lists)
		{
			hr = m_D3D11CreateDevice(entry.adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, list.data(),
			                         static_cast<UINT>(list.size()), D3D11_SDK_VERSION, device.ReleaseAndGetAddressOf(),
			                         &entry.maxLevel, context.ReleaseAndGetAddressOf());
			if (hr != E_INVALIDARG)
			{
				break;
			}
		}
		if (FAILED(hr))
		{
			LOG_FAIL(U"❌ - D3D11CreateDevice() failed");
			return false;
		}
		if (entry.maxLevel < minimumFeatureLevel)
		{
			LOG_FAIL(Format(U"❌ - adapter.maxLevel (", detail::FeatureLevelName(entry.maxLevel),
			                U") does not meet minimumFeatureLevel requirments (",
			                detail::FeatureLevelName(minimumFeatureLevel), U")"));
			return false;
		}
		// A forced level below the maximum is checked by creating a device with that single level
		// and requiring exactly that level back; an equal level needs no second device.
		if (forceFeatureLevel && *forceFeatureLevel != entry.maxLevel)
		{
			if (entry.maxLevel < *forceFeatureLevel)
			{
				LOG_FAIL(Format(U"❌ - adapterInfo.maxLevel (", detail::FeatureLevelName(entry.maxLevel),
				                U") does not meet forceFeatureLevel requirments (",
				                detail::FeatureLevelName(*forceFeatureLevel), U")"));
				return false;
			}
			context.Reset();
			device.Reset();
			D3D_FEATURE_LEVEL obtained{};
			const D3D_FEATURE_LEVEL forced = *forceFeatureLevel;
			if (FAILED(m_D3D11CreateDevice(entry.adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, &forced, 1,
			                               D3D11_SDK_VERSION, device.GetAddressOf(), &obtained,
			                               context.GetAddressOf())) ||
			    obtained != forced)
			{
				LOG_FAIL(Format(U"❌ - D3D11CreateDevice() failed with specified forceFeatureLevel ",
				                detail::FeatureLevelName(forced)));
				return false;
			}
			entry.selectedLevel = forced;
		}
		else
		{
			entry.selectedLevel = entry.maxLevel;
		}
		LOG_INFO(Format(U"ℹ️ - [D3D_DRIVER_TYPE_HARDWARE] selected: ",
		                detail::FeatureLevelName(entry.selectedLevel), U" (max: ",
		                detail::FeatureLevelName(entry.maxLevel), U")"));
		return true;
	}

	bool D3D11Device::createDevice(int32 targetDevice, const Optional<size_t>& targetAdapterIndex,
	                               const uint32 deviceFlags)
	{
		LOG_TRACE(Format(U"D3D11Device::createDevice(targetDevice = ", targetDevice, U", targetAdapterIndex = ",
		                 targetAdapterIndex ? Format(U"Optional ", *targetAdapterIndex) : String{U"none"},
		                 U", deviceFlags = ", deviceFlags, U")"));
		// With no usable adapters, even a hardware request goes straight to WARP.
		if (m_adapters.isEmpty())
		{
			targetDevice = 2;
		}
		// Each attempt clears the previous device and context first, so a failed attempt leaves
		// both null. It asks for exactly one level and stores the level obtained in
		// m_featureLevel.
		const auto create = [&](IDXGIAdapter* adapter, D3D_DRIVER_TYPE type, D3D_FEATURE_LEVEL level)
		{
			m_context.Reset();
			m_device.Reset();
			return SUCCEEDED(m_D3D11CreateDevice(adapter, type, nullptr, deviceFlags, &level, 1, D3D11_SDK_VERSION,
			                                     m_device.GetAddressOf(), &m_featureLevel, m_context.GetAddressOf()));
		};
		if (targetDevice == 0 || targetDevice == 1)
		{
			const size_t index = detail::ChooseAdapter(m_adapters, targetDevice, targetAdapterIndex);
			const auto& entry = m_adapters[index];
			LOG_INFO(Format(U"ℹ️ selectedAdapterIndex: ", index, U" (", AdapterName(entry.desc), U")"));
			// An explicit adapter needs D3D_DRIVER_TYPE_UNKNOWN. If that fails, the default
			// hardware adapter is tried at the same level before falling back to WARP.
			if (create(entry.adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, entry.selectedLevel) ||
			    create(nullptr, D3D_DRIVER_TYPE_HARDWARE, entry.selectedLevel))
			{
				m_driverType = D3D_DRIVER_TYPE_HARDWARE;
				// m_adapter and m_selectedAdapterIndex are set only on the hardware path; the
				// index is the adapter's position in m_adapters.
				m_adapter = entry.adapter;
				m_selectedAdapterIndex = index;
				LOG_INFO(Format(U"✅ D3D11 device created. Driver type: Hardware (",
				                detail::FeatureLevelName(m_featureLevel), U")"));
				return true;
			}
			targetDevice = 2;
		}
		// The chain runs from target 0 or 1 to hardware, then WARP, then reference. Starting at 2
		// or 3 skips the earlier stages, and any other value creates nothing and returns false.
		if (targetDevice == 2)
		{
			if (create(nullptr, D3D_DRIVER_TYPE_WARP, m_WARPFeatureLevel))
			{
				m_driverType = D3D_DRIVER_TYPE_WARP;
				LOG_INFO(Format(U"✅ D3D11 device created. Driver type: WARP (",
				                detail::FeatureLevelName(m_featureLevel), U")"));
				return true;
			}
			targetDevice = 3;
		}
		if (targetDevice == 3)
		{
			if (create(nullptr, D3D_DRIVER_TYPE_REFERENCE, m_REFFeatureLevel))
			{
				m_driverType = D3D_DRIVER_TYPE_REFERENCE;
				LOG_INFO(Format(U"✅ D3D11 device created. Driver type: Reference (",
				                detail::FeatureLevelName(m_featureLevel), U")"));
				return true;
			}
		}
		return false;
	}
} // namespace orb
