/*
 * Decodes the first frame of a GIF and encodes an image as a one-frame GIF89a, using giflib. The
 * library reaches IReader and IWriter through the UserData pointer given to DGifOpen and EGifOpen,
 * via the ReadData and WriteData callbacks. decode walks the records up to the first image
 * descriptor and builds a 256-entry palette with the transparent entry cleared. It then checks the
 * size and the remaining bytes and reads rows in interlace pass order. encode quantises the pixels
 * to a 256-entry map, keeping index 255 for fully transparent pixels when there are any.
 */
#include "image/ImageFormatCodecs.hpp"
#include "image/ImageCodecUtil.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"
#include <gif_lib.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace orb
{
	namespace
	{
		// The GIF graphics control extension label, which carries the transparency flag and index.
		constexpr int GraphicsControlCode = 0xF9;
		// The last map entry, left free by quantising to 255 colours when transparency is needed.
		constexpr int TransparentIndex = 255;

		// An LZW code of at most 12 bits stands for at most 4096 pixels, so no GIF packs more pixels than this
		// into one byte of image data.
		constexpr uint64 MaxPixelsPerByte = 4096;

		int ReadData(GifFileType* gif, GifByteType* dst, int count)
		{
			auto* reader = static_cast<IReader*>(gif->UserData);
			// A negative reader result is reported to giflib as 0 bytes read.
			return static_cast<int>(std::max<int64>(reader->read(dst, count), 0));
		}

		int WriteData(GifFileType* gif, const GifByteType* src, int count)
		{
			auto* writer = static_cast<IWriter*>(gif->UserData);
			return static_cast<int>(writer->write(src, count));
		}

		// Closes the decoder on every return from decode after DGifOpen succeeds, including the
		// early failures.
		struct GifReadCloser
		{
			GifFileType* gif;
			~GifReadCloser()
			{
				int error = 0;
				DGifCloseFile(gif, &error);
			}
		};

		// Reads up to the first image descriptor; the graphics control blocks before it give the transparent index.
		[[nodiscard]] bool FindFirstImage(GifFileType* gif, int& transparent)
		{
			transparent = -1;
			for (;;)
			{
				GifRecordType type = UNDEFINED_RECORD_TYPE;
				if (DGifGetRecordType(gif, &type) == GIF_ERROR)
				{
					return false;
				}
				if (type == IMAGE_DESC_RECORD_TYPE)
				{
					return DGifGetImageDesc(gif) != GIF_ERROR;
				}
				// Any other record, such as the trailer, means the file ends without an image.
				if (type != EXTENSION_RECORD_TYPE)
				{
					return false;
				}
				int code = 0;
				GifByteType* block = nullptr;
				if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
				{
					return false;
				}
				// A graphics control block is 4 bytes: block[0] is its length, bit 0 of block[1]
				// is the transparency flag and block[4] is the index. A later block overrides an
				// earlier one.
				if ((code == GraphicsControlCode) && block && (block[0] == 4))
				{
					transparent = (block[1] & 1) ? block[4] : -1;
				}
				// The remaining sub-blocks must be consumed before the next record type can be
				// read.
				while (block)
				{
					if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
					{
						return false;
					}
				}
			}
		}
	} // namespace

	const Array<String>& ImageFormat_GIF::possibleExtensions() const
	{
		static const Array<String> extensions{U"gif"};
		return extensions;
	}

	bool ImageFormat_GIF::isHeader(const uint8 (&bytes)[HeaderSize]) const
	{
		return (std::memcmp(bytes, "GIF87a", 6) == 0) || (std::memcmp(bytes, "GIF89a", 6) == 0);
	}

	Point ImageFormat_GIF::getSize(IReader& reader) const
	{
		uint8 b[10];
		if (reader.peek(b, sizeof(b)) != sizeof(b))
		{
			return Point{0, 0};
		}
		// Bytes 6 and 8 hold the logical screen size, whereas decode sizes the image from the
		// first image descriptor.
		return detail::ProbedSize(detail::LoadLE16(b + 6), detail::LoadLE16(b + 8));
	}

	Image ImageFormat_GIF::decode(IReader& reader) const
	{
		int error = 0;
		GifFileType* gif = DGifOpen(&reader, ReadData, &error);
		if (!gif)
		{
			return Image{};
		}
		const GifReadCloser closer{gif};

		// Records are read one by one rather than slurped, so that the size is checked before any raster is allocated.
		int transparent = -1;
		if (!FindFirstImage(gif, transparent))
		{
			return Image{};
		}
		const GifImageDesc& desc = gif->Image;
		// A local colour map takes precedence over the global one; with neither, the frame is
		// rejected.
		const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
		if (!map || !detail::IsDecodableSize(desc.Width, desc.Height))
		{
			return Image{};
		}

		Color palette[256] = {};
		// Indices beyond the map's colour count keep the value-initialised palette entry.
		const int count = std::min(map->ColorCount, 256);
		for (int i = 0; i < count; ++i)
		{
			palette[i] = Color{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255};
		}
		// The transparent index takes effect even when it lies past the map's colours.
		if ((0 <= transparent) && (transparent < 256))
		{
			palette[transparent] = Color{0, 0, 0, 0};
		}

		const uint32 w = static_cast<uint32>(desc.Width), h = static_cast<uint32>(desc.Height);
		const uint64 dataBytes = static_cast<uint64>(std::max<int64>(reader.size() - reader.getPos(), 0));
		// With 100 bytes left, at most 409,600 pixels pass, so a 1000 x 1000 frame needs at least
		// 245 remaining bytes.
		if (dataBytes * MaxPixelsPerByte < uint64{w} * h)
		{
			return Image{};
		}
		Image image(w, h);
		std::vector<GifPixelType> line(w);
		const auto readRow = [&](uint32 y)
		{
			if (DGifGetLine(gif, line.data(), static_cast<int>(w)) == GIF_ERROR)
			{
				return false;
			}
			Color* dst = image.data() + size_t{y} * w;
			for (uint32 x = 0; x < w; ++x)
			{
				dst[x] = palette[line[x]];
			}
			return true;
		};

		if (desc.Interlace)
		{
			// GIF interlacing stores rows 0, 8, 16 and so on first, then 4, 12, then 2, 6, and
			// finally every odd row; readRow places each line at its real y.
			constexpr uint32 Offsets[4] = {0, 4, 2, 1};
			constexpr uint32 Steps[4] = {8, 8, 4, 2};
			for (int pass = 0; pass < 4; ++pass)
			{
				for (uint32 y = Offsets[pass]; y < h; y += Steps[pass])
				{
					if (!readRow(y))
					{
						return Image{};
					}
				}
			}
		}
		else
		{
			for (uint32 y = 0; y < h; ++y)
			{
				if (!readRow(y))
				{
					return Image{};
				}
			}
		}
		return image;
	}

	bool ImageFormat_GIF::encode(const Image& image, IWriter& writer) const
	{
		// GIF stores sides in 16-bit fields.
		if (!writer.isOpen() || image.isEmpty() || (image.width() > 0xFFFF) || (image.height() > 0xFFFF))
		{
			return false;
		}

		const uint32 w = image.width(), h = image.height();
		const size_t n = image.num_pixels();
		std::vector<GifByteType> red(n), green(n), blue(n), indices(n);
		bool transparency = false;
		const Color* px = image.data();
		for (size_t i = 0; i < n; ++i)
		{
			red[i] = px[i].r;
			green[i] = px[i].g;
			blue[i] = px[i].b;
			// Only alpha 0 counts; partly transparent pixels are written opaque with their colour.
			transparency |= (px[i].a == 0);
		}

		// giflib refuses a map of 255 entries, so the map always has 256 and the quantiser fills 255 of them
		// when the last one is kept for transparency.
		ColorMapObject* map = GifMakeMapObject(256, nullptr);
		if (!map)
		{
			return false;
		}
		// Passed in and out: the requested number of colours, which giflib updates to the number
		// it produced.
		int mapSize = transparency ? 255 : 256;
		if (GifQuantizeBuffer(w, h, &mapSize, red.data(), green.data(), blue.data(), indices.data(), map->Colors) ==
		    GIF_ERROR)
		{
			GifFreeMapObject(map);
			return false;
		}
		if (transparency)
		{
			map->Colors[TransparentIndex] = GifColorType{0, 0, 0};
			for (size_t i = 0; i < n; ++i)
			{
				if (px[i].a == 0)
				{
					// Overrides the quantised index of every fully transparent pixel, so none of
					// them keeps an opaque colour.
					indices[i] = TransparentIndex;
				}
			}
		}

		int error = 0;
		GifFileType* gif = EGifOpen(&writer, WriteData, &error);
		if (!gif)
		{
			GifFreeMapObject(map);
			return false;
		}
		// Selects the GIF89a version, which the graphics control extension needs.
		EGifSetGifVersion(gif, true);

		// Colour resolution 8, background 0 and no global map; the map is given with the image
		// descriptor below.
		bool ok = (EGifPutScreenDesc(gif, static_cast<int>(w), static_cast<int>(h), 8, 0, nullptr) != GIF_ERROR);
		if (ok)
		{
			GraphicsControlBlock gcb{};
			gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
			gcb.UserInputFlag = false;
			// The delay is in hundredths of a second, so 100 is one second.
			gcb.DelayTime = 100;
			gcb.TransparentColor = transparency ? TransparentIndex : NO_TRANSPARENT_COLOR;
			GifByteType extension[4];
			EGifGCBToExtension(&gcb, extension);
			ok = (EGifPutExtension(gif, GraphicsControlCode, 4, extension) != GIF_ERROR);
		}
		ok = ok && (EGifPutImageDesc(gif, 0, 0, static_cast<int>(w), static_cast<int>(h), false, map) != GIF_ERROR);
		for (uint32 y = 0; ok && (y < h); ++y)
		{
			ok = (EGifPutLine(gif, indices.data() + size_t{y} * w, static_cast<int>(w)) != GIF_ERROR);
		}
		// The file is closed even after a failure, and a failed close on its own also makes the
		// result false.
		ok = (EGifCloseFile(gif, &error) != GIF_ERROR) && ok;
		GifFreeMapObject(map);
		return ok;
	}
} // namespace orb
