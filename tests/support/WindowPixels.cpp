#include "support/WindowPixels.hpp"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstddef>
#include <cstdlib>
#include <memory>

namespace orbtest
{
	namespace
	{
		// Bits of a channel under its mask, scaled to 8 bits.
		orb::uint8 Channel(const unsigned long pixel, const unsigned long mask)
		{
			if (mask == 0)
			{
				return 0;
			}
			int shift = 0;
			while (((mask >> shift) & 1) == 0)
			{
				++shift;
			}
			const unsigned long max = mask >> shift;
			return static_cast<orb::uint8>(((pixel & mask) >> shift) * 255 / max);
		}
	} // namespace

	orb::Image ReadWindowPixels(const std::string& window)
	{
		const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
		if (id == 0)
		{
			return {};
		}
		// One connection for the whole test program: tests read many frames in a row.
		static const std::unique_ptr<Display, int (*)(Display*)> display{XOpenDisplay(nullptr), &XCloseDisplay};
		if (!display)
		{
			return {};
		}
		// A failed request (the window gone) must not end the test through the default handler.
		const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
		orb::Image result;
		XWindowAttributes attributes{};
		if (XGetWindowAttributes(display.get(), id, &attributes) && attributes.map_state == IsViewable)
		{
			if (XImage* image = XGetImage(display.get(), id, 0, 0, static_cast<unsigned>(attributes.width),
			                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap))
			{
				result = orb::Image{static_cast<size_t>(image->width), static_cast<size_t>(image->height)};
				// The usual 24-bit visual, read straight from the rows; any other through XGetPixel.
				const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
				                    image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
				for (int y = 0; y < image->height; ++y)
				{
					const auto* row = reinterpret_cast<const unsigned char*>(image->data) +
					                  static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
					for (int x = 0; x < image->width; ++x)
					{
						if (direct)
						{
							const unsigned char* p = row + 4 * x;
							result(x, y) = orb::Color{p[2], p[1], p[0], 255};
							continue;
						}
						const unsigned long p = XGetPixel(image, x, y);
						result(x, y) = orb::Color{Channel(p, image->red_mask), Channel(p, image->green_mask),
						                          Channel(p, image->blue_mask), 255};
					}
				}
				XDestroyImage(image);
			}
		}
		XSync(display.get(), False);
		XSetErrorHandler(previous);
		return result;
	}
} // namespace orbtest
