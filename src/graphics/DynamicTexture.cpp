/*
 * Wraps a texture that the CPU refills. Each public fill forwards, by the texture's id, to the
 * engine's texture component. The busy-skipping variants differ from the plain ones only in
 * passing wait as false. Every path checks for an empty handle first.
 */
#include "DynamicTexture.hpp"
#include "IOrbakTexture.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		[[nodiscard]] IOrbakTexture* Component()
		{
			return detail::Engine<IOrbakTexture>();
		}
	} // namespace

	DynamicTexture::DynamicTexture(const Image& image, const TextureFormat format, const TextureDesc desc)
	    : Texture{Dynamic{}, image.size(), image.data(), image.stride(), format, desc}
	{
	}

	DynamicTexture::DynamicTexture(const Image& image, const TextureDesc desc)
	    : DynamicTexture{image, TextureFormat::R8G8B8A8_Unorm, desc}
	{
	}

	bool DynamicTexture::fill(const ColorF& color)
	{
		return !isEmpty() && Component()->fill(id(), color, true);
	}

	bool DynamicTexture::fill(const Image& image)
	{
		return fill(image, true);
	}

	bool DynamicTexture::fillIfNotBusy(const Image& image)
	{
		return fill(image, false);
	}

	bool DynamicTexture::fill(const Image& image, const bool wait)
	{
		// An empty handle is replaced by a new texture of the image's size, in R8G8B8A8_Unorm and
		// unmipped, and this counts as a successful fill.
		if (isEmpty())
		{
			*this = DynamicTexture{image};
			return true;
		}
		// A loaded texture never changes size here: a 256x256 image sent to a 128x128 texture
		// returns false and copies nothing.
		if (image.size() != size())
		{
			return false;
		}
		return Component()->fill(id(), image.data(), image.stride(), wait);
	}

	bool DynamicTexture::fillRegion(const ColorF& color, const Rect& rect)
	{
		return !isEmpty() && Component()->fillRegion(id(), color, rect);
	}

	bool DynamicTexture::fillRegion(const Image& image, const Rect& rect)
	{
		return fillRegion(image, rect, true);
	}

	bool DynamicTexture::fillRegionIfNotBusy(const Image& image, const Rect& rect)
	{
		return fillRegion(image, rect, false);
	}

	bool DynamicTexture::fillRegion(const Image& image, const Rect& rect, const bool wait)
	{
		// Unlike fill, an empty handle is not created here. The image must match the whole
		// texture's size, not the rectangle's.
		if (isEmpty() || (image.size() != size()))
		{
			return false;
		}
		return Component()->fillRegion(id(), image.data(), image.stride(), rect, wait);
	}
} // namespace orb
