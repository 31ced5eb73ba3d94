// CF_HDROP blocks read the same way by DragQueryFileW, the clipboard's URI list and the file list parser itself:
// wide and narrow lists, a missing final null, a cut name, empty and damaged blocks.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/clipboard/ClipboardImages.hpp"
#include "platform/kernel32/GlobalMemory.hpp"
#include "platform/shell32/DragQuery.hpp"
#include "platform/shell32/FileList.hpp"

using Bytes = std::vector<std::uint8_t>;

namespace
{
	// A header with the offset and width, then the units as they are (nulls included by the caller).
	template <class Char> Bytes RawList(const std::basic_string<Char>& units, const DWORD offset = sizeof(DROPFILES))
	{
		// The header comes first, and the list starts wherever its offset field says, which the
		// offset parameter can move into or past the header.
		Bytes block(sizeof(DROPFILES));
		// fWide follows the character type, so the same helper builds the wide and the narrow
		// blocks.
		const DROPFILES header{offset, {0, 0}, FALSE, sizeof(Char) == 2 ? TRUE : FALSE};
		std::memcpy(block.data(), &header, sizeof(header));
		const auto* p = reinterpret_cast<const std::uint8_t*>(units.data());
		// The units are copied byte for byte with no terminator added, so the cases can leave out
		// the final null or cut a name.
		block.insert(block.end(), p, p + units.size() * sizeof(Char));
		return block;
	}

	Bytes Cut(Bytes block, const std::size_t size)
	{
		// Shortens the block to size bytes, to simulate data that ends early.
		block.resize(size);
		return block;
	}

	// Reads the block the way a program would: the count from index 0xFFFFFFFF, each length from a
	// null buffer, then the name into a buffer one unit longer for the terminator.
	std::vector<std::u16string> ListedByDragQuery(const Bytes& bytes)
	{
		const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
		// The copy is skipped for an empty block, so nothing is written through the lock of a
		// zero-sized allocation.
		if (!bytes.empty())
		{
			std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
			GlobalUnlock(block);
		}
		const auto drop = static_cast<HDROP>(block);
		std::vector<std::u16string> paths;
		const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
		for (UINT i = 0; i < count; ++i)
		{
			std::u16string path(DragQueryFileW(drop, i, nullptr, 0), u'\0');
			std::vector<WCHAR> buffer(path.size() + 1);
			// The copy must report the same length the size query gave, so both paths of
			// DragQueryFileW agree.
			EXPECT_EQ(DragQueryFileW(drop, i, buffer.data(), static_cast<UINT>(buffer.size())), path.size());
			path.assign(buffer.data(), path.size());
			paths.push_back(path);
		}
		GlobalFree(block);
		return paths;
	}

	std::string UrisOf(const std::vector<std::u16string>& paths)
	{
		std::string list;
		for (const auto& p : paths)
		{
			// Copies each UTF-16 unit into one char with no escaping. This is right only for plain
			// ASCII paths, which is why the loop below skips the UTF-8 case for the URI list.
			list += "file://" + std::string(p.begin(), p.end()) + "\r\n";
		}
		return list;
	}
} // namespace

TEST(FileList, EveryReaderOfABlockSeesTheSamePaths)
{
	using namespace std::string_literals;
	const struct
	{
		const char* name;
		Bytes block;
		std::vector<std::u16string> paths;
	} cases[] = {
	    {"wide", RawList(u"/a\0/bb\0\0"s), {u"/a", u"/bb"}},
	    {"narrow", RawList("/a\0/bb\0\0"s), {u"/a", u"/bb"}},
	    {"narrow UTF-8", RawList("/\xc3\xbc\0\0"s), {u"/\u00fc"}},
	    {"wide without the list's final null", RawList(u"/a\0/bb\0"s), {u"/a", u"/bb"}},
	    {"narrow without the list's final null", RawList("/a\0/bb\0"s), {u"/a", u"/bb"}},
	    {"last name cut", RawList(u"/a\0/bb"s), {u"/a"}},
	    {"narrow last name cut", RawList("/a\0/bb"s), {u"/a"}},
	    {"cut inside a wide character", Cut(RawList(u"/a\0\0"s), 23), {}},
	    {"empty list", RawList(u"\0"s), {}},
	    {"no list at all", RawList(u""s), {}},
	    {"shorter than its header", Cut(RawList(u"/a\0\0"s), 19), {}},
	    {"offset beyond the block", RawList(u"/a\0\0"s, 1u << 30), {}},
	    {"offset inside the header", RawList(u"/a\0\0"s, 4), {}},
	    {"paths after a gap", RawList(u"\xffff\xffff/a\0\0"s, sizeof(DROPFILES) + 4), {u"/a"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// All three readers get the same block and must agree, including on which damaged blocks
		// give no paths at all.
		EXPECT_EQ(orb::platform::shell32::FileListPaths(c.block.data(), c.block.size()), c.paths);
		EXPECT_EQ(ListedByDragQuery(c.block), c.paths);
		// The UTF-8 case's URI would be percent-escaped, and UrisOf cannot build that.
		if (c.name != std::string{"narrow UTF-8"})
		{
			EXPECT_EQ(orb::platform::clipboard::UriListFromHdrop(c.block.data(), c.block.size()), UrisOf(c.paths));
		}
	}
}

TEST(FileList, AWrittenBlockReadsBackAndEndsWithTwoNulls)
{
	const std::vector<std::u16string> paths{u"/tmp/a b", u"/\u65e5\u672c"};
	const Bytes block = orb::platform::shell32::FileListBlock(paths);
	EXPECT_EQ(orb::platform::shell32::FileListPaths(block.data(), block.size()), paths);
	// A block with at least one name must be longer than the header plus the two wide nulls
	// checked next.
	ASSERT_GE(block.size(), sizeof(DROPFILES) + 4);
	// The last four bytes are zero: the null that ends the last name and the null that ends the
	// list, two bytes each.
	EXPECT_EQ(block[block.size() - 1] | block[block.size() - 2] | block[block.size() - 3] | block[block.size() - 4], 0);
	// An empty list is the header plus one wide null, which is the list's end with no names before
	// it.
	EXPECT_EQ(orb::platform::shell32::FileListBlock({}).size(), sizeof(DROPFILES) + 2);
}
