#pragma once
#include "Texture.hpp"

namespace orb
{
	// A texture the 2D renderer can draw into; its ID names a render target (plain or multisampled), or is 0.
	class RenderTexture : public Texture
	{
	public:
		RenderTexture() = default;
		// An empty render target of the given size and pixel format; creation failure gives the empty handle.
		explicit RenderTexture(const Point& size, const TextureFormat& format = TextureFormat::R8G8B8A8_Unorm);
		~RenderTexture() override = default;
	};
} // namespace orb
