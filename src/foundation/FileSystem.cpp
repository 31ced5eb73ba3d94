/*
 * Answers path queries and carries out file operations for engine paths, which use '/' separators.
 * A path that detail::IsResourcePath accepts is looked up in the embedded resource table instead
 * of on disk. Other paths are converted to UTF-8 and handed to std::filesystem, or to shell and
 * kernel calls where those are used. Paths handed back pass through Normalize, so they use '/' and
 * end in '/' when they name a directory. StatusType treats a missing path as an answer and throws
 * on any other failure.
 */
#include "FileSystem.hpp"
#include <cerrno>
#include <filesystem>
#include <iterator>
#include "FilesSupport.hpp"
#include "Unicode.hpp"
#include "ResourceLookup.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/shell32/ShellFiles.hpp"
#include "platform/WideText.hpp"

namespace orb::FileSystem
{
	namespace fs = std::filesystem;

	namespace
	{
		fs::path ToPath(const StringView path)
		{
			return fs::path{Unicode::ToUTF8(path)};
		}

		// Each of these error numbers means the path cannot be reached, so they count as not found
		// rather than as a failure.
		bool IsNotFound(const std::error_code& ec) noexcept
		{
			const int e = ec.value();
			return (ec.category() == std::generic_category() || ec.category() == std::system_category()) &&
			       (e == ENOENT || e == ENOTDIR || e == ENAMETOOLONG || e == ELOOP);
		}

		// Follows links; a missing path is not_found, other errors throw the standard file-system error.
		fs::file_type StatusType(const fs::path& path)
		{
			std::error_code ec;
			const fs::file_status st = fs::status(path, ec);
			if (ec)
			{
				if (IsNotFound(ec))
				{
					return fs::file_type::not_found;
				}
				throw fs::filesystem_error("status", path, ec);
			}
			return st.type();
		}

		// When isDirectory is false, the path is checked on disk, which can throw through
		// StatusType; an empty text stays empty.
		String Normalize(std::string text, const bool isDirectory)
		{
			for (char& c : text)
			{
				if (c == '\\')
				{
					c = '/';
				}
			}
			if (!text.empty() && text.back() != '/' &&
			    (isDirectory || StatusType(fs::path{text}) == fs::file_type::directory))
			{
				text.push_back('/');
			}
			return Unicode::FromUTF8(text);
		}

		// Sums the sizes of regular files below dir, recursing into subfolders. A failing iterator
		// ends that folder's loop, an entry whose status fails is skipped, and an unreadable size
		// counts as 0, so problems lower the total instead of raising an error.
		int64 TreeSize(const fs::path& dir)
		{
			int64 total = 0;
			std::error_code ec;
			fs::directory_iterator it{dir, ec};
			for (; !ec && it != fs::directory_iterator{}; it.increment(ec))
			{
				std::error_code entryError;
				// Links are not followed, so a link to a parent folder cannot make a loop.
				const fs::file_status st = it->symlink_status(entryError);
				if (entryError)
				{
					continue;
				}
				if (st.type() == fs::file_type::regular)
				{
					const auto size = it->file_size(entryError);
					total += entryError ? 0 : static_cast<int64>(size);
				}
				else if (st.type() == fs::file_type::directory)
				{
					total += TreeSize(it->path());
				}
			}
			return total;
		}

		// Function-local static, so the directory is read once, on the first call.
		const String& CapturedInitialDirectory()
		{
			static const String directory = CurrentDirectory();
			return directory;
		}

		// Taken during static initialisation, before the program can change the current directory.
		[[maybe_unused]] const bool g_initialDirectoryCaptured = (CapturedInitialDirectory(), true);
	} // namespace

	bool Exists(const StringView path)
	{
		if (path.isEmpty())
		{
			return false;
		}
		if (detail::IsResourcePath(path))
		{
			return IsResource(path);
		}
		return StatusType(ToPath(path)) != fs::file_type::not_found;
	}

	bool IsFile(const StringView path)
	{
		if (path.isEmpty())
		{
			return false;
		}
		if (detail::IsResourcePath(path))
		{
			return IsResource(path);
		}
		return StatusType(ToPath(path)) == fs::file_type::regular;
	}

	bool IsResource(const StringView path)
	{
		// The leading '/' is dropped before the lookup.
		return !path.isEmpty() && path[0] == U'/' && detail::FindEmbeddedResource(path.substr(1)).found;
	}

	int64 Size(const StringView path)
	{
		if (path.isEmpty())
		{
			return 0;
		}
		if (detail::IsResourcePath(path))
		{
			return detail::FindEmbeddedResource(path.substr(1)).size;
		}
		const fs::path p = ToPath(path);
		// Directories report the total size of the files beneath them; anything else, including a
		// missing path, gives 0.
		switch (StatusType(p))
		{
		case fs::file_type::regular:
		{
			std::error_code ec;
			const auto size = fs::file_size(p, ec);
			return ec ? 0 : static_cast<int64>(size);
		}
		case fs::file_type::directory:
			return TreeSize(p);
		default:
			return 0;
		}
	}

	String FullPath(const StringView path)
	{
		if (path.isEmpty())
		{
			return String{};
		}
		if (detail::IsResourcePath(path))
		{
			return String{path};
		}
		std::error_code ec;
		const fs::path absolute = fs::absolute(ToPath(path), ec);
		if (ec)
		{
			return String{};
		}
		// A path ending in a separator has no file name and is known to be a folder without asking
		// the disk. Example: with current folder C:/w, a/../b/ gives C:/w/b/.
		const fs::path normal = absolute.lexically_normal();
		return Normalize(normal.string(), !normal.has_filename());
	}

