/*
 * Lists dxgi adapters. When tests have installed fakes, it builds one adapter per fake under a
 * mutex. Otherwise it makes sure a GL context exists and describes a single adapter from the GL
 * renderer and vendor strings. Each adapter holds a copied DXGI_ADAPTER_DESC2 and enumerates one
 * output for each SDL display.
 */
#include "platform/dxgi/Adapter.hpp"
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include "platform/dxgi/Output.hpp"
#include "platform/gl/GLContext.hpp"

namespace orb::platform::dxgi
{
	namespace
	{
		// active is kept apart from the list, so installing zero fakes still gives an empty
		// adapter list rather than the GL one.
		struct FakeAdapterList
		{
			std::mutex mutex;
			bool active = false;
			std::vector<FakeAdapter> adapters;
		};
		FakeAdapterList& Fakes()
		{
			static FakeAdapterList list;
			return list;
		}

		// The match is on case-sensitive substrings of vendor plus renderer, and the first match
		// wins; text holding both "NVIDIA" and "Intel" gives 0x10DE.
		UINT VendorIdFrom(const std::string& vendor, const std::string& renderer)
		{
			const std::string text = vendor + " " + renderer;
			if (text.find("NVIDIA") != std::string::npos)
			{
				return 0x10DE;
			}
			if (text.find("AMD") != std::string::npos || text.find("ATI") != std::string::npos)
			{
				return 0x1002;
			}
			if (text.find("Intel") != std::string::npos)
			{
				return 0x8086;
			}
			return 0x10005; // Mesa's software rasterisers and anything unnamed
		}
	} // namespace

	HRESULT Adapter::QueryInterface(REFIID riid, void** object)
	{
		return queryAs<IDXGIObject, IDXGIAdapter, IDXGIAdapter1, IDXGIAdapter2>(riid, object);
	}

	HRESULT Adapter::EnumOutputs(UINT index, IDXGIOutput** out)
	{
		if (!out)
		{
			return E_INVALIDARG;
		}
		// A negative SDL display count turns every index into not-found.
		if (static_cast<int>(index) >= SDL_GetNumVideoDisplays())
		{
			*out = nullptr;
			return DXGI_ERROR_NOT_FOUND;
		}
		*out = new Output(static_cast<int>(index));
		return S_OK;
	}

	HRESULT Adapter::GetDesc(DXGI_ADAPTER_DESC* desc)
	{
		if (!desc)
		{
			return E_INVALIDARG;
		}
		// Copies only the leading fields that the two description structs share.
		std::memcpy(desc, &m_desc, sizeof(DXGI_ADAPTER_DESC));
		return S_OK;
	}

	HRESULT Adapter::GetDesc2(DXGI_ADAPTER_DESC2* desc)
	{
		if (!desc)
		{
			return E_INVALIDARG;
		}
		*desc = m_desc;
		return S_OK;
	}
	std::vector<ComPtr<Adapter>> ListAdapters()
	{
		std::vector<ComPtr<Adapter>> list;
		const auto make = [&list](const std::u16string& name, UINT vendor, SIZE_T memory, bool software)
		{
			DXGI_ADAPTER_DESC2 d{};
			// At most 127 characters are copied, so the zero-filled last element stays a
			// terminator.
			const std::size_t n = std::min<std::size_t>(name.size(), 127);
			std::copy_n(name.begin(), n, d.Description);
			d.VendorId = vendor;
			d.DedicatedVideoMemory = memory;
			d.Flags = software ? DXGI_ADAPTER_FLAG_SOFTWARE : DXGI_ADAPTER_FLAG_NONE;
			// LUIDs number adapters from 1 in list order.
			d.AdapterLuid = {static_cast<DWORD>(list.size() + 1), 0};
			ComPtr<Adapter> a;
			a.Attach(new Adapter(d));
			list.push_back(a);
		};
		{
			auto& f = Fakes();
			std::lock_guard lock{f.mutex};
			// Fakes bypass GL entirely, so tests need no context.
			if (f.active)
			{
				for (const auto& a : f.adapters)
				{
					make(a.description ? std::u16string{a.description} : std::u16string{}, a.vendorId,
					     a.dedicatedVideoMemory, a.software);
				}
				return list;
			}
		}
		if (!EnsureGLContext())
		{
			// Without a GL context there are no adapters.
			return list;
		}
		const std::string& renderer = GLRendererName();
		// Each byte of the renderer name widens to one char16_t, so multi-byte UTF-8 stays
		// undecoded. Dedicated memory is reported as 0.
		make(std::u16string(renderer.begin(), renderer.end()), VendorIdFrom(GLVendorName(), renderer), 0,
		     IsSoftwareRenderer(renderer));
		return list;
	}
} // namespace orb::platform::dxgi

namespace orb::platform
{
	void SetFakeAdapters(const FakeAdapter* adapters, UINT count)
	{
		auto& f = dxgi::Fakes();
		std::lock_guard lock{f.mutex};
		f.active = true;
		// The structs are copied, but description pointers are kept as given, so their strings
		// must outlive the fakes.
		f.adapters.assign(adapters, adapters + count);
	}

	void ClearFakeAdapters()
	{
		auto& f = dxgi::Fakes();
		std::lock_guard lock{f.mutex};
		f.active = false;
		f.adapters.clear();
	}
} // namespace orb::platform
