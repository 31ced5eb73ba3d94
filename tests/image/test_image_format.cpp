/*
 * Checks the image format registry: detecting a stream's format by its header with the path's
 * extension as fallback, size probes that leave the reader where it was, encoding and decoding by
 * format with their settings, and Image's file load and save. Registry() tests call the codecs
 * directly. The ImageFormatEngine fixture starts a full EngineContext, captures its log and
 * initialises the image component, so file loads, saves and log messages can be checked in a
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "CraftedFiles.hpp"
#include "ImageTestSupport.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "image/CImageFormat.hpp"
#include "image/ImageCodecUtil.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	// A running engine context with the image component initialised, and its log captured.
	class ImageFormatEngine : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The hook goes in before the context exists, so messages from creating and
			// initialising the engine reach log.
			platform::SetDebugOutputHook([this](std::string_view s) { log.append(s); });
			context = std::make_unique<EngineContext>();
			detail::Engine<IOrbakLogger>()->setOutputLevel(LogOutputLevel::Verbose);
			// init registers the codecs; an uninitialised CImageFormat knows no format.
			formats = detail::Engine<IOrbakImageFormat>();
			formats->init();
		}

		void TearDown() override
		{
			// The context goes first, while the hook can still log into this fixture; clearing the
			// hook afterwards keeps it from outliving log.
			context.reset();
			platform::SetDebugOutputHook(nullptr);
		}

		[[nodiscard]] bool logged(const std::string& text) const { return log.find(text) != std::string::npos; }

		std::string log;
		std::unique_ptr<EngineContext> context;
		IOrbakImageFormat* formats = nullptr;
		TempFolder folder;
	};

	std::string AsText(const Bytes& bytes)
	{
		return std::string(bytes.begin(), bytes.end());
	}

	// A 10-byte stream starting with BM is not detected even with a .bmp hint, so signature-only
	// cases are padded to 16 bytes to be judged by their signature.
	Bytes Pad16(Bytes bytes)
	{
		bytes.resize(std::max<size_t>(bytes.size(), 16), 0);
		return bytes;
	}

} // namespace

TEST(ImageFormatRegistry, DetectsByHeaderThenByExtension)
{
	const Image image = Gradient(4, 4);
	const Bytes png = Encode(ImageFormat_PNG{}, image);
	const Bytes tga = Encode(ImageFormat_TGA{}, image);
	const Bytes dqtFirstJpeg = Pad16({0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43});
	struct Case
	{
		const char* name;
		Bytes bytes;
		const char32* hint;
		ImageFormat expected;
	};
	// A signature beats the hint. TGA, and a JPEG whose first segment is a quantisation table,
	// have no signature that detection uses, so only the extension finds them, matched regardless
	// of case or directory. A RIFF that is not WEBP is Unknown.
	const Case cases[] = {
	    {"bmp", Pad16({'B', 'M'}), U"", ImageFormat::BMP},
	    {"png named .bmp", png, U"picture.bmp", ImageFormat::PNG},
	    {"jfif", Pad16({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}), U"", ImageFormat::JPEG},
	    {"exif", Pad16({0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f'}), U"", ImageFormat::JPEG},
	    {"jpeg without APP0 by header", dqtFirstJpeg, U"", ImageFormat::Unknown},
	    {"jpeg without APP0 by extension", dqtFirstJpeg, U"dir/PHOTO.JPG", ImageFormat::JPEG},
	    {"gif87a", Pad16({'G', 'I', 'F', '8', '7', 'a'}), U"", ImageFormat::GIF},
	    {"gif89a", Pad16({'G', 'I', 'F', '8', '9', 'a'}), U"", ImageFormat::GIF},
	    {"webp", Pad16({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}), U"", ImageFormat::WebP},
	    {"riff that is not webp", Pad16({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}), U"",
	     ImageFormat::Unknown},
	    {"tga by extension", tga, U"a.tga", ImageFormat::TGA},
	    {"tga without a hint", tga, U"", ImageFormat::Unknown},
	    {"tga at an absolute file path", tga, U"/tmp/a.tga", ImageFormat::TGA},
	    {"pgm by extension", Pad16({'P', '5'}), U"a.pgm", ImageFormat::PPM},
	    {"pnm by extension", Pad16({'P', '6'}), U"a.pnm", ImageFormat::PPM},
	    {"short stream", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, U"a.bmp", ImageFormat::Unknown},
	    {"unknown extension", Pad16({}), U"a.tar", ImageFormat::Unknown},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ByteArray reader = ReaderOf(c.bytes);
		EXPECT_EQ(Registry().getFormat(reader, String{c.hint}), c.expected);
		// Detection leaves the reader at 0 whether or not it finds a format.
		EXPECT_EQ(reader.getPos(), 0);
	}
	// An empty reader gives Unknown despite the hint: as with the short stream, the extension is
	// consulted only when there are enough bytes to probe.
	ByteArray closed;
	EXPECT_EQ(Registry().getFormat(closed, U"a.png"), ImageFormat::Unknown);
}

TEST(ImageFormatRegistry, FormatFromFilePath)
{
	// Matching ignores case and directory; a bare name without a dot has no extension.
	const std::pair<const char32*, ImageFormat> cases[] = {
	    {U"a.png", ImageFormat::PNG},     {U"a.JPG", ImageFormat::JPEG}, {U"a.jpeg", ImageFormat::JPEG},
	    {U"x/y.Bmp", ImageFormat::BMP},   {U"a.gif", ImageFormat::GIF},  {U"a.pbm", ImageFormat::PPM},
	    {U"a.ppm", ImageFormat::PPM},     {U"a.tga", ImageFormat::TGA},  {U"a.webp", ImageFormat::WebP},
	    {U"a.tar", ImageFormat::Unknown}, {U"", ImageFormat::Unknown},   {U"png", ImageFormat::Unknown},
	};
	for (const auto& [path, expected] : cases)
	{
		EXPECT_EQ(Registry().getFormatFromFilePath(String{path}), expected) << static_cast<int>(expected);
	}
	// Before init no codec is known.
	EXPECT_EQ(CImageFormat{}.getFormatFromFilePath(U"a.png"), ImageFormat::Unknown);
}

TEST(ImageFormatRegistry, SizeProbesPeekWithoutDecoding)
{
	const Image image = Gradient(21, 13);
	Bytes gif = Encode(ImageFormat_GIF{}, image);
	// The logical screen size, not the image's.
	detail::StoreLE16(gif.data() + 6, 320);
	detail::StoreLE16(gif.data() + 8, 200);

	Bytes bmpTopDown = Encode(ImageFormat_BMP{}, image);
	// A negative height marks a top-down BMP; the probe must still report 13.
	detail::StoreLE32(bmpTopDown.data() + 22, static_cast<uint32>(-13));

	const Bytes jpeg = Encode(ImageFormat_JPEG{}, image);
	// The same frame after a quantisation table and a comment instead of APP0: still found by walking.
	const Bytes comment = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x05, 'a', 'b', 'c'};
	// 9 bytes of SOI and comment (whose length 5 counts its two length bytes and abc), followed by
	// the JPEG after its first 20 bytes, i.e. without its SOI and APP0.
	Bytes noApp0(comment.size() + jpeg.size() - 20);
	std::copy(comment.begin(), comment.end(), noApp0.begin());
	std::copy(jpeg.begin() + 20, jpeg.end(), noApp0.begin() + comment.size());
	// A frame header never reached: a JFIF segment, then the end.
	const Bytes noFrame = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I', 'F', 0, 1, 1, 0,
	                       0,    1,    0,    1,    0,    0,    0xFF, 0xD9, 0,   0,   0, 0, 0, 0};

	struct Case
	{
		const char* name;
		const IImageFormat* codec;
		Bytes bytes;
		Point size;
	};
	const ImageFormat_BMP bmp;
	const ImageFormat_PNG pngCodec;
	const ImageFormat_JPEG jpegCodec;
	const ImageFormat_GIF gifCodec;
	const ImageFormat_PPM ppm;
	const ImageFormat_TGA tga;
	const ImageFormat_WebP webp;
	const Case cases[] = {
	    {"bmp", &bmp, Encode(bmp, image), {21, 13}},
	    {"bmp top-down", &bmp, bmpTopDown, {21, 13}},
	    {"png", &pngCodec, Encode(pngCodec, image), {21, 13}},
	    {"png without IHDR", &pngCodec, Pad16(Bytes(30, 1)), {0, 0}},
	    {"jpeg", &jpegCodec, jpeg, {21, 13}},
	    {"jpeg without APP0", &jpegCodec, noApp0, {21, 13}},
	    {"jpeg without a frame", &jpegCodec, noFrame, {0, 0}},
	    {"gif screen", &gifCodec, gif, {320, 200}},
	    {"ppm", &ppm, Encode(ppm, image), {21, 13}},
	    {"tga", &tga, Encode(tga, image), {21, 13}},
	    {"webp", &webp, Encode(webp, image), {21, 13}},
	    {"webp lossless",
	     &webp,
	     EncodeWith([&](IWriter& w) { return webp.encode(image, w, true, 0, WebPMethod::Fast); }),
	     {21, 13}},
	    {"short", &tga, Bytes(5, 0), {0, 0}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ByteArray reader = ReaderOf(c.bytes);
		EXPECT_EQ(c.codec->getSize(reader), c.size);
		EXPECT_EQ(reader.getPos(), 0);
	}
	// With an empty hint the registry finds the GIF by its signature and still reports the screen
	// size.
	ByteArray reader = ReaderOf(gif);
	EXPECT_EQ(Registry().getSize(reader, String{}), (Point{320, 200}));
}

TEST(ImageFormatRegistry, EncodeAndDecodeByFormat)
{
	const Image image = Gradient(9, 7);
	const ByteArray gif = Registry().encode(image, ImageFormat::GIF);
	ASSERT_GT(gif.size(), 13);
	EXPECT_EQ(AsText(Bytes(gif.data(), gif.data() + 6)), "GIF89a");
	EXPECT_EQ(gif.data()[gif.size() - 1], 0x3B); // trailer
	// Formats without an encoder give an empty array.
	for (ImageFormat none : {ImageFormat::TIFF, ImageFormat::DDS, ImageFormat::Unspecified})
	{
		EXPECT_EQ(Registry().encode(image, none).size(), 0);
	}

	ByteArray png = Registry().encode(image, ImageFormat::PNG);
	// Unspecified lets decode detect the format from the stream, which finds the PNG.
	EXPECT_EQ(MaxChannelDifference(Registry().decode(png, ImageFormat::Unspecified), image), 0);
	// TGA has no signature, so an unspecified format finds no codec.
	ByteArray tga = Registry().encode(image, ImageFormat::TGA);
	EXPECT_TRUE(Registry().decode(tga, ImageFormat::Unspecified).isEmpty());
	// Rewinds before the explicit retry so the TGA decode starts at the header wherever the failed
	// attempt left the reader.
	tga.setPos(0);
	EXPECT_EQ(MaxChannelDifference(Registry().decode(tga, ImageFormat::TGA), image), 0);
	EXPECT_TRUE(Registry().decode(png, ImageFormat::TIFF).isEmpty());
}

TEST(ImageFormatRegistry, EncoderSettings)
{
	const Image image = Gradient(16, 16);
	const auto jpeg = [&](int32 quality)
	{ return EncodeWith([&](IWriter& w) { return Registry().encodeJPEG(w, image, quality); }); };
	// Quality is clamped to 0..100: 150 writes the same bytes as 100 and -5 the same as 0, while
	// 10 and 90 differ.
	EXPECT_EQ(jpeg(150), jpeg(100));
	EXPECT_EQ(jpeg(-5), jpeg(0));
	EXPECT_NE(jpeg(10), jpeg(90));

	const auto webp = [&](bool lossless, double quality)
	{
		return EncodeWith([&](IWriter& w)
		                  { return Registry().encodeWebP(w, image, lossless, quality, WebPMethod::Default); });
	};
	// Lossless WebP ignores quality; lossy quality is clamped at 100.
	EXPECT_EQ(webp(true, 10), webp(true, 90));
	EXPECT_NE(webp(false, 10), webp(false, 90));
	EXPECT_EQ(webp(false, 250), webp(false, 100));

	const Bytes p2 = EncodeWith([&](IWriter& w) { return Registry().encodePPM(w, image, PPMType::AsciiPGM); });
	EXPECT_EQ(AsText(Bytes(p2.begin(), p2.begin() + 3)), "P2\n");
	const Bytes png =
	    EncodeWith([&](IWriter& w) { return Registry().encodePNG(w, image, PNGFilter::Sub | PNGFilter::Up); });
	EXPECT_EQ(MaxChannelDifference(Decode(ImageFormat_PNG{}, png), image), 0);

	// Never initialised, this registry has no PNG codec, so encodePNG reports failure.
	MemoryWriter unused;
	EXPECT_FALSE(CImageFormat{}.encodePNG(unused, image, PNGFilter::Default));
}

TEST_F(ImageFormatEngine, InitLogsTheExtensionsInRegistrationOrder)
{
	// Extensions appear in registration order, several per codec for JPEG and Netpbm.
	EXPECT_TRUE(logged("Supported image file extensions: bmp, png, jpg, jpeg, gif, ppm, pgm, pbm, pnm, tga, webp"));
	EXPECT_TRUE(logged("CImageFormat initialized"));
}

TEST_F(ImageFormatEngine, FilesLoadByHeaderThenExtension)
{
	const Image image = Gradient(6, 5);
	folder.write("png-named.bmp", AsText(Encode(ImageFormat_PNG{}, image)));
	folder.write("pic.tga", AsText(Encode(ImageFormat_TGA{}, image)));
	folder.write("tiny.bmp", "BM12345678");

	// Loading a path follows detection: the PNG signature beats the .bmp name and the TGA is found
	// by extension, while a 10-byte BMP or a missing file gives the empty image.
	EXPECT_EQ(MaxChannelDifference(Image(folder.path("png-named.bmp")), image), 0);
	EXPECT_EQ(MaxChannelDifference(Image(folder.path("pic.tga")), image), 0);
	EXPECT_TRUE(Image(folder.path("tiny.bmp")).isEmpty());
	EXPECT_TRUE(Image(folder.path("missing.png")).isEmpty());
}

TEST_F(ImageFormatEngine, ColourAndAlphaFiles)
{
	Image rgb(4, 4, Color{10, 20, 30, 255});
	Image alpha(2, 8, Color{77, 0, 0, 255});
	alpha(1, 3) = Color{5, 0, 0, 255};
	folder.write("rgb.png", AsText(Encode(ImageFormat_PNG{}, rgb)));
	folder.write("alpha.png", AsText(Encode(ImageFormat_PNG{}, alpha)));

	// The second file gives alpha from its red channel, so red 77 becomes alpha 77; the result
	// keeps the first image's 4 x 4 size, and (2, 0) lies beyond the 2-wide alpha image and keeps
	// 255.
	const Image combined(folder.path("rgb.png"), folder.path("alpha.png"));
	ASSERT_EQ(combined.size(), (Point{4, 4}));
	EXPECT_EQ(combined(0, 0), Color(10, 20, 30, 77));
	EXPECT_EQ(combined(1, 3), Color(10, 20, 30, 5));
	EXPECT_EQ(combined(2, 0), Color(10, 20, 30, 255));

	// A missing alpha file leaves the colour image unchanged, but a missing colour file gives the
	// empty image.
	const Image missingAlpha(folder.path("rgb.png"), folder.path("none.png"));
	EXPECT_EQ(missingAlpha(0, 0), Color(10, 20, 30, 255));
	EXPECT_TRUE(Image(folder.path("none.png"), folder.path("alpha.png")).isEmpty());

	// With a fixed colour the size comes from the alpha image, and the colour's alpha 4 is
	// replaced by each pixel's red.
	const Image tinted(Color{1, 2, 3, 4}, folder.path("alpha.png"));
	ASSERT_EQ(tinted.size(), (Point{2, 8}));
	EXPECT_EQ(tinted(0, 0), Color(1, 2, 3, 77));
	EXPECT_EQ(tinted(1, 3), Color(1, 2, 3, 5));
}

TEST_F(ImageFormatEngine, SaveChoosesTheFormatFromTheExtension)
{
	const Image image = Gradient(5, 3);
	// Saving creates the missing out/deep folders and takes PNG from the extension.
	EXPECT_TRUE(image.save(folder.path("out/deep/picture.png")));
	EXPECT_EQ(AsText(Bytes{0x89, 'P', 'N', 'G'}), folder.read("out/deep/picture.png").substr(0, 4));
	EXPECT_EQ(MaxChannelDifference(Image(folder.path("out/deep/picture.png")), image), 0);

	// An explicit format wins over the extension.
	EXPECT_TRUE(image.save(folder.path("as-bmp.png"), ImageFormat::BMP));
	EXPECT_EQ(folder.read("as-bmp.png").substr(0, 2), "BM");
	EXPECT_TRUE(image.save(folder.path("p.ppm")));
	EXPECT_EQ(folder.read("p.ppm").substr(0, 3), "P6\n");

	// An unknown extension or a format without an encoder fails before any file is created, as the
	// exists checks show.
	EXPECT_FALSE(image.save(folder.path("unknown.tar")));
	for (ImageFormat none : {ImageFormat::DDS, ImageFormat::JPEG2000, ImageFormat::TIFF})
	{
		EXPECT_FALSE(formats->save(image, none, folder.path("none.dds")));
	}
	EXPECT_FALSE(std::filesystem::exists(folder.native("none.dds")));
	EXPECT_FALSE(std::filesystem::exists(folder.native("unknown.tar")));
	// None of those failures counts as an empty image; that message, prefixed with the calling
	// method, is kept for saving Image{}.
	EXPECT_FALSE(logged("Image is empty"));

	EXPECT_FALSE(Image{}.save(folder.path("empty.png")));
	EXPECT_TRUE(logged("Image::save(): Image is empty"));
	EXPECT_FALSE(Image{}.saveWithDialog());
	EXPECT_TRUE(logged("Image::saveWithDialog(): Image is empty"));
	// No save dialog exists on this platform yet: a non-empty image behaves as after a cancelled dialog.
	EXPECT_FALSE(image.saveWithDialog());
}

TEST_F(ImageFormatEngine, OversizedPngIsLogged)
{
	PngSpec spec;
	// Only the width is out of range, 8193 by 1, with all 8193 grey samples present, so the decode
	// fails on the size alone and the log names both sides.
	spec.width = 8193;
	spec.colorType = PNG_COLOR_TYPE_GRAY;
	spec.rows.assign(8193, 1);
	folder.write("wide.png", AsText(WritePng(spec)));
	EXPECT_TRUE(Image(folder.path("wide.png")).isEmpty());
	EXPECT_TRUE(logged("❌ ImageFormat_PNG::decode(): Image size (8193x1) not supported"));
}
