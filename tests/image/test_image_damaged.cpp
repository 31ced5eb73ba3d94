#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "CraftedFiles.hpp"
#include "ImageTestSupport.hpp"
#include "image/CImageFormat.hpp"
#include "image/ImageCodecUtil.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	struct Damaged
	{
		std::string name;
		Bytes bytes;
		const char32* path; // the hint the loader would have
	};

	Bytes Truncated(Bytes bytes, size_t size)
	{
		bytes.resize(size);
		return bytes;
	}

	Bytes Patched(Bytes bytes, size_t offset, std::initializer_list<uint8> values)
	{
		std::copy(values.begin(), values.end(), bytes.begin() + offset);
		return bytes;
	}

	Bytes WithPngSize(Bytes png, uint32 w, uint32 h)
	{
		PatchPngSize(png, w, h);
		return png;
	}

	Bytes FromText(const std::string& text)
	{
		return Bytes(text.begin(), text.end());
	}

	// Opaque, so that lossy WebP is written in its simple form with the frame size at a fixed place.
	Image Picture()
	{
		Image image = Gradient(24, 16);
		for (Color& p : image)
		{
			p.a = 255;
		}
		return image;
	}

	std::vector<Damaged> Corpus()
	{
		const Image image = Picture();
		const Bytes png = Encode(ImageFormat_PNG{}, image);
		const Bytes jpeg = Encode(ImageFormat_JPEG{}, image);
		const Bytes gif = Encode(ImageFormat_GIF{}, image);
		const Bytes webp = Encode(ImageFormat_WebP{}, image);
		const Bytes bmp = Encode(ImageFormat_BMP{}, image);
		const Bytes tga = Encode(ImageFormat_TGA{}, image);
		const Bytes ppm = Encode(ImageFormat_PPM{}, image);

		// The frame header of TurboJPEG's output follows APP0 and two quantisation tables.
		size_t sof = 2;
		while (!((jpeg[sof] == 0xFF) && (jpeg[sof + 1] == 0xC0)))
		{
			sof += 2 + detail::LoadBE16(jpeg.data() + sof + 2);
		}
		// Our GIF: header, screen descriptor without a map, 8-byte control block, then the image descriptor.
		constexpr size_t gifImage = 6 + 7 + 8;

		return {
		    {"png truncated in the header", Truncated(png, 20), U"a.png"},
		    {"png truncated in the data", Truncated(png, png.size() / 2), U"a.png"},
		    {"png without its end", Truncated(png, png.size() - 12), U"a.png"},
		    {"png 100000 wide", WithPngSize(png, 100000, 16), U"a.png"},
		    {"png 0 high", WithPngSize(png, 24, 0), U"a.png"},
		    {"png 8193 x 8193", WithPngSize(png, 8193, 8193), U"a.png"},
		    {"png 4 x 4 with more data", WithPngSize(png, 4, 4), U"a.png"},
		    {"png with a bad CRC", Patched(png, 29, {0, 0, 0, 0}), U"a.png"},
		    {"png wrong magic", Patched(png, 1, {'Q'}), U"a.png"},

		    {"jpeg truncated after the header", Truncated(jpeg, 20), U"a.jpg"},
		    {"jpeg truncated in the scan", Truncated(jpeg, jpeg.size() * 2 / 3), U"a.jpg"},
		    {"jpeg 60000 x 60000", Patched(jpeg, sof + 5, {0xEA, 0x60, 0xEA, 0x60}), U"a.jpg"},
		    {"jpeg 0 x 0", Patched(jpeg, sof + 5, {0, 0, 0, 0}), U"a.jpg"},
		    {"jpeg wrong magic", Patched(jpeg, 0, {0x00, 0x00}), U"a.jpg"},

		    {"gif truncated in the header", Truncated(gif, 11), U"a.gif"},
		    {"gif truncated in the data", Truncated(gif, gif.size() - 40), U"a.gif"},
		    {"gif without an image", Truncated(gif, gifImage), U"a.gif"},
		    {"gif 60000 wide", Patched(gif, gifImage + 5, {0x60, 0xEA}), U"a.gif"},
		    {"gif 0 high", Patched(gif, gifImage + 7, {0, 0}), U"a.gif"},
		    {"gif wrong magic", Patched(gif, 0, {'X'}), U"a.gif"},

		    {"webp truncated", Truncated(webp, webp.size() / 2), U"a.webp"},
		    {"webp 16383 x 16383", Patched(webp, 26, {0xFF, 0x3F, 0xFF, 0x3F}), U"a.webp"},
		    {"webp 0 x 0", Patched(webp, 26, {0, 0, 0, 0}), U"a.webp"},
		    {"webp wrong magic", Patched(webp, 8, {'W', 'A', 'V', 'E'}), U"a.webp"},

		    {"bmp truncated in the header", Truncated(bmp, 40), U"a.bmp"},
		    {"bmp truncated in the rows", Truncated(bmp, bmp.size() - 10), U"a.bmp"},
		    {"bmp 100000 wide", Patched(bmp, 18, {0xA0, 0x86, 0x01, 0x00}), U"a.bmp"},
		    {"bmp 0 wide", Patched(bmp, 18, {0, 0, 0, 0}), U"a.bmp"},
		    {"bmp most negative height", Patched(bmp, 22, {0, 0, 0, 0x80}), U"a.bmp"},
		    {"bmp compressed", Patched(bmp, 30, {1}), U"a.bmp"},
		    {"bmp other header size", Patched(bmp, 14, {12}), U"a.bmp"},
		    {"bmp 8 bits without a palette", Patched(bmp, 28, {8}), U"a.bmp"},

		    {"tga truncated in the header", Truncated(tga, 10), U"a.tga"},
		    {"tga 60000 wide", Patched(tga, 12, {0x60, 0xEA}), U"a.tga"},
		    {"tga 0 high", Patched(tga, 14, {0, 0}), U"a.tga"},
		    {"tga 16 bits", Patched(tga, 16, {16}), U"a.tga"},

		    {"ppm truncated in the header", Truncated(ppm, 5), U"a.ppm"},
		    {"ppm truncated in the samples", Truncated(ppm, ppm.size() - 1), U"a.ppm"},
		    {"ppm wrong magic", Patched(ppm, 0, {'Q'}), U"a.ppm"},
		    {"ppm P7", Patched(ppm, 1, {'7'}), U"a.ppm"},
		    {"ppm overflowing width", FromText("P6\n99999999999999999999 1\n255\nabc"), U"a.ppm"},
		    {"ppm 100000 wide", FromText("P6\n100000 1\n255\nabc"), U"a.ppm"},
		    {"ppm 0 wide", FromText("P6\n0 5\n255\nabc"), U"a.ppm"},
		    {"ppm letters in the size", FromText("P6\n1x 1\n255\nabc"), U"a.ppm"},
		    {"ppm maximum 0", FromText("P2\n1 1\n0\n0\n"), U"a.ppm"},
		    {"ppm binary maximum above a byte", FromText("P5\n1 1\n1023\nab"), U"a.ppm"},
		    {"ppm 8192 x 8192 with three bytes", FromText("P6\n8192 8192\n255\nabc"), U"a.ppm"},
		    {"ppm endless comment", FromText("P1\n# " + std::string(5000, 'x')), U"a.ppm"},
		};
	}

} // namespace

