// Decode and encode of a 1920 x 1080 picture through the engine's PNG and JPEG codecs, beside the same
// libraries called directly with the same settings. Throughput counts the RGBA pixel bytes.
#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>
#include <csetjmp>
#include <cstring>
#include <vector>
#include "foundation/MemoryWriter.hpp"
#include "foundation/ReaderView.hpp"
#include "image/ImageFormatCodecs.hpp"

using namespace orb;

namespace
{
	constexpr uint32 Width = 1920, Height = 1080;
	// int64{Width} widens the product before multiplying: 1920 * 1080 * 4 = 8,294,400 bytes per
	// picture.
	constexpr int64 PixelBytes = int64{Width} * Height * 4;

	// Smooth gradients with a little deterministic noise: compresses like a photograph, not like a flat fill.
	const Image& Picture()
	{
		// The function-local static is built once, on the first call, so the later benchmarks
		// reuse the same pixels.
		static const Image image = []
		{
			Image img(Width, Height);
			uint32 seed = 12345;
			for (uint32 y = 0; y < Height; ++y)
			{
				for (uint32 x = 0; x < Width; ++x)
				{
					// This linear congruential step wraps modulo 2^32 in uint32; noise keeps the
					// top three bits, 0 to 7.
					seed = seed * 1664525u + 1013904223u;
					const uint8 noise = static_cast<uint8>((seed >> 24) & 7);
					// The casts keep the low 8 bits, so the sums can wrap. At x = 1919, red is
					// 1919 * 255 / 1920 = 254 plus up to 7, and 261 becomes 5; blue reaches (1919
					// + 1079) / 8 = 374 before noise and wraps too.
					img(x, y) = Color{static_cast<uint8>(x * 255 / Width + noise), static_cast<uint8>(y * 255 / Height),
					                  static_cast<uint8>(((x + y) / 8) + noise), 255};
				}
			}
			return img;
		}();
		return image;
	}

	// The engine's encoder writes into memory, and the bytes are copied into a std::vector so the
	// engine decoders and the library decoders read the identical file.
	std::vector<uint8> EncodedWith(const IImageFormat& codec)
	{
		MemoryWriter writer;
		codec.encode(Picture(), writer);
		const ByteArray bytes = writer.takeBytes();
		return std::vector<uint8>(bytes.data(), bytes.data() + bytes.size());
	}

	const std::vector<uint8>& PngFile()
	{
		// The file is encoded once, on first use, and reused by every decode benchmark after that.
		static const std::vector<uint8> file = EncodedWith(ImageFormat_PNG{});
		return file;
	}

	const std::vector<uint8>& JpegFile()
	{
		static const std::vector<uint8> file = EncodedWith(ImageFormat_JPEG{});
		return file;
	}

	struct MemorySource
	{
		const uint8* data;
		// pos is the read cursor into data; ReadMemory advances it and never moves it past size.
		size_t size, pos;
	};

	void ReadMemory(png_structp png, png_bytep dst, size_t n)
	{
		auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
		// The check is written as size - pos so it cannot wrap, because pos never exceeds size.
		// png_error does not return; it jumps back to the setjmp in LibpngDecode.
		if (src->size - src->pos < n)
		{
			png_error(png, "truncated");
		}
		std::memcpy(dst, src->data + src->pos, n);
		src->pos += n;
	}

	void AppendMemory(png_structp png, png_bytep data, size_t n)
	{
		auto* out = static_cast<std::vector<uint8>*>(png_get_io_ptr(png));
		// The io pointer is the std::vector<uint8> passed to png_set_write_fn, and each chunk that
		// libpng emits is appended to its end.
		out->insert(out->end(), data, data + n);
	}

	// Output goes to memory, so there is nothing to flush.
	void NoFlush(png_structp) {}

	bool LibpngDecode(const std::vector<uint8>& file, std::vector<uint8>& pixels, std::vector<png_bytep>& rows)
	{
		png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop info = png_create_info_struct(png);
		MemorySource src{file.data(), file.size(), 0};
		bool ok = false;
		// When libpng reports an error, control comes back here with a nonzero value, ok stays
		// false, and the structs below are still destroyed.
		if (!setjmp(png_jmpbuf(png)))
		{
			png_set_read_fn(png, &src, ReadMemory);
			png_read_info(png, info);
			// No transforms are requested, and each row gets w * 4 bytes, so this layout fits
			// files stored as 8-bit RGBA.
			png_read_update_info(png, info);
			const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
			pixels.resize(size_t{w} * h * 4);
			rows.resize(h);
			for (png_uint_32 y = 0; y < h; ++y)
			{
				// Row y starts y * w * 4 bytes in; for example, y = 2 at w = 1920 starts at byte
				// 15,360.
				rows[y] = pixels.data() + size_t{y} * w * 4;
			}
			png_read_image(png, rows.data());
			png_read_end(png, nullptr);
			ok = true;
		}
		png_destroy_read_struct(&png, &info, nullptr);
		return ok;
	}

	bool LibpngEncode(const Image& image, std::vector<uint8>& out)
	{
		png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop info = png_create_info_struct(png);
		bool ok = false;
		if (!setjmp(png_jmpbuf(png)))
		{
			png_set_write_fn(png, &out, AppendMemory, NoFlush);
			png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
			             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
			// PNG_ALL_FILTERS lets libpng choose a filter for each row.
			png_set_filter(png, 0, PNG_ALL_FILTERS);
			png_write_info(png, info);
			for (uint32 y = 0; y < image.height(); ++y)
			{
				// The row starts are stepped by the image's stride; libpng reads width * 4 bytes
				// from each one.
				png_write_row(png, image.dataAsUint8() + size_t{y} * image.stride());
			}
			png_write_end(png, info);
			ok = true;
		}
		png_destroy_write_struct(&png, &info);
		return ok;
	}
} // namespace

