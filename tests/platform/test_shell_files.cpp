/*
 * Tests the shell32 layer on a Unix environment. SHGetFolderPathW maps folder ids to the XDG
 * variables, to entries in user-dirs.dirs and to fallbacks under HOME. SHFileOperationW deletes
 * exactly the names it is given, answers failures with Win32 error codes, and with FOF_ALLOWUNDO
 * moves files into the Trash under XDG_DATA_HOME. ScopedEnv sets each variable a test needs and
 * restores it when the object goes away. Folder and Delete wrap the wide-string calls, so the
 * cases can be written in UTF-8.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "foundation/FilesTestSupport.hpp"
#include "platform/shell32/ShellFiles.hpp"
#include "platform/WideText.hpp"

namespace fs = std::filesystem;

namespace
{
	// Sets (or with nullopt removes) an environment variable for the lifetime of the object.
	class ScopedEnv
	{
	public:
		// Any old value is saved before it is overwritten, so the destructor can put it back, or
		// unset the variable if it had none.
		ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name{name}
		{
			if (const char* old = std::getenv(name))
			{
				m_old = old;
			}
			value ? setenv(name, value->c_str(), 1) : unsetenv(name);
		}
		// m_name keeps the caller's pointer, not a copy, so the name must outlive the object; the
		// tests pass string literals.
		~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
		// Copying is deleted so the old value is restored only once.
		ScopedEnv(const ScopedEnv&) = delete;
		ScopedEnv& operator=(const ScopedEnv&) = delete;

	private:
		const char* m_name;
		std::optional<std::string> m_old;
	};

	// The folder in UTF-8, or the failing result.
	std::string Folder(const int csidl, const DWORD type = SHGFP_TYPE_CURRENT, HRESULT* result = nullptr)
	{
		WCHAR path[MAX_PATH];
		const HRESULT hr = SHGetFolderPathW(nullptr, csidl, nullptr, type, path);
		if (result)
		{
			*result = hr;
		}
		// A failure returns "(failed)", so it shows up as a mismatched string in the caller's
		// check.
		return SUCCEEDED(hr) ? orb::platform::Utf16ToUtf8(path) : "(failed)";
	}

	int Delete(const std::vector<std::string>& names, const FILEOP_FLAGS flags = FOF_SILENT | FOF_NOCONFIRMATION)
	{
		// Builds the double-NUL-terminated list the call expects: {"a", "b"} becomes a\0b\0\0. An
		// empty vector leaves just one \0, which the layer answers with ERROR_INVALID_PARAMETER.
		std::u16string list;
		for (const std::string& name : names)
		{
			list += orb::platform::Utf8ToUtf16(name);
			list.push_back(0);
		}
		list.push_back(0);
		SHFILEOPSTRUCTW op{};
		op.wFunc = FO_DELETE;
		op.pFrom = list.c_str();
		op.fFlags = flags;
		// The flag is set to TRUE beforehand, so the check after the call shows the call cleared
		// it.
		op.fAnyOperationsAborted = TRUE;
		const int result = SHFileOperationW(&op);
		EXPECT_FALSE(op.fAnyOperationsAborted);
		return result;
	}
} // namespace

TEST(ShellFolders, FollowTheXDGVariablesAndUserDirs)
{
	TempFolder tmp;
	const std::string home = tmp.native("home");
	// The desktop entry uses $HOME and the music entry is absolute. The videos entry is relative
	// and the pictures entry lacks its closing quote.
	tmp.write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
	                                   "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
	                                   "XDG_MUSIC_DIR=\"/srv/music\"\n"
	                                   "XDG_VIDEOS_DIR=\"relative/videos\"\n"
	                                   "XDG_PICTURES_DIR=\"$HOME/Bilder\n");
	// The variables are restored in reverse order when the test ends.
	const ScopedEnv homeVar{"HOME", home};
	const ScopedEnv data{"XDG_DATA_HOME", tmp.native("data")};
	const ScopedEnv config{"XDG_CONFIG_HOME", tmp.native("config")};

	struct Case
	{
		int csidl;
		std::string current;
		std::string byDefault;
	};
	// "current" follows the XDG variables and user-dirs.dirs. "byDefault" (SHGFP_TYPE_DEFAULT)
	// ignores both and names the usual folder under HOME.
	const Case cases[] = {
	    {CSIDL_LOCAL_APPDATA, tmp.native("data"), home + "/.local/share"},
	    {CSIDL_FONTS, tmp.native("data") + "/fonts", home + "/.local/share/fonts"},
	    {CSIDL_DESKTOP, home + "/Schreibtisch", home + "/Desktop"},
	    {CSIDL_MYMUSIC, "/srv/music", home + "/Music"},
	    // A relative entry and one without its closing quote are ignored.
	    {CSIDL_MYVIDEO, home + "/Videos", home + "/Videos"},
	    {CSIDL_MYPICTURES, home + "/Pictures", home + "/Pictures"},
	    {CSIDL_PERSONAL, home + "/Documents", home + "/Documents"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.csidl);
		HRESULT hr = E_FAIL;
		EXPECT_EQ(Folder(c.csidl, SHGFP_TYPE_CURRENT, &hr), c.current);
		EXPECT_EQ(hr, S_OK);
		EXPECT_EQ(Folder(c.csidl, SHGFP_TYPE_DEFAULT), c.byDefault);
	}
	// HOME was never created, and none of the lookups created it.
	EXPECT_FALSE(fs::exists(home)); // asking creates nothing
}

TEST(ShellFolders, RelativeOrMissingVariablesFallBackToHome)
{
	TempFolder tmp;
	const ScopedEnv homeVar{"HOME", tmp.native("h")};
	// A relative XDG_DATA_HOME is ignored, like a missing one.
	const ScopedEnv data{"XDG_DATA_HOME", std::string{"data"}};
	const ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
	EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA), tmp.native("h") + "/.local/share");
	EXPECT_EQ(Folder(CSIDL_DESKTOP), tmp.native("h") + "/Desktop");
	// Without XDG_CONFIG_HOME the user-dirs file is read from ~/.config.
	tmp.write("h/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
	// The file is written after the earlier lookups and is still seen, so its absence was not
	// remembered from those calls.
	EXPECT_EQ(Folder(CSIDL_PERSONAL), tmp.native("h") + "/Dokumente");
}

TEST(ShellFolders, ErrorResults)
{
	TempFolder tmp;
	WCHAR path[MAX_PATH] = {u'x'};
	// An unsupported folder id, an unknown type (7), a token other than null and a null output
	// buffer each give E_INVALIDARG.
	EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0023 /* common app data */, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
	EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 7, path), E_INVALIDARG);
	EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, reinterpret_cast<HANDLE>(-1), SHGFP_TYPE_CURRENT, path),
	          E_INVALIDARG);
	EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);

	// A folder that does not fit into MAX_PATH units fails instead of being cut.
	const std::string longPath = "/" + std::string(MAX_PATH - 1, 'd');
	{
		// longPath has MAX_PATH characters, so with its terminator it needs MAX_PATH + 1 units,
		// one more than the buffer holds.
		const ScopedEnv data{"XDG_DATA_HOME", longPath};
		HRESULT hr = S_OK;
		EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA, SHGFP_TYPE_CURRENT, &hr), "(failed)");
		EXPECT_EQ(hr, static_cast<HRESULT>(0x800700CEu)); // HRESULT_FROM_WIN32 (ERROR_FILENAME_EXCED_RANGE)
	}
	const ScopedEnv data{"XDG_DATA_HOME", longPath.substr(0, MAX_PATH - 1)};
	// MAX_PATH - 1 characters plus the terminator fill the buffer exactly, and that succeeds.
	EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA), longPath.substr(0, MAX_PATH - 1));
}

