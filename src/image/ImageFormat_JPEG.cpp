#include "image/ImageFormatCodecs.hpp"
#include "image/ImageCodecUtil.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"
#include "foundation/ReaderView.hpp"
#include <turbojpeg.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace orb
{
	namespace
	{
		struct HandleDeleter
		{
			void operator()(void* handle) const { tjDestroy(handle); }
		};
		using TJHandle = std::unique_ptr<void, HandleDeleter>;

		[[nodiscard]] constexpr bool IsStartOfFrame(uint8 m) noexcept
		{
			return (0xC0 <= m) && (m <= 0xCF) && (m != 0xC4) && (m != 0xC8) && (m != 0xCC);
		}

		// Markers without a length field.
		[[nodiscard]] constexpr bool IsStandalone(uint8 m) noexcept
		{
			return (m == 0x01) || ((0xD0 <= m) && (m <= 0xD8));
		}

		[[nodiscard]] constexpr bool IsArithmeticCoded(uint8 m) noexcept
		{
			return m >= 0xC9;
		}

		struct FrameHeader
		{
			uint8 marker = 0;
			uint32 width = 0;
			uint32 height = 0;
			// Absolute offset just after the frame header segment.
			int64 end = 0;
		};

		// Walks the segments from the start of the image at the reader's position (peeking only) to the first
		// frame header.
		[[nodiscard]] std::optional<FrameHeader> FindFrameHeader(IReader& reader)
		{
			const int64 base = reader.getPos();
			const int64 end = reader.size();
			uint8 b[9];
			if ((reader.peek(b, base, 2) != 2) || (b[0] != 0xFF) || (b[1] != 0xD8))
			{
				return std::nullopt;
			}
			int64 o = base + 2;
			while (o + 4 <= end)
			{
				if ((reader.peek(b, o, 4) != 4) || (b[0] != 0xFF))
				{
					break;
				}
				const uint8 m = b[1];
				if (m == 0xFF)
				{
					++o; // fill byte
					continue;
				}
				if (IsStandalone(m))
				{
					o += 2;
					continue;
				}
				if ((m == 0xD9) || (m == 0xDA))
				{
					break; // end of image or scan data before any frame header
				}
				const int64 length = detail::LoadBE16(b + 2);
				if (length < 2)
				{
					break;
				}
				if (IsStartOfFrame(m))
				{
					if (reader.peek(b, o + 4, 5) != 5)
					{
						break;
					}
					return FrameHeader{m, detail::LoadBE16(b + 3), detail::LoadBE16(b + 1), o + 2 + length};
				}
				o += length + 2;
			}
			return std::nullopt;
		}

		// Every 8 x 8 block of the first scan costs a Huffman-coded scan at least one bit, and an MCU of up to
		// 4 x 4 blocks (32 x 32 pixels) holds at least one block of each component.
		[[nodiscard]] uint64 LeastHuffmanScanBytes(uint32 width, uint32 height)
		{
			const uint64 blocks = ((uint64{width} + 31) / 32) * ((uint64{height} + 31) / 32);
			return (blocks + 7) / 8;
		}
	} // namespace

	const Array<String>& ImageFormat_JPEG::possibleExtensions() const
	{
		static const Array<String> extensions{U"jpg", U"jpeg"};
		return extensions;
	}

	bool ImageFormat_JPEG::isHeader(const uint8 (&bytes)[HeaderSize]) const
	{
		if ((bytes[0] != 0xFF) || (bytes[1] != 0xD8) || (bytes[2] != 0xFF))
		{
			return false;
		}
		return ((bytes[3] == 0xE0) && (std::memcmp(bytes + 6, "JFIF", 4) == 0)) ||
		       ((bytes[3] == 0xE1) && (std::memcmp(bytes + 6, "Exif", 4) == 0));
	}

	Point ImageFormat_JPEG::getSize(IReader& reader) const
	{
		// Only a frame header gives a size.
		const std::optional<FrameHeader> frame = FindFrameHeader(reader);
		return frame ? detail::ProbedSize(frame->width, frame->height) : Point{0, 0};
	}

	Image ImageFormat_JPEG::decode(IReader& reader) const
	{
		const int64 size = reader.size() - reader.getPos();
		if (size <= 0)
		{
			return Image{};
		}
		const auto data = std::make_unique_for_overwrite<uint8[]>(static_cast<size_t>(size));
		const int64 got = reader.read(data.get(), size);
		if (got <= 0)
		{
			return Image{};
		}

		TJHandle handle{tjInitDecompress()};
		if (!handle)
		{
			return Image{};
		}
		// A truncated stream can pass the header call without setting the sizes.
		int width = 0, height = 0;
		if ((tjDecompressHeader(handle.get(), data.get(), static_cast<unsigned long>(got), &width, &height) != 0) ||
		    !detail::IsDecodableSize(width, height))
		{
			return Image{};
		}
		// A header that declares a large picture over too few bytes is refused before the image is allocated.
		// (Arithmetic coding has no such floor.)
		ReaderView view{data.get(), got};
		const std::optional<FrameHeader> frame = FindFrameHeader(view);
		const uint64 rest = static_cast<uint64>(std::max<int64>(got - (frame ? frame->end : got), 0));
		if (!frame ||
		    (!IsArithmeticCoded(frame->marker) && (rest < LeastHuffmanScanBytes(frame->width, frame->height))))
		{
			return Image{};
		}

		Image image(static_cast<size_t>(width), static_cast<size_t>(height));
		if (tjDecompress(handle.get(), data.get(), static_cast<unsigned long>(got), image.dataAsUint8(), width,
		                 width * 4, height, 4, 0) != 0)
		{
			// Damaged data, warnings included: no half-decoded picture.
			return Image{};
		}
		return image;
	}

	bool ImageFormat_JPEG::encode(const Image& image, IWriter& writer) const
	{
		return encode(image, writer, DefaultQuality);
	}

	bool ImageFormat_JPEG::encode(const Image& image, IWriter& writer, int32 quality) const
	{
		if (!writer.isOpen() || image.isEmpty())
		{
			return false;
		}
		quality = std::clamp(quality, 0, 100);
		const int width = static_cast<int>(image.width()), height = static_cast<int>(image.height());
		const auto buffer = std::make_unique_for_overwrite<uint8[]>(tjBufSize(width, height, TJSAMP_420));
		unsigned long compressedSize = 0;
		{
			TJHandle handle{tjInitCompress()};
			if (!handle || (tjCompress(handle.get(), const_cast<uint8*>(image.dataAsUint8()), width, width * 4, height,
			                           4, buffer.get(), &compressedSize, TJSAMP_420, quality, 0) != 0))
			{
				return false;
			}
		}
		return writer.write(buffer.get(), static_cast<int64>(compressedSize)) == static_cast<int64>(compressedSize);
	}
} // namespace orb
