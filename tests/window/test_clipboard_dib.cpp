// Clipboard bitmaps are foreign data: the decoder's table of well-formed and damaged blocks.
#include <gtest/gtest.h>
#include <vector>
#include "image/Image.hpp"
#include "window/CClipboard.hpp"

using namespace orb;

namespace
{
	// Mirrors the 40-byte bitmap info header field by field, so a brace list such as {40, 3, 2, 1,
	// 24} sets size, width, height, planes and bit count while the rest keep their defaults; the
	// static_assert below checks there is no padding, so the struct's bytes can be copied into a
	// block as they are.
	struct Header
	{
		uint32 size = 40;
		int32 width = 0;
		int32 height = 0;
		uint16 planes = 1;
		uint16 bitCount = 24;
		uint32 compression = 0;
		uint32 imageSize = 0;
		int32 xPerMeter = 0;
		int32 yPerMeter = 0;
		uint32 coloursUsed = 0;
		uint32 coloursImportant = 0;
	};
	static_assert(sizeof(Header) == 40);

	// Builds a clipboard block from the header's raw bytes followed by the given bytes (masks,
	// palette or pixels), so the decoder sees exactly the sizes a case lists; a 64-byte rest gives
	// a 104-byte block.
	std::vector<uint8> Block(const Header& h, const std::vector<uint8>& rest)
	{
		const auto* header = reinterpret_cast<const uint8*>(&h);
		std::vector<uint8> block(header, header + sizeof(Header));
		for (const uint8 b : rest)
		{
			block.push_back(b);
		}
		return block;
	}

	// Copies the image's pixels into a vector so a whole result can be compared with one EXPECT_EQ
	// against a case's expected colours, in the image's own order.
	std::vector<Color> Pixels(const Image& image)
	{
		return {image.pixels().begin(), image.pixels().end()};
	}
} // namespace

TEST(ClipboardDIB, WellFormedBlocksDecodeTopToBottom)
{
	const Color red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, black{0, 0, 0}, white{255, 255, 255};
	const struct
	{
		const char* what;
		std::vector<uint8> block;
		// The size the decoded image must have, compared separately from its pixels.
		uint32 width, height;
		std::vector<Color> expected;
	} cases[] = {
	    // Rows of 9 bytes padded to 12; positive height: the first row read is the bottom one.
	    {"24-bit, width 3, bottom-up",
	     Block({40, 3, 2, 1, 24},
	           {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, /* bottom */ 255, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0}),
	     3, 2, {white, black, red, red, green, blue}},
	    {"24-bit, top-down", Block({40, 1, -2, 1, 24}, {0, 0, 255, 0, 255, 0, 0, 0}), 1, 2, {red, blue}},
	    // A common screenshot form: colours with every alpha zero.
	    {"32-bit, zero alpha is opaque", Block({40, 2, -1, 1, 32}, {0, 0, 200, 0, 10, 20, 30, 0}), 2, 1,
	     {Color{200, 0, 0, 255}, Color{30, 20, 10, 255}}},
	    {"32-bit, premultiplied alpha is kept", Block({40, 1, -1, 1, 32}, {0, 0, 128, 128}), 1, 1, {Color{128, 0, 0, 128}}},
	    {"32-bit bit fields: three masks before the pixels",
	     Block({40, 1, -1, 1, 32, 3}, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 9, 8, 7, 255}), 1, 1,
	     {Color{7, 8, 9, 255}}},
	    // Two palette entries (blue-green-red-reserved), rows padded to 4; index 5 lies beyond the table.
	    {"8-bit with a short palette", Block({40, 3, -1, 1, 8, 0, 0, 0, 0, 2}, {0, 0, 255, 0, 255, 0, 0, 0, 1, 0, 5, 0}), 3,
	     1, {blue, red, black}},
	    // The block ends inside the last row: what is missing is black.
	    {"24-bit cut short", Block({40, 2, -1, 1, 24}, {0, 0, 255}), 2, 1, {red, black}},
	};
	// Trace of the first case: 3 pixels of 3 bytes make 9, padded to 12; the positive height puts
	// the bottom row first, so the second 12 bytes (255 255 255, 0 0 0, 0 0 255 in blue-green-red
	// order) become the top row white, black, red.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Image image;
		// Decoding must succeed before size and pixels are worth comparing, hence ASSERT rather
		// than EXPECT.
		ASSERT_TRUE(CClipboard::DecodeDIB(c.block.data(), c.block.size(), image));
		EXPECT_EQ(image.width(), c.width);
		EXPECT_EQ(image.height(), c.height);
		EXPECT_EQ(Pixels(image), c.expected);
	}
}

TEST(ClipboardDIB, DamagedBlocksAreRefused)
{
	// 64 zero bytes give every header enough data behind it, so each case fails for its one named
	// fault: 200 palette entries need 800 bytes, 4000 as header size is far beyond 104.
	const std::vector<uint8> pixels(64, 0);
	const struct
	{
		const char* what;
		std::vector<uint8> block;
	} cases[] = {
	    {"shorter than a header", std::vector<uint8>(39, 0)},
	    {"header size below 40", Block({12, 1, 1, 1, 24}, pixels)},
	    {"header size beyond the block", Block({4000, 1, 1, 1, 24}, pixels)},
	    {"zero width", Block({40, 0, 1, 1, 24}, pixels)},
	    {"negative width", Block({40, -4, 1, 1, 24}, pixels)},
	    {"zero height", Block({40, 1, 0, 1, 24}, pixels)},
	    {"width beyond 8192", Block({40, 8193, 1, 1, 24}, pixels)},
	    {"height beyond 8192", Block({40, 1, -8193, 1, 24}, pixels)},
	    {"the most negative height", Block({40, 1, INT32_MIN, 1, 24}, pixels)},
	    {"more than 256 palette entries", Block({40, 1, 1, 1, 8, 0, 0, 0, 0, 257}, pixels)},
	    {"palette beyond the block", Block({40, 1, 1, 1, 8, 0, 0, 0, 0, 200}, pixels)},
	    {"run-length compressed", Block({40, 4, 1, 1, 8, 1}, pixels)},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Image image;
		EXPECT_FALSE(CClipboard::DecodeDIB(c.block.data(), c.block.size(), image));
	}
	// A null pointer with a nonzero size must be refused as well.
	Image image;
	EXPECT_FALSE(CClipboard::DecodeDIB(nullptr, 100, image));
}
