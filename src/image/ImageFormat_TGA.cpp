/*
 * Reads and writes uncompressed TGA pictures of 24 or 32 bits per pixel. getSize peeks the width
 * and height from the fixed header without consuming them. decode reads the 18-byte header, skips
 * the image ID, turns the BGR or BGRA bytes into Color and flips the rows unless the header marks
 * them top-down. encode writes 32-bit BGRA rows, top row first.
 */
#include "image/ImageFormatCodecs.hpp"
#include "image/ImageCodecUtil.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"
#include <algorithm>
#include <vector>

namespace orb
{
	namespace
	{
		constexpr size_t HeaderBytes = 18;
		// Bit 5 of the image descriptor byte (header[17]) is set when the first stored row is the
		// top one.
		constexpr uint8 TopDownBit = 0x20;
	} // namespace

	const Array<String>& ImageFormat_TGA::possibleExtensions() const
	{
		static const Array<String> extensions{U"tga"};
		return extensions;
	}

	Point ImageFormat_TGA::getSize(IReader& reader) const
	{
		uint8 b[16];
		if (reader.peek(b, sizeof(b)) != sizeof(b))
		{
			return Point{0, 0};
		}
		return detail::ProbedSize(detail::LoadLE16(b + 12), detail::LoadLE16(b + 14));
	}

	Image ImageFormat_TGA::decode(IReader& reader) const
	{
		uint8 header[HeaderBytes];
		if (reader.read(header, HeaderBytes) != static_cast<int64>(HeaderBytes))
		{
			return Image{};
		}
		const uint32 bitCount = header[16];
		const uint32 w = detail::LoadLE16(header + 12), h = detail::LoadLE16(header + 14);
		if (((bitCount != 24) && (bitCount != 32)) || !detail::IsDecodableSize(w, h))
		{
			return Image{};
		}
		// header[0] holds the length of the image ID field, which sits between the header and the
		// pixels.
		reader.skip(header[0]);

		// All the pixel data must be there: a short stream is damaged, and is refused before allocating.
		const size_t bytesPerPixel = bitCount / 8;
		const size_t pixelCount = size_t{w} * h;
		const int64 pixelBytes = static_cast<int64>(pixelCount * bytesPerPixel);
		if (reader.size() - reader.getPos() < pixelBytes)
		{
			return Image{};
		}
		Image image(w, h);
		Color* px = image.data();
		if (bytesPerPixel == 4)
		{
			if (reader.read(px, pixelBytes) != pixelBytes)
			{
				return Image{};
			}
			for (size_t i = 0; i < pixelCount; ++i)
			{
				// Each pixel is stored as B, G, R, A and read straight into Color's memory, so
				// swapping the first and third bytes gives R, G, B, A.
				std::swap(px[i].r, px[i].b);
			}
		}
		else
		{
			std::vector<uint8> bytes(static_cast<size_t>(pixelBytes));
			if (reader.read(bytes.data(), pixelBytes) != pixelBytes)
			{
				return Image{};
			}
			for (size_t i = 0; i < pixelCount; ++i)
			{
				const uint8* s = bytes.data() + i * 3;
				px[i] = Color{s[2], s[1], s[0], 255};
			}
		}

		if (!(header[17] & TopDownBit))
		{
			// Bottom-up rows are turned over in place. For h = 4, rows 0 and 3 trade places, then
			// 1 and 2, and the loop stops when top reaches bottom; for h = 1 nothing moves.
			for (uint32 top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
			{
				std::swap_ranges(px + size_t{top} * w, px + size_t{top + 1} * w, px + size_t{bottom} * w);
			}
		}
		return image;
	}

	bool ImageFormat_TGA::encode(const Image& image, IWriter& writer) const
	{
		if (!writer.isOpen())
		{
			return false;
		}
		uint8 header[HeaderBytes] = {};
		// Type 2 is uncompressed true-colour, and 32 bits with the top-down bit matches the BGRA
		// rows written below from y = 0.
		header[2] = 2;
		detail::StoreLE16(header + 12, image.width());
		detail::StoreLE16(header + 14, image.height());
		header[16] = 32;
		header[17] = TopDownBit;
		writer.write(header, HeaderBytes);

		const uint32 w = image.width();
		std::vector<Color> row(w);
		for (uint32 y = 0; y < image.height(); ++y)
		{
			const Color* src = image.data() + size_t{y} * w;
			for (uint32 x = 0; x < w; ++x)
			{
				row[x] = Color{src[x].b, src[x].g, src[x].r, src[x].a};
			}
			writer.write(row.data(), static_cast<int64>(size_t{w} * 4));
		}
		return true;
	}
} // namespace orb
