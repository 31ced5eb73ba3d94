/*
 * Encodes and decodes WebP through libwebp. getSize asks WebPGetInfo for the dimensions from
 * peeked bytes. decode reads the rest of the stream into memory, checks the size from the
 * bitstream header and then decodes to RGBA. encode imports the image's RGBA rows into a
 * WebPPicture and streams the encoder's output through WriteData into the given IWriter.
 */
#include "image/ImageFormatCodecs.hpp"
#include "image/ImageCodecUtil.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"
#include <webp/decode.h>
#include <webp/encode.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace orb
{
	namespace
	{
		// This is the output callback for WebPEncode. custom_ptr carries the IWriter set in
		// encode, and returning 0 on a short write makes the encoder stop with a failure.
		int WriteData(const uint8_t* data, size_t size, const WebPPicture* picture)
		{
			auto* writer = static_cast<IWriter*>(picture->custom_ptr);
			return writer->write(data, static_cast<int64>(size)) == static_cast<int64>(size);
		}

		void ApplyMethod(WebPConfig& config, WebPMethod method)
		{
			// This runs after the preset, so its method and pass values win over the preset's.
			// Fast sets only the method and keeps the preset's pass count.
			switch (method)
			{
			case WebPMethod::Fast:
				config.method = 0;
				break;
			case WebPMethod::Default:
				config.method = 4;
				config.pass = 1;
				break;
			case WebPMethod::Quality:
				config.method = 6;
				config.pass = 2;
				break;
			case WebPMethod::MostQuality:
				config.method = 6;
				config.pass = 10;
				config.alpha_filtering = 2;
				break;
			}
		}
	} // namespace

	const Array<String>& ImageFormat_WebP::possibleExtensions() const
	{
		static const Array<String> extensions{U"webp"};
		return extensions;
	}

	bool ImageFormat_WebP::isHeader(const uint8 (&bytes)[HeaderSize]) const
	{
		// Bytes 4 to 7 hold the RIFF chunk size and are not checked.
		return (std::memcmp(bytes, "RIFF", 4) == 0) && (std::memcmp(bytes + 8, "WEBP", 4) == 0);
	}

	Point ImageFormat_WebP::getSize(IReader& reader) const
	{
		uint8 b[1024];
		int width = 0, height = 0;
		const int64 first = reader.peek(b, 32);
		if ((first > 0) && WebPGetInfo(b, static_cast<size_t>(first), &width, &height))
		{
			return detail::ProbedSize(width, height);
		}
		// When the first 32 bytes don't let WebPGetInfo read the dimensions, it is tried again
		// with up to 1024 bytes peeked from the same position.
		const int64 more = reader.peek(b, sizeof(b));
		if ((more > 0) && WebPGetInfo(b, static_cast<size_t>(more), &width, &height))
		{
			return detail::ProbedSize(width, height);
		}
		return Point{0, 0};
	}

	Image ImageFormat_WebP::decode(IReader& reader) const
	{
		WebPDecoderConfig config;
		if (!WebPInitDecoderConfig(&config))
		{
			return Image{};
		}
		config.output.colorspace = MODE_RGBA;
		config.options.use_threads = 1;

		const int64 size = reader.size() - reader.getPos();
		if (size <= 0)
		{
			return Image{};
		}
		const auto data = std::make_unique_for_overwrite<uint8[]>(static_cast<size_t>(size));
		if (reader.read(data.get(), size) != size)
		{
			return Image{};
		}

		// The size is checked from the bitstream's header before the decoder allocates its output.
		if ((WebPGetFeatures(data.get(), static_cast<size_t>(size), &config.input) != VP8_STATUS_OK) ||
		    !detail::IsDecodableSize(config.input.width, config.input.height))
		{
			return Image{};
		}
		if (WebPDecode(data.get(), static_cast<size_t>(size), &config) != VP8_STATUS_OK)
		{
			WebPFreeDecBuffer(&config.output);
			return Image{};
		}

		const int width = config.output.width, height = config.output.height;
		Image image;
		if (detail::IsDecodableSize(width, height))
		{
			image.resize(static_cast<size_t>(width), static_cast<size_t>(height));
			const WebPRGBABuffer& rgba = config.output.u.RGBA;
			if (rgba.size == image.size_bytes())
			{
				std::memcpy(image.data(), rgba.rgba, rgba.size);
			}
		}
		// The decoder's output buffer is released on every path after WebPDecode, the failure path
		// above included.
		WebPFreeDecBuffer(&config.output);
		return image;
	}

	bool ImageFormat_WebP::encode(const Image& image, IWriter& writer) const
	{
		// Encodes lossy at DefaultQuality with the Default method.
		return encode(image, writer, false, DefaultQuality, WebPMethod::Default);
	}

	bool ImageFormat_WebP::encode(const Image& image, IWriter& writer, bool lossless, double quality,
	                              WebPMethod method) const
	{
		if (!writer.isOpen())
		{
			return false;
		}
		WebPPicture picture;
		WebPConfig config;
		if (!WebPPictureInit(&picture) || !WebPConfigInit(&config))
		{
			return false;
		}
		picture.width = static_cast<int>(image.width());
		picture.height = static_cast<int>(image.height());

		// For lossy coding the preset gets the quality clamped to 0 .. 100, so 150 is taken as 100
		// and -5 as 0.
		if (lossless)
		{
			// Lossless coding keeps the preset's quality whatever was asked.
			config.lossless = 1;
			// Lossless coding works on ARGB samples, so the picture is set to hold them.
			picture.use_argb = 1;
		}
		else if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, static_cast<float>(std::clamp(quality, 0.0, 100.0))))
		{
			return false;
		}
		config.thread_level = 1;
		ApplyMethod(config, method);

		// The stride is given in bytes per row. The import allocates the picture's own pixels,
		// which is why each later exit frees the picture.
		if (!WebPPictureImportRGBA(&picture, image.dataAsUint8(), static_cast<int>(image.stride())))
		{
			WebPPictureFree(&picture);
			return false;
		}
		if (!WebPValidateConfig(&config))
		{
			WebPPictureFree(&picture);
			return false;
		}
		WebPAuxStats stats;
		picture.writer = WriteData;
		picture.custom_ptr = &writer;
		picture.stats = &stats;
		const bool ok = WebPEncode(&config, &picture) != 0;
		WebPPictureFree(&picture);
		return ok;
	}
} // namespace orb
