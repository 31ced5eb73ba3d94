/*
 * Routes image loading, decoding, saving and encoding to one of several codec objects registered
 * by init. Until init runs the codec list is empty, so every lookup finds nothing. Detection first
 * peeks at the stream's leading bytes and asks each codec in registration order, and only then
 * falls back to the path's extension. The format-specific encoders cast the registered codec to
 * its concrete type to reach their extra options.
 */
#include "image/CImageFormat.hpp"
#include "image/ImageFormatCodecs.hpp"
#include "foundation/BinaryReader.hpp"
#include "foundation/ByteArray.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Format.hpp"
#include "foundation/MemoryWriter.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	// The caller owns the returned object and must call init before any lookup can succeed.
	IOrbakImageFormat* IOrbakImageFormat::Create()
	{
		return new CImageFormat();
	}

	CImageFormat::~CImageFormat()
	{
		Logger::Write(LogLevel::Trace, U"CImageFormat::~CImageFormat()");
	}

	void CImageFormat::init()
	{
		Logger::Write(LogLevel::Trace, U"CImageFormat::init()");

		// Registration order is also the probing order for headers and extensions; the first match
		// wins, so an extension claimed twice resolves to the earlier codec.
		m_codecs.push_back(std::make_unique<ImageFormat_BMP>());
		m_codecs.push_back(std::make_unique<ImageFormat_PNG>());
		m_codecs.push_back(std::make_unique<ImageFormat_JPEG>());
		m_codecs.push_back(std::make_unique<ImageFormat_GIF>());
		m_codecs.push_back(std::make_unique<ImageFormat_PPM>());
		m_codecs.push_back(std::make_unique<ImageFormat_TGA>());
		m_codecs.push_back(std::make_unique<ImageFormat_WebP>());

		String extensions;
		for (const auto& codec : m_codecs)
		{
			for (const String& extension : codec->possibleExtensions())
			{
				if (!extensions.isEmpty())
				{
					extensions += U", ";
				}
				extensions += extension;
			}
		}
		Logger::Write(LogLevel::Debug, Fmt(U"Supported image file extensions: {}", extensions));
		Logger::Write(LogLevel::Info, U"ℹ️ CImageFormat initialized");
	}

	const IImageFormat* CImageFormat::findFormat(IReader& reader, const String& pathHint) const
	{
		// Peeking leaves the reader where it was, so the chosen codec decodes from the same start.
		// A reader without peek, or shorter than HeaderSize bytes, gets nullptr even if pathHint
		// would have identified it.
		if (!reader.isOpen() || !reader.supportsPeek())
		{
			return nullptr;
		}
		uint8 header[IImageFormat::HeaderSize];
		if (reader.peek(header, sizeof(header)) != static_cast<int64>(sizeof(header)))
		{
			return nullptr;
		}
		for (const auto& codec : m_codecs)
		{
			if (codec->isHeader(header))
			{
				return codec.get();
			}
		}
		if (pathHint.isEmpty())
		{
			return nullptr;
		}
		const ImageFormat format = getFormatFromFilePath(pathHint);
		return (format == ImageFormat::Unknown) ? nullptr : findCodec(format);
	}

	const IImageFormat* CImageFormat::findCodec(ImageFormat format) const
	{
		for (const auto& codec : m_codecs)
		{
			if (codec->imageFormat() == format)
			{
				return codec.get();
			}
		}
		return nullptr;
	}

	ImageFormat CImageFormat::getFormat(IReader& reader, const String& pathHint) const
	{
		const IImageFormat* codec = findFormat(reader, pathHint);
		return codec ? codec->imageFormat() : ImageFormat::Unknown;
	}

	ImageFormat CImageFormat::getFormatFromFilePath(const String& path) const
	{
		if (path.isEmpty())
		{
			return ImageFormat::Unknown;
		}
		const String extension = FileSystem::Extension(path);
		if (extension.isEmpty())
		{
			return ImageFormat::Unknown;
		}
		for (const auto& codec : m_codecs)
		{
			for (const String& candidate : codec->possibleExtensions())
			{
				if (candidate == extension)
				{
					return codec->imageFormat();
				}
			}
		}
		return ImageFormat::Unknown;
	}

	Point CImageFormat::getSize(IReader& reader, const String& pathHint) const
	{
		const IImageFormat* codec = findFormat(reader, pathHint);
		return codec ? codec->getSize(reader) : Point{0, 0};
	}

	// If the file cannot be opened the reader reports not open, findFormat returns nullptr and the
	// result is the empty Image. The path also serves as the extension hint.
	Image CImageFormat::load(const String& path) const
	{
		BinaryReader reader;
		reader.open(path);
		const IImageFormat* codec = findFormat(reader, path);
		return codec ? codec->decode(reader) : Image{};
	}

	Image CImageFormat::decode(IReader& reader, ImageFormat format) const
	{
		if (format == ImageFormat::Unspecified)
		{
			// With an empty hint only the header can identify the stream. An unrecognised stream
			// yields Unknown, which then matches a codec only if one reports that value.
			format = getFormat(reader, String{});
		}
		const IImageFormat* codec = findCodec(format);
		return codec ? codec->decode(reader) : Image{};
	}

	bool CImageFormat::save(const Image& image, ImageFormat format, const String& path) const
	{
		// Unspecified is not inferred from the path here, so such a save always returns false.
		const IImageFormat* codec = (format == ImageFormat::Unspecified) ? nullptr : findCodec(format);
		return codec && codec->save(image, path);
	}

	ByteArray CImageFormat::encode(const Image& image, ImageFormat format) const
	{
		const IImageFormat* codec = (format == ImageFormat::Unspecified) ? nullptr : findCodec(format);
		if (!codec)
		{
			return ByteArray{};
		}
		MemoryWriter writer;
		// An encoding failure returns the same empty ByteArray as an unknown format.
		if (!codec->encode(image, writer))
		{
			return ByteArray{};
		}
		return writer.takeBytes();
	}

	bool CImageFormat::encodePNG(IWriter& writer, const Image& image, PNGFilter filter) const
	{
		// The codec found for PNG must really be ImageFormat_PNG to reach the overload that takes
		// a filter; otherwise the call returns false.
		const auto* codec = dynamic_cast<const ImageFormat_PNG*>(findCodec(ImageFormat::PNG));
		return codec && codec->encode(image, writer, filter);
	}

	bool CImageFormat::encodeJPEG(IWriter& writer, const Image& image, int32 quality) const
	{
		const auto* codec = dynamic_cast<const ImageFormat_JPEG*>(findCodec(ImageFormat::JPEG));
		return codec && codec->encode(image, writer, quality);
	}

	bool CImageFormat::encodePPM(IWriter& writer, const Image& image, PPMType type) const
	{
		const auto* codec = dynamic_cast<const ImageFormat_PPM*>(findCodec(ImageFormat::PPM));
		return codec && codec->encode(image, writer, type);
	}

	bool CImageFormat::encodeWebP(IWriter& writer, const Image& image, bool lossless, double quality,
	                              WebPMethod method) const
	{
		const auto* codec = dynamic_cast<const ImageFormat_WebP*>(findCodec(ImageFormat::WebP));
		return codec && codec->encode(image, writer, lossless, quality, method);
	}
} // namespace orb
