/*
 * Backs ConstantBufferBase with a lazily created dynamic Direct3D buffer. create() makes it on the
 * first update or pointer request, using the current engine's Direct3D 11 graphics component, and
 * caches that component's context for later maps.
 */
#include "ConstantBuffer.hpp"
#include <cstring>
#include "CGraphics_D3D11.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	bool detail::ConstantBufferDetail::create()
	{
		if (buffer)
		{
			return true;
		}
		auto* graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
		if (!graphics || !graphics->getDevice())
		{
			return false;
		}
		context = graphics->getContext();
		const D3D11_BUFFER_DESC desc{
		    static_cast<UINT>(size), D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
		return SUCCEEDED(graphics->getDevice()->CreateBuffer(&desc, nullptr, buffer.GetAddressOf()));
	}

	bool ConstantBufferBase::_update(const void* data, const uint64 size)
	{
		// Each write maps with WRITE_DISCARD and copies size bytes, so the data replaces the whole
		// buffer. size must not exceed the byte width given at construction.
		if (!m_detail->create())
		{
			return false;
		}
		D3D11_MAPPED_SUBRESOURCE mapped{};
		if (FAILED(m_detail->context->Map(m_detail->buffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
		{
			return false;
		}
		if (mapped.pData)
		{
			std::memcpy(mapped.pData, data, size);
			m_detail->context->Unmap(m_detail->buffer.Get(), 0);
		}
		return true;
	}

	ID3D11Buffer* const* ConstantBufferBase::getPtr() const
	{
		// The result of create() is ignored; if creation fails, the returned address holds a null
		// buffer.
		m_detail->create();
		return m_detail->buffer.GetAddressOf();
	}
} // namespace orb
