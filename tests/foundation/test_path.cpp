/*
 * Tests the FileSystem path helpers: FileName, BaseName and Extension over a table of paths, their
 * results for built-in resource paths, and ParentPath on files created in a TempFolder.
 */
#include <gtest/gtest.h>
#include "FilesTestSupport.hpp"
#include "foundation/FileSystem.hpp"

using namespace orb;

namespace
{
	struct NameCase
	{
		const char32* path;
		const char32* fileName;
		const char32* baseName;
		const char32* extension;
	};
} // namespace

TEST(PathNames, FileNameBaseNameExtensionTable)
{
	// Only / separates directories, so a backslash stays part of the name. A trailing slash names
	// the directory itself, and extensions come back lower-cased. A name starting with a dot has
	// an empty base name. Paths starting with // and the empty path give empty results.
	const NameCase cases[] = {
	    {U"a/b/c.txt", U"c.txt", U"c", U"txt"},
	    {U"a/b/", U"b", U"b", U""},
	    {U"c.txt", U"c.txt", U"c", U"txt"},
	    {U"dir/file.tar.gz", U"file.tar.gz", U"file.tar", U"gz"},
	    {U"dir/sub/", U"sub", U"sub", U""},
	    {U"dir/.hidden", U".hidden", U"", U"hidden"},
	    {U"dir/noext", U"noext", U"noext", U""},
	    {U"Image.PNG", U"Image.PNG", U"Image", U"png"},
	    {U"a.dir/file", U"file", U"file", U""},
	    {U"a.dir\\file", U"a.dir\\file", U"a", U""},
	    {U"archive.tar.gz", U"archive.tar.gz", U"archive.tar", U"gz"},
	    {U"name.", U"name.", U"name", U""},
	    {U"/home/user/Notes.TXT", U"Notes.TXT", U"Notes", U"txt"},
	    {U"/tmp/", U"tmp", U"tmp", U""},
	    {U"//engine/font.ttf", U"", U"", U""},
	    {U"//x", U"", U"", U""},
	    {U"", U"", U"", U""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(Narrow(String{c.path}));
		EXPECT_EQ(FileSystem::FileName(c.path), String{c.fileName});
		EXPECT_EQ(FileSystem::BaseName(c.path), String{c.baseName});
		EXPECT_EQ(FileSystem::Extension(c.path), String{c.extension});
	}
}

TEST(PathNames, ResourcePathsHaveNoNames)
{
	// Resource paths give empty results from every name helper, even when the prefix is written as
	// /ENGINE.
	ASSERT_TRUE(FileSystem::IsResource(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"));
	EXPECT_EQ(FileSystem::FileName(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"), String{});
	EXPECT_EQ(FileSystem::BaseName(U"/ENGINE/objdetect/haarcascade/eye.xml.zstdcmp"), String{});
	EXPECT_EQ(FileSystem::Extension(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"), String{});
	EXPECT_EQ(FileSystem::ParentPath(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"), String{});
}

TEST(PathNames, ParentPathLevelsAndFullPath)
{
	TempFolder tmp;
	tmp.write("a/b/c.txt", "x");
	const String root = tmp.dir();
	String full;
	// Level 0 gives the folder holding the file, and each extra level goes one folder higher. The
	// optional out-parameter receives the full path. Paths with no parent at the requested level
	// give an empty String.
	EXPECT_EQ(FileSystem::ParentPath(tmp.path("a/b/c.txt"), 0, &full), root + U"a/b/");
	EXPECT_EQ(full, root + U"a/b/c.txt");
	EXPECT_EQ(FileSystem::ParentPath(tmp.path("a/b/c.txt"), 1), root + U"a/");
	EXPECT_EQ(FileSystem::ParentPath(tmp.path("a/b/"), 0), root + U"a/");
	// a directory named without its slash is still a directory
	EXPECT_EQ(FileSystem::ParentPath(tmp.path("a/b"), 0, &full), root + U"a/");
	EXPECT_EQ(full, root + U"a/b/");
	EXPECT_EQ(FileSystem::ParentPath(U"/"), String{});
	EXPECT_EQ(FileSystem::ParentPath(U"/tmp/", 5), String{});
	EXPECT_EQ(FileSystem::ParentPath(U"//missing/thing"), String{});
	EXPECT_EQ(FileSystem::ParentPath(U""), String{});
}
