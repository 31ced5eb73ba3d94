/*
 * Maps shell32 folder lookups onto XDG directories and carries out delete operations.
 * SHGetFolderPathW validates its arguments and asks FolderPath for a UTF-8 path, then converts it
 * to UTF-16 in the caller's buffer. FolderPath builds that path from an absolute environment
 * variable, from a key in user-dirs.dirs, or from a fallback under the home directory.
 * SHFileOperationW walks the caller's name list and hands each name to DeleteOne, which either
 * removes the tree with std::filesystem or runs "gio trash" through RunProgram. No state is kept
 * between calls: every lookup reads the environment and the file again.
 */
#include "platform/shell32/ShellFiles.hpp"
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "platform/kernel32/CodePage.hpp"
#include "platform/kernel32/Files.hpp"
#include "platform/kernel32/Process.hpp"
#include "platform/WideText.hpp"

// Passed to posix_spawnp so the child process gets this process's environment.
extern char** environ;

namespace
{
	namespace fs = std::filesystem;

	// Same packing as HRESULT_FROM_WIN32: the failure bit and facility 7, then the low 16 bits of
	// the code, so error 2 becomes 0x80070002.
	constexpr HRESULT FromWin32(const DWORD error)
	{
		return static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu));
	}

	// $HOME wins when it is absolute; otherwise the password entry of the real user ID is used.
	// The result is empty when neither gives an absolute path, and callers read that as having no
	// home.
	std::string HomeDirectory()
	{
		if (const char* home = std::getenv("HOME"); home && home[0] == '/')
		{
			return home;
		}
		if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
		{
			return pw->pw_dir;
		}
		return {};
	}

	// An absolute directory from the environment, or `fallback` under the home directory.
	std::string XDGDirectory(const char* variable, const char* fallback, const bool useVariable)
	{
		// For SHGFP_TYPE_DEFAULT, useVariable is false: the variable is read but ignored, and the
		// fallback under home is returned.
		if (const char* value = std::getenv(variable); useVariable && value && value[0] == '/')
		{
			return value;
		}
		const std::string home = HomeDirectory();
		return home.empty() ? std::string{} : home + "/" + fallback;
	}

	// A user folder from user-dirs.dirs (XDG_DESKTOP_DIR="$HOME/Desktop"), else $HOME/<fallback>.
	std::string UserDirectory(const std::string& key, const char* fallback, const bool current)
	{
		const std::string home = HomeDirectory();
		// A home directory is required even when user-dirs.dirs would give an absolute path.
		if (home.empty())
		{
			return {};
		}
		if (current)
		{
			const std::string config = XDGDirectory("XDG_CONFIG_HOME", ".config", true);
			std::ifstream file{config + "/user-dirs.dirs"};
			const std::string prefix = key + "=\"";
			std::string line;
			// A missing file leaves `file` false, so the loop is skipped. The first line whose
			// value ends up absolute wins. For XDG_DESKTOP_DIR the prefix is 17 characters, and
			// the value is everything between it and the closing quote.
			while (file && std::getline(file, line))
			{
				// Lines must read exactly KEY="value". The size check makes sure the closing quote
				// is not the prefix's own quote, which also stops the substr length going below
				// zero.
				if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
				{
					continue;
				}
				std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
				// Only a leading $HOME is expanded. A value that is still not absolute after that,
				// such as a relative path or "", is skipped.
				if (value.rfind("$HOME", 0) == 0)
				{
					value = home + value.substr(5);
				}
				if (!value.empty() && value[0] == '/')
				{
					return value;
				}
			}
		}
		// Reached for SHGFP_TYPE_DEFAULT, for a missing file, or when no line gave a usable value.
		return home + "/" + fallback;
	}

	// The folder's path in UTF-8; empty when there is no home to build it from. `false` for unknown codes.
	bool FolderPath(const int folder, const bool current, std::string& path)
	{
		switch (folder)
		{
		case CSIDL_DESKTOP:
			path = UserDirectory("XDG_DESKTOP_DIR", "Desktop", current);
			return true;
		case CSIDL_PERSONAL:
			path = UserDirectory("XDG_DOCUMENTS_DIR", "Documents", current);
			return true;
		case CSIDL_MYMUSIC:
			path = UserDirectory("XDG_MUSIC_DIR", "Music", current);
			return true;
		case CSIDL_MYVIDEO:
			path = UserDirectory("XDG_VIDEOS_DIR", "Videos", current);
			return true;
		case CSIDL_MYPICTURES:
			path = UserDirectory("XDG_PICTURES_DIR", "Pictures", current);
			return true;
		case CSIDL_LOCAL_APPDATA:
			path = XDGDirectory("XDG_DATA_HOME", ".local/share", current);
			return true;
		case CSIDL_FONTS:
			path = XDGDirectory("XDG_DATA_HOME", ".local/share", current);
			if (!path.empty())
			{
				// "/fonts" is added only to a non-empty base, so a missing home still produces the
				// empty path that means E_FAIL.
				path += "/fonts";
			}
			return true;
		default:
			return false;
		}
	}

	// Runs a program with an argument vector (no shell) and waits for it; true on exit status 0.
	bool RunProgram(const std::vector<std::string>& args)
	{
		std::vector<char*> argv;
		for (const std::string& a : args)
		{
			// The pointers point into the strings of `args`, which outlive the spawn. posix_spawnp
			// searches PATH for argv[0].
			argv.push_back(const_cast<char*>(a.c_str()));
		}
		argv.push_back(nullptr);
		pid_t pid = 0;
		if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
		{
			return false;
		}
		int status = 0;
		// The wait is retried after EINTR so that a signal does not lose the child's status.
		while (::waitpid(pid, &status, 0) < 0)
		{
			if (errno != EINTR)
			{
				return false;
			}
		}
		// A child killed by a signal counts as a failure.
		return WIFEXITED(status) && WEXITSTATUS(status) == 0;
	}

	// Returns a Win32 error code, with ERROR_SUCCESS (0) on success.
	DWORD DeleteOne(std::string name, const bool toTrash)
	{
		// Without trailing slashes a link to a folder names the link itself, not the folder's contents.
		while (name.size() > 1 && name.back() == '/')
		{
			name.pop_back();
		}
		// The loop always keeps one character, so "///" shrinks to "/" and is refused here.
		if (name == "/")
		{
			return ERROR_ACCESS_DENIED;
		}
		std::error_code ec;
		// symlink_status does not follow links, so a dangling link counts as present and gets
		// removed. A status error also reads as not found.
		if (!fs::exists(fs::symlink_status(name, ec)))
		{
			return ERROR_FILE_NOT_FOUND;
		}
		if (toTrash)
		{
			// gio keeps a "--" as a file name when an argument after it starts with '-', so names are made
			// absolute instead: then none can be read as an option.
			const fs::path absolute = fs::absolute(name, ec);
			if (ec)
			{
				return orb::platform::ErrorFromErrno(ec.value());
			}
			// Any gio failure, a missing program or a non-zero exit, is reported as
			// ERROR_ACCESS_DENIED.
			return RunProgram({"gio", "trash", absolute.string()}) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
		}
		const auto removed = fs::remove_all(name, ec);
		if (ec)
		{
			return orb::platform::ErrorFromErrno(ec.value());
		}
		// remove_all removes a link itself, not its target. A count of 0 means the name vanished
		// after the existence check, so it is reported as not found.
		return (removed != static_cast<std::uintmax_t>(-1) && removed > 0) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
	}
} // namespace

