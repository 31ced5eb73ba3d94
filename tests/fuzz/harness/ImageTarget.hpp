#pragma once
// The image decoders' entry points: one codec, called as the registry calls it (size probe, then decode).
#include "FuzzSupport.hpp"
#include "foundation/ReaderView.hpp"
#include "image/ImageFormatCodecs.hpp"

namespace orb::fuzz
{
	// GIF and PNG may grow an input this size to a full MaxSide x MaxSide picture; more gives nothing new.
	inline constexpr size_t MaxImageInput = size_t{1} << 20;
	inline constexpr int64 MaxProbedPixels = int64{1} << 22;

	template <class Codec> int DecodeImage(const uint8_t* data, const size_t size)
	{
		if (size > MaxImageInput)
		{
			return 0;
		}
		const Codec codec;
		ReaderView reader{data, int64(size)};
		const Point probed = codec.getSize(reader);
		if (reader.getPos() != 0)
		{
			Violated("the size probe moved the reader");
		}
		// A lossless WebP describes 8192 x 8192 pixels in 30 bytes: so large a picture takes seconds to decode by
		// nature and tells nothing about damaged data.
		if (int64(probed.x) * probed.y > MaxProbedPixels)
		{
			return 0;
		}
		const Image image = codec.decode(reader);
		if (!image.isEmpty() && ((image.width() > Image::MaxSide) || (image.height() > Image::MaxSide)))
		{
			Violated("a decoded side exceeds Image::MaxSide");
		}
		return 0;
	}
} // namespace orb::fuzz