static void PNG_Decode_Engine(benchmark::State& state)
{
	const std::vector<uint8>& file = PngFile();
	const ImageFormat_PNG codec;
	for (auto _ : state)
	{
		// A new reader is built each iteration so every decode starts from byte 0 of the file.
		ReaderView reader(file.data(), static_cast<int64>(file.size()));
		Image image = codec.decode(reader);
		benchmark::DoNotOptimize(image.data());
	}
	// Throughput counts the decoded RGBA bytes, not the file bytes, so the engine and the library
	// are measured on the same basis; for example, 10 iterations count 82,944,000 bytes.
	state.SetBytesProcessed(state.iterations() * PixelBytes);
}
BENCHMARK(PNG_Decode_Engine)->Unit(benchmark::kMillisecond);

static void PNG_Decode_Libpng(benchmark::State& state)
{
	const std::vector<uint8>& file = PngFile();
	for (auto _ : state)
	{
		// The buffers are allocated inside the loop, so their cost is timed, just as the engine
		// allocates its Image.
		std::vector<uint8> pixels;
		std::vector<png_bytep> rows;
		benchmark::DoNotOptimize(LibpngDecode(file, pixels, rows));
		benchmark::DoNotOptimize(pixels.data());
	}
	state.SetBytesProcessed(state.iterations() * PixelBytes);
}
BENCHMARK(PNG_Decode_Libpng)->Unit(benchmark::kMillisecond);

static void PNG_Encode_Engine(benchmark::State& state)
{
	const ImageFormat_PNG codec;
	for (auto _ : state)
	{
		MemoryWriter writer;
		benchmark::DoNotOptimize(codec.encode(Picture(), writer));
	}
	state.SetBytesProcessed(state.iterations() * PixelBytes);
}
BENCHMARK(PNG_Encode_Engine)->Unit(benchmark::kMillisecond);

static void PNG_Encode_Libpng(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::vector<uint8> out;
		benchmark::DoNotOptimize(LibpngEncode(Picture(), out));
	}
	state.SetBytesProcessed(state.iterations() * PixelBytes);
}
BENCHMARK(PNG_Encode_Libpng)->Unit(benchmark::kMillisecond);

static void JPEG_Decode_Engine(benchmark::State& state)
{
	const std::vector<uint8>& file = JpegFile();
	const ImageFormat_JPEG codec;
	for (auto _ : state)
	{
		ReaderView reader(file.data(), static_cast<int64>(file.size()));
		Image image = codec.decode(reader);
		benchmark::DoNotOptimize(image.data());
	}
	state.SetBytesProcessed(state.iterations() * PixelBytes);
}
BENCHMARK(JPEG_Decode_Engine)->Unit(benchmark::kMillisecond);

static void JPEG_Decode_TurboJPEG(benchmark::State& state)
{
	const std::vector<uint8>& file = JpegFile();
	// The handle is made once, outside the timed loop, and destroyed after it.
	tjhandle handle = tjInitDecompress();
	for (auto _ : state)
	{
		int w = 0, h = 0, subsampling = 0, colorspace = 0;
		// The header is read every iteration to size the buffer; TJPF_RGBX writes 4 bytes per
		// pixel at a pitch of w * 4.
		tjDecompressHeader3(handle, file.data(), file.size(), &w, &h, &subsampling, &colorspace);
		std::vector<uint8> pixels(size_t(w) * h * 4);
		benchmark::DoNotOptimize(
		    tjDecompress2(handle, file.data(), file.size(), pixels.data(), w, w * 4, h, TJPF_RGBX, 0));
		benchmark::DoNotOptimize(pixels.data());
	}
	tjDestroy(handle);
	state.SetBytesProcessed(state.iterations() * PixelBytes);
}
BENCHMARK(JPEG_Decode_TurboJPEG)->Unit(benchmark::kMillisecond);

static void JPEG_Encode_Engine(benchmark::State& state)
{
	const ImageFormat_JPEG codec;
	for (auto _ : state)
	{
		MemoryWriter writer;
		benchmark::DoNotOptimize(codec.encode(Picture(), writer));
	}
	state.SetBytesProcessed(state.iterations() * PixelBytes);
}
BENCHMARK(JPEG_Encode_Engine)->Unit(benchmark::kMillisecond);

static void JPEG_Encode_TurboJPEG(benchmark::State& state)
{
	const Image& image = Picture();
	tjhandle handle = tjInitCompress();
	// tjBufSize gives the worst-case size for 4:2:0, so TJFLAG_NOREALLOC can compress into this
	// buffer without growing it.
	std::vector<uint8> out(tjBufSize(Width, Height, TJSAMP_420));
	for (auto _ : state)
	{
		unsigned char* dst = out.data();
		// size is reset every iteration because tjCompress2 writes the compressed length back
		// through it.
		unsigned long size = out.size();
		// RGBX reads four bytes per pixel and ignores the fourth, so alpha is not encoded.
		benchmark::DoNotOptimize(tjCompress2(handle, image.dataAsUint8(), Width, Width * 4, Height, TJPF_RGBX, &dst,
		                                     &size, TJSAMP_420, 90, TJFLAG_NOREALLOC));
	}
	tjDestroy(handle);
	state.SetBytesProcessed(state.iterations() * PixelBytes);
}
BENCHMARK(JPEG_Encode_TurboJPEG)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
