#pragma once
// user32 icons over the embedded resources. Icon group N is the set of embedded images named
// "icon/N/<size>.png", each square and <size> pixels wide. LoadIconW (User32.hpp) gives shared icons that
// live for the whole run, as shared icons do on Windows, so there is nothing to destroy.
#include <cstdint>
#include <span>
#include <vector>
#include "platform/kernel32/Resources.hpp"
#include "platform/Windows.hpp"

struct SDL_Window;

namespace orb::platform
{
	struct IconImage
	{
		int size = 0;                   // width and height in pixels
		std::vector<std::uint8_t> rgba; // straight alpha, row-major, top row first
	};

	// The images of an icon LoadIconW gave, smallest first; null for any other handle.
	[[nodiscard]] const std::vector<IconImage>* GetIconImages(HICON icon);

	// Window thread: gives the SDL window the icon's largest image; X11 desktops scale it down to the sizes
	// they show. False for a handle that is no icon.
	bool SetSdlWindowIcon(SDL_Window* window, HICON icon);
} // namespace orb::platform

namespace orb::detail
{
	// The decodable images of group `id` in the table, smallest first. An image whose name is not a plain
	// size, whose data is no PNG or whose dimensions differ from its name is left out.
	[[nodiscard]] std::vector<platform::IconImage> LoadIconGroup(std::span<const EmbeddedTableEntry> table, WORD id);
} // namespace orb::detail
