/*
 * Reads and writes uncompressed Windows bitmaps with a 40-byte info header. decode checks the
 * header fields and the side limits, and checks that the reader still holds every row before it
 * allocates. It then reads rows four at a time, flips bottom-up files, and turns BGR or palette
 * bytes into opaque RGBA. encode writes a 24-bit bottom-up file and drops alpha.
 */
#include "image/ImageFormatCodecs.hpp"
#include "image/ImageCodecUtil.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"
#include <algorithm>
#include <cstring>
#include <vector>

namespace orb
{
	namespace
	{
		// The 14-byte file header followed by the 40-byte info header; the palette and rows are
		// read right after it.
		constexpr size_t HeaderBytes = 54;
		constexpr size_t RowsPerBlock = 4;

		// Rows are padded to whole 32-bit words.
		[[nodiscard]] uint64 RowStride(uint32 width, uint32 bitCount)
		{
			// Example: width 3 at 24 bits is 72 bits, rounded up to 3 words, which gives a 12-byte
			// row with 3 padding bytes.
			return (uint64{width} * bitCount + 31) / 32 * 4;
		}
	} // namespace

	const Array<String>& ImageFormat_BMP::possibleExtensions() const
	{
		static const Array<String> extensions{U"bmp"};
		return extensions;
	}

	bool ImageFormat_BMP::isHeader(const uint8 (&bytes)[HeaderSize]) const
	{
		return (bytes[0] == 'B') && (bytes[1] == 'M');
	}

	Point ImageFormat_BMP::getSize(IReader& reader) const
	{
		// 26 bytes reach the width at offset 18 and the height at offset 22, both peeked without
		// consuming.
		uint8 b[26];
		if (reader.peek(b, sizeof(b)) != sizeof(b))
		{
			return Point{0, 0};
		}
		// Reinterpreted as int32 because a negative height marks a top-down file; the probe
		// reports its magnitude.
		const int64 width = static_cast<int32>(detail::LoadLE32(b + 18));
		const int64 height = static_cast<int32>(detail::LoadLE32(b + 22));
		return detail::ProbedSize(width, (height < 0) ? -height : height);
	}

	Image ImageFormat_BMP::decode(IReader& reader) const
	{
		uint8 header[HeaderBytes];
		if (reader.read(header, HeaderBytes) != static_cast<int64>(HeaderBytes))
		{
			return Image{};
		}

		const uint32 infoSize = detail::LoadLE32(header + 14);
		const int64 width = static_cast<int32>(detail::LoadLE32(header + 18));
		const int64 storedHeight = static_cast<int32>(detail::LoadLE32(header + 22));
		const uint32 bitCount = detail::LoadLE16(header + 28);
		const uint32 compression = detail::LoadLE32(header + 30);
		const int64 height = (storedHeight < 0) ? -storedHeight : storedHeight;

		// Only the 40-byte info header with no compression is accepted.
		if ((infoSize != 40) || (compression != 0) || !detail::IsDecodableSize(width, height))
		{
			return Image{};
		}

		const uint32 w = static_cast<uint32>(width), h = static_cast<uint32>(height);
		const bool decodable = (bitCount == 8) || (bitCount == 24) || (bitCount == 32);

		// Every row of the declared depth must be there before the image is allocated; a depth of 0 still takes
		// a bit per pixel.
		const uint64 paletteBytes = (bitCount == 8) ? 1024 : 0;
		const uint64 pixelBytes = RowStride(w, std::max<uint32>(bitCount, 1)) * h;
		// Example: an 8-bit 10 x 10 file needs 1024 palette bytes plus 10 rows of 12 bytes left in
		// the reader before the image is allocated.
		if (static_cast<uint64>(std::max<int64>(reader.size() - reader.getPos(), 0)) < paletteBytes + pixelBytes)
		{
			return Image{};
		}

		// Other depths keep the transparent image of the header's size.
		Image image(w, h);
		if (!decodable)
		{
			return image;
		}

		uint8 palette[1024];
		if ((bitCount == 8) && (reader.read(palette, sizeof(palette)) != static_cast<int64>(sizeof(palette))))
		{
			return Image{};
		}

		const bool bottomUp = (storedHeight > 0);
		const size_t stride = static_cast<size_t>(RowStride(w, bitCount));
		// 3 for 24-bit and 4 for 32-bit, whose fourth byte is skipped; every decoded pixel gets
		// alpha 255.
		const size_t bytesPerPixel = bitCount / 8;
		// Holds RowsPerBlock rows, so each read call fetches up to four rows at once.
		std::vector<uint8> block(stride * RowsPerBlock);

		for (uint32 first = 0; first < h; first += RowsPerBlock)
		{
			const uint32 rows = std::min<uint32>(RowsPerBlock, h - first);
			const int64 want = static_cast<int64>(stride * rows);
			if (reader.read(block.data(), want) != want)
			{
				return Image{};
			}
			for (uint32 r = 0; r < rows; ++r)
			{
				const uint32 stored = first + r;
				// In a bottom-up file of height 4, the first stored row becomes y = 3.
				const uint32 y = bottomUp ? (h - 1 - stored) : stored;
				const uint8* src = block.data() + stride * r;
				Color* dst = image.data() + size_t{y} * w;
				if (bitCount == 8)
				{
					for (uint32 x = 0; x < w; ++x)
					{
						const uint8* e = palette + size_t{src[x]} * 4;
						// Palette entries are four bytes: blue, green, red and a reserved byte.
						dst[x] = Color{e[2], e[1], e[0], 255};
					}
				}
				else
				{
					for (uint32 x = 0; x < w; ++x, src += bytesPerPixel)
					{
						dst[x] = Color{src[2], src[1], src[0], 255};
					}
				}
			}
		}
		return image;
	}

	bool ImageFormat_BMP::encode(const Image& image, IWriter& writer) const
	{
		if (!writer.isOpen())
		{
			return false;
		}

		const uint32 w = image.width(), h = image.height();
		const size_t stride = static_cast<size_t>(RowStride(w, 24));
		// Sides are at most MaxSide, so stride * h fits the 32-bit size fields.
		const uint32 imageBytes = static_cast<uint32>(stride * h);

		uint8 header[HeaderBytes] = {};
		header[0] = 'B';
		header[1] = 'M';
		// The total file size, followed by the 54-byte offset to the pixels.
		detail::StoreLE32(header + 2, HeaderBytes + imageBytes);
		detail::StoreLE32(header + 10, HeaderBytes);
		detail::StoreLE32(header + 14, 40);
		detail::StoreLE32(header + 18, w);
		detail::StoreLE32(header + 22, h);
		// One plane and 24 bits per pixel; compression and the remaining fields stay zero from the
		// initializer.
		detail::StoreLE16(header + 26, 1);
		detail::StoreLE16(header + 28, 24);
		detail::StoreLE32(header + 34, imageBytes);
		writer.write(header, HeaderBytes);

		// The padding bytes past 3 * w are zeroed once and never overwritten by the per-row loop.
		std::vector<uint8> row(stride, 0);
		// Counts y down from h - 1 to 0, so the bottom row is written first, as the positive
		// height declares.
		for (uint32 y = h; y-- > 0;)
		{
			const Color* src = image.data() + size_t{y} * w;
			uint8* dst = row.data();
			for (uint32 x = 0; x < w; ++x, dst += 3)
			{
				dst[0] = src[x].b;
				dst[1] = src[x].g;
				dst[2] = src[x].r;
			}
			writer.write(row.data(), static_cast<int64>(stride));
		}
		return true;
	}
} // namespace orb
