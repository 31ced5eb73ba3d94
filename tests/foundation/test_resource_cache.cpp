/*
 * Tests resource path mapping, the cache folder paths, and DecompressFile and
 * detail::PrepareCachedCopy, which turn zstd-compressed sources into plain files. Compress uses
 * the zstd library, and Noise makes bytes that compress poorly. FrameHeader, RawBlock and
 * RepeatBlock assemble frames by hand so that unusual or damaged frames can be fed in. After each
 * failed decompression, Entries lists the target folder to show that no partial or temporary file
 * remains.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <optional>
#include <zstd.h>
#include "FilesTestSupport.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Resource.hpp"
#include "platform/kernel32/Resources.hpp"

using namespace orb;
namespace fs = std::filesystem;

namespace
{
	std::string Compress(const std::string& plain)
	{
		// The buffer starts at the worst-case compressed size and is cut down to the count
		// ZSTD_compress reports.
		std::string packed(ZSTD_compressBound(plain.size()), '\0');
		const size_t n = ZSTD_compress(packed.data(), packed.size(), plain.data(), plain.size(), 3);
		packed.resize(n);
		return packed;
	}

	// Bytes that do not compress well, so the frame spans several input blocks.
	std::string Noise(size_t size)
	{
		std::string s(size, '\0');
		uint32 x = 12345;
		for (char& c : s)
		{
			// Linear congruential step; the top byte of each state becomes one output byte.
			x = x * 1103515245u + 12345u;
			c = static_cast<char>(x >> 24);
		}
		return s;
	}

	void AppendLE(std::string& out, uint64 value, int bytes)
	{
		for (int i = 0; i < bytes; ++i)
		{
			// Writes the lowest `bytes` bytes of value, least significant first, as zstd headers
			// expect.
			out += static_cast<char>(value >> (8 * i));
		}
	}

	// A frame header made by hand: magic, a window of 2^windowLog bytes, and a 4-byte content size unless
	// it is left out.
	std::string FrameHeader(int windowLog, std::optional<uint32> declared, uint32 magic = 0xFD2FB528)
	{
		std::string out;
		AppendLE(out, magic, 4);
		// Descriptor byte: 0x80 selects a 4-byte content size field. With 0x00 there is no size
		// field, and since the single-segment flag is clear, a window descriptor follows in both
		// cases.
		out += static_cast<char>(declared ? 0x80 : 0x00);
		// Window descriptor with exponent windowLog - 10 and mantissa 0, so the window is exactly
		// 2^windowLog bytes. For example, 17 gives exponent 7 and a 128 KiB window.
		out += static_cast<char>((windowLog - 10) << 3);
		if (declared)
		{
			AppendLE(out, *declared, 4);
		}
		return out;
	}

	std::string RawBlock(const std::string& bytes, bool last)
	{
		std::string out;
		// Three-byte block header: size shifted left 3, block type 0 (raw) in bits 1 and 2, and
		// bit 0 set on the last block.
		AppendLE(out, (bytes.size() << 3) | (last ? 1 : 0), 3);
		return out + bytes;
	}

	// `size` copies of one byte.
	std::string RepeatBlock(char byte, uint32 size, bool last)
	{
		std::string out;
		// Block type 1 is an RLE block: the header carries the repeat count and a single byte
		// follows it.
		AppendLE(out, (uint64{size} << 3) | (1 << 1) | (last ? 1 : 0), 3);
		return out + byte;
	}

	// 200,000 bytes: more than one output buffer, so the decoder keeps a window.
	std::string LongFrame(int windowLog)
	{
		// 131072 + 68928 = 200000, matching the declared size, with each block kept within the 128
		// KiB block limit.
		return FrameHeader(windowLog, 200000) + RepeatBlock('a', 131072, false) + RepeatBlock('a', 68928, true);
	}

	// Files left in a folder apart from the expected ones (a temporary copy must never remain).
	std::vector<std::string> Entries(const std::string& dir)
	{
		std::vector<std::string> names;
		for (const auto& e : fs::directory_iterator(dir))
		{
			names.push_back(e.path().filename().string());
		}
		std::sort(names.begin(), names.end());
		return names;
	}
} // namespace

TEST(ResourceCache, ResourcePathsAndCacheFolders)
{
	TempFolder tmp;
	ScopedDataHome dataHome{tmp.native("data")};
	// A relative name gets one leading slash, while a slashed name with no such resource gets a
	// second slash, which later reads treat as a missing resource.
	EXPECT_EQ(Resource(U"engine/none.bin"), String{U"/engine/none.bin"});
	EXPECT_EQ(Resource(U"/engine/none.bin"), String{U"//engine/none.bin"});
	// The cache folders sit under the data home that ScopedDataHome points into the temporary
	// folder.
	EXPECT_EQ(EngineCacheDirectory(), tmp.path("data/Orbak/0.4.3/"));
	EXPECT_EQ(EngineLicensePagePath(), tmp.path("data/Orbak/0.4.3/Licenses.html"));
	EXPECT_EQ(AppLicensePagePath(U"Game"), tmp.path("data/OrbakApps/Game/Licenses.html"));
	const String eye = U"/engine/objdetect/haarcascade/eye.xml.zstdcmp";
	EXPECT_EQ(Resource(U"engine/objdetect/haarcascade/eye.xml.zstdcmp"), eye);
	// A slashed path that names an existing resource comes back unchanged, unlike the missing one
	// above.
	EXPECT_EQ(Resource(eye), eye);
}

TEST(ResourceCache, DecompressFileSucceedsIntoNewFolders)
{
	TempFolder tmp;
	// 700,000 bytes of noise followed by a long run of one byte, so the frame spans many blocks of
	// both kinds.
	const std::string plain = Noise(400000) + std::string(300000, 'z');
	tmp.write("src.zstdcmp", Compress(plain));
	// None of the target's parent folders exist yet, so the call must create them.
	EXPECT_TRUE(DecompressFile(tmp.path("src.zstdcmp"), tmp.path("cache/font/mplus/out.ttf")));
	EXPECT_EQ(tmp.read("cache/font/mplus/out.ttf"), plain);
	EXPECT_EQ(Entries(tmp.native("cache/font/mplus")), std::vector<std::string>{"out.ttf"});
}

TEST(ResourceCache, BadTruncatedOrMissingSourcesLeaveNoCopy)
{
	TempFolder tmp;
	const std::string packed = Compress(Noise(300000));
	tmp.write("bad.zstdcmp", "this is not zstd data at all");
	tmp.write("cut.zstdcmp", packed.substr(0, packed.size() / 2));
	tmp.write("empty.zstdcmp", "");
	fs::create_directory(tmp.native("out"));
	// Junk, half a frame, an empty file and a nonexistent file must each fail, with nothing
	// written into out.
	for (const char* source : {"bad.zstdcmp", "cut.zstdcmp", "empty.zstdcmp", "missing.zstdcmp"})
	{
		SCOPED_TRACE(source);
		EXPECT_FALSE(DecompressFile(tmp.path(source), tmp.path("out/copy.bin")));
		EXPECT_TRUE(Entries(tmp.native("out")).empty());
	}
	// A "//" path names a missing resource, and an empty target path is refused.
	EXPECT_FALSE(DecompressFile(U"//engine/missing.zstdcmp", tmp.path("out/copy.bin")));
	EXPECT_FALSE(DecompressFile(tmp.path("bad.zstdcmp"), U""));
	EXPECT_TRUE(Entries(tmp.native("out")).empty());
}

TEST(ResourceCache, DecompressFileAcceptsOnlyOneWholeCurrentFrameOfTheDeclaredSize)
{
	TempFolder tmp;
	fs::create_directory(tmp.native("out"));
	const std::string hello = Compress("hello");
	std::string skippable;
	// Skippable frame: its magic, a 4-byte length, then that many bytes.
	AppendLE(skippable, 0x184D2A50, 4);
	AppendLE(skippable, 4, 4);
	skippable += "skip";
	struct Case
	{
		const char* name;
		std::string bytes;
	};
	// Each input is zstd or close to it but breaks one rule. Only one standard frame may be
	// present, with nothing before or after it. Its content size must be declared and matched
	// exactly. Its window must not be as large as 128 MiB.
	const Case damaged[] = {
	    {"an empty last block where 2 bytes are declared", FrameHeader(17, 2) + RawBlock("", true)},
	    {"more bytes than declared", FrameHeader(17, 1) + RawBlock("abc", true)},
	    {"no declared content size", FrameHeader(17, std::nullopt) + RawBlock("abc", true)},
	    {"bytes after the frame", hello + "xyz"},
	    {"a second frame", hello + Compress("world")},
	    {"a skippable frame first", skippable + hello},
	    {"a legacy frame", std::string("\x27\xB5\x2F\xFD\x20\x03\x40\x00\x03"
	                                   "abc\xC0\x00\x00",
	                                   15)},
	    {"a 128 MiB window", LongFrame(27)},
	};
	for (const Case& c : damaged)
	{
		SCOPED_TRACE(c.name);
		tmp.write("src.zstdcmp", c.bytes);
		EXPECT_FALSE(DecompressFile(tmp.path("src.zstdcmp"), tmp.path("out/copy.bin")));
		EXPECT_TRUE(Entries(tmp.native("out")).empty());
	}

	// The window the engine's own files are compressed with.
	tmp.write("src.zstdcmp", LongFrame(22));
	// A 2^22-byte window is accepted where 2^27 above was refused.
	ASSERT_TRUE(DecompressFile(tmp.path("src.zstdcmp"), tmp.path("out/copy.bin")));
	EXPECT_EQ(tmp.read("out/copy.bin"), std::string(200000, 'a'));
}

TEST(ResourceCache, EveryCompressedEngineFileDecompresses)
{
	TempFolder tmp;
	int count = 0;
	// Walks the embedded resource table and decompresses each entry ending in ".ZSTDCMP", opened
	// as "/" plus its table name.
	for (size_t i = 0; i < detail::kEmbeddedResourceCount; ++i)
	{
		const std::string name = detail::kEmbeddedResources[i].name;
		if (!name.ends_with(".ZSTDCMP"))
		{
			continue;
		}
		SCOPED_TRACE(name);
		const uint8* begin = detail::kEmbeddedResources[i].begin;
		const size_t size = static_cast<size_t>(detail::kEmbeddedResources[i].end - begin);
		const unsigned long long declared = ZSTD_getFrameContentSize(begin, size);
		// ZSTD_getFrameContentSize returns ZSTD_CONTENTSIZE_ERROR or the larger
		// ZSTD_CONTENTSIZE_UNKNOWN on failure. This check therefore requires a declared size.
		ASSERT_LT(declared, ZSTD_CONTENTSIZE_ERROR);
		ASSERT_TRUE(DecompressFile(TempFolder::Text("/" + name), tmp.path("copy.bin")));
		EXPECT_EQ(fs::file_size(tmp.native("copy.bin")), declared);
		fs::remove(tmp.native("copy.bin"));
		++count;
	}
	// At least ten compressed engine files are expected in the table.
	EXPECT_GE(count, 10);
}

TEST(ResourceCache, FailedRunDoesNotPoisonTheCacheAndSecondRunReusesTheCopy)
{
	TempFolder tmp;
	ScopedDataHome dataHome{tmp.native("data")};
	const std::string plain = Noise(1000);
	const std::string packed = Compress(plain);
	const String copy = EngineCacheDirectory() + U"soundfont/GMGSx.sf2";

	tmp.write("gm.zstdcmp", packed.substr(0, packed.size() - 10));
	// A truncated source fails and leaves nothing at the cache path, so a later start cannot
	// mistake a partial file for a finished copy.
	EXPECT_FALSE(detail::PrepareCachedCopy(tmp.path("gm.zstdcmp"), copy));
	EXPECT_FALSE(FileSystem::Exists(copy));

	tmp.write("gm.zstdcmp", packed);
	EXPECT_TRUE(detail::PrepareCachedCopy(tmp.path("gm.zstdcmp"), copy));
	EXPECT_EQ(tmp.read("data/Orbak/0.4.3/soundfont/GMGSx.sf2"), plain);

	// the second start finds the copy and leaves it alone, even when the source changed
	tmp.write("gm.zstdcmp", "garbage");
	// An existing copy is kept as it is and the source is not decompressed again, so even garbage
	// there still gives true.
	EXPECT_TRUE(detail::PrepareCachedCopy(tmp.path("gm.zstdcmp"), copy));
	EXPECT_EQ(tmp.read("data/Orbak/0.4.3/soundfont/GMGSx.sf2"), plain);

	// a missing source makes no copy and is no error
	EXPECT_TRUE(detail::PrepareCachedCopy(U"//engine/none.zstdcmp", tmp.path("data/other.bin")));
	EXPECT_FALSE(FileSystem::Exists(tmp.path("data/other.bin")));
}

TEST(ResourceCache, EmbeddedResourceDecompressesIntoTheCache)
{
	TempFolder tmp;
	ScopedDataHome dataHome{tmp.native("data")};
	const String copy = EngineCacheDirectory() + U"objdetect/haarcascade/eye.xml";
	// Resource resolves the name to an embedded file, which must decompress into the cache folder.
	ASSERT_TRUE(detail::PrepareCachedCopy(Resource(U"engine/objdetect/haarcascade/eye.xml.zstdcmp"), copy));
	const std::string text = tmp.read("data/Orbak/0.4.3/objdetect/haarcascade/eye.xml");
	EXPECT_GT(text.size(), 1000u);
	EXPECT_NE(text.find("<opencv_storage>"), std::string::npos);
}