HRESULT SHGetFolderPathW(HWND owner, const int folder, const HANDLE token, const DWORD flags, const LPWSTR path)
{
	if (owner || token || !path || (flags != SHGFP_TYPE_CURRENT && flags != SHGFP_TYPE_DEFAULT))
	{
		return E_INVALIDARG;
	}
	// The buffer is cleared first so that every later failure leaves an empty string.
	path[0] = 0;
	std::string utf8;
	if (!FolderPath(folder, flags == SHGFP_TYPE_CURRENT, utf8))
	{
		return E_INVALIDARG;
	}
	if (utf8.empty())
	{
		return E_FAIL;
	}
	// The explicit length leaves utf8's terminator out, and output is capped at MAX_PATH-1 units,
	// leaving room for the terminator written below. A path that does not fit gives 0.
	const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), path, MAX_PATH - 1);
	if (length <= 0)
	{
		path[0] = 0;
		return FromWin32(ERROR_FILENAME_EXCED_RANGE);
	}
	path[length] = 0;
	return S_OK;
}

int SHFileOperationW(const LPSHFILEOPSTRUCTW operation)
{
	if (!operation)
	{
		return static_cast<int>(ERROR_INVALID_PARAMETER);
	}
	// Cleared before validation, so even rejected calls report that nothing was aborted.
	operation->fAnyOperationsAborted = FALSE;
	if (operation->wFunc != FO_DELETE || !operation->pFrom || operation->pFrom[0] == 0)
	{
		return static_cast<int>(ERROR_INVALID_PARAMETER);
	}
	const bool toTrash = (operation->fFlags & FOF_ALLOWUNDO) != 0;
	// pFrom holds strings that each end in a zero, and the list ends with an empty string. For
	// L"a\0bc\0\0", the length is 1 so the pointer steps 2 to "bc", then the length is 2 so it
	// steps 3 to the final zero.
	for (PCZZWSTR name = operation->pFrom; *name != 0;)
	{
		const std::size_t length = orb::platform::WideLength(name);
		if (const DWORD error = DeleteOne(orb::platform::FileSystemName({name, length}), toTrash); error != 0)
		{
			// Names before the failing one stay deleted.
			return static_cast<int>(error);
		}
		name += length + 1;
	}
	return 0;
}
