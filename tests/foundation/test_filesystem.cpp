/*
 * Checks FileSystem against real temporary folders: absolute paths, existence and sizes, directory
 * totals that ignore links inside the folder, '//' paths that must reach no file, embedded
 * resources found by name, XDG special folders, and directory creation and removal including the
 * trash. Folders come back with a trailing '/'. The current directory and environment variables
 * are process-wide, so the tests that change them set them back.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>
#include "FilesTestSupport.hpp"
#include "foundation/FileSystem.hpp"

using namespace orb;
namespace fs = std::filesystem;

namespace
{
	// Runs the body with the process's current directory set to `dir`.
	template <class F> void InDirectory(const std::string& dir, F body)
	{
		// The old directory is saved first because the current directory is shared by the whole
		// process and later tests expect it back.
		const fs::path old = fs::current_path();
		fs::current_path(dir);
		body();
		fs::current_path(old);
	}
} // namespace

TEST(FileSystem, FullPathAndCurrentDirectory)
{
	TempFolder tmp;
	tmp.write("sub/file.txt", "12345");
	InDirectory(tmp.native("sub"),
	            [&]
	            {
		            // Directories come back ending in '/', '.' and '..' are resolved, and a path
		            // that does not exist is still made absolute.
		            EXPECT_EQ(FileSystem::CurrentDirectory(), tmp.path("sub/"));
		            EXPECT_EQ(FileSystem::FullPath(U"."), tmp.path("sub/"));
		            EXPECT_EQ(FileSystem::FullPath(U".."), tmp.dir());
		            EXPECT_EQ(FileSystem::FullPath(U"missing.txt"), tmp.path("sub/missing.txt"));
		            EXPECT_EQ(FileSystem::FullPath(U"../sub/./file.txt"), tmp.path("sub/file.txt"));
		            EXPECT_EQ(FileSystem::FullPath(U"newdir/"), tmp.path("sub/newdir/"));
	            });
	// An empty path stays empty, and the '//' form described further down is returned unchanged.
	EXPECT_EQ(FileSystem::FullPath(U""), String{});
	EXPECT_EQ(FileSystem::FullPath(U"//missing"), String{U"//missing"});
	EXPECT_EQ(FileSystem::FullPath(tmp.path("sub")), tmp.path("sub/"));
}

TEST(FileSystem, InitialDirectoryAndModulePath)
{
	EXPECT_FALSE(FileSystem::InitialDirectory().isEmpty());
	EXPECT_EQ(FileSystem::InitialDirectory().back(), U'/');
	String module = FileSystem::ModulePath();
	ASSERT_FALSE(module.isEmpty());
	// ModulePath names the running test executable.
	EXPECT_EQ(FileSystem::FileName(module), String{U"test_foundation"});
	EXPECT_TRUE(FileSystem::IsFile(module));
}

TEST(FileSystem, ExistsIsFileAndSizes)
{
	TempFolder tmp;
	tmp.write("f.bin", std::string(1000, 'x'));
	tmp.write("d/one.bin", std::string(10, 'x'));
	tmp.write("d/e/two.bin", std::string(200, 'x'));
	tmp.write("d/e/f/three.bin", std::string(3, 'x'));

	EXPECT_TRUE(FileSystem::Exists(tmp.path("f.bin")));
	EXPECT_TRUE(FileSystem::IsFile(tmp.path("f.bin")));
	EXPECT_TRUE(FileSystem::Exists(tmp.path("d")));
	EXPECT_FALSE(FileSystem::IsFile(tmp.path("d/")));
	EXPECT_FALSE(FileSystem::Exists(tmp.path("nope")));
	// A path below a regular file does not exist.
	EXPECT_FALSE(FileSystem::Exists(tmp.path("f.bin/below")));
	EXPECT_FALSE(FileSystem::Exists(U""));
	EXPECT_FALSE(FileSystem::IsFile(U""));
	EXPECT_FALSE(FileSystem::IsResource(tmp.path("f.bin")));

	EXPECT_EQ(FileSystem::Size(tmp.path("f.bin")), 1000);
	// 10 + 200 + 3 = 213: every file below d, at any depth, and nothing outside it.
	EXPECT_EQ(FileSystem::Size(tmp.path("d")), 213);
	EXPECT_EQ(FileSystem::Size(tmp.path("nope")), 0);
	EXPECT_EQ(FileSystem::Size(U""), 0);
}

TEST(FileSystem, DirectorySizeDoesNotFollowLinkLoops)
{
	TempFolder tmp;
	tmp.write("d/a.bin", std::string(7, 'x'));
	tmp.write("d/e/b.bin", std::string(5, 'x'));
	fs::create_directory_symlink(tmp.native("d"), tmp.native("d/e/loop"));
	fs::create_directory_symlink(tmp.native("d/e"), tmp.native("d/e-link"));
	// loop points back to d and e-link to d/e; 7 + 5 = 12 counts each real file once, so links
	// inside the folder are not followed.
	EXPECT_EQ(FileSystem::Size(tmp.path("d")), 12);
	// a link named directly is followed once
	EXPECT_EQ(FileSystem::Size(tmp.path("d/e-link")), 5);
}

TEST(FileSystem, MissingResourcePathsAreNeverFiles)
{
	TempFolder tmp;
	tmp.write("real.txt", "abc");
	// "//" + absolute path: what Resource gives for a missing resource; must not reach the file
	String doubled = U"/" + tmp.path("real.txt");
	EXPECT_FALSE(FileSystem::Exists(doubled));
	EXPECT_FALSE(FileSystem::IsFile(doubled));
	EXPECT_FALSE(FileSystem::IsResource(doubled));
	EXPECT_EQ(FileSystem::Size(doubled), 0);
	EXPECT_FALSE(FileSystem::Remove(doubled));
	EXPECT_FALSE(FileSystem::CreateDirectories(U"/" + tmp.path("newdir")));
	EXPECT_TRUE(fs::exists(tmp.native("real.txt")));
	EXPECT_FALSE(fs::exists(tmp.native("newdir")));
}

TEST(FileSystem, EmbeddedResourcesAnswerByName)
{
	// Resource names match regardless of case, and FullPath returns them unchanged.
	ASSERT_TRUE(FileSystem::IsResource(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"));
	EXPECT_TRUE(FileSystem::Exists(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"));
	EXPECT_TRUE(FileSystem::IsFile(U"/ENGINE/OBJDETECT/HAARCASCADE/EYE.XML.ZSTDCMP"));
	EXPECT_GT(FileSystem::Size(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"), 0);
	EXPECT_EQ(FileSystem::FullPath(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"),
	          String{U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"});
}

TEST(FileSystem, SpecialFoldersFollowXDG)
{
	TempFolder tmp;
	ScopedDataHome dataHome{tmp.native("data")};
	// With ScopedDataHome on tmp/data, local app data, user fonts and Temp all sit in that folder.
	EXPECT_EQ(FileSystem::SpecialFolderPath(SpecialFolder::LocalAppData), tmp.path("data/"));
	EXPECT_EQ(FileSystem::SpecialFolderPath(SpecialFolder::UserFont), tmp.path("data/fonts/"));
	EXPECT_EQ(FileSystem::TemporaryDirectory(), tmp.path("data/Temp/"));

	// The old value is kept so it can be restored, or the variable unset, at the end.
	const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
	const std::string savedConfig = oldConfig ? oldConfig : "";
	// The comment line is skipped, $HOME is expanded and an absolute path taken as is; Videos, not
	// listed, falls back to $HOME/Videos/.
	tmp.write("config/user-dirs.dirs", "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_MUSIC_DIR=\"/srv/music\"\n");
	setenv("XDG_CONFIG_HOME", tmp.native("config").c_str(), 1);
	const std::string home = std::getenv("HOME");
	EXPECT_EQ(FileSystem::SpecialFolderPath(SpecialFolder::Pictures), TempFolder::Text(home + "/Bilder/"));
	EXPECT_EQ(FileSystem::SpecialFolderPath(SpecialFolder::Music), String{U"/srv/music/"});
	EXPECT_EQ(FileSystem::SpecialFolderPath(SpecialFolder::Videos), TempFolder::Text(home + "/Videos/"));
	oldConfig ? setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST(FileSystem, CreateDirectories)
{
	TempFolder tmp;
	tmp.write("file", "x");
	// Missing parents are created, an existing folder counts as success, and a file or a path
	// through one fails.
	EXPECT_TRUE(FileSystem::CreateDirectories(tmp.path("x/y/z")));
	EXPECT_TRUE(fs::is_directory(tmp.native("x/y/z")));
	EXPECT_TRUE(FileSystem::CreateDirectories(tmp.path("x/y/")));
	EXPECT_FALSE(FileSystem::CreateDirectories(tmp.path("file")));
	EXPECT_FALSE(FileSystem::CreateDirectories(tmp.path("file/below")));
	EXPECT_FALSE(FileSystem::CreateDirectories(U""));
}

TEST(FileSystem, RemoveDeletesExactlyTheNamedPath)
{
	TempFolder tmp;
	tmp.write("a*", "1");
	tmp.write("ab", "2");
	tmp.write("tree/x/y.txt", "3");
	tmp.write("kept/inside.txt", "4");
	fs::create_directory_symlink(tmp.native("kept"), tmp.native("link"));

	// The '*' is part of the name, not a pattern, so ab survives.
	EXPECT_TRUE(FileSystem::Remove(tmp.path("a*")));
	EXPECT_FALSE(fs::exists(tmp.native("a*")));
	EXPECT_TRUE(fs::exists(tmp.native("ab")));

	// A folder is removed together with its contents.
	EXPECT_TRUE(FileSystem::Remove(tmp.path("tree/")));
	EXPECT_FALSE(fs::exists(tmp.native("tree")));

	// removing a link to a folder removes the link, not the folder's contents
	EXPECT_TRUE(FileSystem::Remove(tmp.path("link/")));
	// symlink_status checks the link itself rather than its target.
	EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.native("link"))));
	EXPECT_TRUE(fs::exists(tmp.native("kept/inside.txt")));

	EXPECT_FALSE(FileSystem::Remove(tmp.path("missing")));
	// With the second argument true, a missing path fails too; '/' is refused.
	EXPECT_FALSE(FileSystem::Remove(tmp.path("missing"), true));
	EXPECT_FALSE(FileSystem::Remove(U""));
	EXPECT_FALSE(FileSystem::Remove(U"/"));
}

TEST(FileSystem, RemoveWithUndoMovesToTheTrash)
{
	// Skips when the gio program is not executable.
	if (access("/usr/bin/gio", X_OK) != 0)
	{
		GTEST_SKIP() << "gio is not installed";
	}
	TempFolder tmp;
	ScopedDataHome dataHome{tmp.native("data")};
	fs::create_directories(tmp.native("data"));
	// a name that a shell would take apart
	tmp.write("a b;$(x)*", "trash me");
	EXPECT_TRUE(FileSystem::Remove(tmp.path("a b;$(x)*"), true));
	EXPECT_FALSE(fs::exists(tmp.native("a b;$(x)*")));
	// The file lands under the data home's Trash/files with its name unchanged.
	EXPECT_EQ(tmp.read("data/Trash/files/a b;$(x)*"), "trash me");
}
