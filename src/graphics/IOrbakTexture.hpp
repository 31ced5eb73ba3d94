/*
 * Declares the engine's texture component, which creates textures and hands out AssetID numbers.
 * Wrappers such as DynamicTexture pass these ids back to every later call, from size queries to
 * release.
 */
#pragma once
#include "TextureDesc.hpp"
#include "TextureFormat.hpp"
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/Grid.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	using AssetID = uint32;
	class Image;

	class IOrbakTexture
	{
	public:
		static IOrbakTexture* Create();

		virtual ~IOrbakTexture() = default;
		virtual void update() = 0;

		virtual AssetID create(const Image& image, TextureDesc desc) = 0;
		virtual AssetID createMipped(const Image& image, const Array<Image>& mipImages, TextureDesc desc) = 0;
		virtual AssetID createDynamic(Point size, const ColorF& color, TextureFormat format, TextureDesc desc) = 0;
		virtual AssetID createDynamic(Point size, const void* pixels, uint32 stride, TextureFormat format,
		                              TextureDesc desc) = 0;
		// Render targets can start from a grid of Float4, Float2 or float values, from an image,
		// or empty at a given size and format. createMSRT makes the multisampled kind, which
		// resolveMSRT works on.
		virtual AssetID createRT(const Grid<Float4>& grid) = 0;
		virtual AssetID createRT(const Grid<Float2>& grid) = 0;
		virtual AssetID createRT(const Grid<float>& grid) = 0;
		virtual AssetID createRT(const Image& image) = 0;
		virtual AssetID createRT(Point size, TextureFormat format) = 0;
		virtual AssetID createMSRT(Point size, TextureFormat format) = 0;

		virtual void release(AssetID handleID) = 0;

		virtual Point getSize(AssetID handleID) = 0;
		virtual TextureDesc getDesc(AssetID handleID) = 0;
		virtual TextureFormat getFormat(AssetID handleID) = 0;

		virtual void clearRT(AssetID handleID, const ColorF& color) = 0;
		// Each readRT overload writes the target into the caller's grid or image of the matching
		// element type.
		virtual void readRT(AssetID handleID, Grid<Float4>& grid) = 0;
		virtual void readRT(AssetID handleID, Grid<Float2>& grid) = 0;
		virtual void readRT(AssetID handleID, Grid<float>& grid) = 0;
		virtual void readRT(AssetID handleID, Image& image) = 0;
		virtual void resolveMSRT(AssetID handleID) = 0;

		// The bool reports whether the refill was done; with wait false it may give up while the
		// GPU still uses the texture. The color region fill has no wait parameter.
		virtual bool fill(AssetID handleID, const void* pixels, uint32 stride, bool wait) = 0;
		virtual bool fill(AssetID handleID, const ColorF& color, bool wait) = 0;
		virtual bool fillRegion(AssetID handleID, const void* pixels, uint32 stride, const Rect& rect, bool wait) = 0;
		virtual bool fillRegion(AssetID handleID, const ColorF& color, const Rect& rect) = 0;
	};
} // namespace orb
