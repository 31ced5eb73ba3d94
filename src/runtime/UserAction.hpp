#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	// Bits reported by the window procedure; the values are fixed because scripts use them.
	namespace UserAction
	{
		inline constexpr uint32 None = 0;
		inline constexpr uint32 CloseButtonClicked = 1;
		inline constexpr uint32 EscapeKeyDown = 2;
		inline constexpr uint32 WindowDeactivated = 4;
		inline constexpr uint32 AnyKeyDown = 8;
		inline constexpr uint32 MouseButtonDown = 16;
		inline constexpr uint32 AnyKeyOrMouseDown = AnyKeyDown | MouseButtonDown;
		inline constexpr uint32 Default = CloseButtonClicked | EscapeKeyDown;
	}

	namespace detail
	{
		// Raised by System::Exit; always ends the application.
		inline constexpr uint32 ExitRequest = 0x10000000;
	}
}
