/*
 * Writes PNG and GIF files byte by byte with libpng and giflib into in-memory byte vectors for the
 * decoder tests. WritePng turns a PngSpec into a file and adds palette, transparency, gamma and
 * text chunks only when asked. WriteGif writes one frame over a fixed eight-entry palette, and
 * GifPaletteColor reproduces those entries for comparisons. PatchPngSize and Crc32 let a test
 * change the declared size of a finished PNG while its checksum stays valid.
 */
#pragma once
// Files the engine's own encoders never write, made with the libraries directly.
#include <gif_lib.h>
#include <png.h>
#include <csetjmp>
#include <vector>
#include "ImageTestSupport.hpp"

namespace orb::test
{
	// Describes one PNG for WritePng. rows must hold height rows of equal length, each already
	// packed at bitDepth for colorType, because WritePng divides its size by height to find the
	// row stride.
	struct PngSpec
	{
		uint32 width = 1, height = 1;
		int bitDepth = 8;
		int colorType = PNG_COLOR_TYPE_RGB;
		Bytes rows; // packed sample bytes, row after row
		std::vector<png_color> palette;
		std::vector<png_byte> trnsAlpha; // palette alpha
		// When set, WritePng adds a grey-sample tRNS chunk that marks greyTrnsValue as
		// transparent, separate from the palette alpha in trnsAlpha.
		bool greyTrns = false;
		png_uint_16 greyTrnsValue = 0;
		bool interlace = false;
		double fileGamma = 0; // a gAMA chunk when not 0
		bool withText = false; // tEXt, zTXt and iTXt chunks
	};

	// libpng write callback: the io pointer is the Bytes vector registered in WritePng, so each
	// piece of output is appended to it.
	inline void AppendPngData(png_structp png, png_bytep data, size_t n)
	{
		auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
		out->insert(out->end(), data, data + n);
	}

