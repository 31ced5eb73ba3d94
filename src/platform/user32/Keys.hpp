#pragma once
// Keyboard mapping of the layer: SDL scancodes (physical keys) to Windows virtual-key codes.
#include "platform/Windows.hpp"

namespace orb::platform
{
	// The virtual-key code of a physical key (SDL_Scancode value); 0 for keys without one.
	// Modifier keys give their sided codes (VK_LSHIFT, VK_RCONTROL, VK_LMENU, ...).
	[[nodiscard]] BYTE ScancodeToVirtualKey(int scancode) noexcept;

	// The side-less code (VK_SHIFT, VK_CONTROL, VK_MENU) that key messages carry for a sided modifier;
	// any other code unchanged.
	[[nodiscard]] BYTE GenericVirtualKey(BYTE vk) noexcept;

	// Keys whose Windows scan code has the extended prefix (bit 24 of a key message's LPARAM).
	[[nodiscard]] bool IsExtendedKey(int scancode) noexcept;

	// The X keysym a physical key (SDL_Scancode value) gives with the modifiers in the keyboard's current group,
	// and its Linux input code (the X keycode less 8); false without an X display or for keys without one.
	struct XKey
	{
		unsigned long keysym = 0;
		unsigned inputCode = 0;
	};
	[[nodiscard]] bool XKeyOfScancode(int scancode, bool shift, bool capsLock, bool control, bool alt, XKey& key);
} // namespace orb::platform
