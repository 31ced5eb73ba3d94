/*
 * Tests the table of embedded files through two ways in: FindEmbedded, and the FindResourceW,
 * SizeofResource, LoadResource and LockResource calls. Names match regardless of ASCII case, and
 * the type must be "FILE" in any case. Empty, altered, integer and null names or types find
 * nothing, and handles that are not table entries are refused. Every entry in the build's
 * manifest, read from ORB_RESOURCE_MANIFEST, must be in the table and hold its source file's
 * bytes, with ".zstdcmp" entries compared after zstd decoding.
 */
#include <gtest/gtest.h>
#include <zstd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "platform/kernel32/Resources.hpp"

using orb::platform::FindEmbedded;

namespace
{
	// A name known to be in the table, used as the reference lookup.
	constexpr char16_t EyeName[] = u"engine/objdetect/haarcascade/eye.xml.zstdcmp";

	// A file that cannot be opened yields an empty vector, which the caller asserts against.
	std::vector<char> ReadFile(const std::string& path)
	{
		std::ifstream in{path, std::ios::binary};
		return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
	}

	// (engine name, source file) of every listed resource, as the build saw the list.
	std::vector<std::pair<std::string, std::string>> Manifest()
	{
		std::vector<std::pair<std::string, std::string>> entries;
		// Each line is "name<TAB>source", split at the first tab; lines without a tab are skipped.
		std::ifstream in{ORB_RESOURCE_MANIFEST};
		for (std::string line; std::getline(in, line);)
		{
			const auto tab = line.find('\t');
			if (tab != std::string::npos)
			{
				entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
			}
		}
		return entries;
	}

	// Passes a small integer where a name is expected, the integer-id form the Win32 resource
	// calls accept, so the test can show such ids find nothing.
	LPCWSTR IntResource(std::uintptr_t id)
	{
		return reinterpret_cast<LPCWSTR>(id);
	}
} // namespace

TEST(EmbeddedResources, NamesAndTypeMatchWithoutRegardToCase)
{
	// The reference span: every later lookup must return this same address and size, so all
	// lookups point at the same stored bytes.
	const auto expected = FindEmbedded("engine/objdetect/haarcascade/eye.xml.zstdcmp");
	ASSERT_TRUE(expected.has_value());
	ASSERT_GT(expected->size(), 0u);

	const std::pair<const char16_t*, const char16_t*> cases[] = {
	    {EyeName, u"FILE"},
	    {u"ENGINE/OBJDETECT/HAARCASCADE/EYE.XML.ZSTDCMP", u"FILE"},
	    {u"Engine/ObjDetect/HaarCascade/Eye.Xml.ZstdCmp", u"file"},
	    {EyeName, u"File"},
	};
	for (const auto& [name, type] : cases)
	{
		// The UTF-16 name is narrowed unit by unit just for the trace; these names are ASCII.
		SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
		HRSRC found = FindResourceW(nullptr, name, type);
		ASSERT_NE(found, nullptr);
		EXPECT_EQ(SizeofResource(nullptr, found), expected->size());
		// LockResource(LoadResource(...)) gives the very address that FindEmbedded returns.
		EXPECT_EQ(LockResource(LoadResource(nullptr, found)), expected->data());
	}

	// FindEmbedded folds ASCII case in the same way as FindResourceW.
	for (const char* name :
	     {"ENGINE/OBJDETECT/HAARCASCADE/EYE.XML.ZSTDCMP", "engine/objdetect/HAARCASCADE/eye.xml.zstdcmp"})
	{
		const auto found = FindEmbedded(name);
		ASSERT_TRUE(found.has_value()) << name;
		EXPECT_EQ(found->data(), expected->data());
		EXPECT_EQ(found->size(), expected->size());
	}
}

TEST(EmbeddedResources, UnknownNamesAndTypesFindNothing)
{
	const std::pair<LPCWSTR, LPCWSTR> cases[] = {
	    {u"", u"FILE"},
	    {u"engine/objdetect/haarcascade/eye.xml", u"FILE"},          // without the stored suffix
	    {u"/engine/objdetect/haarcascade/eye.xml.zstdcmp", u"FILE"}, // a resource path is not a name
	    {u"engine/objdetect/haarcascade/eye.xml.zstdcmpx", u"FILE"},
	    {u"engine/objdetect/haarcascade/face_anime.xml.zstdcmp", u"FILE"},
	    {u"ｅngine/objdetect/haarcascade/eye.xml.zstdcmp", u"FILE"}, // no folding beyond ASCII
	    {EyeName, u"ICON"},
	    {EyeName, u"FILES"},
	    {EyeName, u""},
	    {IntResource(100), u"FILE"},
	    {EyeName, IntResource(14)},
	    {nullptr, u"FILE"},
	    {EyeName, nullptr},
	};
	for (std::size_t i = 0; i < std::size(cases); ++i)
	{
		EXPECT_EQ(FindResourceW(nullptr, cases[i].first, cases[i].second), nullptr) << "case " << i;
	}
	EXPECT_FALSE(FindEmbedded("").has_value());
	EXPECT_FALSE(FindEmbedded("engine/objdetect/haarcascade").has_value());
	// The view holds the 44-character name, the written \0 and the literal's own terminator, 46
	// characters in all. It must not match, so a lookup compares the full length and does not stop
	// at a NUL.
	EXPECT_FALSE(FindEmbedded(std::string_view{"engine/objdetect/haarcascade/eye.xml.zstdcmp\0", 46}).has_value());
}

