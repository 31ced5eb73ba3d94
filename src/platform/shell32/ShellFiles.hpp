#pragma once
// shell32 special folders over the XDG base and user directories, and file deletion (gio trash for the
// recycle bin).
#include "platform/Windows.hpp"

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_MYMUSIC = 0x000D;
inline constexpr int CSIDL_MYVIDEO = 0x000E;
inline constexpr int CSIDL_FONTS = 0x0014;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_MYPICTURES = 0x0027;

inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;
inline constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// Writes the folder of a CSIDL code above into `path` (room for MAX_PATH units, zero-terminated).
// Local application data is $XDG_DATA_HOME and fonts are its "fonts" folder; desktop, documents, music, videos
// and pictures come from $XDG_CONFIG_HOME/user-dirs.dirs. Each falls back to its usual place under the home
// directory, which SHGFP_TYPE_DEFAULT always gives. Variables that are not absolute paths are ignored, as the
// XDG rules say. The folder need not exist yet (XDG folders are made on first use). No owner window or user
// token is supported: pass null. Fails with E_FAIL without a home directory, and with
// HRESULT_FROM_WIN32 (ERROR_FILENAME_EXCED_RANGE) when the path does not fit.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);

inline constexpr UINT FO_DELETE = 0x0003;

inline constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
inline constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
inline constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

struct SHFILEOPSTRUCTW
{
	HWND hwnd;
	UINT wFunc;
	PCZZWSTR pFrom;
	PCZZWSTR pTo;
	FILEOP_FLAGS fFlags;
	BOOL fAnyOperationsAborted;
	LPVOID hNameMappings;
	LPCWSTR lpszProgressTitle;
};
using LPSHFILEOPSTRUCTW = SHFILEOPSTRUCTW*;

// FO_DELETE only: removes each listed file or folder tree, or with FOF_ALLOWUNDO moves it to the trash with
// "gio trash" (an argument vector holding the absolute path, never a shell). There is no user interface, so every
// operation runs as if confirmed and nothing is ever aborted. Names are taken literally (no wildcards); trailing '/'
// are dropped, so a link to a folder is removed as a link, and the root folder is refused. Stops at the first name that
// fails and returns its error (ERROR_FILE_NOT_FOUND for a missing name); 0 when everything was deleted.
int SHFileOperationW(LPSHFILEOPSTRUCTW operation);
