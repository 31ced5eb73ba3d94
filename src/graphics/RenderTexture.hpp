#pragma once
#include "Texture.hpp"

namespace orb
{
	// A texture whose ID names a render target (plain or multisampled), or 0.
	class RenderTexture : public Texture
	{
	public:
		RenderTexture() = default;
		~RenderTexture() override = default;
	};
} // namespace orb
