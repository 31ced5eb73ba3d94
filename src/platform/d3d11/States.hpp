/*
 * Blend, rasterizer and depth-stencil states only keep their descriptions, for draws to read
 * through desc(). Sampler states also own a GL sampler object, made lazily through Materialisable.
 */
#pragma once
// State objects: blend, rasterizer and depth-stencil descriptions kept for the draws, and GL sampler objects.
#include "platform/d3d11/DeviceChild.hpp"

namespace orb::platform::d3d11
{
	// Holds nothing on the GL side, so it needs no materialise and no destructor work; GetDesc and
	// desc() return the description as given.
	template <class Interface, class Desc> class State final : public Child<Interface>
	{
	public:
		State(ID3D11Device* device, const Desc& desc) : Child<Interface>{device}, m_desc{desc} {}
		HRESULT QueryInterface(REFIID riid, void** object) override
		{
			return this->template queryAs<ID3D11DeviceChild, Interface>(riid, object);
		}
		void GetDesc(Desc* desc) override { *desc = m_desc; }
		[[nodiscard]] const Desc& desc() const noexcept { return m_desc; }

	private:
		Desc m_desc;
	};
	using BlendState = State<ID3D11BlendState, D3D11_BLEND_DESC>;
	using RasterizerState = State<ID3D11RasterizerState, D3D11_RASTERIZER_DESC>;
	using DepthStencilState = State<ID3D11DepthStencilState, D3D11_DEPTH_STENCIL_DESC>;

	// The GL sampler is created on the first name() call. Make is static, so a sampler can be
	// built from a description without an object.
	class SamplerState final : public Child<ID3D11SamplerState>, public Materialisable
	{
	public:
		SamplerState(ID3D11Device* device, const D3D11_SAMPLER_DESC& desc) : Child{device}, m_desc{desc} {}
		~SamplerState() override;
		HRESULT QueryInterface(REFIID riid, void** object) override;
		void GetDesc(D3D11_SAMPLER_DESC* desc) override { *desc = m_desc; }
		[[nodiscard]] GLuint name() noexcept { return ensure() ? m_sampler : 0; }

		static GLuint Make(const D3D11_SAMPLER_DESC& d);

	protected:
		bool materialise() override;

	private:
		D3D11_SAMPLER_DESC m_desc;
		GLuint m_sampler = 0;
	};
} // namespace orb::platform::d3d11
