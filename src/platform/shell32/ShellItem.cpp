/*
 * Wraps a file-system path in a COM IShellItem object. SHCreateItemFromParsingName turns
 * backslashes into '/', checks with stat that something exists at the path, makes the object
 * through CreateShellItem and returns the interface asked for. ShellItemPath reads the path back,
 * but only from objects of this class; the path never changes after construction.
 */
#include "ShellItem.hpp"
#include <cstring>
#include <string>
#include <sys/stat.h>
#include "platform/WideText.hpp"

namespace
{
	class ShellItem final : public orb::platform::ComObject<IShellItem>
	{
	public:
		explicit ShellItem(std::u16string path) : m_path{std::move(path)} {}

		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IShellItem>(riid, object); }

		HRESULT GetDisplayName(const SIGDN form, LPWSTR* const name) override
		{
			if (!name)
			{
				return E_POINTER;
			}
			*name = nullptr;
			if (form != SIGDN_FILESYSPATH && form != SIGDN_NORMALDISPLAY)
			{
				return E_INVALIDARG;
			}
			std::u16string text = m_path;
			if (form == SIGDN_NORMALDISPLAY)
			{
				// The normal display name is the text after the last '/'. For example,
				// "/home/a/x.txt" shows as "x.txt", while a path with no slash or one ending in
				// '/' is shown whole.
				const auto slash = text.find_last_of(u'/');
				if (slash != std::u16string::npos && slash + 1 < text.size())
				{
					text = text.substr(slash + 1);
				}
			}
			// The caller owns the copy, which includes the terminator.
			auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
			if (!copy)
			{
				return E_OUTOFMEMORY;
			}
			std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
			*name = copy;
			return S_OK;
		}

		[[nodiscard]] const std::u16string& path() const { return m_path; }

	private:
		std::u16string m_path;
	};
} // namespace

HRESULT SHCreateItemFromParsingName(const LPCWSTR path, IBindCtx*, REFIID riid, void** const item)
{
	if (!item)
	{
		return E_POINTER;
	}
	*item = nullptr;
	if (!path || !*path)
	{
		return E_INVALIDARG;
	}
	std::u16string text{path};
	// Windows separators are accepted as the engine hands them over.
	for (char16_t& c : text)
	{
		c = (c == u'\\') ? u'/' : c;
	}
	struct stat st
	{
	};
	// stat follows links, so a dangling link, like any other stat failure, is reported as not
	// found.
	if (::stat(orb::platform::Utf16ToUtf8(text).c_str(), &st) != 0)
	{
		return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
	}
	IShellItem* created = orb::platform::CreateShellItem(std::move(text));
	const HRESULT hr = created->QueryInterface(riid, item);
	// Drops the reference held by `created`, so only what QueryInterface handed out remains; when
	// QueryInterface fails, *item stays null.
	created->Release();
	return hr;
}

namespace orb::platform
{
	IShellItem* CreateShellItem(std::u16string path) { return new ShellItem{std::move(path)}; }

	std::u16string ShellItemPath(IShellItem* const item)
	{
		// dynamic_cast tells items made here apart from any other IShellItem, and those others
		// give an empty path.
		const auto* own = dynamic_cast<ShellItem*>(item);
		return own ? own->path() : std::u16string{};
	}
} // namespace orb::platform