TEST(EmbeddedResources, ForeignHandlesAreRefused)
{
	HRSRC valid = FindResourceW(nullptr, EyeName, u"FILE");
	ASSERT_NE(valid, nullptr);
	// The entry is shaped like a table entry but is not in the table, so it must be refused. So
	// must a pointer one byte into a real entry.
	orb::detail::EmbeddedTableEntry local{"X", nullptr, nullptr};
	const HRSRC foreign[] = {nullptr, reinterpret_cast<HRSRC>(&local),
	                         reinterpret_cast<HRSRC>(reinterpret_cast<char*>(valid) + 1)};
	for (HRSRC handle : foreign)
	{
		EXPECT_EQ(LoadResource(nullptr, handle), nullptr);
		EXPECT_EQ(SizeofResource(nullptr, handle), 0u);
	}
	// LockResource on null gives null.
	EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST(EmbeddedResources, EngineFilesArePresent)
{
	const char* const names[] = {
	    "engine/font/mplus/mplus-1p-thin.ttf.zstdcmp",
	    "engine/font/mplus/mplus-1p-light.ttf.zstdcmp",
	    "engine/font/mplus/mplus-1p-regular.ttf.zstdcmp",
	    "engine/font/mplus/mplus-1p-medium.ttf.zstdcmp",
	    "engine/font/mplus/mplus-1p-bold.ttf.zstdcmp",
	    "engine/font/mplus/mplus-1p-heavy.ttf.zstdcmp",
	    "engine/font/mplus/mplus-1p-black.ttf.zstdcmp",
	    "engine/font/noto/NotoEmoji-Regular.ttf.zstdcmp",
	    "engine/font/noto/NotoColorEmoji.ttf.zstdcmp",
	    "engine/font/fontawesome/fontawesome-solid.otf.zstdcmp",
	    "engine/font/fontawesome/fontawesome-brands.otf.zstdcmp",
	    "engine/objdetect/haarcascade/frontal_face_alt2.xml.zstdcmp",
	    "engine/objdetect/haarcascade/eye.xml.zstdcmp",
	    "engine/objdetect/haarcascade/eye_eyeglasses.xml.zstdcmp",
	    "engine/objdetect/haarcascade/frontal_catface.xml.zstdcmp",
	    "engine/soundfont/GMGSx.sf2.zstdcmp",
	};
	for (const char* name : names)
	{
		const auto found = FindEmbedded(name);
		// A missing name and an empty entry both fail here.
		EXPECT_TRUE(found.has_value() && !found->empty()) << name;
	}
}

// Every listed file is in the table, and holds its source's bytes (compressed ones after decoding).
TEST(EmbeddedResources, ContentsMatchTheirSources)
{
	const auto manifest = Manifest();
	ASSERT_FALSE(manifest.empty()) << ORB_RESOURCE_MANIFEST;
	// The counts must match, so the table holds no entries beyond those listed.
	EXPECT_EQ(manifest.size(), orb::detail::kEmbeddedResourceCount);

	for (const auto& [name, source] : manifest)
	{
		SCOPED_TRACE(name);
		const auto embedded = FindEmbedded(name);
		ASSERT_TRUE(embedded.has_value());
		const std::vector<char> expected = ReadFile(source);
		ASSERT_FALSE(expected.empty()) << source;

		std::vector<char> actual;
		// Only names ending in ".zstdcmp" are decoded; all others are compared byte for byte.
		if (name.ends_with(".zstdcmp"))
		{
			// The frame header must record a content size equal to the size of the source file.
			const auto contentSize = ZSTD_getFrameContentSize(embedded->data(), embedded->size());
			ASSERT_EQ(contentSize, expected.size());
			// The buffer gets one spare byte beyond the expected size, and is cut back to the
			// decoded count after the call.
			actual.resize(expected.size() + 1);
			const std::size_t decoded =
			    ZSTD_decompress(actual.data(), actual.size(), embedded->data(), embedded->size());
			ASSERT_FALSE(ZSTD_isError(decoded)) << ZSTD_getErrorName(decoded);
			actual.resize(decoded);
		}
		else
		{
			const auto* bytes = reinterpret_cast<const char*>(embedded->data());
			actual.assign(bytes, bytes + embedded->size());
		}
		// The vectors are compared with EXPECT_TRUE, so a mismatch prints only the two sizes and
		// not the whole contents.
		EXPECT_TRUE(actual == expected) << "sizes " << actual.size() << " and " << expected.size();
	}
}
