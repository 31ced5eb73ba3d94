/*
 * Declares the Direct3D 11 texture component. It holds one handle table of Texture_D3D11 objects,
 * the borrowed device and context, and a per-format record of 4x MSAA support. Besides the public
 * texture interface, it exposes shader-resource and render-target views by handle and the MSAA
 * query checked before multisampled targets are made.
 */
#pragma once
#include <array>
#include "D3D11Texture.hpp"
#include "IOrbakTexture.hpp"
#include "runtime/AssetHandle.hpp"

namespace orb
{
	class CTexture_D3D11 final : public IOrbakTexture
	{
	public:
		CTexture_D3D11();
		~CTexture_D3D11() override;

		// Given the device by the graphics component's init; builds the null texture.
		void init(ID3D11Device* device, ID3D11DeviceContext* context);

		void update() override;

		AssetID create(const Image& image, TextureDesc desc) override;
		AssetID createMipped(const Image& image, const Array<Image>& mipImages, TextureDesc desc) override;
		AssetID createDynamic(Point size, const ColorF& color, TextureFormat format, TextureDesc desc) override;
		AssetID createDynamic(Point size, const void* pixels, uint32 stride, TextureFormat format,
		                      TextureDesc desc) override;
		AssetID createRT(const Grid<Float4>& grid) override;
		AssetID createRT(const Grid<Float2>& grid) override;
		AssetID createRT(const Grid<float>& grid) override;
		AssetID createRT(const Image& image) override;
		// Unlike the Grid and Image overloads, this one lets the caller choose the format; sRGB
		// formats get the sRGB unmipped description.
		AssetID createRT(Point size, TextureFormat format) override;
		// Logs and returns NullAssetID when 4x MSAA is unsupported for the format.
		AssetID createMSRT(Point size, TextureFormat format) override;

		void release(AssetID handleID) override;

		Point getSize(AssetID handleID) override;
		TextureDesc getDesc(AssetID handleID) override;
		TextureFormat getFormat(AssetID handleID) override;

		void clearRT(AssetID handleID, const ColorF& color) override;
		void readRT(AssetID handleID, Grid<Float4>& grid) override;
		void readRT(AssetID handleID, Grid<Float2>& grid) override;
		void readRT(AssetID handleID, Grid<float>& grid) override;
		void readRT(AssetID handleID, Image& image) override;
		void resolveMSRT(AssetID handleID) override;

		bool fill(AssetID handleID, const void* pixels, uint32 stride, bool wait) override;
		bool fill(AssetID handleID, const ColorF& color, bool wait) override;
		bool fillRegion(AssetID handleID, const void* pixels, uint32 stride, const Rect& rect, bool wait) override;
		bool fillRegion(AssetID handleID, const ColorF& color, const Rect& rect) override;

		// For the 2D renderer's flush.
		[[nodiscard]] ID3D11ShaderResourceView** getSRVPtr(AssetID handleID);
		[[nodiscard]] ID3D11RenderTargetView* getRTV(AssetID handleID);

		// Reads the flags probed in init(); indices outside the table count as unsupported.
		[[nodiscard]] bool isMSAA4Supported(TextureFormat format) const noexcept;

	private:
		// Borrowed from the graphics component and not released here.
		ID3D11Device* m_device = nullptr;
		ID3D11DeviceContext* m_context = nullptr;
		// Owns every texture object; the destructor destroys it explicitly.
		AssetHandleManager<Texture_D3D11> m_textures{U"Texture"};
		// Indexed by TextureFormat::index() and filled by init(), which never probes index 0, so
		// that flag stays false.
		std::array<bool, detail::TextureFormatCount> m_msaa4Supported{};

		// Hands an initialized object to the table with its description text; 0 otherwise.
		AssetID add(std::unique_ptr<Texture_D3D11> texture, StringView descriptionPattern);
	};
} // namespace orb
