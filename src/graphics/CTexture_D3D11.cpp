/*
 * Implements the Direct3D 11 texture component on top of Texture_D3D11 objects kept in one handle
 * table. init() must run before any create call: it stores the borrowed device and context, probes
 * 4x MSAA support for each texture format and registers a yellow mipmapped null texture. Each
 * create function builds a Texture_D3D11 with the tag and format its kind needs. add() then
 * registers it with a formatted description, or returns NullAssetID if construction failed. The
 * remaining methods look the handle up and forward to the object with the stored device or
 * context.
 */
#include "CTexture_D3D11.hpp"
#include "foundation/Error.hpp"
#include "foundation/Format.hpp"
#include "platform/d3d11/MultisampleSupport.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// Render targets never get mipmaps; sRGB formats select the sRGB variant of the
		// description.
		[[nodiscard]] TextureDesc RenderDesc(const TextureFormat format) noexcept
		{
			return format.isSRGB() ? TextureDesc::UnmippedSRGB : TextureDesc::Unmipped;
		}
	} // namespace

	IOrbakTexture* IOrbakTexture::Create()
	{
		return new CTexture_D3D11();
	}

	CTexture_D3D11::CTexture_D3D11() = default;

	CTexture_D3D11::~CTexture_D3D11()
	{
		LOG_TRACE(U"CTexture_D3D11::~CTexture_D3D11()");
		m_textures.destroy();
	}

	void CTexture_D3D11::init(ID3D11Device* device, ID3D11DeviceContext* context)
	{
		LOG_TRACE(U"CTexture_D3D11::init()");
		m_device = device;
		m_context = context;

		LOG_INFO(U"4x MSAA support:");
		// Index 0 is skipped, so its flag keeps its initial false. A format counts as supported
		// only if the call succeeds and reports at least one quality level.
		for (int32 i = 1; i < detail::TextureFormatCount; ++i)
		{
			const TextureFormat format{static_cast<TextureFormatValue>(i)};
			UINT quality = 0;
			const bool supported = SUCCEEDED(CheckMultisampleQualityLevels(
			                           m_device, static_cast<DXGI_FORMAT>(format.DXGIFormat()), 4, &quality)) &&
			                       (quality > 0);
			m_msaa4Supported[size_t(i)] = supported;
			LOG_DEBUG(Fmt(supported ? U"{} ✔" : U"{} ✘", format.name()));
		}

		const Color yellow{255, 255, 0, 255};
		const Image image{16, yellow};
		Array<Image> mips;
		// Halving from 8 gives mips of 8, 4, 2 and 1 pixels below the 16-pixel base. At side 1 the
		// next division yields 0, which ends the loop.
		for (size_t side = 8; side >= 1; side /= 2)
		{
			mips.push_back(Image{side, yellow});
		}
		auto nullTexture = std::make_unique<Texture_D3D11>(m_device, image, mips, TextureDesc::Mipped);
		// Without a valid null texture the component cannot run, so init throws.
		if (!nullTexture->isInitialized())
		{
			throw EngineError{U"Null Texture initialization failed"};
		}
		m_textures.setNullData(std::move(nullTexture));

		LOG_INFO(U"ℹ️ CTexture_D3D11 initialized");
	}

	void CTexture_D3D11::update() {}

	AssetID CTexture_D3D11::add(std::unique_ptr<Texture_D3D11> texture, const StringView descriptionPattern)
	{
		// A failed object is destroyed with its unique_ptr, and only NullAssetID escapes.
		if (!texture->isInitialized())
		{
			return detail::NullAssetID;
		}
		const Texture2DDesc& d = texture->getDesc();
		// The pattern takes width, height and format name in that order; a 64x32 texture fills {0}
		// with 64 and {1} with 32.
		const String description = Fmt(descriptionPattern, d.size.x, d.size.y, d.format.name());
		return m_textures.add(std::move(texture), description);
	}

	AssetID CTexture_D3D11::create(const Image& image, const TextureDesc desc)
	{
		// An empty image yields NullAssetID before any Direct3D object is made.
		if (image.isEmpty())
		{
			return detail::NullAssetID;
		}
		// "size:" without a blank is how this line has always read.
		return add(std::make_unique<Texture_D3D11>(m_device, image, desc),
		           U"(type: Normal, size:{0}x{1}, format: {2})");
	}

	AssetID CTexture_D3D11::createMipped(const Image& image, const Array<Image>& mipImages, const TextureDesc desc)
	{
		if (image.isEmpty())
		{
			return detail::NullAssetID;
		}
		return add(std::make_unique<Texture_D3D11>(m_device, image, mipImages, desc),
		           U"(type: Normal, size: {0}x{1}, format: {2})");
	}

	AssetID CTexture_D3D11::createDynamic(const Point size, const ColorF& color, const TextureFormat format,
	                                      const TextureDesc desc)
	{
		// Only R8G8B8A8_Unorm gets a colour fill. Other formats are created with no initial pixels
		// and a zero stride, so the colour is not applied to them.
		if (format != TextureFormat::R8G8B8A8_Unorm)
		{
			return createDynamic(size, nullptr, 0, format, desc);
		}
		// Sides outside the texture limits fail in the object; do not build a buffer for them.
		if ((size.x < 1) || (size.y < 1) || (uint32(size.x) > Texture_D3D11::MaxSide) ||
		    (uint32(size.y) > Texture_D3D11::MaxSide))
		{
			return createDynamic(size, nullptr, 0, format, desc);
		}
		// Builds one Color per pixel with a row stride of width × 4 bytes; for 256x128 that is
		// 32768 pixels and a stride of 1024.
		const Array<Color> pixels(size_t(size.x) * size_t(size.y), Color{color});
		return createDynamic(size, pixels.data(), uint32(size.x) * 4, format, desc);
	}

	AssetID CTexture_D3D11::createDynamic(const Point size, const void* pixels, const uint32 stride,
	                                      const TextureFormat format, const TextureDesc desc)
	{
		// Both createDynamic overloads end here, so they share one description pattern.
		return add(
		    std::make_unique<Texture_D3D11>(Texture_D3D11::DynamicTag{}, m_device, size, pixels, stride, format, desc),
		    U"(type: Dynamic, size: {0}x{1}, format: {2})");
	}

	namespace
	{
		constexpr StringView RenderDescription = U"(type: Render, size: {0}x{1}, format: {2})";
	}

	AssetID CTexture_D3D11::createRT(const Grid<Float4>& grid)
	{
		// Each Grid overload fixes the format from its element type: Float4 gives
		// R32G32B32A32_Float, Float2 gives R32G32_Float and float gives R32_Float. The Image
		// overload uses R8G8B8A8_Unorm.
		return add(std::make_unique<Texture_D3D11>(Texture_D3D11::RenderTag{}, m_device, grid,
		                                           TextureFormat::R32G32B32A32_Float, TextureDesc::Unmipped),
		           RenderDescription);
	}

	AssetID CTexture_D3D11::createRT(const Grid<Float2>& grid)
	{
		return add(std::make_unique<Texture_D3D11>(Texture_D3D11::RenderTag{}, m_device, grid,
		                                           TextureFormat::R32G32_Float, TextureDesc::Unmipped),
		           RenderDescription);
	}

	AssetID CTexture_D3D11::createRT(const Grid<float>& grid)
	{
		return add(std::make_unique<Texture_D3D11>(Texture_D3D11::RenderTag{}, m_device, grid, TextureFormat::R32_Float,
		                                           TextureDesc::Unmipped),
		           RenderDescription);
	}

	AssetID CTexture_D3D11::createRT(const Image& image)
	{
		return add(std::make_unique<Texture_D3D11>(Texture_D3D11::RenderTag{}, m_device, image,
		                                           TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped),
		           RenderDescription);
	}

	AssetID CTexture_D3D11::createRT(const Point size, const TextureFormat format)
	{
		return add(
		    std::make_unique<Texture_D3D11>(Texture_D3D11::RenderTag{}, m_device, size, format, RenderDesc(format)),
		    RenderDescription);
	}

	AssetID CTexture_D3D11::createMSRT(const Point size, const TextureFormat format)
	{
		// Unsupported formats are refused here, using the flags filled in init(), before any
		// object is built.
		if (!isMSAA4Supported(format))
		{
			LOG_FAIL(Fmt(U"TextureFormat {} does not support 4x MSAA on this hardware", format.name()));
			return detail::NullAssetID;
		}
		return add(
		    std::make_unique<Texture_D3D11>(Texture_D3D11::MSRenderTag{}, m_device, size, format, RenderDesc(format)),
		    U"(type: MSRender, size: {0}x{1}, format: {2})");
	}

	bool CTexture_D3D11::isMSAA4Supported(const TextureFormat format) const noexcept
	{
		const int32 i = format.index();
		// Out-of-range indices read as unsupported instead of indexing past the array.
		return (0 <= i) && (i < detail::TextureFormatCount) && m_msaa4Supported[size_t(i)];
	}

	void CTexture_D3D11::release(const AssetID handleID)
	{
		m_textures.erase(handleID);
	}

	Point CTexture_D3D11::getSize(const AssetID handleID)
	{
		// This accessor and those below dereference the table lookup directly and forward to the
		// object, passing the device or context stored by init().
		return m_textures[handleID]->getDesc().size;
	}

	TextureDesc CTexture_D3D11::getDesc(const AssetID handleID)
	{
		return m_textures[handleID]->getDesc().desc;
	}

	TextureFormat CTexture_D3D11::getFormat(const AssetID handleID)
	{
		return m_textures[handleID]->getDesc().format;
	}

	void CTexture_D3D11::clearRT(const AssetID handleID, const ColorF& color)
	{
		m_textures[handleID]->clearRT(m_context, color);
	}

	void CTexture_D3D11::readRT(const AssetID handleID, Grid<Float4>& grid)
	{
		m_textures[handleID]->readRT(m_device, m_context, grid);
	}

	void CTexture_D3D11::readRT(const AssetID handleID, Grid<Float2>& grid)
	{
		m_textures[handleID]->readRT(m_device, m_context, grid);
	}

	void CTexture_D3D11::readRT(const AssetID handleID, Grid<float>& grid)
	{
		m_textures[handleID]->readRT(m_device, m_context, grid);
	}

	void CTexture_D3D11::readRT(const AssetID handleID, Image& image)
	{
		m_textures[handleID]->readRT(m_device, m_context, image);
	}

	void CTexture_D3D11::resolveMSRT(const AssetID handleID)
	{
		m_textures[handleID]->resolveMSRT(m_context);
	}

	bool CTexture_D3D11::fill(const AssetID handleID, const void* pixels, const uint32 stride, const bool wait)
	{
		return m_textures[handleID]->fill(m_context, pixels, stride, wait);
	}

	bool CTexture_D3D11::fill(const AssetID handleID, const ColorF& color, const bool wait)
	{
		return m_textures[handleID]->fill(m_context, color, wait);
	}

	bool CTexture_D3D11::fillRegion(const AssetID handleID, const void* pixels, const uint32 stride, const Rect& rect,
	                                const bool wait)
	{
		return m_textures[handleID]->fillRegion(m_context, pixels, stride, rect, wait);
	}

	bool CTexture_D3D11::fillRegion(const AssetID handleID, const ColorF& color, const Rect& rect)
	{
		return m_textures[handleID]->fillRegion(m_context, color, rect);
	}

	ID3D11ShaderResourceView** CTexture_D3D11::getSRVPtr(const AssetID handleID)
	{
		return m_textures[handleID]->getSRVPtr();
	}

	ID3D11RenderTargetView* CTexture_D3D11::getRTV(const AssetID handleID)
	{
		return m_textures[handleID]->getRTV();
	}
} // namespace orb
