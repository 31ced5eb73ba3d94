/*
 * Declares one IImageFormat handler per file format. Each handler reports its ImageFormat value
 * and its file extensions, and tells whether the first HeaderSize bytes carry its signature. Each
 * also probes the stored size, decodes from an IReader and encodes to an IWriter. The PNG, JPEG,
 * PPM and WebP handlers add encode overloads that take format options beside the interface's
 * two-argument form. PPM and TGA never claim a header, so only their extensions can select them,
 * and PPM also overrides save.
 */
#pragma once
#include "image/IImageFormat.hpp"

namespace orb
{
	class ImageFormat_BMP final : public IImageFormat
	{
	public:
		[[nodiscard]] ImageFormat imageFormat() const override { return ImageFormat::BMP; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		// Takes a fixed-size array by reference, so every handler sees exactly HeaderSize leading
		// bytes.
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize]) const override;
		// Returns the stored size without decoding pixels; the BMP and GIF versions report (0, 0)
		// when the probe fails.
		[[nodiscard]] Point getSize(IReader& reader) const override;
		[[nodiscard]] Image decode(IReader& reader) const override;
		bool encode(const Image& image, IWriter& writer) const override;
	};

	class ImageFormat_PNG final : public IImageFormat
	{
	public:
		[[nodiscard]] ImageFormat imageFormat() const override { return ImageFormat::PNG; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize]) const override;
		[[nodiscard]] Point getSize(IReader& reader) const override;
		[[nodiscard]] Image decode(IReader& reader) const override;
		bool encode(const Image& image, IWriter& writer) const override;
		// filter is a PNGFilter mask, so several filter bits may be combined with operator|.
		bool encode(const Image& image, IWriter& writer, PNGFilter filter) const;
		// level is zlib's: 0 to 9, or DefaultLevel (zlib's default, 6).
		bool encode(const Image& image, IWriter& writer, PNGFilter filter, int32 level) const;

		// -1 is zlib's own code for its default level, outside the 0 to 9 range.
		static constexpr int32 DefaultLevel = -1;
		// For files the engine writes for itself and reads back often (glyph caches): deflate levels 1 to 3
		// find matches without lazy evaluation, which inflates about a third faster, and libpng undoes the
		// none, sub and up filters cheaply, where Paeth rows cost it several times as much. The file is about a
		// fifth larger than with the defaults.
		static constexpr PNGFilter QuickDecodingFilter = PNGFilter::None | PNGFilter::Sub | PNGFilter::Up;
		// Pass it together with QuickDecodingFilter to the four-argument encode.
		static constexpr int32 QuickDecodingLevel = 3;
	};

	class ImageFormat_JPEG final : public IImageFormat
	{
	public:
		// Uses the same 0 to 100 scale as the quality argument below.
		static constexpr int32 DefaultQuality = 90;

		[[nodiscard]] ImageFormat imageFormat() const override { return ImageFormat::JPEG; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize]) const override;
		[[nodiscard]] Point getSize(IReader& reader) const override;
		[[nodiscard]] Image decode(IReader& reader) const override;
		bool encode(const Image& image, IWriter& writer) const override;
		// quality is clamped to 0..100
		bool encode(const Image& image, IWriter& writer, int32 quality) const;
	};

	class ImageFormat_GIF final : public IImageFormat
	{
	public:
		[[nodiscard]] ImageFormat imageFormat() const override { return ImageFormat::GIF; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize]) const override;
		[[nodiscard]] Point getSize(IReader& reader) const override;
		[[nodiscard]] Image decode(IReader& reader) const override;
		bool encode(const Image& image, IWriter& writer) const override;
	};

	class ImageFormat_PPM final : public IImageFormat
	{
	public:
		[[nodiscard]] ImageFormat imageFormat() const override { return ImageFormat::PPM; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		// Netpbm files are found by extension only.
		[[nodiscard]] bool isHeader(const uint8 (&)[HeaderSize]) const override { return false; }
		[[nodiscard]] Point getSize(IReader& reader) const override;
		[[nodiscard]] Image decode(IReader& reader) const override;
		bool encode(const Image& image, IWriter& writer) const override;
		// type picks one of the six Netpbm variants of PPMType, whose Default is BinaryPPM.
		bool encode(const Image& image, IWriter& writer, PPMType type) const;
		// The only handler here that overrides save, so writing a PPM by path takes its own route
		// rather than the base class one.
		bool save(const Image& image, const String& path) const override;
	};

	class ImageFormat_TGA final : public IImageFormat
	{
	public:
		[[nodiscard]] ImageFormat imageFormat() const override { return ImageFormat::TGA; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		// TGA has no signature: found by extension only.
		[[nodiscard]] bool isHeader(const uint8 (&)[HeaderSize]) const override { return false; }
		[[nodiscard]] Point getSize(IReader& reader) const override;
		[[nodiscard]] Image decode(IReader& reader) const override;
		bool encode(const Image& image, IWriter& writer) const override;
	};

	class ImageFormat_WebP final : public IImageFormat
	{
	public:
		// A double, unlike the integer JPEG quality, matching the quality argument of the
		// five-argument encode.
		static constexpr double DefaultQuality = 90.0;

		[[nodiscard]] ImageFormat imageFormat() const override { return ImageFormat::WebP; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize]) const override;
		[[nodiscard]] Point getSize(IReader& reader) const override;
		[[nodiscard]] Image decode(IReader& reader) const override;
		bool encode(const Image& image, IWriter& writer) const override;
		// method is one of the four WebPMethod steps, from Fast to MostQuality.
		bool encode(const Image& image, IWriter& writer, bool lossless, double quality, WebPMethod method) const;
	};
} // namespace orb
