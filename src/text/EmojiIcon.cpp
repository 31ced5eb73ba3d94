/*
 * Renders emoji and icon pictures through the engine's font component and returns the empty image
 * when the engine has no such component. The Image constructors that take an Emoji or an Icon are
 * built from these same renderings.
 */
#include "Emoji.hpp"
#include "IOrbakFont.hpp"
#include "Icon.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	Image Emoji::CreateImage(const Emoji& emoji)
	{
		IOrbakFont* font = detail::Engine<IOrbakFont>();
		return font ? font->renderEmoji(emoji.codePoints) : Image{};
	}

	Image Emoji::CreateSilhouetteImage(const Emoji& emoji)
	{
		IOrbakFont* font = detail::Engine<IOrbakFont>();
		return font ? font->renderEmojiSilhouette(emoji.codePoints) : Image{};
	}

	Image Icon::CreateImage(const uint32 code, const int32 size)
	{
		IOrbakFont* font = detail::Engine<IOrbakFont>();
		return font ? font->renderIcon(uint16(code), size) : Image{};
	}

	Image::Image(const Emoji& emoji) : Image{Emoji::CreateImage(emoji)} {}

	Image::Image(const Icon& icon) : Image{Icon::CreateImage(icon.code, icon.size)} {}
} // namespace orb
