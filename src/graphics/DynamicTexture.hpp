#pragma once
#include "Texture.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	// A texture that the CPU refills; glyph atlases live in one.
	class DynamicTexture : public Texture
	{
	public:
		DynamicTexture() = default;
		explicit DynamicTexture(const Image& image, TextureFormat format = TextureFormat::R8G8B8A8_Unorm,
		                        TextureDesc desc = TextureDesc::Unmipped);
		DynamicTexture(const Image& image, TextureDesc desc);
		~DynamicTexture() override = default;

		bool fill(const ColorF& color);
		// An empty handle becomes a new texture of the image.
		bool fill(const Image& image);
		// As fill, but gives up instead of waiting while the GPU still reads the previous refill.
		bool fillIfNotBusy(const Image& image);
		bool fillRegion(const ColorF& color, const Rect& rect);
		// The image is the texture's full-size picture; only the pixels inside the rectangle are taken.
		bool fillRegion(const Image& image, const Rect& rect);
		bool fillRegionIfNotBusy(const Image& image, const Rect& rect);

	private:
		bool fill(const Image& image, bool wait);
		bool fillRegion(const Image& image, const Rect& rect, bool wait);
	};
} // namespace orb
