// File lists between CF_HDROP blocks and the text/uri-list other X programs read: escaping, what is left out, and
// blocks cut short.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/clipboard/ClipboardImages.hpp"
#include "platform/shell32/DragQuery.hpp"

using orb::platform::clipboard::Bytes;
using orb::platform::clipboard::HdropFromUriList;
using orb::platform::clipboard::UriListFromHdrop;

namespace
{
	// A DROPFILES block of the names, wide or narrow, each ended by a null, the list by another.
	template <class Char> Bytes Block(const std::vector<std::basic_string<Char>>& names)
	{
		Bytes block(sizeof(DROPFILES));
		const DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, sizeof(Char) == 2 ? TRUE : FALSE};
		std::memcpy(block.data(), &header, sizeof(header));
		std::basic_string<Char> list;
		for (const auto& n : names)
		{
			list += n;
			list.push_back(0);
		}
		list.push_back(0);
		const auto* p = reinterpret_cast<const std::uint8_t*>(list.data());
		block.insert(block.end(), p, p + list.size() * sizeof(Char));
		return block;
	}

	std::string UriList(const Bytes& block)
	{
		return UriListFromHdrop(block.data(), block.size());
	}
} // namespace

TEST(FileUris, PathsBecomeEscapedFileUrisAndOnlyAbsoluteOnesAreListed)
{
	const struct
	{
		Bytes block;
		std::string list;
	} cases[] = {
	    {Block<char16_t>({u"/tmp/a b.txt", u"relative.txt", u"/home/\u00fc/100%.png"}),
	     "file:///tmp/a%20b.txt\r\nfile:///home/%C3%BC/100%25.png\r\n"},
	    {Block<char16_t>({u"/x/#1?q=a&b;c\n~_-."}), "file:///x/%231%3Fq%3Da%26b%3Bc%0A~_-.\r\n"},
	    {Block<char>({"/narrow/list", "/two"}), "file:///narrow/list\r\nfile:///two\r\n"},
	    {Block<char16_t>({}), ""},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(UriList(c.block), c.list);
	}
}

TEST(FileUris, AWideListComesBackFromItsUris)
{
	const Bytes block = Block<char16_t>({u"/tmp/drag me 100% \u00fc.txt", u"/a/%41/b c", u"/\u65e5\u672c/x"});
	EXPECT_EQ(HdropFromUriList(UriList(block)), block);
}

TEST(FileUris, CutOrDamagedBlocksListOnlyWholeNames)
{
	Bytes block = Block<char16_t>({u"/first", u"/second"});
	// Cut inside the second name: its end is missing.
	block.resize(block.size() - 6);
	EXPECT_EQ(UriList(block), "file:///first\r\n");
	// Cut inside a character.
	block.resize(sizeof(DROPFILES) + 3);
	EXPECT_EQ(UriList(block), "");
	EXPECT_EQ(UriListFromHdrop(block.data(), sizeof(DROPFILES) - 1), "");
	EXPECT_EQ(UriListFromHdrop(nullptr, 0), "");
	// A file list offset beyond the block.
	Bytes far = Block<char16_t>({u"/x"});
	const DWORD offset = 1u << 30;
	std::memcpy(far.data(), &offset, sizeof(offset));
	EXPECT_EQ(UriList(far), "");
}
