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
} // namespace orb::platform
