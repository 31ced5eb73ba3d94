/*
 * Helpers for the image codec tests: they move bytes between plain vectors and the engine's
 * ByteArray and MemoryWriter, run a codec's encode or decode on them, build a test picture and
 * measure how far two pictures differ. AllCodecs and Registry hand out long-lived codec instances
 * and one format registry initialised on first use.
 */
#pragma once
#include <cstring>
#include <initializer_list>
#include <vector>
#include "foundation/ByteArray.hpp"
#include "foundation/MemoryWriter.hpp"
#include "image/CImageFormat.hpp"
#include "image/Image.hpp"
#include "image/ImageFormatCodecs.hpp"

namespace orb::test
{
	using Bytes = std::vector<uint8>;

	inline ByteArray ReaderOf(const Bytes& bytes)
	{
		return ByteArray(Array<uint8>(bytes.begin(), bytes.end()));
	}

	inline Bytes BytesOf(const ByteArray& array)
	{
		return Bytes(array.data(), array.data() + array.size());
	}

	template <class Encode> Bytes EncodeWith(Encode&& encode)
	{
		MemoryWriter writer;
		// A failed encode gives an empty vector, whatever the writer already holds.
		if (!encode(writer))
		{
			return {};
		}
		return BytesOf(writer.takeBytes());
	}

	inline Bytes Encode(const IImageFormat& codec, const Image& image)
	{
		return EncodeWith([&](IWriter& w) { return codec.encode(image, w); });
	}

	inline Image Decode(const IImageFormat& codec, const Bytes& bytes)
	{
		ByteArray reader = ReaderOf(bytes);
		return codec.decode(reader);
	}

	// A picture with distinct values in every channel, alpha included.
	inline Image Gradient(uint32 w, uint32 h)
	{
		Image image(w, h);
		for (uint32 y = 0; y < h; ++y)
		{
			for (uint32 x = 0; x < w; ++x)
			{
				// Red and green run 0..255 across the width and height; max(.., 1) keeps a
				// one-pixel side from dividing by zero, so w = 1 gives red 0. Alpha stays in
				// 128..255.
				image(x, y) =
				    Color{static_cast<uint8>(x * 255 / std::max(w - 1, 1u)),
				          static_cast<uint8>(y * 255 / std::max(h - 1, 1u)),
				          static_cast<uint8>((x * 7 + y * 13) & 0xFF), static_cast<uint8>(255 - ((x + y) & 0x7F))};
			}
		}
		return image;
	}

	inline int MaxChannelDifference(const Image& a, const Image& b, bool withAlpha = true)
	{
		int worst = 0;
		// Counts a's pixels, so b must have at least as many.
		for (size_t i = 0; i < a.num_pixels(); ++i)
		{
			const Color p = a.data()[i], q = b.data()[i];
			worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
			                  withAlpha ? std::abs(p.a - q.a) : 0});
		}
		return worst;
	}

	// One instance of every codec, in registration order.
	inline const std::initializer_list<const IImageFormat*>& AllCodecs()
	{
		static const ImageFormat_BMP bmp;
		static const ImageFormat_PNG png;
		static const ImageFormat_JPEG jpeg;
		static const ImageFormat_GIF gif;
		static const ImageFormat_PPM ppm;
		static const ImageFormat_TGA tga;
		static const ImageFormat_WebP webp;
		static const std::initializer_list<const IImageFormat*> codecs{&bmp, &png, &jpeg, &gif, &ppm, &tga, &webp};
		return codecs;
	}

	// A registry outside any engine context (its log lines go nowhere), initialised once.
	inline const CImageFormat& Registry()
	{
		static CImageFormat registry;
		// The static initialiser of this flag runs init() once, on the first call.
		static const bool initialised = (registry.init(), true);
		(void)initialised;
		return registry;
	}
} // namespace orb::test
