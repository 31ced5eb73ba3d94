#pragma once
// The 2D renderer's transforms, viewport and pipeline states for drawing code. Without a running engine the
// getters answer the renderer's start values and the setters do nothing.
#include "D3D11StateValues.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/Optional.hpp"
#include "foundation/Types.hpp"
#include "shapes/Rect.hpp"

namespace orb::Renderer2D
{
	[[nodiscard]] BlendState GetBlendState();
	[[nodiscard]] RasterizerState GetRasterizerState();
	// Pixel-shader sampler slots 0 to 7; any higher slot reads as the ClampLinear preset.
	[[nodiscard]] SamplerState GetSamplerState(uint32 slot);
	[[nodiscard]] Mat3x2 GetLocalTransform();
	[[nodiscard]] Mat3x2 GetCameraTransform();
	// Empty: the whole scene.
	[[nodiscard]] Optional<Rect> GetViewport();

	void SetBlendState(const BlendState& state);
	void SetRasterizerState(const RasterizerState& state);
	// Pixel-shader sampler slot 0.
	void SetSamplerState(const SamplerState& state);
	void SetLocalTransform(const Mat3x2& transform);
	void SetCameraTransform(const Mat3x2& transform);
	void SetViewport(const Optional<Rect>& viewport);
} // namespace orb::Renderer2D
