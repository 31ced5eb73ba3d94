/*
 * Declares the concrete image-format component, which owns the codec objects and answers every
 * IOrbakImageFormat call by picking one of them, either from the stream's header, from a file
 * extension or from an explicit ImageFormat.
 */
#pragma once
#include <memory>
#include "foundation/Array.hpp"
#include "image/IImageFormat.hpp"
#include "image/IOrbakImageFormat.hpp"

namespace orb
{
	class CImageFormat final : public IOrbakImageFormat
	{
	public:
		CImageFormat() = default;
		~CImageFormat() override;

		void init() override;

		[[nodiscard]] ImageFormat getFormat(IReader& reader, const String& pathHint) const override;
		[[nodiscard]] ImageFormat getFormatFromFilePath(const String& path) const override;
		[[nodiscard]] Point getSize(IReader& reader, const String& pathHint) const override;
		[[nodiscard]] Image load(const String& path) const override;
		[[nodiscard]] Image decode(IReader& reader, ImageFormat format) const override;
		bool save(const Image& image, ImageFormat format, const String& path) const override;
		[[nodiscard]] ByteArray encode(const Image& image, ImageFormat format) const override;
		bool encodePNG(IWriter& writer, const Image& image, PNGFilter filter) const override;
		bool encodeJPEG(IWriter& writer, const Image& image, int32 quality) const override;
		bool encodePPM(IWriter& writer, const Image& image, PPMType type) const override;
		bool encodeWebP(IWriter& writer, const Image& image, bool lossless, double quality,
		                WebPMethod method) const override;

	private:
		// Filled once by init; the order decides which codec wins when several match a header or
		// an extension.
		Array<std::unique_ptr<IImageFormat>> m_codecs;

		// The codec that recognises the stream by its first bytes, else by the path's extension.
		[[nodiscard]] const IImageFormat* findFormat(IReader& reader, const String& pathHint) const;
		// The first codec whose imageFormat() equals format, else nullptr.
		[[nodiscard]] const IImageFormat* findCodec(ImageFormat format) const;
	};
} // namespace orb
