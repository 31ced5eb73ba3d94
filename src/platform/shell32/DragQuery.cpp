#include "platform/shell32/DragQuery.hpp"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "platform/kernel32/GlobalMemory.hpp"

namespace
{
	// The paths of a block; a block that lies about its offset or misses its terminators gives what fits.
	std::vector<std::u16string> Paths(const HDROP drop)
	{
		std::vector<std::u16string> paths;
		const auto block = static_cast<HGLOBAL>(drop);
		const std::size_t size = GlobalSize(block);
		const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
		if (!bytes || size < sizeof(DROPFILES))
		{
			return paths;
		}
		DROPFILES header;
		std::memcpy(&header, bytes, sizeof(header));
		if (!header.fWide || header.pFiles < sizeof(DROPFILES) || header.pFiles >= size)
		{
			return paths;
		}
		const std::size_t count = (size - header.pFiles) / sizeof(char16_t);
		std::u16string units(count, u'\0');
		std::memcpy(units.data(), bytes + header.pFiles, count * sizeof(char16_t));
		for (std::size_t at = 0; at < units.size() && units[at] != u'\0';)
		{
			const std::size_t end = std::min(units.find(u'\0', at), units.size());
			paths.push_back(units.substr(at, end - at));
			at = end + 1;
		}
		return paths;
	}
} // namespace

UINT DragQueryFileW(const HDROP drop, const UINT index, WCHAR* buffer, const UINT capacity)
{
	const auto paths = Paths(drop);
	if (index == 0xFFFFFFFFu)
	{
		return static_cast<UINT>(paths.size());
	}
	if (index >= paths.size())
	{
		return 0;
	}
	const std::u16string& path = paths[index];
	if (!buffer)
	{
		return static_cast<UINT>(path.size());
	}
	if (capacity == 0)
	{
		return 0;
	}
	const std::size_t n = std::min<std::size_t>(path.size(), capacity - 1);
	std::copy_n(path.data(), n, buffer);
	buffer[n] = u'\0';
	return static_cast<UINT>(n);
}