	String CurrentDirectory()
	{
		std::error_code ec;
		const fs::path current = fs::current_path(ec);
		return ec ? String{} : Normalize(current.string(), true);
	}

	const String& InitialDirectory()
	{
		return CapturedInitialDirectory();
	}

	const String& ModulePath()
	{
		static const String path = []
		{
			constexpr DWORD BufferLength = 1024;
			char16_t buffer[BufferLength];
			// A result equal to the buffer length means the path was cut short, so it is refused
			// rather than returned truncated.
			const DWORD length = GetModuleFileNameW(nullptr, buffer, BufferLength);
			if (length == 0 || length >= BufferLength)
			{
				return String{};
			}
			return Normalize(platform::Utf16ToUtf8(std::u16string_view{buffer, length}), false);
		}();
		return path;
	}

	String SpecialFolderPath(const SpecialFolder folder)
	{
		// The three font folders are one folder.
		static constexpr int Folders[] = {CSIDL_DESKTOP,    CSIDL_PERSONAL, CSIDL_LOCAL_APPDATA,
		                                  CSIDL_MYPICTURES, CSIDL_MYMUSIC,  CSIDL_MYVIDEO,
		                                  CSIDL_FONTS,      CSIDL_FONTS,    CSIDL_FONTS};
		// The enum's value indexes Folders; values beyond the table give an empty string.
		const auto index = static_cast<size_t>(folder);
		if (index >= std::size(Folders))
		{
			return String{};
		}
		WCHAR path[MAX_PATH];
		if (FAILED(::SHGetFolderPathW(nullptr, Folders[index], nullptr, SHGFP_TYPE_CURRENT, path)))
		{
			return String{};
		}
		return Normalize(platform::Utf16ToUtf8(std::u16string_view{path, platform::WideLength(path)}), true);
	}

	String TemporaryDirectory()
	{
		// Relies on SpecialFolderPath ending in '/'.
		return SpecialFolderPath(SpecialFolder::LocalAppData) + U"Temp/";
	}

	bool CreateDirectories(const StringView path)
	{
		if (path.isEmpty() || detail::IsResourcePath(path))
		{
			return false;
		}
		const fs::path p = ToPath(path);
		std::error_code ec;
		fs::create_directories(p, ec);
		// create_directories reports false with no error when the folder already exists, so
		// success is judged by the folder being there afterwards.
		return !ec && fs::is_directory(p, ec);
	}

	bool Remove(const StringView path, const bool allowUndo)
	{
		if (path.isEmpty() || detail::IsResourcePath(path))
		{
			return false;
		}
		std::u16string names = Unicode::ToWstring(path);
		// SHFileOperationW takes a list of names ended by an empty name, so the text needs two
		// terminating zeros: this one and the one c_str adds.
		names.push_back(0); // the list ends with an empty name
		SHFILEOPSTRUCTW operation{};
		operation.wFunc = FO_DELETE;
		operation.pFrom = names.c_str();
		operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | (allowUndo ? FOF_ALLOWUNDO : 0);
		// FOF_ALLOWUNDO sends the item to the Recycle Bin instead of deleting it, and the other
		// flags suppress prompts and error dialogs. An aborted operation also counts as failure.
		return ::SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
	}

	String FileName(const StringView path)
	{
		if (path.isEmpty() || detail::IsResourcePath(path))
		{
			return String{};
		}
		StringView s = path;
		// One trailing '/' is dropped, so a folder path gives the folder's name: a/b/ gives b.
		// Only '/' counts as a separator here.
		if (s[s.length() - 1] == U'/')
		{
			s = s.substr(0, s.length() - 1);
		}
		const uint64 slash = s.view().rfind(U'/');
		return String{(slash == std::u32string_view::npos) ? s : s.substr(slash + 1)};
	}

	String BaseName(const StringView path)
	{
		String name = FileName(path);
		const uint64 dot = name.view().rfind(U'.');
		// Cuts at the last dot: archive.tar.gz gives archive.tar, and .profile gives an empty
		// name.
		return (dot == std::u32string_view::npos) ? name : name.substr(0, dot);
	}

	String Extension(const StringView path)
	{
		if (path.isEmpty() || detail::IsResourcePath(path))
		{
			return String{};
		}
		const uint64 dot = path.view().rfind(U'.');
		if (dot == std::u32string_view::npos)
		{
			return String{};
		}
		const uint64 separator = path.view().find_last_of(U"/\\");
		// A dot before the last separator belongs to a folder name, so dir.d/file has no
		// extension.
		if (separator != std::u32string_view::npos && separator > dot)
		{
			return String{};
		}
		return String{path.substr(dot + 1)}.lowercase();
	}

	String ParentPath(const StringView path, uint64 level, String* fullPath)
	{
		if (path.isEmpty() || detail::IsResourcePath(path))
		{
			return String{};
		}
		// The path is made absolute first, so that relative paths still have parents to climb.
		String s = FullPath(path);
		if (fullPath)
		{
			*fullPath = s;
		}
		// Drops one trailing '/' and then everything back to the previous '/', keeping that '/'.
		// Example: C:/a/b/c.txt gives C:/a/b/ at level 0 and C:/a/ at level 1; climbing past the
		// root empties the string, which stops the loop.
		const auto up = [&s]()
		{
			if (!s.isEmpty() && s.back() == U'/')
			{
				s.pop_back();
			}
			while (!s.isEmpty() && s.back() != U'/')
			{
				s.pop_back();
			}
		};
		up();
		while (level > 0 && !s.isEmpty())
		{
			--level;
			up();
		}
		return s;
	}
} // namespace orb::FileSystem
