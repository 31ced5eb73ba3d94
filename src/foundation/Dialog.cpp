/*
 * Shows the desktop's open and save file dialogs through COM and returns the chosen path. One
 * template, Show, drives both dialog interfaces. It creates the dialog, applies the filters, start
 * folder and title, runs it modally with the engine's window as owner, and turns the result into a
 * full path. The media helpers pick a preset filter list and load the chosen file, giving an empty
 * object when no path comes back.
 */
#include "Dialog.hpp"
#include <string>
#include <vector>
#include "FileSystem.hpp"
#include "Unicode.hpp"
#include "platform/comdlg32/FileDialog.hpp"
#include "runtime/EngineContext.hpp"
#include "window/IOrbakWindow.hpp"

namespace orb::Dialog
{
	namespace
	{
		// Gives null when there is no engine window; the dialog then has no owner.
		HWND EngineWindow()
		{
			const auto* window = detail::Engine<IOrbakWindow>();
			return window ? window->getHWND() : nullptr;
		}

		template <class DialogInterface>
		Optional<String> Show(REFCLSID clsid, const Array<FileFilter>& filters, const StringView defaultPath,
		                      const StringView title)
		{
			ComPtr<DialogInterface> dialog;
			if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, __uuidof(DialogInterface),
			                              reinterpret_cast<void**>(dialog.GetAddressOf()))))
			{
				return none;
			}
			// All strings are built before any spec is made, because each COMDLG_FILTERSPEC only
			// points into a string's buffer, so texts must stay alive and unchanged until
			// SetFileTypes returns. Entries i and i + 1 hold one filter's label and pattern text.
			if (!filters.isEmpty())
			{
				std::vector<std::u16string> texts;
				texts.reserve(filters.size() * 2);
				for (const FileFilter& filter : filters)
				{
					texts.push_back(Unicode::ToWstring(filter.name));
					texts.push_back(Unicode::ToWstring(detail::DialogPatternText(filter)));
				}
				std::vector<COMDLG_FILTERSPEC> specs;
				for (std::size_t i = 0; i < texts.size(); i += 2)
				{
					specs.push_back({texts[i].c_str(), texts[i + 1].c_str()});
				}
				dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
			}
			if (!defaultPath.isEmpty())
			{
				// Engine paths use '/', so the separators are turned into backslashes before
				// parsing.
				const std::u16string folder = Unicode::ToWstring(String{defaultPath}.replaced(U'/', U'\\'));
				ComPtr<IShellItem> item;
				const HRESULT hr = ::SHCreateItemFromParsingName(folder.c_str(), nullptr, __uuidof(IShellItem),
				                                                 reinterpret_cast<void**>(item.GetAddressOf()));
				if (SUCCEEDED(hr))
				{
					dialog->SetFolder(item.Get());
				}
				else if (hr != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) && hr != HRESULT_FROM_WIN32(ERROR_INVALID_DRIVE))
				{
					return none;
				}
			}
			if (!title.isEmpty())
			{
				dialog->SetTitle(Unicode::ToWstring(title).c_str());
			}
			if constexpr (std::is_same_v<DialogInterface, IFileSaveDialog>)
			{
				dialog->SetDefaultExtension(u"");
			}
			// A cancel also makes Show fail, so it gives none just as an error does.
			if (FAILED(dialog->Show(EngineWindow())))
			{
				return none;
			}
			ComPtr<IShellItem> result;
			if (FAILED(dialog->GetResult(result.GetAddressOf())))
			{
				return none;
			}
			LPWSTR path = nullptr;
			// The shell allocates the path text, so it is freed with CoTaskMemFree once it has
			// been copied.
			if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)))
			{
				return none;
			}
			const String text = Unicode::FromWstring(std::u16string_view{path});
			::CoTaskMemFree(path);
			// FullPath gives the path with '/' separators.
			return FileSystem::FullPath(text);
		}
	} // namespace

	Optional<String> OpenFile(const Array<FileFilter>& filters, const StringView defaultPath, const StringView title)
	{
		return Show<IFileOpenDialog>(CLSID_FileOpenDialog, filters, defaultPath, title);
	}

	Optional<String> SaveFile(const Array<FileFilter>& filters, const StringView defaultPath, const StringView title)
	{
		return Show<IFileSaveDialog>(CLSID_FileSaveDialog, filters, defaultPath, title);
	}

	Image OpenImage(const StringView defaultPath, const StringView title)
	{
		const auto path = OpenFile(detail::ImageOpenFileFilters(), defaultPath, title);
		// An empty Image when the dialog gave no path.
		return path ? Image{*path} : Image{};
	}

	Texture OpenTexture(const StringView defaultPath, const StringView title)
	{
		// Without a desc, the texture is loaded unmipped.
		return OpenTexture(TextureDesc::Unmipped, defaultPath, title);
	}

	Texture OpenTexture(const TextureDesc desc, const StringView defaultPath, const StringView title)
	{
		const auto path = OpenFile(detail::ImageOpenFileFilters(), defaultPath, title);
		return path ? Texture{*path, desc} : Texture{};
	}

	Optional<String> SaveImage(const StringView defaultPath, const StringView title)
	{
		return SaveFile(detail::ImageSaveFileFilters(), defaultPath, title);
	}

	Wave OpenWave(const StringView defaultPath, const StringView title)
	{
		const auto path = OpenFile(detail::AudioFileFilters(), defaultPath, title);
		return path ? Wave{*path} : Wave{};
	}

	Audio OpenAudio(const StringView defaultPath, const StringView title)
	{
		const auto path = OpenFile(detail::AudioFileFilters(), defaultPath, title);
		return path ? Audio{*path} : Audio{};
	}
} // namespace orb::Dialog