TEST(ShellFileOperation, DeletesExactlyTheListedNames)
{
	TempFolder tmp;
	// "a*" holds a literal star. Deleting it must not act as a pattern, so "ab" survives.
	tmp.write("a*", "literal star");
	tmp.write("ab", "kept");
	tmp.write("tree/sub/x", "x");
	tmp.write("target/y", "y");
	tmp.write("two", "2");
	fs::create_directory_symlink(tmp.native("target"), tmp.native("link"));

	EXPECT_EQ(Delete({tmp.native("a*")}), 0);
	EXPECT_FALSE(fs::exists(tmp.native("a*")));
	EXPECT_TRUE(fs::exists(tmp.native("ab")));

	// A folder named with a trailing '/' is removed with all its contents, and both names in the
	// list are deleted.
	EXPECT_EQ(Delete({tmp.native("tree/"), tmp.native("two")}), 0);
	EXPECT_FALSE(fs::exists(tmp.native("tree")));
	EXPECT_FALSE(fs::exists(tmp.native("two")));

	// A trailing '/' still names the link, never the folder it points to.
	EXPECT_EQ(Delete({tmp.native("link/")}), 0);
	EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.native("link"))));
	EXPECT_EQ(tmp.read("target/y"), "y");

	// Relative names are taken from the current directory.
	const fs::path previous = fs::current_path();
	// The current directory is restored right after the call, before any check.
	fs::current_path(tmp.native());
	const int relative = Delete({"ab"});
	fs::current_path(previous);
	EXPECT_EQ(relative, 0);
	EXPECT_FALSE(fs::exists(tmp.native("ab")));
}

