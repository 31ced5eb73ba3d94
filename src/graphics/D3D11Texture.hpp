/*
 * Declares the Direct3D 11 texture object. Tag types pick among the immutable, dynamic, render and
 * multisampled render constructors, each of which leaves the object either fully built or with
 * isInitialized() false. Fill methods act only on dynamic textures, and clear, read and resolve
 * methods act only on render kinds, each checking m_type at run time. One staging texture serves
 * both the partial-pixel refill and read-backs.
 */
#pragma once
#include "D3D11Texture2DDesc.hpp"
#include "foundation/Color.hpp"
#include "foundation/Grid.hpp"
#include "foundation/Uncopyable.hpp"
#include "image/Image.hpp"
#include "platform/ComBase.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	// The Direct3D resources of one texture and its description: the object the texture table stores.
	class Texture_D3D11 : Uncopyable
	{
	public:
		// Empty tags that only select a constructor overload.
		struct DynamicTag
		{
		};
		struct RenderTag
		{
		};
		struct MSRenderTag
		{
		};

		// Largest side of dynamic and render textures.
		static constexpr uint32 MaxSide = 8192;

		// Immutable RGBA texture from an image; with the mip overload, each mip must be exactly
		// the base size halved once per level.
		Texture_D3D11(ID3D11Device* device, const Image& image, TextureDesc desc);
		Texture_D3D11(ID3D11Device* device, const Image& image, const Array<Image>& mipImages, TextureDesc desc);
		// stride is the byte distance between source rows and must cover a full row of format;
		// pixels may be null.
		Texture_D3D11(DynamicTag, ID3D11Device* device, Point size, const void* pixels, uint32 stride,
		              TextureFormat format, TextureDesc desc);
		Texture_D3D11(RenderTag, ID3D11Device* device, Point size, TextureFormat format, TextureDesc desc);
		// Grid and image overloads seed the render target, and the format's pixel size must equal
		// the element size.
		Texture_D3D11(RenderTag, ID3D11Device* device, const Grid<float>& grid, TextureFormat format, TextureDesc desc);
		Texture_D3D11(RenderTag, ID3D11Device* device, const Grid<Float2>& grid, TextureFormat format,
		              TextureDesc desc);
		Texture_D3D11(RenderTag, ID3D11Device* device, const Grid<Float4>& grid, TextureFormat format,
		              TextureDesc desc);
		Texture_D3D11(RenderTag, ID3D11Device* device, const Image& image, TextureFormat format, TextureDesc desc);
		// 4-sample target, drawn through getRTV and sampled through the shader view after
		// resolveMSRT.
		Texture_D3D11(MSRenderTag, ID3D11Device* device, Point size, TextureFormat format, TextureDesc desc);

		// False when any creation step failed; such an object holds partial or no resources.
		[[nodiscard]] bool isInitialized() const noexcept { return m_initialized; }
		[[nodiscard]] const Texture2DDesc& getDesc() const noexcept { return m_desc; }
		[[nodiscard]] TextureType getType() const noexcept { return m_type; }
		// Returns the address of the held view pointer without releasing it, which is the form
		// that calls binding an array of views take.
		[[nodiscard]] ID3D11ShaderResourceView** getSRVPtr() noexcept { return m_shaderResourceView.GetAddressOf(); }
		[[nodiscard]] ID3D11RenderTargetView* getRTV() const noexcept { return m_renderTargetView.Get(); }

		// These return false for non-dynamic textures or a failed staging refill; true does not
		// promise that anything was written.
		bool fill(ID3D11DeviceContext* context, const void* pixels, uint32 stride, bool wait);
		bool fill(ID3D11DeviceContext* context, const ColorF& color, bool wait);
		bool fillRegion(ID3D11DeviceContext* context, const void* pixels, uint32 stride, const Rect& rect, bool wait);
		bool fillRegion(ID3D11DeviceContext* context, const ColorF& color, const Rect& rect);

		void clearRT(ID3D11DeviceContext* context, const ColorF& color);
		void readRT(ID3D11Device* device, ID3D11DeviceContext* context, Grid<float>& grid);
		void readRT(ID3D11Device* device, ID3D11DeviceContext* context, Grid<Float2>& grid);
		void readRT(ID3D11Device* device, ID3D11DeviceContext* context, Grid<Float4>& grid);
		void readRT(ID3D11Device* device, ID3D11DeviceContext* context, Image& image);
		void resolveMSRT(ID3D11DeviceContext* context);

	private:
		// Released last first: views before textures.
		ComPtr<ID3D11Texture2D> m_texture;
		// Set only for the multisampled kind, where m_texture is its single-sample resolve target.
		ComPtr<ID3D11Texture2D> m_multiSampledTexture;
		ComPtr<ID3D11Texture2D> m_stagingTexture; // read-backs of render textures; see fillPartialPixels
		ComPtr<ID3D11RenderTargetView> m_renderTargetView;
		ComPtr<ID3D11ShaderResourceView> m_shaderResourceView;
		// For the multisampled kind this keeps sampleCount 4, so it describes
		// m_multiSampledTexture rather than m_texture.
		Texture2DDesc m_desc;
		TextureType m_type = TextureType::Normal;
		bool m_initialized = false;

		void initNormal(ID3D11Device* device, const Image& image, const Array<Image>& mipImages, TextureDesc desc);
		void initRender(ID3D11Device* device, uint64 width, uint64 height, const void* data, uint32 elementSize,
		                TextureFormat format, TextureDesc desc);

		bool createRTV(ID3D11Device* device, ID3D11Texture2D* texture);
		bool createSRV(ID3D11Device* device, const Texture2DDesc& viewDesc);

		// A dynamic texture's refills go straight into it; fillPartialPixels is the refill whose rows end inside
		// a pixel, through a staging copy.
		void writePixels(ID3D11DeviceContext* context, const void* pixels, uint32 stride, const Rect& clamped);
		void writeColor(ID3D11DeviceContext* context, const ColorF& color, const Rect& clamped);
		bool fillPartialPixels(ID3D11DeviceContext* context, const void* pixels, uint32 stride, bool wait);

		bool ensureReadStaging(ID3D11Device* device);
		template <class T>
		void readGrid(ID3D11Device* device, ID3D11DeviceContext* context, Grid<T>& grid, TextureFormat format,
		              StringView typeName);
		// Copies the texture into `dst`, tightly packed, after the caller has sized it to the texture.
		void readInto(ID3D11DeviceContext* context, void* dst, uint32 elementSize);

		// Keeps the part of a rectangle inside the texture, never with negative width or height.
		[[nodiscard]] Rect clampRect(const Rect& rect) const noexcept;
	};
} // namespace orb
