/*
 * Tests the image codecs through the Encode, Decode and EncodeWith helpers and hand-built files
 * from the support headers. Lossless formats must return every pixel exactly; lossy ones must stay
 * within 8 per channel on a smooth opaque picture; formats without alpha return the colour made
 * opaque. Format-specific tests decode crafted GIF, PNG, BMP, TGA and Netpbm files, read header
 * fields of encoded output at fixed byte offsets, and check options that change only the coding. A
 * final test requires every codec from AllCodecs to report failure when the writer is closed.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "CraftedFiles.hpp"
#include "ImageTestSupport.hpp"
#include "image/ImageCodecUtil.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	// Smooth and opaque, so that lossy codecs can be held to a tight tolerance.
	Image Smooth(uint32 w, uint32 h)
	{
		Image image(w, h);
		for (uint32 y = 0; y < h; ++y)
		{
			for (uint32 x = 0; x < w; ++x)
			{
				// Channels step by 4 per pixel; at 48 x 40 the largest value is 47 * 4 = 188, so
				// nothing wraps.
				image(x, y) = Color{static_cast<uint8>(x * 4), static_cast<uint8>(y * 4), 128, 255};
			}
		}
		return image;
	}

	Image Opaque(Image image)
	{
		for (Color& p : image)
		{
			// This is the expected result for formats that store no alpha.
			p.a = 255;
		}
		return image;
	}

	std::string Text(const Bytes& bytes)
	{
		// Turns bytes into a string so headers and ASCII output can be compared against literals.
		return std::string(bytes.begin(), bytes.end());
	}

	Bytes BytesFromText(const std::string& text)
	{
		return Bytes(text.begin(), text.end());
	}
} // namespace

TEST(ImageCodecs, LosslessRoundTrips)
{
	const Image image = Gradient(37, 23);
	{
		SCOPED_TRACE("PNG");
		const Image back = Decode(ImageFormat_PNG{}, Encode(ImageFormat_PNG{}, image));
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(MaxChannelDifference(back, image), 0);
	}
	{
		SCOPED_TRACE("TGA");
		const Image back = Decode(ImageFormat_TGA{}, Encode(ImageFormat_TGA{}, image));
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(MaxChannelDifference(back, image), 0);
	}
	{
		SCOPED_TRACE("WebP lossless");
		const Image back = Decode(
		    ImageFormat_WebP{},
		    EncodeWith([&](IWriter& w) { return ImageFormat_WebP{}.encode(image, w, true, 90, WebPMethod::Default); }));
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(MaxChannelDifference(back, image), 0);
	}
	// Formats without alpha give back the colour, opaque.
	for (const IImageFormat* codec :
	     std::initializer_list<const IImageFormat*>{new ImageFormat_BMP, new ImageFormat_PPM})
	{
		// The trace shows the format's enum value, naming which codec failed.
		SCOPED_TRACE(static_cast<int>(codec->imageFormat()));
		const Image back = Decode(*codec, Encode(*codec, image));
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(MaxChannelDifference(back, Opaque(image)), 0);
		delete codec;
	}
}

TEST(ImageCodecs, LossyRoundTripsStayWithinTolerance)
{
	const Image image = Smooth(48, 40);
	const Image jpeg = Decode(ImageFormat_JPEG{}, Encode(ImageFormat_JPEG{}, image));
	ASSERT_EQ(jpeg.size(), image.size());
	// Both lossy codecs share the tolerance of 8 per channel.
	EXPECT_LE(MaxChannelDifference(jpeg, image), 8);

	const Image webp = Decode(ImageFormat_WebP{}, Encode(ImageFormat_WebP{}, image));
	ASSERT_EQ(webp.size(), image.size());
	EXPECT_LE(MaxChannelDifference(webp, image), 8);

	// JPEG drops alpha: transparent pixels come back opaque.
	Image transparent(16, 16, Color{40, 80, 120, 0});
	// The transparent input comes back with alpha 255 on every pixel.
	for (const Color& p : Decode(ImageFormat_JPEG{}, Encode(ImageFormat_JPEG{}, transparent)))
	{
		EXPECT_EQ(p.a, 255);
	}
}

TEST(ImageCodecs, GifKeepsAPaletteImageAndItsTransparency)
{
	Image image(20, 10);
	for (uint32 y = 0; y < 10; ++y)
	{
		for (uint32 x = 0; x < 20; ++x)
		{
			// Multiples of 8: the quantiser works on 5 bits per channel.
			image(x, y) = Color{static_cast<uint8>((x % 4) * 80), static_cast<uint8>(y * 24), 56, 255};
		}
	}
	// The single fully transparent pixel comes back as (0, 0, 0, 0): its colour is not kept.
	image(3, 3) = Color{200, 10, 10, 0};

	const Bytes gif = Encode(ImageFormat_GIF{}, image);
	ASSERT_GE(gif.size(), 6u);
	// A GIF89a signature is required because only that version defines the graphics control
	// extension read below.
	EXPECT_EQ(Text(Bytes(gif.begin(), gif.begin() + 6)), "GIF89a");

	const Image back = Decode(ImageFormat_GIF{}, gif);
	ASSERT_EQ(back.size(), image.size());
	Image expected = image;
	expected(3, 3) = Color{0, 0, 0, 0};
	EXPECT_EQ(MaxChannelDifference(back, expected), 0);

	// Graphics control block: delay 100 and transparent index 255; the local map's last entry is black.
	GifFileType* parsed = nullptr;
	{
		struct Source
		{
			const Bytes* bytes;
			size_t pos;
		} source{&gif, 0};
		int error = 0;
		// The read callback serves the in-memory file, copying at most the bytes left after pos
		// and returning the short count at the end.
		parsed = DGifOpen(
		    &source,
		    [](GifFileType* g, GifByteType* dst, int n)
		    {
			    auto* s = static_cast<Source*>(g->UserData);
			    const int count = static_cast<int>(std::min<size_t>(n, s->bytes->size() - s->pos));
			    std::copy_n(s->bytes->data() + s->pos, count, dst);
			    s->pos += count;
			    return count;
		    },
		    &error);
		ASSERT_NE(parsed, nullptr);
		ASSERT_EQ(DGifSlurp(parsed), GIF_OK);
		GraphicsControlBlock gcb{};
		// Extension index 0 belongs to the first saved image.
		ASSERT_EQ(DGifSavedExtensionToGCB(parsed, 0, &gcb), GIF_OK);
		EXPECT_EQ(gcb.DelayTime, 100);
		EXPECT_EQ(gcb.TransparentColor, 255);
		const ColorMapObject* map = parsed->SavedImages[0].ImageDesc.ColorMap;
		ASSERT_NE(map, nullptr);
		EXPECT_EQ(map->ColorCount, 256);
		// Entry 255, the transparent index, must be black.
		EXPECT_EQ(map->Colors[255].Red + map->Colors[255].Green + map->Colors[255].Blue, 0);
		DGifCloseFile(parsed, &error);
	}

	// Alpha 1 is not transparency.
	const Image faint(4, 4, Color{8, 16, 32, 1});
	for (const Color& p : Decode(ImageFormat_GIF{}, Encode(ImageFormat_GIF{}, faint)))
	{
		// Alpha 1 is written as an ordinary opaque colour, not as the transparent index.
		EXPECT_EQ(p, Color(8, 16, 32, 255));
	}
}

TEST(ImageCodecs, GifDecodesTheFirstImageWithItsTransparentIndex)
{
	// The indices repeat 0 to 7 across the 66 pixels; index 5 is the file's transparent index.
	// Both row orders are decoded, so interlaced rows must be put back in place.
	Bytes indices(6 * 11);
	for (size_t i = 0; i < indices.size(); ++i)
	{
		indices[i] = static_cast<uint8>(i % 8);
	}
	for (bool interlace : {false, true})
	{
		SCOPED_TRACE(interlace);
		const Image image = Decode(ImageFormat_GIF{}, WriteGif(6, 11, indices, 5, interlace));
		ASSERT_EQ(image.size(), (Point{6, 11}));
		for (uint32 y = 0; y < 11; ++y)
		{
			for (uint32 x = 0; x < 6; ++x)
			{
				const int index = indices[y * 6 + x];
				EXPECT_EQ(image(x, y), index == 5 ? Color(0, 0, 0, 0) : GifPaletteColor(index));
			}
		}
	}
}

TEST(ImageCodecs, PngDecodeExpandsEveryColourType)
{
	{
		SCOPED_TRACE("16-bit RGB scales, opaque");
		PngSpec spec;
		spec.width = 2;
		spec.bitDepth = 16;
		// Two RGB pixels of big-endian 16-bit samples. Each sample scales by 255 / 65535: 0x807F =
		// 32895 gives 128, 0x00FF = 255 rounds to 1, 0x0100 gives 1, and 0x1234 = 4660 gives 18.
		spec.rows = {0xFF, 0xFF, 0x80, 0x7F, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x12, 0x34};
		const Image image = Decode(ImageFormat_PNG{}, WritePng(spec));
		ASSERT_EQ(image.size(), (Point{2, 1}));
		// 0x807F scales to 128; dropping the low byte would also give 128, but 0x00FF scales to 1, not 0.
		EXPECT_EQ(image(0, 0), Color(255, 128, 1, 255));
		EXPECT_EQ(image(1, 0), Color(1, 0, 18, 255));
	}
	{
		SCOPED_TRACE("grey with tRNS");
		PngSpec spec;
		spec.width = 3;
		spec.colorType = PNG_COLOR_TYPE_GRAY;
		spec.rows = {10, 20, 30};
		// Only the grey level 20 becomes transparent; 10 and 30 stay opaque.
		spec.greyTrns = true;
		spec.greyTrnsValue = 20;
		const Image image = Decode(ImageFormat_PNG{}, WritePng(spec));
		ASSERT_EQ(image.size(), (Point{3, 1}));
		EXPECT_EQ(image(0, 0), Color(10, 10, 10, 255));
		EXPECT_EQ(image(1, 0).a, 0);
		EXPECT_EQ(image(2, 0), Color(30, 30, 30, 255));
	}
	{
		SCOPED_TRACE("2-bit palette with alpha");
		PngSpec spec;
		spec.width = 4;
		spec.bitDepth = 2;
		spec.colorType = PNG_COLOR_TYPE_PALETTE;
		spec.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
		// Only the first two palette entries have tRNS alpha, so entries 2 and 3 stay opaque. The
		// row byte holds the indices 0, 1, 2, 3, starting from the high bits.
		spec.trnsAlpha = {255, 128};
		spec.rows = {0b00011011};
		const Image image = Decode(ImageFormat_PNG{}, WritePng(spec));
		ASSERT_EQ(image.size(), (Point{4, 1}));
		EXPECT_EQ(image(0, 0), Color(255, 0, 0, 255));
		EXPECT_EQ(image(1, 0), Color(0, 255, 0, 128));
		EXPECT_EQ(image(3, 0), Color(9, 9, 9, 255));
	}
	{
		SCOPED_TRACE("1-bit grey");
		PngSpec spec;
		spec.width = 8;
		spec.bitDepth = 1;
		spec.colorType = PNG_COLOR_TYPE_GRAY;
		// Bits 1 and 0 give white and black; only the first and last pixels are set.
		spec.rows = {0b10000001};
		const Image image = Decode(ImageFormat_PNG{}, WritePng(spec));
		ASSERT_EQ(image.size(), (Point{8, 1}));
		EXPECT_EQ(image(0, 0), Color(255, 255, 255, 255));
		EXPECT_EQ(image(1, 0), Color(0, 0, 0, 255));
	}
	{
		SCOPED_TRACE("interlaced");
		PngSpec spec;
		spec.width = 11;
		spec.height = 9;
		spec.interlace = true;
		for (uint32 i = 0; i < 11 * 9; ++i)
		{
			// Pixel i is (i, i * 3, 7), so (10, 8) is i = 98 and (3, 5) is i = 58; the uint8 casts
			// match the wrap of 98 * 3 = 294 to 38.
			spec.rows.insert(spec.rows.end(), {static_cast<uint8>(i), static_cast<uint8>(i * 3), 7});
		}
		const Image image = Decode(ImageFormat_PNG{}, WritePng(spec));
		ASSERT_EQ(image.size(), (Point{11, 9}));
		EXPECT_EQ(image(10, 8), Color(98, static_cast<uint8>(98 * 3), 7, 255));
		EXPECT_EQ(image(3, 5), Color(58, static_cast<uint8>(58 * 3), 7, 255));
	}
	{
		SCOPED_TRACE("over the size limit");
		PngSpec spec;
		// The file itself is valid; the decoder refuses it only because 8193 exceeds the width
		// limit.
		spec.width = 8193;
		spec.colorType = PNG_COLOR_TYPE_GRAY;
		spec.rows.assign(8193, 7);
		const Bytes png = WritePng(spec);
		ASSERT_FALSE(png.empty());
		EXPECT_TRUE(Decode(ImageFormat_PNG{}, png).isEmpty());
	}
}

TEST(ImageCodecs, PngFilterMaskChangesOnlyTheCoding)
{
	const Image image = Gradient(30, 30);
	const Bytes none = EncodeWith([&](IWriter& w) { return ImageFormat_PNG{}.encode(image, w, PNGFilter::None); });
	const Bytes paeth = EncodeWith([&](IWriter& w) { return ImageFormat_PNG{}.encode(image, w, PNGFilter::Paeth); });
	// The filter choice must change the bytes but not the decoded pixels.
	EXPECT_NE(none, paeth);
	EXPECT_EQ(MaxChannelDifference(Decode(ImageFormat_PNG{}, none), image), 0);
	EXPECT_EQ(MaxChannelDifference(Decode(ImageFormat_PNG{}, paeth), image), 0);
}

TEST(ImageCodecs, PngCompressionLevelChangesOnlyTheCoding)
{
	const Image image = Gradient(64, 48);
	struct Case
	{
		const char* name;
		PNGFilter filter;
		int32 level;
	};
	const Case cases[] = {
	    {"defaults", PNGFilter::Default, ImageFormat_PNG::DefaultLevel},
	    {"stored", PNGFilter::Default, 0},
	    {"smallest", PNGFilter::Default, 9},
	    {"quick decoding", ImageFormat_PNG::QuickDecodingFilter, ImageFormat_PNG::QuickDecodingLevel},
	};
	std::vector<Bytes> files;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		files.push_back(EncodeWith([&](IWriter& w) { return ImageFormat_PNG{}.encode(image, w, c.filter, c.level); }));
		const Image back = Decode(ImageFormat_PNG{}, files.back());
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(MaxChannelDifference(back, image), 0);
	}
	// The plain encoder is the default level; level 0 stores the rows, larger than any deflated file.
	EXPECT_EQ(files[0], Encode(ImageFormat_PNG{}, image));
	EXPECT_GT(files[1].size(), files[2].size());
	// The stored file must exceed the raw 64 * 48 * 4 = 12288 pixel bytes, since row filter bytes
	// and block headers come on top.
	EXPECT_GT(files[1].size(), size_t{64} * 48 * 4);
	EXPECT_NE(files[0], files[3]);
}

TEST(ImageCodecs, PngDecodeStartsAtTheReaderAndLeavesItAfterTheFile)
{
	// Noise deflates to about its own size: the file spans several read-ahead blocks.
	Image image(160, 120);
	uint32 state = 12345;
	for (Color& p : image)
	{
		state = state * 1664525u + 1013904223u;
		p = Color{uint8(state >> 24), uint8(state >> 16), uint8(state >> 8), uint8(state)};
	}
	const Bytes png = Encode(ImageFormat_PNG{}, image);
	ASSERT_GT(png.size(), size_t{64} << 10);
	for (const size_t trailing : {size_t{0}, size_t{3}, size_t{100000}})
	{
		SCOPED_TRACE(trailing);
		Bytes bytes = BytesFromText("prefix");
		bytes.insert(bytes.end(), png.begin(), png.end());
		bytes.resize(bytes.size() + trailing, 0x5A);
		ByteArray reader = ReaderOf(bytes);
		// Decoding starts after the six-byte "prefix" and must leave the reader exactly at the end
		// of the PNG, whether 0, 3 or 100000 trailing bytes follow.
		ASSERT_TRUE(reader.setPos(6));
		const Image back = ImageFormat_PNG{}.decode(reader);
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(MaxChannelDifference(back, image), 0);
		EXPECT_EQ(reader.getPos(), int64(6 + png.size()));
	}
}

TEST(ImageCodecs, BmpLayout)
{
	Image image(3, 2);
	image(0, 0) = Color{1, 2, 3, 4};
	image(2, 1) = Color{7, 8, 9, 10};
	const Bytes bmp = Encode(ImageFormat_BMP{}, image);
	// The file is 54 header bytes plus 2 rows of 12: each row holds 3 pixels * 3 bytes = 9, padded
	// to 12. The fields checked are file size, data offset, info header size, width, height,
	// planes, bits per pixel and data size.
	ASSERT_EQ(bmp.size(), 78u);
	const uint8* h = bmp.data();
	EXPECT_EQ(Text(Bytes(bmp.begin(), bmp.begin() + 2)), "BM");
	EXPECT_EQ(detail::LoadLE32(h + 2), 78u);
	EXPECT_EQ(detail::LoadLE32(h + 10), 54u);
	EXPECT_EQ(detail::LoadLE32(h + 14), 40u);
	EXPECT_EQ(detail::LoadLE32(h + 18), 3u);
	EXPECT_EQ(detail::LoadLE32(h + 22), 2u);
	EXPECT_EQ(detail::LoadLE16(h + 26), 1u);
	EXPECT_EQ(detail::LoadLE16(h + 28), 24u);
	EXPECT_EQ(detail::LoadLE32(h + 34), 24u);
	// Bottom-up rows: the last image row comes first; padding bytes are zero.
	EXPECT_EQ(bmp[54 + 6], 9);
	EXPECT_EQ(bmp[54 + 8], 7);
	EXPECT_EQ(bmp[54 + 9], 0);
	EXPECT_EQ(bmp[66], 3);
}

TEST(ImageCodecs, BmpReaderVariants)
{
	// 2 x 2, 32 bits, fourth bytes zero, stored with a negative height (top-down).
	Bytes bmp(54 + 16, 0);
	bmp[0] = 'B';
	bmp[1] = 'M';
	detail::StoreLE32(bmp.data() + 14, 40);
	detail::StoreLE32(bmp.data() + 18, 2);
	// A negative height marks top-down rows. The 32-bit pixels are blue, green, red and a zero
	// fourth byte, which still decodes as opaque.
	detail::StoreLE32(bmp.data() + 22, static_cast<uint32>(-2));
	detail::StoreLE16(bmp.data() + 28, 32);
	const uint8 pixels[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
	std::copy(pixels, pixels + 16, bmp.begin() + 54);

	const Image topDown = Decode(ImageFormat_BMP{}, bmp);
	ASSERT_EQ(topDown.size(), (Point{2, 2}));
	EXPECT_EQ(topDown(0, 0), Color(3, 2, 1, 255));
	EXPECT_EQ(topDown(1, 1), Color(12, 11, 10, 255));

	detail::StoreLE32(bmp.data() + 22, 2);
	const Image bottomUp = Decode(ImageFormat_BMP{}, bmp);
	EXPECT_EQ(bottomUp(0, 1), Color(3, 2, 1, 255));
	EXPECT_EQ(bottomUp(1, 0), Color(12, 11, 10, 255));

	// An unsupported depth keeps the transparent picture of the header's size.
	detail::StoreLE16(bmp.data() + 28, 16);
	const Image sixteen = Decode(ImageFormat_BMP{}, bmp);
	ASSERT_EQ(sixteen.size(), (Point{2, 2}));
	for (const Color& p : sixteen)
	{
		EXPECT_EQ(p, Color(0, 0, 0, 0));
	}

	// 8 bits: a 256-entry palette, rows padded to four bytes.
	Bytes indexed(54 + 1024 + 4, 0);
	std::copy(bmp.begin(), bmp.begin() + 54, indexed.begin());
	detail::StoreLE32(indexed.data() + 18, 3);
	detail::StoreLE32(indexed.data() + 22, 1);
	detail::StoreLE16(indexed.data() + 28, 8);
	indexed[54 + 4 * 7 + 0] = 30; // blue of entry 7
	indexed[54 + 4 * 7 + 2] = 10; // red of entry 7
	indexed[54 + 1024 + 1] = 7;
	const Image eight = Decode(ImageFormat_BMP{}, indexed);
	ASSERT_EQ(eight.size(), (Point{3, 1}));
	EXPECT_EQ(eight(0, 0), Color(0, 0, 0, 255));
	EXPECT_EQ(eight(1, 0), Color(10, 0, 30, 255));
}

TEST(ImageCodecs, TgaLayoutAndOrientation)
{
	Image image(2, 2);
	image(0, 0) = Color{1, 2, 3, 4};
	image(1, 1) = Color{5, 6, 7, 8};
	const Bytes tga = Encode(ImageFormat_TGA{}, image);
	// 18 header bytes plus 4 pixels * 4 bytes. Byte 2 = 2 is uncompressed true colour, byte 16 is
	// 32 bits per pixel, and descriptor 0x20 marks a top-left origin. Each pixel is stored blue,
	// green, red, alpha.
	ASSERT_EQ(tga.size(), 18u + 16u);
	EXPECT_EQ(tga[2], 2);
	EXPECT_EQ(tga[16], 32);
	EXPECT_EQ(tga[17], 0x20);
	EXPECT_EQ(Bytes(tga.begin() + 18, tga.begin() + 22), (Bytes{3, 2, 1, 4}));

	// Bottom-left origin, 24 bits, with an ID field to skip.
	Bytes bottomUp = {3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 24, 0, 'i', 'd', '!', 10, 20, 30, 40, 50, 60};
	const Image decoded = Decode(ImageFormat_TGA{}, bottomUp);
	ASSERT_EQ(decoded.size(), (Point{1, 2}));
	EXPECT_EQ(decoded(0, 1), Color(30, 20, 10, 255));
	EXPECT_EQ(decoded(0, 0), Color(60, 50, 40, 255));

	// Pixel data missing at the end is damage, not black.
	bottomUp.resize(bottomUp.size() - 2);
	EXPECT_TRUE(Decode(ImageFormat_TGA{}, bottomUp).isEmpty());
}

TEST(ImageCodecs, NetpbmVariantsWriteAndReadBack)
{
	Image image(9, 2, Color{0, 0, 0, 255});
	image(0, 0) = Color{255, 255, 255, 255};
	image(8, 0) = Color{255, 255, 255, 255};
	image(8, 1) = Color{100, 100, 100, 255};
	image(3, 0) = Color{100, 150, 200, 255};

	const auto encode = [&](PPMType type)
	{ return EncodeWith([&](IWriter& w) { return ImageFormat_PPM{}.encode(image, w, type); }); };

	const Bytes p1 = encode(PPMType::AsciiPBM);
	// Bright pixels are written as 1: white and the 140 grey at x = 3 give 1, while the 100 grey
	// at (8, 1) gives 0.
	EXPECT_EQ(Text(p1), "P1\n9 2\n1 0 0 1 0 0 0 0 1\n0 0 0 0 0 0 0 0 0\n");
	const Bytes p4 = encode(PPMType::BinaryPBM);
	EXPECT_EQ(Text(Bytes(p4.begin(), p4.begin() + 7)), "P4\n9 2\n");
	// Row 0's bits 1 0 0 1 0 0 0 0 1 pack into 0x90 0x80, and each row takes 2 bytes.
	EXPECT_EQ(Bytes(p4.begin() + 7, p4.end()), (Bytes{0x90, 0x80, 0x00, 0x00}));
	const Bytes p3 = encode(PPMType::AsciiPPM);
	const std::string p3Start = "P3\n9 2\n255\n255 255 255 0 0 0 0 0 0 100 150 200 ";
	EXPECT_EQ(Text(p3).substr(0, p3Start.size()), p3Start);

	for (PPMType type : {PPMType::AsciiPBM, PPMType::BinaryPBM})
	{
		const Image back = Decode(ImageFormat_PPM{}, encode(type));
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(back(0, 0), Color(255, 255, 255, 255));
		EXPECT_EQ(back(3, 0), Color(255, 255, 255, 255)); // grey 140 is bright
		EXPECT_EQ(back(1, 0), Color(0, 0, 0, 255));
		EXPECT_EQ(back(8, 0), Color(255, 255, 255, 255));
		EXPECT_EQ(back(8, 1), Color(0, 0, 0, 255));
	}
	for (PPMType type : {PPMType::AsciiPGM, PPMType::BinaryPGM})
	{
		const Image back = Decode(ImageFormat_PPM{}, encode(type));
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(back(3, 0), Color(140, 140, 140, 255));
		EXPECT_EQ(back(8, 1), Color(100, 100, 100, 255));
	}
	for (PPMType type : {PPMType::AsciiPPM, PPMType::BinaryPPM})
	{
		const Image back = Decode(ImageFormat_PPM{}, encode(type));
		ASSERT_EQ(back.size(), image.size());
		EXPECT_EQ(MaxChannelDifference(back, image), 0);
	}
	// An out-of-range type must make encode return false.
	EXPECT_FALSE(ImageFormat_PPM{}.encode(image, *std::make_unique<MemoryWriter>(), static_cast<PPMType>(6)));

	// Rows of P4 take ceil(width / 8) bytes.
	const Image sixteen(16, 1, Color{255, 255, 255, 255});
	const Bytes p4wide =
	    EncodeWith([&](IWriter& w) { return ImageFormat_PPM{}.encode(sixteen, w, PPMType::BinaryPBM); });
	// 16 pixels fill exactly 2 bytes, with no extra padding byte.
	EXPECT_EQ(p4wide.size(), std::string("P4\n16 1\n").size() + 2);
}

TEST(ImageCodecs, NetpbmHeadersAndSamples)
{
	struct Case
	{
		const char* name;
		std::string file;
		Point size;
		Color first;
	};
	const Case cases[] = {
	    {"P6 sample that is a line feed", std::string("P6\n1 1\n255\n\x0A\x14\x1E", 14), {1, 1}, {10, 20, 30, 255}},
	    {"comments, tabs and CR LF",
	     "P3\r\n# made by hand\r\n2\t# width\n 1\r\n255\r\n1 2 3 4 5 6\r\n",
	     {2, 1},
	     {1, 2, 3, 255}},
	    {"comment right after the magic", "P2 #c\n1 1 255 77\n", {1, 1}, {77, 77, 77, 255}},
	    {"P2 maximum above 255 scales", "P2\n2 1\n1023\n1023 512\n", {2, 1}, {255, 255, 255, 255}},
	    {"P5 maximum 15 scales", std::string("P5\n1 1\n15\n\x0F", 11), {1, 1}, {255, 255, 255, 255}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		const Bytes bytes = BytesFromText(c.file);
		ByteArray probe = ReaderOf(bytes);
		EXPECT_EQ(ImageFormat_PPM{}.getSize(probe), c.size);
		// getSize must leave the reader where it found it.
		EXPECT_EQ(probe.getPos(), 0);
		const Image image = Decode(ImageFormat_PPM{}, bytes);
		ASSERT_EQ(image.size(), c.size);
		EXPECT_EQ(image(0, 0), c.first);
	}
	// With a maximum of 1023, the sample 512 scales to 512 * 255 / 1023 ≈ 127.6, which rounds to
	// 128.
	EXPECT_EQ(Decode(ImageFormat_PPM{}, BytesFromText("P2\n2 1\n1023\n1023 512\n"))(1, 0), Color(128, 128, 128, 255));
	// Unlike the P2 cases above, this binary file with a maximum of 1023 must decode to nothing.
	EXPECT_TRUE(Decode(ImageFormat_PPM{}, BytesFromText("P5\n1 1\n1023\nab")).isEmpty());
}

TEST(ImageCodecs, EncodersRefuseAClosedWriter)
{
	// Every operation reports failure, so each encoder must return false instead of claiming
	// success.
	struct ClosedWriter final : IWriter
	{
		bool isOpen() const override { return false; }
		int64 size() const override { return 0; }
		int64 getPos() const override { return 0; }
		bool setPos(int64) override { return false; }
		int64 write(const void*, int64) override { return 0; }
	} closed;
	const Image image(2, 2, Color{1, 2, 3, 4});
	for (const IImageFormat* codec : AllCodecs())
	{
		SCOPED_TRACE(static_cast<int>(codec->imageFormat()));
		EXPECT_FALSE(codec->encode(image, closed));
	}
}
