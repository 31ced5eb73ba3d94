/*
 * Each saved state sits in an Optional, so the destructor restores only the states this object
 * still holds. A move hands those Optionals to the new object and empties the source, so exactly
 * one object restores each saved state.
 */
#include "ScopedRenderStates2D.hpp"
#include "Renderer2D.hpp"

namespace orb
{
	// The member initializers read the current states before the body sets the new ones, so the
	// destructor puts back the values seen on entry.
	ScopedRenderStates2D::ScopedRenderStates2D(const BlendState& blendState, const RasterizerState& rasterizerState,
	                                           const SamplerState& samplerState)
	    : m_oldBlendState{Renderer2D::GetBlendState()}, m_oldRasterizerState{Renderer2D::GetRasterizerState()},
	      m_oldSamplerState{Renderer2D::GetSamplerState(0)}
	{
		Renderer2D::SetBlendState(blendState);
		Renderer2D::SetRasterizerState(rasterizerState);
		Renderer2D::SetSamplerState(samplerState);
	}

	ScopedRenderStates2D::ScopedRenderStates2D(ScopedRenderStates2D&& other) noexcept
	    : m_oldBlendState{other.m_oldBlendState}, m_oldRasterizerState{other.m_oldRasterizerState},
	      m_oldSamplerState{other.m_oldSamplerState}
	{
		// Emptying the source's Optionals stops its destructor from restoring anything. Only the
		// moved-to object restores, and only once.
		other.m_oldBlendState.reset();
		other.m_oldRasterizerState.reset();
		other.m_oldSamplerState.reset();
	}

	ScopedRenderStates2D::~ScopedRenderStates2D()
	{
		// The states are restored in the order they were set: blend, then rasterizer, then
		// sampler. Each is skipped if it was moved away.
		if (m_oldBlendState)
		{
			Renderer2D::SetBlendState(*m_oldBlendState);
		}
		if (m_oldRasterizerState)
		{
			Renderer2D::SetRasterizerState(*m_oldRasterizerState);
		}
		if (m_oldSamplerState)
		{
			Renderer2D::SetSamplerState(*m_oldSamplerState);
		}
	}
} // namespace orb
