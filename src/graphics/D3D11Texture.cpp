/*
 * Creates and drives the Direct3D 11 objects behind one texture of four kinds: immutable images
 * with optional mips, dynamic textures refilled from the CPU, render targets, and 4-sample render
 * targets paired with a single-sample texture they resolve into. Each constructor fills m_desc
 * first, then validates, creates the texture and its views, and sets m_type and m_initialized only
 * when every step succeeded. Any failure logs and returns, leaving the object uninitialized.
 * Dynamic refills go through clampRect, writeColor and writePixels to UpdateSubresource, with a
 * staging copy when rows end inside a pixel. Read-backs copy render textures into a lazily made
 * staging texture.
 */
#include "D3D11Texture.hpp"
#include <algorithm>
#include <cstring>
#include <vector>
#include "foundation/Format.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// Every creation failure goes through here, naming the Direct3D object that failed and
		// printing the HRESULT in hexadecimal.
		void LogCreationFailure(const StringView what, const HRESULT hr)
		{
			LOG_FAIL(
			    Fmt(U"❌ Texture_D3D11::Texture_D3D11() : Failed to create {}. Error code: {:#X}", what, int32{hr}));
		}

		// Both sides must lie in 1..MaxSide. Callers holding a signed Point cast it to uint32
		// first, so a side of -1 becomes 4294967295 and is rejected as well.
		[[nodiscard]] bool IsValidSide(const uint64 width, const uint64 height) noexcept
		{
			return (1 <= width) && (width <= Texture_D3D11::MaxSide) && (1 <= height) &&
			       (height <= Texture_D3D11::MaxSide);
		}

		// Only formats whose pixel is one 32-bit word of four channels can be filled; colour and
		// pixel fills skip every other format.
		[[nodiscard]] bool IsFourByteFourChannel(const TextureFormat format) noexcept
		{
			return (format.pixelSize() == 4) && (format.numChannels() == 4);
		}

		// The 32-bit pattern a colour fill writes for 4-byte, 4-channel formats.
		[[nodiscard]] uint32 EncodePixel(const TextureFormat format, const ColorF& color) noexcept
		{
			// Each channel is clamped to 0..1 and rounded to its bit width: red 0.5 gives 0.5 *
			// 1023 + 0.5 = 512, and alpha has two bits, so 1.0 gives 3 in bits 30 and 31.
			if (format == TextureFormat::R10G10B10A2_Unorm)
			{
				const auto unorm = [](const double v, const double max) {
					return static_cast<uint32>((v <= 0.0) ? 0.0 : (v >= 1.0) ? max : (v * max + 0.5));
				};
				return unorm(color.r, 1023.0) | (unorm(color.g, 1023.0) << 10) | (unorm(color.b, 1023.0) << 20) |
				       (unorm(color.a, 3.0) << 30);
			}
			// Other formats take the first four bytes of the Color conversion, in Color's own
			// memory order.
			const Color c{color};
			uint32 word;
			std::memcpy(&word, &c, sizeof(word));
			return word;
		}

		// Empty mip list for the single-image constructor, which gives a texture with exactly one
		// mip level.
		const Array<Image> NoMipImages;
	} // namespace

	Texture_D3D11::Texture_D3D11(ID3D11Device* device, const Image& image, const TextureDesc desc)
	{
		initNormal(device, image, NoMipImages, desc);
	}

	Texture_D3D11::Texture_D3D11(ID3D11Device* device, const Image& image, const Array<Image>& mipImages,
	                             const TextureDesc desc)
	{
		initNormal(device, image, mipImages, desc);
	}

	void Texture_D3D11::initNormal(ID3D11Device* device, const Image& image, const Array<Image>& mipImages,
	                               const TextureDesc desc)
	{
		// The format is always 8-bit RGBA, sRGB or not according to desc, and mipLevels counts the
		// base image plus each supplied mip. Immutable usage means all pixels must be given now,
		// because the texture can never be written again.
		m_desc = Texture2DDesc{
		    .size = image.size(),
		    .format = IsSRGB(desc) ? TextureFormat::R8G8B8A8_Unorm_SRGB : TextureFormat::R8G8B8A8_Unorm,
		    .desc = desc,
		    .mipLevels = static_cast<uint32>(1 + mipImages.size()),
		    .usage = D3D11_USAGE_IMMUTABLE,
		    .bindFlags = D3D11_BIND_SHADER_RESOURCE,
		};

		Array<D3D11_SUBRESOURCE_DATA> initialData;
		initialData.push_back({image.data(), image.stride(), 0});
		for (uint64 level = 1; const Image& mip : mipImages)
		{
			// Direct3D reads each level by its own size, so a mip image of any other size would be over-read.
			const auto side = [level](const uint32 v) { return (level < 32) ? std::max(1u, v >> level) : 1u; };
			// Level n expects each side shifted right by n and never below 1: for a 100 x 60 base,
			// level 1 is 50 x 30, level 2 is 25 x 15 and level 7 is 1 x 1. The level < 32 guard
			// keeps the shift within uint32's width.
			const uint32 w = side(image.width()), h = side(image.height());
			if ((mip.width() != w) || (mip.height() != h))
			{
				// A single mismatched level fails the whole texture; nothing has been created yet,
				// so the object just stays uninitialized.
				LogCreationFailure(U"Texture2D", E_INVALIDARG);
				return;
			}
			initialData.push_back({mip.data(), mip.stride(), 0});
			++level;
		}

		const D3D11_TEXTURE2D_DESC d3dDesc = m_desc.makeD3D11Desc();
		// One subresource per level, base first, in the same order and count as mipLevels.
		if (const HRESULT hr = device->CreateTexture2D(&d3dDesc, initialData.data(), m_texture.GetAddressOf());
		    FAILED(hr))
		{
			LogCreationFailure(U"Texture2D", hr);
			return;
		}
		if (!createSRV(device, m_desc))
		{
			return;
		}
		// Only here does the texture become usable; every early return above leaves m_initialized
		// false.
		m_type = TextureType::Normal;
		m_initialized = true;
	}

	Texture_D3D11::Texture_D3D11(DynamicTag, ID3D11Device* device, const Point size, const void* pixels,
	                             const uint32 stride, const TextureFormat format, const TextureDesc desc)
	{
		// m_desc is filled before any check, so getDesc reports the requested size and format even
		// when creation fails.
		m_desc = Texture2DDesc{
		    .size = size,
		    .format = format,
		    .desc = desc,
		    .usage = D3D11_USAGE_DEFAULT,
		    .bindFlags = D3D11_BIND_SHADER_RESOURCE,
		};
		if (!IsValidSide(static_cast<uint32>(size.x), static_cast<uint32>(size.y)))
		{
			return;
		}
		// Direct3D reads a full row of the format from every stride; a shorter stride would read past the pixels.
		if (pixels && (stride < m_desc.rowPitch()))
		{
			LogCreationFailure(U"Texture2D (D3D11_USAGE_DEFAULT)", E_INVALIDARG);
			return;
		}

		// Refills write the texture directly (UpdateSubresource), so it needs no staging copy of its pixels.
		const D3D11_SUBRESOURCE_DATA initialData{pixels, stride, 0};
		const D3D11_TEXTURE2D_DESC d3dDesc = m_desc.makeD3D11Desc();
		// With null pixels no initial data is passed, and the stride is not checked or used.
		if (const HRESULT hr =
		        device->CreateTexture2D(&d3dDesc, pixels ? &initialData : nullptr, m_texture.GetAddressOf());
		    FAILED(hr))
		{
			LogCreationFailure(U"Texture2D (D3D11_USAGE_DEFAULT)", hr);
			return;
		}
		if (!createSRV(device, m_desc))
		{
			return;
		}
		m_type = TextureType::Dynamic;
		m_initialized = true;
	}

	Texture_D3D11::Texture_D3D11(RenderTag, ID3D11Device* device, const Point size, const TextureFormat format,
	                             const TextureDesc desc)
	{
		initRender(device, static_cast<uint32>(size.x), static_cast<uint32>(size.y), nullptr, 0, format, desc);
	}

	Texture_D3D11::Texture_D3D11(RenderTag, ID3D11Device* device, const Grid<float>& grid, const TextureFormat format,
	                             const TextureDesc desc)
	{
		// Grid and image overloads pass their element size so initRender can check it against the
		// format's pixel size.
		initRender(device, grid.width(), grid.height(), grid.data(), sizeof(float), format, desc);
	}

	Texture_D3D11::Texture_D3D11(RenderTag, ID3D11Device* device, const Grid<Float2>& grid, const TextureFormat format,
	                             const TextureDesc desc)
	{
		initRender(device, grid.width(), grid.height(), grid.data(), sizeof(Float2), format, desc);
	}

	Texture_D3D11::Texture_D3D11(RenderTag, ID3D11Device* device, const Grid<Float4>& grid, const TextureFormat format,
	                             const TextureDesc desc)
	{
		initRender(device, grid.width(), grid.height(), grid.data(), sizeof(Float4), format, desc);
	}

	Texture_D3D11::Texture_D3D11(RenderTag, ID3D11Device* device, const Image& image, const TextureFormat format,
	                             const TextureDesc desc)
	{
		initRender(device, image.width(), image.height(), image.data(), sizeof(Color), format, desc);
	}

	void Texture_D3D11::initRender(ID3D11Device* device, const uint64 width, const uint64 height, const void* data,
	                               const uint32 elementSize, const TextureFormat format, const TextureDesc desc)
	{
		// Sides are capped at INT32_MAX for the stored Point so an oversize grid doesn't wrap
		// negative; IsValidSide below still judges the uncapped 64-bit values.
		m_desc = Texture2DDesc{
		    .size = Point{static_cast<int32>(std::min<uint64>(width, INT32_MAX)),
		                  static_cast<int32>(std::min<uint64>(height, INT32_MAX))},
		    .format = format,
		    .desc = desc,
		    .usage = D3D11_USAGE_DEFAULT,
		    .bindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET,
		};
		if (!IsValidSide(width, height))
		{
			return;
		}
		// The content's rows must be exactly as wide as the format's rows.
		if (data && (elementSize != format.pixelSize()))
		{
			LogCreationFailure(U"Texture2D", E_INVALIDARG);
			return;
		}

		// Source rows are tightly packed, so the pitch is width times element size: a 256-wide
		// Grid<float> gives 256 * 4 = 1024 bytes.
		const D3D11_SUBRESOURCE_DATA initialData{data, static_cast<UINT>(width) * elementSize, 0};
		const D3D11_TEXTURE2D_DESC d3dDesc = m_desc.makeD3D11Desc();
		if (const HRESULT hr =
		        device->CreateTexture2D(&d3dDesc, data ? &initialData : nullptr, m_texture.GetAddressOf());
		    FAILED(hr))
		{
			LogCreationFailure(U"Texture2D", hr);
			return;
		}
		// The render view is made first. If either view fails, the texture stays uninitialized
		// while the objects already created remain held by their ComPtrs.
		if (!createRTV(device, m_texture.Get()) || !createSRV(device, m_desc))
		{
			return;
		}
		m_type = TextureType::Render;
		m_initialized = true;
	}

	Texture_D3D11::Texture_D3D11(MSRenderTag, ID3D11Device* device, const Point size, const TextureFormat format,
	                             const TextureDesc desc)
	{
		// sampleCount 4 here describes the multisampled texture, and m_desc keeps that value even
		// though m_texture below is single-sampled.
		m_desc = Texture2DDesc{
		    .size = size,
		    .format = format,
		    .desc = desc,
		    .sampleCount = 4,
		    .usage = D3D11_USAGE_DEFAULT,
		    .bindFlags = D3D11_BIND_RENDER_TARGET,
		};
		if (!IsValidSide(static_cast<uint32>(size.x), static_cast<uint32>(size.y)))
		{
			return;
		}

		// This texture is bound only as a render target, so it gets a view for drawing and no
		// shader view.
		const D3D11_TEXTURE2D_DESC msDesc = m_desc.makeD3D11Desc();
		if (const HRESULT hr = device->CreateTexture2D(&msDesc, nullptr, m_multiSampledTexture.GetAddressOf());
		    FAILED(hr))
		{
			LogCreationFailure(U"Texture2D", hr);
			return;
		}
		if (!createRTV(device, m_multiSampledTexture.Get()))
		{
			return;
		}

		// The resolve target copies the description with one sample and shader-resource binding
		// only; resolveMSRT copies into it, and its view is what shaders sample.
		Texture2DDesc resolveDesc = m_desc;
		resolveDesc.sampleCount = 1;
		resolveDesc.bindFlags = D3D11_BIND_SHADER_RESOURCE;
		const D3D11_TEXTURE2D_DESC d3dDesc = resolveDesc.makeD3D11Desc();
		if (const HRESULT hr = device->CreateTexture2D(&d3dDesc, nullptr, m_texture.GetAddressOf()); FAILED(hr))
		{
			LogCreationFailure(U"Texture2D", hr);
			return;
		}
		// createSRV receives resolveDesc, so the view is a plain 2D view matching the
		// single-sample m_texture.
		if (!createSRV(device, resolveDesc))
		{
			return;
		}
		m_type = TextureType::MSRender;
		m_initialized = true;
	}

	// Views whichever texture it is given, because the multisampled kind draws into
	// m_multiSampledTexture. The view description always comes from m_desc, so its sample count
	// picks a plain or multisampled view.
	bool Texture_D3D11::createRTV(ID3D11Device* device, ID3D11Texture2D* texture)
	{
		const D3D11_RENDER_TARGET_VIEW_DESC d = m_desc.makeRTVDesc();
		if (const HRESULT hr = device->CreateRenderTargetView(texture, &d, m_renderTargetView.GetAddressOf());
		    FAILED(hr))
		{
			LogCreationFailure(U"RenderTargetView", hr);
			return false;
		}
		return true;
	}

	// Always views m_texture; the description is a parameter so the multisampled kind can describe
	// its single-sample resolve texture.
	bool Texture_D3D11::createSRV(ID3D11Device* device, const Texture2DDesc& viewDesc)
	{
		const D3D11_SHADER_RESOURCE_VIEW_DESC d = viewDesc.makeSRVDesc();
		if (const HRESULT hr =
		        device->CreateShaderResourceView(m_texture.Get(), &d, m_shaderResourceView.GetAddressOf());
		    FAILED(hr))
		{
			LogCreationFailure(U"ShaderResourceView", hr);
			return false;
		}
		return true;
	}

	// Clamps both edges into the texture and derives width and height from them, so the result
	// always lies inside it. For a 100-wide texture, x = -10, w = 30 gives x 0, w 20; x = 90, w =
	// INT32_MAX gives w 10; x = 150 gives x 100, w 0; a negative w gives w 0.
	Rect Texture_D3D11::clampRect(const Rect& rect) const noexcept
	{
		// 64-bit sums so that x + w cannot overflow.
		const auto clampTo = [](const int64 v, const int32 max)
		{ return static_cast<int32>(std::clamp<int64>(v, 0, max)); };
		const int32 left = clampTo(rect.x, m_desc.size.x), right = clampTo(int64{rect.x} + rect.w, m_desc.size.x);
		const int32 top = clampTo(rect.y, m_desc.size.y), bottom = clampTo(int64{rect.y} + rect.h, m_desc.size.y);
		return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
	}

	void Texture_D3D11::writeColor(ID3D11DeviceContext* context, const ColorF& color, const Rect& clamped)
	{
		// Unsupported formats and empty regions return without writing.
		if (!IsFourByteFourChannel(m_desc.format) || (clamped.w == 0) || (clamped.h == 0))
		{
			return;
		}
		// Band by band from one small buffer of the colour, rather than a buffer of the whole region (64 MiB for
		// 4096 x 4096): the buffer stays below the allocator's mapping threshold, so no fill takes fresh pages.
		constexpr size_t BandWords = 16 * 1024;
		// Rows per band are 16384 / width, kept within 1..height. A 4096-wide region takes 4 rows
		// per band, so 4096 rows need 1024 uploads, while a 100 x 50 region fits in one band of 50
		// rows.
		const int32 bandRows = int32(std::clamp<size_t>(BandWords / size_t(clamped.w), 1, size_t(clamped.h)));
		const std::vector<uint32> band(size_t(clamped.w) * size_t(bandRows), EncodePixel(m_desc.format, color));
		for (int32 y = clamped.y; y < clamped.y + clamped.h; y += bandRows)
		{
			// The last band may be shorter: 10 rows at 4 per band give bands of 4, 4 and 2.
			const int32 rows = std::min(bandRows, clamped.y + clamped.h - y);
			// Every band reuses the same buffer, whose stride is one region row of 4-byte pixels.
			writePixels(context, band.data(), uint32(clamped.w) * 4, Rect{clamped.x, y, clamped.w, rows});
		}
	}

	void Texture_D3D11::writePixels(ID3D11DeviceContext* context, const void* pixels, const uint32 stride,
	                                const Rect& clamped)
	{
		// The box is right- and bottom-exclusive on mip 0, so clamped must already lie inside the
		// texture; callers pass clampRect output or the full size.
		const D3D11_BOX box{static_cast<UINT>(clamped.x),
		                    static_cast<UINT>(clamped.y),
		                    0,
		                    static_cast<UINT>(clamped.x + clamped.w),
		                    static_cast<UINT>(clamped.y + clamped.h),
		                    1};
		// UpdateSubresource reads the box's rows from pixels, each stride bytes after the previous
		// one.
		context->UpdateSubresource(m_texture.Get(), 0, &box, pixels, stride, 0);
	}

	bool Texture_D3D11::fill(ID3D11DeviceContext* context, const void* pixels, const uint32 stride, const bool wait)
	{
		// Only dynamic textures accept refills. False means the type is wrong, while true below
		// may still mean that nothing was written.
		if (m_type != TextureType::Dynamic)
		{
			return false;
		}
		if (!pixels || !IsFourByteFourChannel(m_desc.format))
		{
			return true; // nothing to write: the texture keeps its pixels
		}
		// Each row takes min(stride, row) bytes; the rest of a shorter row keeps its old bytes.
		const uint32 rowBytes = std::min(stride, m_desc.rowPitch());
		// If rowPitch() is 40 (ten 4-byte pixels), stride 28 writes 7 pixels and leaves columns 7
		// to 9 unchanged, stride 30 ends inside pixel 7 and takes the staging path, and stride 64
		// writes all 10 pixels, stepping 64 bytes per source row.
		if (rowBytes % 4 != 0)
		{
			return fillPartialPixels(context, pixels, stride, wait);
		}
		// A zero stride writes nothing and still reports success; the wait flag matters only on
		// the staging path.
		if (rowBytes != 0)
		{
			writePixels(context, pixels, stride, Rect{0, 0, int32(rowBytes / 4), m_desc.size.y});
		}
		return true;
	}

	bool Texture_D3D11::fillPartialPixels(ID3D11DeviceContext* context, const void* pixels, const uint32 stride,
	                                      const bool wait)
	{
		// A row that ends inside a pixel keeps that pixel's other bytes, which only the texture holds: a staging
		// copy of the texture (made on first need) takes the rows and goes back whole.
		if (!m_stagingTexture)
		{
			// The staging texture is built from the texture's own description with CPU write
			// access, so CopyResource between the two has matching size and format.
			ComPtr<ID3D11Device> device;
			context->GetDevice(device.GetAddressOf());
			D3D11_TEXTURE2D_DESC d = m_desc.makeD3D11Desc();
			d.Usage = D3D11_USAGE_STAGING;
			d.BindFlags = 0;
			d.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
			if (!device || FAILED(device->CreateTexture2D(&d, nullptr, m_stagingTexture.GetAddressOf())))
			{
				return false;
			}
		}
		// Copying the texture in first preserves the bytes that the source rows don't reach.
		context->CopyResource(m_stagingTexture.Get(), m_texture.Get());
		D3D11_MAPPED_SUBRESOURCE mapped{};
		// With wait false, Map fails instead of blocking while the GPU still uses the staging
		// texture, and the fill reports false.
		if (FAILED(context->Map(m_stagingTexture.Get(), 0, D3D11_MAP_WRITE, wait ? 0 : D3D11_MAP_FLAG_DO_NOT_WAIT,
		                        &mapped)) ||
		    !mapped.pData)
		{
			return false;
		}
		// The mapped rows must hold at least a full texture row; otherwise the fill unmaps and
		// reports false.
		if (mapped.RowPitch < m_desc.rowPitch())
		{
			context->Unmap(m_stagingTexture.Get(), 0);
			return false;
		}
		const auto* src = static_cast<const uint8*>(pixels);
		auto* dst = static_cast<uint8*>(mapped.pData);
		for (size_t y = 0; y < size_t(m_desc.size.y); ++y)
		{
			// This path runs only when stride is below the texture's row, so each row receives
			// stride bytes and keeps the rest of its old content.
			std::memcpy(dst + y * mapped.RowPitch, src + y * stride, std::min(stride, mapped.RowPitch));
		}
		context->Unmap(m_stagingTexture.Get(), 0);
		// The whole staging texture goes back, untouched bytes included, so the net effect is a
		// partial write.
		context->CopyResource(m_texture.Get(), m_stagingTexture.Get());
		return true;
	}

	// Fills the whole texture with one colour. The wait flag is ignored, and an unsupported format
	// writes nothing but still returns true.
	bool Texture_D3D11::fill(ID3D11DeviceContext* context, const ColorF& color, const bool)
	{
		if (m_type != TextureType::Dynamic)
		{
			return false;
		}
		writeColor(context, color, Rect{0, 0, m_desc.size.x, m_desc.size.y});
		return true;
	}

	// The rectangle is clamped first, so parts outside the texture are dropped and a rectangle
	// entirely outside writes nothing.
	bool Texture_D3D11::fillRegion(ID3D11DeviceContext* context, const ColorF& color, const Rect& rect)
	{
		if (m_type != TextureType::Dynamic)
		{
			return false;
		}
		writeColor(context, color, clampRect(rect));
		return true;
	}

	bool Texture_D3D11::fillRegion(ID3D11DeviceContext* context, const void* pixels, const uint32 stride,
	                               const Rect& rect, const bool)
	{
		if (m_type != TextureType::Dynamic)
		{
			return false;
		}
		// Offset example: rect (10, 5, 20, 8) with stride 400 starts 5 * 400 + 10 * 4 = 2040 bytes
		// into pixels. The offset uses the clamped rectangle, so a rectangle starting at negative
		// x reads from source column 0.
		const Rect r = clampRect(rect);
		if ((r.w != 0) && (r.h != 0) && pixels && IsFourByteFourChannel(m_desc.format))
		{
			// The source is the texture's full-size picture: the rectangle's pixels sit at the same place.
			writePixels(context, static_cast<const uint8*>(pixels) + size_t(r.y) * stride + size_t(r.x) * 4, stride, r);
		}
		return true;
	}

	void Texture_D3D11::clearRT(ID3D11DeviceContext* context, const ColorF& color)
	{
		// Only render kinds have a render target view. For the multisampled kind the clear reaches
		// the multisampled texture, and m_texture shows it only after resolveMSRT.
		if ((m_type != TextureType::Render) && (m_type != TextureType::MSRender))
		{
			return;
		}
		// sRGB targets store linear light; the view encodes on write.
		const ColorF c = m_desc.isSRGB() ? color.gamma(0.45454545454545453) : color;
		const FLOAT values[4] = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
		                         static_cast<float>(c.a)};
		context->ClearRenderTargetView(m_renderTargetView.Get(), values);
	}

	bool Texture_D3D11::ensureReadStaging(ID3D11Device* device)
	{
		// Made once and reused by every later read-back of this texture.
		if (m_stagingTexture)
		{
			return true;
		}
		// Built from explicit fields rather than makeD3D11Desc, so it has one mip and one sample
		// even for the multisampled kind, matching m_texture as CopyResource requires.
		const D3D11_TEXTURE2D_DESC d{
		    .Width = static_cast<UINT>(m_desc.size.x),
		    .Height = static_cast<UINT>(m_desc.size.y),
		    .MipLevels = 1,
		    .ArraySize = 1,
		    .Format = static_cast<DXGI_FORMAT>(m_desc.format.DXGIFormat()),
		    .SampleDesc = {1, 0},
		    .Usage = D3D11_USAGE_STAGING,
		    .BindFlags = 0,
		    .CPUAccessFlags = D3D11_CPU_ACCESS_READ,
		    .MiscFlags = 0,
		};
		return SUCCEEDED(device->CreateTexture2D(&d, nullptr, m_stagingTexture.GetAddressOf()));
	}

	void Texture_D3D11::readInto(ID3D11DeviceContext* context, void* dst, const uint32 elementSize)
	{
		D3D11_MAPPED_SUBRESOURCE mapped{};
		// Map with no flags waits until the copy queued before it has finished. On failure dst
		// keeps whatever the caller put there.
		if (FAILED(context->Map(m_stagingTexture.Get(), 0, D3D11_MAP_READ, 0, &mapped)) || !mapped.pData)
		{
			return;
		}
		const size_t rowBytes = size_t(m_desc.size.x) * elementSize, height = size_t(m_desc.size.y);
		// Fast path when the driver's rows are tightly packed. Otherwise the copy goes row by row:
		// a 100-wide R32_Float texture has 400-byte rows, and with a padded pitch of 512 each row
		// skips 112 bytes.
		if (mapped.RowPitch == rowBytes)
		{
			std::memcpy(dst, mapped.pData, rowBytes * height);
		}
		else
		{
			for (size_t y = 0; y < height; ++y)
			{
				std::memcpy(static_cast<uint8*>(dst) + y * rowBytes,
				            static_cast<const uint8*>(mapped.pData) + y * mapped.RowPitch, rowBytes);
			}
		}
		context->Unmap(m_stagingTexture.Get(), 0);
	}

	namespace
	{
		// Non-render textures are refused silently; a render texture in a format outside accepted
		// is refused with a log naming the destination type.
		[[nodiscard]] bool PrepareRead(const TextureType type, const TextureFormat actual,
		                               std::initializer_list<TextureFormat> accepted, const StringView typeName)
		{
			if ((type != TextureType::Render) && (type != TextureType::MSRender))
			{
				return false;
			}
			if (std::find(accepted.begin(), accepted.end(), actual) == accepted.end())
			{
				LOG_FAIL(Fmt(U"Texture_D3D11::readRT(): {} is not supported in this format", typeName));
				return false;
			}
			return true;
		}

		// Reallocates, filled with T{}, only when the size differs; otherwise the old contents
		// remain until readInto overwrites them, or stay if Map fails.
		template <class T> void SizeGrid(Grid<T>& grid, const Point size)
		{
			if ((grid.width() != uint64(size.x)) || (grid.height() != uint64(size.y)))
			{
				grid.assign(uint64(size.x), uint64(size.y), T{});
			}
		}
	} // namespace

	template <class T>
	void Texture_D3D11::readGrid(ID3D11Device* device, ID3D11DeviceContext* context, Grid<T>& grid,
	                             const TextureFormat format, const StringView typeName)
	{
		// Short-circuit order matters: the staging texture is created only for a render texture of
		// the right format.
		if (!PrepareRead(m_type, m_desc.format, {format}, typeName) || !ensureReadStaging(device))
		{
			return;
		}
		// For the multisampled kind this copies m_texture, so it returns the result of the last
		// resolveMSRT.
		context->CopyResource(m_stagingTexture.Get(), m_texture.Get());
		SizeGrid(grid, m_desc.size);
		readInto(context, grid.data(), sizeof(T));
	}

	void Texture_D3D11::readRT(ID3D11Device* device, ID3D11DeviceContext* context, Grid<float>& grid)
	{
		// Each Grid type accepts exactly one float format.
		readGrid(device, context, grid, TextureFormat::R32_Float, U"Grid<float>");
	}

	void Texture_D3D11::readRT(ID3D11Device* device, ID3D11DeviceContext* context, Grid<Float2>& grid)
	{
		readGrid(device, context, grid, TextureFormat::R32G32_Float, U"Grid<Float2>");
	}

	void Texture_D3D11::readRT(ID3D11Device* device, ID3D11DeviceContext* context, Grid<Float4>& grid)
	{
		readGrid(device, context, grid, TextureFormat::R32G32B32A32_Float, U"Grid<Float4>");
	}

	void Texture_D3D11::readRT(ID3D11Device* device, ID3D11DeviceContext* context, Image& image)
	{
		// Images accept both 8-bit RGBA formats, and the bytes are copied as stored, so an sRGB
		// texture comes back sRGB-encoded.
		if (!PrepareRead(m_type, m_desc.format, {TextureFormat::R8G8B8A8_Unorm, TextureFormat::R8G8B8A8_Unorm_SRGB},
		                 U"Image") ||
		    !ensureReadStaging(device))
		{
			return;
		}
		context->CopyResource(m_stagingTexture.Get(), m_texture.Get());
		image.resize(size_t(m_desc.size.x), size_t(m_desc.size.y));
		readInto(context, image.data(), sizeof(Color));
	}

	void Texture_D3D11::resolveMSRT(ID3D11DeviceContext* context)
	{
		if (m_type != TextureType::MSRender)
		{
			return;
		}
		// Resolves the multisampled texture's single subresource into m_texture in the
		// description's format. Call it after drawing and before sampling the shader view or
		// reading back.
		context->ResolveSubresource(m_texture.Get(), 0, m_multiSampledTexture.Get(), 0,
		                            static_cast<DXGI_FORMAT>(m_desc.format.DXGIFormat()));
	}
} // namespace orb
