/*
 * Answers DragQueryFileW by locking the drop's global block, copying its paths out through
 * FileListPaths and unlocking it again. Every query then works on those copies.
 */
#include "platform/shell32/DragQuery.hpp"
#include <algorithm>
#include <string>
#include <vector>
#include "platform/kernel32/GlobalMemory.hpp"

namespace
{
	std::vector<std::u16string> Paths(const HDROP drop)
	{
		const auto block = static_cast<HGLOBAL>(drop);
		const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
		// If the lock yields null, the size is passed as 0, so the drop has no paths.
		auto paths = orb::platform::shell32::FileListPaths(bytes, bytes ? GlobalSize(block) : 0);
		if (bytes)
		{
			GlobalUnlock(block);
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
	// One character is kept back for the null. A 10-character path with capacity 5 copies 4
	// characters and returns 4.
	const std::size_t n = std::min<std::size_t>(path.size(), capacity - 1);
	std::copy_n(path.data(), n, buffer);
	buffer[n] = u'\0';
	return static_cast<UINT>(n);
}