TEST(ImageDamagedFiles, LoadAsTheEmptyImage)
{
	for (const Damaged& d : Corpus())
	{
		SCOPED_TRACE(d.name);
		ByteArray reader = ReaderOf(d.bytes);
		const ImageFormat format = Registry().getFormat(reader, String{d.path});
		const Image image = Registry().decode(reader, format);
		EXPECT_TRUE(image.isEmpty());
		EXPECT_EQ(image.size(), (Point{0, 0}));
	}
}

TEST(ImageDamagedFiles, EveryTruncationAndByteFlipIsSurvived)
{
	// Small files, cut at every length and with single bytes flipped: whatever comes out keeps the
	// image's invariants and never exceeds the header's size.
	const Image image = Gradient(9, 6);
	for (const IImageFormat* codec : AllCodecs())
	{
		SCOPED_TRACE(static_cast<int>(codec->imageFormat()));
		const Bytes file = Encode(*codec, image);
		ASSERT_FALSE(file.empty());
		const auto check = [&](const Bytes& bytes)
		{
			const Image out = Decode(*codec, bytes);
			EXPECT_EQ(out.pixels().size(), out.num_pixels());
			EXPECT_LE(out.width(), Image::MaxSide);
			EXPECT_LE(out.height(), Image::MaxSide);
		};
		for (size_t n = 0; n < file.size(); ++n)
		{
			check(Truncated(file, n));
		}
		for (size_t i = 0; i < std::min<size_t>(file.size(), 96); ++i)
		{
			Bytes flipped = file;
			flipped[i] ^= 0xA5;
			check(flipped);
		}
	}
}
