/*
 * Feeds broken image files to the codecs and checks that each load ends in an empty 0 x 0 image
 * instead of a crash, a moved stream or a large allocation. Each damaged file starts from one
 * picture encoded by the engine's own encoders. It is then cut with Truncated or WithoutLast, or
 * overwritten at header offsets with Patched and WithPngSize. Each test detects the format through
 * Registry() as a file load would, and some wrap the decode in LargestAllocation to bound what a
 * lying header can cost.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "CraftedFiles.hpp"
#include "ImageTestSupport.hpp"
#include "LargestAllocation.hpp"
#include "image/CImageFormat.hpp"
#include "image/ImageCodecUtil.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	// path is passed to format detection as the extension hint, and name goes to SCOPED_TRACE so a
	// failure names its case.
	struct Damaged
	{
		std::string name;
		Bytes bytes;
		const char32* path; // the hint the loader would have
	};

	// Works on a copy, so the shared encoded file stays intact for later cases.
	Bytes Truncated(Bytes bytes, size_t size)
	{
		bytes.resize(size);
		return bytes;
	}

	Bytes WithoutLast(Bytes bytes, size_t count)
	{
		bytes.resize(bytes.size() - count);
		return bytes;
	}

	// Overwrites in place without growing, so offset plus the count of values must lie within the
	// file; multi-byte fields are given in the format's byte order, e.g. {0xA0, 0x86, 0x01, 0x00}
	// is little-endian 100000 for a BMP width.
	Bytes Patched(Bytes bytes, size_t offset, std::initializer_list<uint8> values)
	{
		std::copy(values.begin(), values.end(), bytes.begin() + offset);
		return bytes;
	}

	// Only the header's sides change; the compressed data still holds the original picture's rows,
	// so header and data disagree.
	Bytes WithPngSize(Bytes png, uint32 w, uint32 h)
	{
		PatchPngSize(png, w, h);
		return png;
	}

	Bytes FromText(const std::string& text)
	{
		return Bytes(text.begin(), text.end());
	}

	// Our GIF: header, screen descriptor without a map, 8-byte control block, then the image descriptor.
	constexpr size_t GifImage = 6 + 7 + 8;

	// The frame header of TurboJPEG's output follows APP0 and two quantisation tables.
	size_t FrameHeaderOffset(const Bytes& jpeg)
	{
		// Starts after the two-byte start-of-image marker and hops segment by segment; a segment's
		// big-endian length counts its own two length bytes but not the marker, hence the extra 2,
		// so a segment at offset 2 whose length reads 16 moves the cursor to 20.
		size_t sof = 2;
		while (!((jpeg[sof] == 0xFF) && (jpeg[sof + 1] == 0xC0)))
		{
			sof += 2 + detail::LoadBE16(jpeg.data() + sof + 2);
		}
		return sof;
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

	// The picture in every format, made by the engine's own encoders.
	struct Encoded
	{
		// Members initialise in declaration order: image before the encoders that use it, and jpeg
		// before sof is found in it.
		Image image = Picture();
		Bytes png = Encode(ImageFormat_PNG{}, image);
		Bytes jpeg = Encode(ImageFormat_JPEG{}, image);
		Bytes gif = Encode(ImageFormat_GIF{}, image);
		Bytes webp = Encode(ImageFormat_WebP{}, image);
		Bytes bmp = Encode(ImageFormat_BMP{}, image);
		Bytes tga = Encode(ImageFormat_TGA{}, image);
		Bytes ppm = Encode(ImageFormat_PPM{}, image);
		size_t sof = FrameHeaderOffset(jpeg);
	};

	std::vector<Damaged> Corpus()
	{
		// Each call encodes the picture anew; the binding must name all nine members of Encoded in
		// their order.
		const auto [image, png, jpeg, gif, webp, bmp, tga, ppm, sof] = Encoded{};
		const auto netpbm = [&](PPMType type)
		{ return EncodeWith([&](IWriter& w) { return ImageFormat_PPM{}.encode(image, w, type); }); };
		// A hand-built TGA: the 18-byte header and 12 pixel bytes of value 7, giving the 24-bit
		// truncation case.
		Bytes tga24 = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20};
		tga24.resize(tga24.size() + 2 * 2 * 3, 7);


		// Patched offsets: PNG's IHDR CRC at 29 (8-byte signature, 8 bytes of length and type, 13
		// of data); BMP's header size, width, height, bit count and compression at 14, 18, 22, 28
		// and 30; the GIF image's width and height at GifImage + 5 and + 7; the JPEG frame's
		// height then width at sof + 5; the lossy VP8 frame size at 26. Cutting 12 bytes removes a
		// PNG's data-less IEND chunk.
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
		    {"gif without an image", Truncated(gif, GifImage), U"a.gif"},
		    {"gif 60000 wide", Patched(gif, GifImage + 5, {0x60, 0xEA}), U"a.gif"},
		    {"gif 0 high", Patched(gif, GifImage + 7, {0, 0}), U"a.gif"},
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
		    {"bmp 16 bits truncated in the rows", Truncated(Patched(bmp, 28, {16}), 54 + 100), U"a.bmp"},
		    {"bmp negative width", Patched(bmp, 18, {0xFB, 0xFF, 0xFF, 0xFF}), U"a.bmp"},

		    {"tga truncated in the header", Truncated(tga, 10), U"a.tga"},
		    {"tga 60000 wide", Patched(tga, 12, {0x60, 0xEA}), U"a.tga"},
		    {"tga 0 high", Patched(tga, 14, {0, 0}), U"a.tga"},
		    {"tga 16 bits", Patched(tga, 16, {16}), U"a.tga"},
		    {"tga truncated in the pixels", WithoutLast(tga, 1), U"a.tga"},
		    {"tga 24 bits truncated in the pixels", WithoutLast(tga24, 1), U"a.tga"},
		    {"tga ID field beyond the end", Patched(tga, 0, {200}), U"a.tga"},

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
		    {"ppm width that wraps 32 bits", FromText("P6\n4294967300 1\n255\n" + std::string(12, 'a')), U"a.ppm"},
		    {"P1 truncated in the last row", WithoutLast(netpbm(PPMType::AsciiPBM), 3), U"a.pbm"},
		    {"P2 truncated in the last row", WithoutLast(netpbm(PPMType::AsciiPGM), 4), U"a.pgm"},
		    {"P3 truncated in the last pixel", WithoutLast(netpbm(PPMType::AsciiPPM), 4), U"a.ppm"},
		    {"P4 truncated in the last row", WithoutLast(netpbm(PPMType::BinaryPBM), 1), U"a.pbm"},
		    {"P1 rows shorter than the width", FromText("P1\n3 2\n1 0\n0 1\n"), U"a.pbm"},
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
		// Both sides are checked, so an image of width 0 but nonzero height would fail.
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
		// Every length from the empty stream up to one byte short of the file.
		for (size_t n = 0; n < file.size(); ++n)
		{
			check(Truncated(file, n));
		}
		// Flips one byte at a time among the first 96; XOR 0xA5 changes four of its bits.
		for (size_t i = 0; i < std::min<size_t>(file.size(), 96); ++i)
		{
			Bytes flipped = file;
			flipped[i] ^= 0xA5;
			check(flipped);
		}
	}
}

// The ppm width 4294967300 is 2^32 + 4: a parser wrapping at 32 bits would read 4, and the 84
// bytes given are exactly 4 * 7 * 3, so such a misread would decode.
TEST(ImageDamagedFiles, ProbesGiveNoSizeForSidesOutsideTheFormat)
{
	const auto [image, png, jpeg, gif, webp, bmp, tga, ppm, sof] = Encoded{};
	// The GIF probe reports the logical screen size, so the screen width at 6 is zeroed along with
	// the image's.
	const Damaged cases[] = {
	    {"bmp width -5", Patched(bmp, 18, {0xFB, 0xFF, 0xFF, 0xFF}), U"a.bmp"},
	    {"bmp height -2^31", Patched(bmp, 22, {0, 0, 0, 0x80}), U"a.bmp"},
	    {"bmp width 0", Patched(bmp, 18, {0, 0, 0, 0}), U"a.bmp"},
	    {"png width 0x80000001", WithPngSize(png, 0x80000001u, 7), U"a.png"},
	    {"png height 0", WithPngSize(png, 7, 0), U"a.png"},
	    {"ppm width 4294967300", FromText("P6\n4294967300 7\n255\n" + std::string(84, 'a')), U"a.ppm"},
	    {"ppm height 0", FromText("P6\n4 0\n255\n" + std::string(16, 'a')), U"a.ppm"},
	    {"gif 0 wide", Patched(Patched(gif, 6, {0, 0}), GifImage + 5, {0, 0}), U"a.gif"},
	    {"tga 0 high", Patched(tga, 14, {0, 0}), U"a.tga"},
	    {"jpeg 0 lines", Patched(jpeg, sof + 5, {0, 0}), U"a.jpg"},
	};
	for (const Damaged& d : cases)
	{
		SCOPED_TRACE(d.name);
		ByteArray reader = ReaderOf(d.bytes);
		EXPECT_EQ(Registry().getSize(reader, String{d.path}), (Point{0, 0}));
		// The probe rewinds even when it rejects, so the getFormat and decode below start at the
		// header.
		EXPECT_EQ(reader.getPos(), 0);
		EXPECT_TRUE(Registry().decode(reader, Registry().getFormat(reader, String{d.path})).isEmpty());
	}
}

TEST(ImageDamagedFiles, LargeHeadersOverLittleDataAllocateNoImage)
{
	// Each file declares 8192 x 8192 (256 MiB of pixels) but holds at most a few kilobytes.
	constexpr size_t Little = size_t{16} << 20;
	const Encoded files;
	// Keeps the 54-byte headers and 64 bytes of rows, then declares 8192 by 8192 at the given bit
	// count.
	const auto bmpOf = [&](uint8 bits)
	{
		Bytes bmp = Truncated(files.bmp, 54 + 64);
		detail::StoreLE32(bmp.data() + 18, 8192);
		detail::StoreLE32(bmp.data() + 22, 8192);
		bmp[28] = bits;
		return bmp;
	};
	const auto tgaOf = [](uint8 bits)
	{
		Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, bits, 0x20};
		tga.resize(tga.size() + 40, 9);
		return tga;
	};
	// A 16 by 16 one-bit grey PNG, so an 8192-square header also meets bit-packed rows.
	PngSpec bitmap;
	bitmap.width = bitmap.height = 16;
	bitmap.bitDepth = 1;
	bitmap.colorType = PNG_COLOR_TYPE_GRAY;
	bitmap.rows = Bytes(2 * 16, 0x5A);
	const Damaged cases[] = {
	    {"bmp 24 bits", bmpOf(24), U"a.bmp"},
	    {"bmp 8 bits", bmpOf(8), U"a.bmp"},
	    {"bmp 16 bits", bmpOf(16), U"a.bmp"},
	    {"bmp 0 bits", bmpOf(0), U"a.bmp"},
	    {"tga 24 bits", tgaOf(24), U"a.tga"},
	    {"tga 32 bits", tgaOf(32), U"a.tga"},
	    {"P1", FromText("P1\n8192 8192\n1 0 1 0\n"), U"a.pbm"},
	    {"P2", FromText("P2\n8192 8192\n255\n1 2 3 4\n"), U"a.pgm"},
	    {"P3", FromText("P3\n8192 8192\n255\n1 2 3 4 5 6\n"), U"a.ppm"},
	    {"P4", FromText("P4\n8192 8192\nabcdefgh"), U"a.pbm"},
	    {"P5", FromText("P5\n8192 8192\n255\nabcdefgh"), U"a.pgm"},
	    {"P6", FromText("P6\n8192 8192\n255\nabcdefgh"), U"a.ppm"},
	    {"gif", Patched(files.gif, GifImage + 5, {0x00, 0x20, 0x00, 0x20}), U"a.gif"},
	    {"png with a short IDAT", WithPngSize(files.png, 8192, 8192), U"a.png"},
	    {"1-bit png with a short IDAT", WithPngSize(WritePng(bitmap), 8192, 8192), U"a.png"},
	    {"jpeg", Patched(files.jpeg, files.sof + 5, {0x20, 0x00, 0x20, 0x00}), U"a.jpg"},
	};
	for (const Damaged& d : cases)
	{
		SCOPED_TRACE(d.name);
		// Guards the premise that none of these files can hold the pixels it declares.
		ASSERT_LT(d.bytes.size(), 8192u);
		ByteArray reader = ReaderOf(d.bytes);
		const ImageFormat format = Registry().getFormat(reader, String{d.path});
		// Created after detection, so it measures the decode alone.
		LargestAllocation largest;
		EXPECT_TRUE(Registry().decode(reader, format).isEmpty());
		EXPECT_LT(largest.bytes(), Little);
	}

	// The probe does see an image's pixels.
	LargestAllocation largest;
	EXPECT_FALSE(Decode(ImageFormat_BMP{}, Encode(ImageFormat_BMP{}, Image(1024, 1024))).isEmpty());
	EXPECT_GE(largest.bytes(), size_t{1024} * 1024 * 4);
}

TEST(ImageDamagedFiles, PngChunkLengthsCostNoMoreThanTheFile)
{
	// A 1 x 1 grey PNG cut short in a chunk that claims almost 2 GiB: 46 bytes in all.
	PngSpec grey;
	grey.colorType = PNG_COLOR_TYPE_GRAY;
	grey.rows = {128};
	const Bytes valid = WritePng(grey);
	ASSERT_EQ(std::string(valid.begin() + 12, valid.begin() + 16), "IHDR");
	// prVt is a private chunk type, covering unknown chunks beside the standard ones.
	for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "prVt"})
	{
		SCOPED_TRACE(type);
		// Signature plus IHDR chunk is 8 + 25 = 33 bytes; the appended chunk's length 0x7FFFFFFE
		// claims almost 2 GiB while only five body bytes follow.
		Bytes file(valid.begin(), valid.begin() + 33);
		file.insert(file.end(), {0x7F, 0xFF, 0xFF, 0xFE});
		file.insert(file.end(), type, type + 4);
		file.insert(file.end(), {'K', 0, 0, 'a', 'b'});
		ASSERT_EQ(file.size(), 46u);
		LargestAllocation largest;
		EXPECT_TRUE(Decode(ImageFormat_PNG{}, file).isEmpty());
		EXPECT_LT(largest.bytes(), size_t{1} << 20);
	}

	// libpng's own blocks are seen: zlib's state alone is larger than this picture.
	LargestAllocation largest;
	EXPECT_EQ(Decode(ImageFormat_PNG{}, valid).size(), (Point{1, 1}));
	EXPECT_GE(largest.bytes(), 4096u);
}

TEST(ImageDamagedFiles, PngTextIsSkippedWhileGammaStillApplies)
{
	// Grey 128 in a file of gamma 1.0 shown at 2.2: 255 * (128 / 255)^(1 / 2.2) = 186.
	PngSpec spec;
	spec.colorType = PNG_COLOR_TYPE_GRAY;
	spec.rows = {128};
	spec.withText = true;
	const Bytes withText = WritePng(spec);
	for (const char* type : {"tEXt", "zTXt", "iTXt"})
	{
		// Checks that the text chunks are really present, so the decode below skips real text.
		EXPECT_NE(std::string(withText.begin(), withText.end()).find(type), std::string::npos) << type;
	}
	const Image plain = Decode(ImageFormat_PNG{}, withText);
	ASSERT_EQ(plain.size(), (Point{1, 1}));
	// With no file gamma in the spec the grey comes back unchanged; setting gamma 1.0 below must
	// still change it, showing the text chunks do not stop gamma handling.
	EXPECT_EQ(plain(0, 0), Color(128, 128, 128, 255));
	spec.fileGamma = 1.0;
	const Image linear = Decode(ImageFormat_PNG{}, WritePng(spec));
	ASSERT_EQ(linear.size(), (Point{1, 1}));
	EXPECT_NEAR(linear(0, 0).r, 186, 1);
}
