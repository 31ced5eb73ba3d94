#pragma once
// Adapters: the GL renderer as the one adapter, or the fake list tests install.
#include <vector>
#include "platform/dxgi/DXGI.hpp"

namespace orb::platform::dxgi
{
	class Adapter final : public ComObject<IDXGIAdapter2>
	{
	public:
		explicit Adapter(const DXGI_ADAPTER_DESC2& desc) : m_desc{desc} {}
		HRESULT QueryInterface(REFIID riid, void** object) override;
		HRESULT EnumOutputs(UINT index, IDXGIOutput** out) override;
		HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override;
		HRESULT GetDesc2(DXGI_ADAPTER_DESC2* desc) override;
		[[nodiscard]] bool isSoftware() const noexcept { return (m_desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0; }

	private:
		DXGI_ADAPTER_DESC2 m_desc;
	};

	// The adapters a factory enumerates, in order.
	[[nodiscard]] std::vector<ComPtr<Adapter>> ListAdapters();
} // namespace orb::platform::dxgi
