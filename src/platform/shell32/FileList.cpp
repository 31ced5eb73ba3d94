/*
 * Reads and writes CF_HDROP file lists. FileListPaths copies the header, checks its offset against
 * the block's size, and then walks the names as wide or narrow characters as the header says.
 * Narrow names are turned into UTF-16. FileListBlock always writes a wide block with the list
 * right after a 20-byte header.
 */
#include "platform/shell32/FileList.hpp"
#include <cstring>
#include "platform/WideText.hpp"

namespace orb::platform::shell32
{
	namespace
	{
		// Each null-ended name from the offset on, until an empty one or the block's end. A name the block's end
		// cuts is left out: the part would name another file.
		template <class Char, class F>
		void ForEachName(const std::uint8_t* block, const std::size_t size, const std::size_t from, F f)
		{
			std::basic_string<Char> name;
			// The bound stops before a character the block cannot fully hold. With wide names and
			// an odd size, the last lone byte is never read.
			for (std::size_t at = from; at + sizeof(Char) <= size; at += sizeof(Char))
			{
				Char c;
				std::memcpy(&c, block + at, sizeof(c));
				if (c != 0)
				{
					name.push_back(c);
					continue;
				}
				// A second null in a row, or a null at the offset, is the list's end.
				if (name.empty())
				{
					return;
				}
				f(name);
				name.clear();
			}
		}
	} // namespace

	std::vector<std::u16string> FileListPaths(const std::uint8_t* block, const std::size_t size)
	{
		std::vector<std::u16string> paths;
		DROPFILES header{};
		if (!block || size < sizeof(header))
		{
			return paths;
		}
		std::memcpy(&header, block, sizeof(header));
		// The offset must point past the header and inside the block. Otherwise no path is read.
		if (header.pFiles < sizeof(header) || header.pFiles >= size)
		{
			return paths;
		}
		if (header.fWide)
		{
			ForEachName<char16_t>(block, size, header.pFiles,
			                      [&](const std::u16string& name) { paths.push_back(name); });
		}
		else
		{
			ForEachName<char>(block, size, header.pFiles,
			                  [&](const std::string& name) { paths.push_back(Utf8ToUtf16(name)); });
		}
		return paths;
	}

	std::vector<std::uint8_t> FileListBlock(const std::vector<std::u16string>& paths)
	{
		std::u16string list;
		for (const auto& path : paths)
		{
			list += path;
			list.push_back(u'\0');
		}
		list.push_back(u'\0');
		// The paths {"a", "bc"} give "a\0bc\0\0", which is 6 characters. That makes 20 + 12 = 32
		// bytes.
		std::vector<std::uint8_t> block(sizeof(DROPFILES) + list.size() * sizeof(char16_t));
		// The list starts right after the header, with the point and non-client flag zero and the
		// wide flag set.
		const DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
		std::memcpy(block.data(), &header, sizeof(header));
		std::memcpy(block.data() + sizeof(header), list.data(), list.size() * sizeof(char16_t));
		return block;
	}
} // namespace orb::platform::shell32
