#pragma once
// File lists in CF_HDROP form: a DROPFILES header, then the paths from its offset on, each ended by a null (wide
// or narrow as the header says), and one more null. The one reader and writer of these blocks: DragQueryFileW,
// the clipboard and the drag in and out of the window all go through it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/Windows.hpp"

struct DROPFILES
{
	DWORD pFiles;
	POINT pt;
	BOOL fNC;
	BOOL fWide;
};
static_assert(sizeof(DROPFILES) == 20);

namespace orb::platform::shell32
{
	// The paths of a block (narrow ones read as UTF-8). The block's size bounds every read: a block too short for
	// its header or whose offset lies outside it has none, the list's final null may be missing, and a last path
	// without its own null is left out (it was cut). An empty path (the list's final null) ends the list.
	[[nodiscard]] std::vector<std::u16string> FileListPaths(const std::uint8_t* block, std::size_t size);

	// A wide block of the paths.
	[[nodiscard]] std::vector<std::uint8_t> FileListBlock(const std::vector<std::u16string>& paths);
} // namespace orb::platform::shell32
