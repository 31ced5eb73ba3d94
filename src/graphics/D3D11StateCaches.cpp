/*
 * Implements the Direct3D state wrappers. Each set compares the packed value with the last one
 * bound and returns at once on a match. Otherwise it looks up or creates the state object through
 * FindOrCreate, binds it, and records the value only after a successful bind. Blend objects are
 * cached without limit. Rasterizer and sampler objects are cached up to StateCacheLimit, after
 * which the map is cleared. The depth-stencil wrapper creates and binds one fixed state at
 * construction. Pixel-shader sampler slots are seeded with a sentinel, so the first set of a
 * preset on a slot always binds.
 */
#include "D3D11StateCaches.hpp"
#include <cfloat>

namespace orb
{
	namespace
	{
		// Equal to no preset, so the first set of any value binds.
		SamplerState SamplerSentinel() noexcept
		{
			SamplerState s;
			s.addressFilter = 0xC0;
			s.mipAniso = 0x01;
			s.lodBias = -1; // bytes 0xFF 0xFF
			for (float& c : s.borderColor)
			{
				c = FLT_MIN;
			}
			return s;
		}
	} // namespace

	D3D11BlendState::D3D11BlendState(ID3D11Device* device, ID3D11DeviceContext* context)
	    : m_device{device}, m_context{context}
	{
		// A load factor of 0.9 lets the hopscotch map fill further before it rehashes.
		m_states.max_load_factor(0.9f);
	}

	void D3D11BlendState::set(const BlendState& state)
	{
		// The comparison is with m_current, so a value equal to its starting packed value is not
		// bound by a first set.
		if (state == m_current)
		{
			return;
		}
		ID3D11BlendState* object = detail::FindOrCreate(m_states, state, detail::Unlimited,
		                                                [&](ID3D11BlendState** out)
		                                                {
			                                                const D3D11_BLEND_DESC desc = state.asDesc();
			                                                return m_device->CreateBlendState(&desc, out);
		                                                });
		// When creation fails, m_current keeps its old value, so the next set of this state tries
		// again.
		if (!object)
		{
			return;
		}
		// The blend factor is fixed at zeros and the sample mask at all ones. The factor matters
		// only to the BLEND_FACTOR blend options.
		const FLOAT factor[4] = {0, 0, 0, 0};
		m_context->OMSetBlendState(object, factor, 0xFFFFFFFF);
		m_current = state;
	}

	D3D11RasterizerState::D3D11RasterizerState(ID3D11Device* device, ID3D11DeviceContext* context)
	    : m_device{device}, m_context{context}
	{
		m_states.max_load_factor(0.9f);
	}

	void D3D11RasterizerState::set(const RasterizerState& state)
	{
		if (state == m_current)
		{
			return;
		}
		ID3D11RasterizerState* object = detail::FindOrCreate(m_states, state, detail::StateCacheLimit,
		                                                     [&](ID3D11RasterizerState** out)
		                                                     {
			                                                     const D3D11_RASTERIZER_DESC desc = state.asDesc();
			                                                     return m_device->CreateRasterizerState(&desc, out);
		                                                     });
		if (!object)
		{
			return;
		}
		m_context->RSSetState(object);
		m_current = state;
	}

	void D3D11RasterizerState::setScissorRect(const Rect& rect)
	{
		// D3D11_RECT takes right and bottom edges. For example, {10, 20, 100, 50} becomes {10, 20,
		// 110, 70}. The scissor is set on every call, with no caching.
		const D3D11_RECT r{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
		m_context->RSSetScissorRects(1, &r);
	}

	D3D11SamplerState::D3D11SamplerState(ID3D11Device* device, ID3D11DeviceContext* context)
	    : m_device{device}, m_context{context}
	{
		m_states.max_load_factor(0.9f);
		m_currentVS.fill(SamplerSentinel());
		m_currentPS.fill(SamplerSentinel());
	}

	void D3D11SamplerState::setPS(const uint32 slot, const SamplerState& state)
	{
		// Slots at or past SlotCount are ignored without any report.
		if (slot >= SlotCount || state == m_currentPS[slot])
		{
			return;
		}
		ID3D11SamplerState* object = detail::FindOrCreate(m_states, state, detail::StateCacheLimit,
		                                                  [&](ID3D11SamplerState** out)
		                                                  {
			                                                  const D3D11_SAMPLER_DESC desc = state.asDesc();
			                                                  return m_device->CreateSamplerState(&desc, out);
		                                                  });
		if (!object)
		{
			return;
		}
		// PSSetSamplers reads an array of pointers, here a single element taken from the local.
		m_context->PSSetSamplers(slot, 1, &object);
		m_currentPS[slot] = state;
	}

	D3D11DepthStencilState::D3D11DepthStencilState(ID3D11Device* device, ID3D11DeviceContext* context)
	    : m_device{device}, m_context{context}
	{
		// Depth testing, depth writes and stencil are all off. This state is bound once here, and
		// nothing is bound if creation fails.
		D3D11_DEPTH_STENCIL_DESC desc{};
		desc.DepthEnable = FALSE;
		desc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
		desc.DepthFunc = D3D11_COMPARISON_GREATER;
		desc.StencilEnable = FALSE;
		desc.StencilReadMask = 0xFF;
		desc.StencilWriteMask = 0xFF;
		desc.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
		desc.BackFace = desc.FrontFace;
		if (SUCCEEDED(m_device->CreateDepthStencilState(&desc, m_state.GetAddressOf())))
		{
			m_context->OMSetDepthStencilState(m_state.Get(), 0);
		}
	}
} // namespace orb
