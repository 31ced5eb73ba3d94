#pragma once
#include "foundation/Array.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/String.hpp"
#include "image/Image.hpp"
#include "image/ImageFormat.hpp"

namespace orb
{
	class IReader;
	class IWriter;

	// One file format's codec. Codecs hold no state, so every operation may run on any thread.
	class IImageFormat
	{
	public:
		static constexpr size_t HeaderSize = 16;

		virtual ~IImageFormat() = default;

		[[nodiscard]] virtual ImageFormat imageFormat() const = 0;

		// Lower-case extensions without the dot.
		[[nodiscard]] virtual const Array<String>& possibleExtensions() const = 0;

		// Recognises the format from the first HeaderSize bytes of a stream.
		[[nodiscard]] virtual bool isHeader(const uint8 (&bytes)[HeaderSize]) const = 0;

		// The picture's size without decoding; (0, 0) when unknown. Never moves the reader.
		[[nodiscard]] virtual Point getSize(IReader& reader) const = 0;

		// The empty image on any failure.
		[[nodiscard]] virtual Image decode(IReader& reader) const = 0;

		virtual bool encode(const Image& image, IWriter& writer) const = 0;

		virtual bool save(const Image& image, const String& path) const;
	};
} // namespace orb