	inline Bytes WritePng(const PngSpec& spec)
	{
		Bytes out;
		png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop info = png_create_info_struct(png);
		// libpng reports errors by a longjmp back to here; the structs are freed and an empty
		// vector is returned, which callers can take as failure.
		if (setjmp(png_jmpbuf(png)))
		{
			png_destroy_write_struct(&png, &info);
			return {};
		}
		png_set_write_fn(png, &out, AppendPngData, nullptr);
		// Raises libpng's width and height limits so that specs with very large sizes can still be
		// written.
		png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
		png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
		             spec.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		             PNG_FILTER_TYPE_DEFAULT);
		if (!spec.palette.empty())
		{
			png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
		}
		if (!spec.trnsAlpha.empty())
		{
			png_set_tRNS(png, info, spec.trnsAlpha.data(), static_cast<int>(spec.trnsAlpha.size()), nullptr);
		}
		if (spec.greyTrns)
		{
			png_color_16 value{};
			value.gray = spec.greyTrnsValue;
			png_set_tRNS(png, info, nullptr, 0, &value);
		}
		if (spec.fileGamma != 0)
		{
			png_set_gAMA(png, info, spec.fileGamma);
		}
		png_text text[3] = {};
		if (spec.withText)
		{
			// The same key and text are written three times, uncompressed, as zTXt and as iTXt, so
			// a decoder meets each kind of text chunk.
			const int compression[3] = {PNG_TEXT_COMPRESSION_NONE, PNG_TEXT_COMPRESSION_zTXt,
			                             PNG_ITXT_COMPRESSION_NONE};
			for (int i = 0; i < 3; ++i)
			{
				text[i].compression = compression[i];
				text[i].key = const_cast<char*>("Comment");
				text[i].text = const_cast<char*>("made by hand for a test");
			}
			png_set_text(png, info, text, 3);
		}
		png_write_info(png, info);
		// Stride example: a 3 x 2 RGB spec at depth 8 has 18 row bytes, which gives 9 per row;
		// interlacing is left to png_write_image.
		const size_t rowBytes = spec.rows.size() / spec.height;
		std::vector<png_bytep> rows(spec.height);
		for (uint32 y = 0; y < spec.height; ++y)
		{
			rows[y] = const_cast<png_bytep>(spec.rows.data() + y * rowBytes);
		}
		png_write_image(png, rows.data());
		png_write_end(png, info);
		png_destroy_write_struct(&png, &info);
		return out;
	}

	inline int AppendGifData(GifFileType* gif, const GifByteType* data, int n)
	{
		auto* out = static_cast<Bytes*>(gif->UserData);
		out->insert(out->end(), data, data + n);
		return n;
	}

	// One image of the given indices over an 8-colour global map; transparent < 0 means none.
	inline Bytes WriteGif(uint32 w, uint32 h, const Bytes& indices, int transparent, bool interlace = false)
	{
		Bytes out;
		int error = 0;
		GifFileType* gif = EGifOpen(&out, AppendGifData, &error);
		GifColorType colors[8];
		for (int i = 0; i < 8; ++i)
		{
			colors[i] = GifColorType{static_cast<GifByteType>(i * 30), static_cast<GifByteType>(i * 20),
			                         static_cast<GifByteType>(255 - i * 10)};
		}
		ColorMapObject* map = GifMakeMapObject(8, colors);
		// GIF89 is set because a graphics control extension is always written below, carrying
		// transparent as its transparent index.
		EGifSetGifVersion(gif, true);
		EGifPutScreenDesc(gif, static_cast<int>(w), static_cast<int>(h), 8, 0, map);
		GraphicsControlBlock gcb{};
		gcb.TransparentColor = transparent;
		GifByteType ext[4];
		EGifGCBToExtension(&gcb, ext);
		EGifPutExtension(gif, 0xF9, 4, ext);
		EGifPutImageDesc(gif, 0, 0, static_cast<int>(w), static_cast<int>(h), interlace, nullptr);
		// Interlaced images are stored in pass order.
		std::vector<uint32> order;
		if (interlace)
		{
			// The four GIF interlace passes: for h = 10 the lines go out as 0, 8, then 4, then 2,
			// 6, then 1, 3, 5, 7, 9.
			const uint32 offsets[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
			for (int p = 0; p < 4; ++p)
			{
				for (uint32 y = offsets[p]; y < h; y += steps[p])
				{
					order.push_back(y);
				}
			}
		}
		else
		{
			for (uint32 y = 0; y < h; ++y)
			{
				order.push_back(y);
			}
		}
		for (uint32 y : order)
		{
			// indices must hold w * h bytes, one palette index per pixel, row after row.
			EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + y * w), static_cast<int>(w));
		}
		EGifCloseFile(gif, &error);
		GifFreeMapObject(map);
		return out;
	}

	// The opaque colour of entry i in the map WriteGif writes, so decoded pixels can be checked
	// against it.
	inline Color GifPaletteColor(int i)
	{
		return Color{static_cast<uint8>(i * 30), static_cast<uint8>(i * 20), static_cast<uint8>(255 - i * 10), 255};
	}

	// zlib's CRC-32, for patching chunks of damaged PNG files.
	inline uint32 Crc32(const uint8* p, size_t n)
	{
		uint32 crc = 0xFFFFFFFFu;
		for (size_t i = 0; i < n; ++i)
		{
			crc ^= p[i];
			for (int k = 0; k < 8; ++k)
			{
				crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
			}
		}
		return ~crc;
	}

	// Big-endian store, the byte order PNG uses for lengths, sizes and CRCs.
	inline void StoreBE32(uint8* p, uint32 v)
	{
		p[0] = static_cast<uint8>(v >> 24);
		p[1] = static_cast<uint8>(v >> 16);
		p[2] = static_cast<uint8>(v >> 8);
		p[3] = static_cast<uint8>(v);
	}

	// Sets the IHDR size of a PNG file and mends the chunk's CRC, so only the size is wrong.
	inline void PatchPngSize(Bytes& png, uint32 w, uint32 h)
	{
		// Offsets assume IHDR is the first chunk: the 8 signature bytes and the 4-byte length put
		// the type at 12, width at 16 and height at 20. The CRC covers the type plus 13 data
		// bytes, 17 bytes in all, and sits at 29.
		StoreBE32(png.data() + 16, w);
		StoreBE32(png.data() + 20, h);
		StoreBE32(png.data() + 29, Crc32(png.data() + 12, 17));
	}
} // namespace orb::test
