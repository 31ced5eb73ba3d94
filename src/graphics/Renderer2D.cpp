/*
 * Forwards each 2D renderer getter and setter to the engine's renderer component when one is
 * present. Without it, getters return default-constructed states, identity transforms or an empty
 * viewport, and setters return having done nothing.
 */
#include "Renderer2D.hpp"
#include "IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::Renderer2D
{
	namespace
	{
		// Looked up on every call and checked for null by each caller, so every function here
		// copes with no component.
		IOrbakRenderer2D* Component()
		{
			return detail::Engine<IOrbakRenderer2D>();
		}
	} // namespace

	BlendState GetBlendState()
	{
		const auto* c = Component();
		return c ? c->getBlendState() : BlendState{};
	}

	RasterizerState GetRasterizerState()
	{
		const auto* c = Component();
		return c ? c->getRasterizerState() : RasterizerState{};
	}

	SamplerState GetSamplerState(const uint32 slot)
	{
		// An out-of-range slot gets the ClampLinear preset before the component is consulted, so
		// this holds with or without an engine.
		if (slot >= Renderer2DCommandRecorder::SamplerSlotCount)
		{
			return SamplerState::GetPreset(SamplerState::ClampLinear);
		}
		const auto* c = Component();
		// Without a component, an in-range slot reads as a default SamplerState, not the preset.
		return c ? c->getSamplerState(slot) : SamplerState{};
	}

	Mat3x2 GetLocalTransform()
	{
		const auto* c = Component();
		return c ? c->getLocalTransform() : Mat3x2::Identity();
	}

	Mat3x2 GetCameraTransform()
	{
		const auto* c = Component();
		return c ? c->getCameraTransform() : Mat3x2::Identity();
	}

	Optional<Rect> GetViewport()
	{
		const auto* c = Component();
		return c ? c->getViewport() : none;
	}

	void SetBlendState(const BlendState& state)
	{
		if (auto* c = Component())
		{
			c->setBlendState(state);
		}
	}

	void SetRasterizerState(const RasterizerState& state)
	{
		if (auto* c = Component())
		{
			c->setRasterizerState(state);
		}
	}

	void SetSamplerState(const SamplerState& state)
	{
		if (auto* c = Component())
		{
			// This form always targets slot 0.
			c->setSamplerState(0, state);
		}
	}

	void SetLocalTransform(const Mat3x2& transform)
	{
		if (auto* c = Component())
		{
			c->setLocalTransform(transform);
		}
	}

	void SetCameraTransform(const Mat3x2& transform)
	{
		if (auto* c = Component())
		{
			c->setCameraTransform(transform);
		}
	}

	void SetViewport(const Optional<Rect>& viewport)
	{
		if (auto* c = Component())
		{
			c->setViewport(viewport);
		}
	}
} // namespace orb::Renderer2D
