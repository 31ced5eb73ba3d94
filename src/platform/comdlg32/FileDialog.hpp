#pragma once
// The common file dialogs over the desktop's dialog programs: zenity, else kdialog, started with an argument
// vector (never a shell), modal to the owner window when it is an X window. The chosen path comes back on
// the program's output; exit status 1 is a cancel. Without either program Show fails at once.
#include <string>
#include <vector>
#include "platform/shell32/ShellItem.hpp"

struct COMDLG_FILTERSPEC
{
	LPCWSTR pszName;
	LPCWSTR pszSpec; // patterns joined with ';', such as "*.png;*.jpg"
};

inline constexpr CLSID CLSID_FileOpenDialog{0x0B0A0400u, 0x4F52, 0x4242, {0x4F, 0x52, 0x42, 0x41, 0x4B, 0, 0, 1}};
inline constexpr CLSID CLSID_FileSaveDialog{0x0B0A0401u, 0x4F52, 0x4242, {0x4F, 0x52, 0x42, 0x41, 0x4B, 0, 0, 2}};

struct IModalWindow : IUnknown
{
	ORB_DECLARE_IID(IModalWindow, 0x400)
	virtual HRESULT Show(HWND owner) = 0;
};

struct IFileDialog : IModalWindow
{
	ORB_DECLARE_IID(IFileDialog, 0x401)
	virtual HRESULT SetFileTypes(UINT count, const COMDLG_FILTERSPEC* filters) = 0;
	virtual HRESULT SetFolder(IShellItem* folder) = 0;
	virtual HRESULT SetTitle(LPCWSTR title) = 0;
	// A save dialog adds the first file type's extension to a chosen name that has none once this is set
	// (the dialog programs do not report which type was chosen).
	virtual HRESULT SetDefaultExtension(LPCWSTR extension) = 0;
	virtual HRESULT GetResult(IShellItem** item) = 0;
};

struct IFileOpenDialog : IFileDialog
{
	ORB_DECLARE_IID(IFileOpenDialog, 0x402)
};

struct IFileSaveDialog : IFileDialog
{
	ORB_DECLARE_IID(IFileSaveDialog, 0x403)
};

namespace orb::platform
{
	HRESULT CreateFileOpenDialog(REFIID riid, void** object);
	HRESULT CreateFileSaveDialog(REFIID riid, void** object);

	// What a dialog asks for, in UTF-8; patterns as given ("*.png"; empty ones are skipped).
	struct FileDialogRequest
	{
		bool save = false;
		std::string title;
		std::string folder;
		std::vector<std::pair<std::string, std::vector<std::string>>> filters;
		unsigned long ownerWindow = 0; // X window id, 0 for none
	};

	// The argument vectors given to the dialog programs (argv[0] is the program's name).
	[[nodiscard]] std::vector<std::string> ZenityArguments(const FileDialogRequest& request);
	[[nodiscard]] std::vector<std::string> KdialogArguments(const FileDialogRequest& request);
} // namespace orb::platform
