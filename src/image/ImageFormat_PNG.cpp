#include "image/ImageFormatCodecs.hpp"
#include "image/ImageCodecUtil.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"
#include "foundation/Format.hpp"
#include "runtime/Logger.hpp"
#include <png.h>
#include <csetjmp>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace orb
{
	namespace
	{
		constexpr char LibPNGVersion[] = "1.6.36";
		constexpr uint8 Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

		// libpng reports errors by longjmp to the set-up point; no diagnostics go to stderr.
		[[noreturn]] void OnError(png_structp png, png_const_charp)
		{
			png_longjmp(png, 1);
		}

		void OnWarning(png_structp, png_const_charp) {}

		// libpng asks for each chunk's length, type, data and CRC apart: they are served from blocks read ahead,
		// so a file costs a few reads instead of four a chunk, each a system call. Requests of a block or more
		// go straight to the reader.
		struct ReadAhead
		{
			static constexpr size_t BlockSize = size_t{64} << 10;

			IReader* reader = nullptr;
			uint8* block = nullptr;
			size_t capacity = 0, first = 0, last = 0;
			// Where libpng stands in the stream.
			int64 position = 0;

			bool take(uint8* dst, size_t count)
			{
				for (;;)
				{
					const size_t n = std::min(count, last - first);
					if (n != 0)
					{
						std::memcpy(dst, block + first, n);
						first += n;
						dst += n;
						count -= n;
						position += static_cast<int64>(n);
					}
					if (count == 0)
					{
						return true;
					}
					if (count >= capacity)
					{
						const int64 got = reader->read(dst, static_cast<int64>(count));
						position += std::max<int64>(got, 0);
						return got == static_cast<int64>(count);
					}
					// Not past the end of the stream: that would cost another read, which finds nothing.
					const int64 want = std::clamp<int64>(reader->size() - position, 1, static_cast<int64>(capacity));
					const int64 got = reader->read(block, want);
					if (got <= 0)
					{
						return false;
					}
					first = 0;
					last = static_cast<size_t>(got);
				}
			}
		};

		void ReadData(png_structp png, png_bytep dst, size_t count)
		{
			if (!static_cast<ReadAhead*>(png_get_io_ptr(png))->take(dst, count))
			{
				png_error(png, "truncated stream");
			}
		}

		void WriteData(png_structp png, png_bytep src, size_t count)
		{
			auto* writer = static_cast<IWriter*>(png_get_io_ptr(png));
			if (writer->write(src, static_cast<int64>(count)) != static_cast<int64>(count))
			{
				png_error(png, "write failed");
			}
		}

		void FlushData(png_structp) {}

		// libpng needs rows and zlib state of well under a megabyte for the largest image the engine takes; a
		// larger block can only come from a damaged chunk length, and is refused (libpng then fails cleanly).
		constexpr size_t MaxLibraryBlock = size_t{16} << 20;

		png_voidp Allocate(png_structp, png_alloc_size_t size)
		{
			return (size <= MaxLibraryBlock) ? ::operator new(size, std::nothrow) : nullptr;
		}

		void Release(png_structp, png_voidp block)
		{
			::operator delete(block);
		}

		// The decoder reads no text, profile, palette suggestion or Exif chunk, and libpng would allocate what
		// such a chunk's length claims before finding the data missing: they are skipped unread, so no chunk
		// costs more than the bytes it really has. gAMA and sRGB stay, for the gamma; tRNS is always read.
		void SkipUnusedChunks(png_structp png)
		{
			png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
			static constexpr png_byte Used[] = "gAMA\0sRGB";
			png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, Used, 2);
		}

		// Deflate cannot pack more than 1032 bytes into one.
		constexpr uint64 MaxInflateRatio = 1032;

		enum class ReadResult
		{
			OK,
			Failed,
			TooLarge,
		};

		// Kept free of objects with destructors: a libpng error leaves this frame by longjmp.
		ReadResult ReadPNG(png_structp png, png_infop info, const ReadAhead& input, Image& image,
		                   std::vector<png_bytep>& rows, png_uint_32& width, png_uint_32& height)
		{
			if (setjmp(png_jmpbuf(png)))
			{
				return ReadResult::Failed;
			}

			png_read_info(png, info);
			int bitDepth = 0, colorType = 0;
			png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
			if (!detail::IsDecodableSize(width, height))
			{
				return ReadResult::TooLarge;
			}
			// The reader now stands in the first IDAT chunk: the rest of the stream must be able to hold the
			// samples, compressed as well as deflate can, before the image is allocated.
			const uint64 sampleBytes = uint64{width} * height * png_get_channels(png, info) * bitDepth / 8;
			const uint64 rest = static_cast<uint64>(std::max<int64>(input.reader->size() - input.position, 0));
			if (rest < sampleBytes / MaxInflateRatio)
			{
				return ReadResult::Failed;
			}

			if (colorType == PNG_COLOR_TYPE_PALETTE)
			{
				png_set_palette_to_rgb(png);
			}
			if (png_get_valid(png, info, PNG_INFO_tRNS))
			{
				png_set_tRNS_to_alpha(png);
			}
			if ((colorType == PNG_COLOR_TYPE_GRAY) && (bitDepth < 8))
			{
				png_set_expand_gray_1_2_4_to_8(png);
			}
			if (bitDepth == 16)
			{
				png_set_scale_16(png);
			}
			if (bitDepth < 8)
			{
				png_set_packing(png);
			}
			if ((colorType == PNG_COLOR_TYPE_GRAY) || (colorType == PNG_COLOR_TYPE_GRAY_ALPHA))
			{
				png_set_gray_to_rgb(png);
			}
			png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
			double fileGamma = 0.0;
			if (png_get_gAMA(png, info, &fileGamma))
			{
				png_set_gamma(png, 2.2, fileGamma);
			}
			png_set_interlace_handling(png);
			png_read_update_info(png, info);

			const png_byte channels = png_get_channels(png, info);
			png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
			if ((channels != 4) || (bitDepth != 8) || !detail::IsDecodableSize(width, height))
			{
				return ReadResult::Failed;
			}

			image.resize(width, height);
			rows.resize(height);
			for (png_uint_32 y = 0; y < height; ++y)
			{
				rows[y] = image.dataAsUint8() + size_t{y} * width * channels;
			}
			png_read_image(png, rows.data());
			png_read_end(png, nullptr);
			return ReadResult::OK;
		}

		bool WritePNG(png_structp png, png_infop info, const Image& image, int filter, int level)
		{
			if (setjmp(png_jmpbuf(png)))
			{
				return false;
			}
			png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
			             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
			png_set_filter(png, 0, filter);
			png_set_compression_level(png, level);
			png_write_info(png, info);
			const uint8* row = image.dataAsUint8();
			for (uint32 y = 0; y < image.height(); ++y, row += image.stride())
			{
				png_write_row(png, row);
			}
			png_write_end(png, info);
			return true;
		}
	} // namespace

	const Array<String>& ImageFormat_PNG::possibleExtensions() const
	{
		static const Array<String> extensions{U"png"};
		return extensions;
	}

	bool ImageFormat_PNG::isHeader(const uint8 (&bytes)[HeaderSize]) const
	{
		return std::memcmp(bytes, Signature, sizeof(Signature)) == 0;
	}

	Point ImageFormat_PNG::getSize(IReader& reader) const
	{
		uint8 b[24];
		if ((reader.peek(b, sizeof(b)) != sizeof(b)) || (std::memcmp(b + 12, "IHDR", 4) != 0))
		{
			return Point{0, 0};
		}
		return detail::ProbedSize(detail::LoadBE32(b + 16), detail::LoadBE32(b + 20));
	}

	Image ImageFormat_PNG::decode(IReader& reader) const
	{
		png_structp png =
		    png_create_read_struct_2(LibPNGVersion, nullptr, OnError, OnWarning, nullptr, Allocate, Release);
		if (!png)
		{
			return Image{};
		}
		SkipUnusedChunks(png);
		png_infop info = png_create_info_struct(png);
		if (!info)
		{
			png_destroy_read_struct(&png, nullptr, nullptr);
			return Image{};
		}
		ReadAhead input;
		input.reader = &reader;
		input.position = reader.getPos();
		// A short stream gets a block no larger than itself.
		input.capacity =
		    static_cast<size_t>(std::clamp<int64>(reader.size() - input.position, 0, ReadAhead::BlockSize));
		const auto block = std::make_unique_for_overwrite<uint8[]>(input.capacity);
		input.block = block.get();
		png_set_read_fn(png, &input, ReadData);

		Image image;
		std::vector<png_bytep> rows;
		png_uint_32 width = 0, height = 0;
		const ReadResult result = ReadPNG(png, info, input, image, rows, width, height);
		png_destroy_info_struct(png, &info);
		png_destroy_read_struct(&png, nullptr, nullptr);
		// The reader is left where libpng stopped, as if it had read every piece itself.
		if (input.first != input.last)
		{
			reader.setPos(input.position);
		}

		if (result == ReadResult::TooLarge)
		{
			Logger::Write(LogLevel::Fail,
			              Fmt(U"❌ ImageFormat_PNG::decode(): Image size ({}x{}) not supported", width, height));
		}
		if (result != ReadResult::OK)
		{
			return Image{};
		}
		return image;
	}

	bool ImageFormat_PNG::encode(const Image& image, IWriter& writer) const
	{
		return encode(image, writer, PNGFilter::Default);
	}

	bool ImageFormat_PNG::encode(const Image& image, IWriter& writer, PNGFilter filter) const
	{
		return encode(image, writer, filter, DefaultLevel);
	}

	bool ImageFormat_PNG::encode(const Image& image, IWriter& writer, PNGFilter filter, int32 level) const
	{
		if (!writer.isOpen())
		{
			return false;
		}
		png_structp png = png_create_write_struct(LibPNGVersion, nullptr, OnError, OnWarning);
		if (!png)
		{
			return false;
		}
		png_infop info = png_create_info_struct(png);
		if (!info)
		{
			png_destroy_write_struct(&png, nullptr);
			return false;
		}
		png_set_write_fn(png, &writer, WriteData, FlushData);
		const bool ok = WritePNG(png, info, image, static_cast<int>(filter), std::clamp(level, -1, 9));
		png_destroy_write_struct(&png, &info);
		return ok;
	}
} // namespace orb
