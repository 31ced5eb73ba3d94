#pragma once
// Sets the 2D renderer's blend state, rasterizer state and pixel-shader sampler of slot 0 for the lifetime of
// the object; the destructor puts back the three values it saw, whatever was set in between.
#include "D3D11StateValues.hpp"
#include "foundation/Optional.hpp"
#include "foundation/Uncopyable.hpp"

namespace orb
{
	class ScopedRenderStates2D : Uncopyable
	{
	public:
		ScopedRenderStates2D(const BlendState& blendState, const RasterizerState& rasterizerState,
		                     const SamplerState& samplerState);
		// The moved-from object restores nothing.
		ScopedRenderStates2D(ScopedRenderStates2D&& other) noexcept;
		ScopedRenderStates2D& operator=(ScopedRenderStates2D&&) = delete;
		~ScopedRenderStates2D();

	private:
		Optional<BlendState> m_oldBlendState;
		Optional<RasterizerState> m_oldRasterizerState;
		Optional<SamplerState> m_oldSamplerState;
	};
} // namespace orb
