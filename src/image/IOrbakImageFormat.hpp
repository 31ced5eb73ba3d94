/*
 * Declares the engine's image component interface for codec lookup, format detection, decoding,
 * saving and encoding, including the PNG, JPEG, PPM and WebP encoders with their options. Create
 * builds a CImageFormat, and init must run before any other call can find a codec.
 */
#pragma once
#include "foundation/String.hpp"
#include "image/Image.hpp"
#include "image/ImageFormat.hpp"

namespace orb
{
	class IReader;
	class IWriter;
	class ByteArray;

	// Engine component: the image codecs, format detection and encoding.
	class IOrbakImageFormat
	{
	public:
		// The object is allocated with new; deleting it through this pointer is valid because the
		// destructor is virtual.
		[[nodiscard]] static IOrbakImageFormat* Create();

		virtual ~IOrbakImageFormat() = default;

		virtual void init() = 0;

		[[nodiscard]] virtual ImageFormat getFormat(IReader& reader, const String& pathHint) const = 0;
		[[nodiscard]] virtual ImageFormat getFormatFromFilePath(const String& path) const = 0;
		[[nodiscard]] virtual Point getSize(IReader& reader, const String& pathHint) const = 0;
		[[nodiscard]] virtual Image load(const String& path) const = 0;
		[[nodiscard]] virtual Image decode(IReader& reader, ImageFormat format) const = 0;
		virtual bool save(const Image& image, ImageFormat format, const String& path) const = 0;
		[[nodiscard]] virtual ByteArray encode(const Image& image, ImageFormat format) const = 0;
		virtual bool encodePNG(IWriter& writer, const Image& image, PNGFilter filter) const = 0;
		virtual bool encodeJPEG(IWriter& writer, const Image& image, int32 quality) const = 0;
		virtual bool encodePPM(IWriter& writer, const Image& image, PPMType type) const = 0;
		virtual bool encodeWebP(IWriter& writer, const Image& image, bool lossless, double quality,
		                        WebPMethod method) const = 0;
	};
} // namespace orb
