#include <gtest/gtest.h>
#include <filesystem>
#include <zstd.h>
#include "FilesTestSupport.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Resource.hpp"

using namespace orb;
namespace fs = std::filesystem;

namespace
{
	std::string Compress(const std::string& plain)
	{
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
			x = x * 1103515245u + 12345u;
			c = static_cast<char>(x >> 24);
		}
		return s;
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
	EXPECT_EQ(Resource(U"engine/none.bin"), String{U"/engine/none.bin"});
	EXPECT_EQ(Resource(U"/engine/none.bin"), String{U"//engine/none.bin"});
	EXPECT_EQ(EngineCacheDirectory(), tmp.path("data/Orbak/0.4.3/"));
	EXPECT_EQ(EngineLicensePagePath(), tmp.path("data/Orbak/0.4.3/Licenses.html"));
	EXPECT_EQ(AppLicensePagePath(U"Game"), tmp.path("data/OrbakApps/Game/Licenses.html"));
	const String eye = U"/engine/objdetect/haarcascade/eye.xml.zstdcmp";
	EXPECT_EQ(Resource(U"engine/objdetect/haarcascade/eye.xml.zstdcmp"), eye);
	EXPECT_EQ(Resource(eye), eye);
}

TEST(ResourceCache, DecompressFileSucceedsIntoNewFolders)
{
	TempFolder tmp;
	const std::string plain = Noise(400000) + std::string(300000, 'z');
	tmp.write("src.zstdcmp", Compress(plain));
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
	for (const char* source : {"bad.zstdcmp", "cut.zstdcmp", "empty.zstdcmp", "missing.zstdcmp"})
	{
		SCOPED_TRACE(source);
		EXPECT_FALSE(DecompressFile(tmp.path(source), tmp.path("out/copy.bin")));
		EXPECT_TRUE(Entries(tmp.native("out")).empty());
	}
	EXPECT_FALSE(DecompressFile(U"//engine/missing.zstdcmp", tmp.path("out/copy.bin")));
	EXPECT_FALSE(DecompressFile(tmp.path("bad.zstdcmp"), U""));
	EXPECT_TRUE(Entries(tmp.native("out")).empty());
}

TEST(ResourceCache, FailedRunDoesNotPoisonTheCacheAndSecondRunReusesTheCopy)
{
	TempFolder tmp;
	ScopedDataHome dataHome{tmp.native("data")};
	const std::string plain = Noise(1000);
	const std::string packed = Compress(plain);
	const String copy = EngineCacheDirectory() + U"soundfont/GMGSx.sf2";

	tmp.write("gm.zstdcmp", packed.substr(0, packed.size() - 10));
	EXPECT_FALSE(detail::PrepareCachedCopy(tmp.path("gm.zstdcmp"), copy));
	EXPECT_FALSE(FileSystem::Exists(copy));

	tmp.write("gm.zstdcmp", packed);
	EXPECT_TRUE(detail::PrepareCachedCopy(tmp.path("gm.zstdcmp"), copy));
	EXPECT_EQ(tmp.read("data/Orbak/0.4.3/soundfont/GMGSx.sf2"), plain);

	// the second start finds the copy and leaves it alone, even when the source changed
	tmp.write("gm.zstdcmp", "garbage");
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
	ASSERT_TRUE(detail::PrepareCachedCopy(Resource(U"engine/objdetect/haarcascade/eye.xml.zstdcmp"), copy));
	const std::string text = tmp.read("data/Orbak/0.4.3/objdetect/haarcascade/eye.xml");
	EXPECT_GT(text.size(), 1000u);
	EXPECT_NE(text.find("<opencv_storage>"), std::string::npos);
}
