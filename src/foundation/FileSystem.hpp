#pragma once
#include "String.hpp"

namespace orb
{
	enum class SpecialFolder : int32
	{
		Desktop,
		Documents,
		LocalAppData,
		Pictures,
		Music,
		Videos,
		// The three font codes all lead to the user's fonts folder.
		SystemFont,
		LocalFont,
		UserFont,
	};

	// Paths use '/' separators and directories end with '/'. A path that starts with '/' names an embedded
	// resource when the rest of it is the name of one; otherwise it is an absolute file path.
	namespace FileSystem
	{
		[[nodiscard]] bool Exists(StringView path);
		[[nodiscard]] bool IsFile(StringView path);
		[[nodiscard]] bool IsResource(StringView path);
		// Bytes of a file, a directory tree (links to directories inside are not followed) or a resource.
		[[nodiscard]] int64 Size(StringView path);

		[[nodiscard]] String FullPath(StringView path);
		[[nodiscard]] String CurrentDirectory();
		[[nodiscard]] const String& InitialDirectory();
		[[nodiscard]] const String& ModulePath();
		[[nodiscard]] String SpecialFolderPath(SpecialFolder folder);
		[[nodiscard]] String TemporaryDirectory();

		[[nodiscard]] bool CreateDirectories(StringView path);
		// Deletes exactly the named file or directory tree; allowUndo moves it to the trash instead.
		bool Remove(StringView path, bool allowUndo = false);

		[[nodiscard]] String FileName(StringView path);
		[[nodiscard]] String BaseName(StringView path);
		[[nodiscard]] String Extension(StringView path);
		[[nodiscard]] String ParentPath(StringView path, uint64 level = 0, String* fullPath = nullptr);
	} // namespace FileSystem
} // namespace orb