TEST(ShellFileOperation, ErrorResults)
{
	TempFolder tmp;
	tmp.write("keep", "k");
	// A missing name gives ERROR_FILE_NOT_FOUND. The root, written as "/" or as "///", is refused
	// with ERROR_ACCESS_DENIED.
	EXPECT_EQ(Delete({tmp.native("missing")}), static_cast<int>(ERROR_FILE_NOT_FOUND));
	EXPECT_EQ(Delete({"/"}), static_cast<int>(ERROR_ACCESS_DENIED));
	EXPECT_EQ(Delete({"///"}), static_cast<int>(ERROR_ACCESS_DENIED));
	EXPECT_EQ(Delete({}), static_cast<int>(ERROR_INVALID_PARAMETER));
	// The first failing name stops the list.
	EXPECT_EQ(Delete({tmp.native("missing"), tmp.native("keep")}), static_cast<int>(ERROR_FILE_NOT_FOUND));
	EXPECT_EQ(tmp.read("keep"), "k");

	// The added u'\0' and c_str's own terminator make the double NUL that ends the list.
	const std::u16string list = orb::platform::Utf8ToUtf16(tmp.native("keep")) + u'\0';
	SHFILEOPSTRUCTW op{};
	// Only deletion is handled: a copy request gives ERROR_INVALID_PARAMETER, and the file is left
	// as it was.
	op.wFunc = 0x0002; // copy
	op.pFrom = list.c_str();
	EXPECT_EQ(SHFileOperationW(&op), static_cast<int>(ERROR_INVALID_PARAMETER));
	EXPECT_EQ(SHFileOperationW(nullptr), static_cast<int>(ERROR_INVALID_PARAMETER));
	EXPECT_EQ(tmp.read("keep"), "k");
}

TEST(ShellFileOperation, AllowUndoMovesToTheTrash)
{
	// Needs /usr/bin/gio to be executable and is skipped otherwise.
	if (access("/usr/bin/gio", X_OK) != 0)
	{
		GTEST_SKIP() << "gio is not installed";
	}
	TempFolder tmp;
	// XDG_DATA_HOME points into the temp folder, so the Trash lands at data/Trash. The empty .keep
	// file makes the data folder exist.
	const ScopedEnv data{"XDG_DATA_HOME", tmp.native("data")};
	tmp.write("data/.keep", "");
	tmp.write("--help", "dash");
	// A file named "--" must come through untouched, alongside "--help".
	tmp.write("--", "bystander");
	tmp.write("folder/inner", "inner");
	// A relative name that looks like an option is still a name.
	const fs::path previous = fs::current_path();
	fs::current_path(tmp.native());
	const int result = Delete({"--help", tmp.native("folder")}, FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO);
	fs::current_path(previous);
	EXPECT_EQ(result, 0);
	EXPECT_FALSE(fs::exists(tmp.native("--help")));
	EXPECT_FALSE(fs::exists(tmp.native("folder")));
	// Trashed entries keep their names under data/Trash/files, and a folder is moved whole with
	// its contents.
	EXPECT_EQ(tmp.read("data/Trash/files/--help"), "dash");
	EXPECT_EQ(tmp.read("data/Trash/files/folder/inner"), "inner");
	EXPECT_EQ(tmp.read("--"), "bystander");
	// FOF_ALLOWUNDO alone, on a name already gone, still gives ERROR_FILE_NOT_FOUND.
	EXPECT_EQ(Delete({tmp.native("--help")}, FOF_ALLOWUNDO), static_cast<int>(ERROR_FILE_NOT_FOUND));
}
