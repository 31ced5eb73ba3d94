#pragma once
// Buffers: a GL buffer object, or CPU memory for staging buffers.
#include <cstdint>
#include <vector>
#include "platform/d3d11/DeviceChild.hpp"

namespace orb::platform::d3d11
{
	class Buffer final : public Child<ID3D11Buffer>, public Materialisable
	{
	public:
		Buffer(ID3D11Device* device, const D3D11_BUFFER_DESC& desc, const D3D11_SUBRESOURCE_DATA* init);
		~Buffer() override;
		HRESULT QueryInterface(REFIID riid, void** object) override;
		void GetType(D3D11_RESOURCE_DIMENSION* d) override { *d = D3D11_RESOURCE_DIMENSION_BUFFER; }
		void GetDesc(D3D11_BUFFER_DESC* desc) override { *desc = m_desc; }

		[[nodiscard]] const D3D11_BUFFER_DESC& desc() const noexcept { return m_desc; }
		[[nodiscard]] bool isStaging() const noexcept { return m_desc.Usage == D3D11_USAGE_STAGING; }
		[[nodiscard]] GLuint name() noexcept { return ensure() ? m_buffer : 0; }
		[[nodiscard]] uint8_t* cpu() noexcept { return m_cpu.data(); }

	protected:
		bool materialise() override;

	private:
		D3D11_BUFFER_DESC m_desc;
		std::vector<uint8_t> m_cpu;
		GLuint m_buffer = 0;
	};

	// The buffer behind a resource; null for other resources.
	Buffer* AsBuffer(ID3D11Resource* r);
} // namespace orb::platform::d3d11
