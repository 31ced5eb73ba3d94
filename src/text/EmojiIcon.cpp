#include "Emoji.hpp"
#include "Icon.hpp"
#include "image/Image.hpp"

namespace orb
{
	// The font component has no emoji or icon faces loaded yet, so nothing can be rendered: both answer the
	// empty image, which their callers already treat as a failed rendering.
	Image Emoji::CreateImage(const Emoji&)
	{
		return Image{};
	}

	Image Icon::CreateImage(const uint32, const int32)
	{
		return Image{};
	}
} // namespace orb
