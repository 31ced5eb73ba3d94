#pragma once
// shell32 items: a file-system path behind IShellItem.
#include "platform/ole32/ComClasses.hpp"

inline constexpr DWORD ERROR_INVALID_DRIVE = 15;
inline constexpr DWORD ERROR_CANCELLED = 1223;

enum SIGDN : int
{
	SIGDN_NORMALDISPLAY = 0,
	SIGDN_FILESYSPATH = static_cast<int>(0x80058000),
};

struct IBindCtx;

struct IShellItem : IUnknown
{
	ORB_DECLARE_IID(IShellItem, 0x300)
	// Only SIGDN_FILESYSPATH and SIGDN_NORMALDISPLAY; the text is freed with CoTaskMemFree.
	virtual HRESULT GetDisplayName(SIGDN form, LPWSTR* name) = 0;
};

// An item for an existing file or folder; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when nothing is there.
HRESULT SHCreateItemFromParsingName(LPCWSTR path, IBindCtx* context, REFIID riid, void** item);

namespace orb::platform
{
	// The item for a path, existing or not (what a dialog hands back).
	[[nodiscard]] IShellItem* CreateShellItem(std::u16string path);
	// The path behind an item made by this layer, or empty.
	[[nodiscard]] std::u16string ShellItemPath(IShellItem* item);
} // namespace orb::platform
