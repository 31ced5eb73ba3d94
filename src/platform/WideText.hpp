#pragma once
// UTF-8 <-> UTF-16 at the platform boundary (the layer does not depend on the engine's text types).
#include <string>
#include <string_view>

namespace orb::platform
{
	[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view utf8);
	[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view utf16);
	// Length of a zero-terminated UTF-16 text.
	[[nodiscard]] std::size_t WideLength(const char16_t* text) noexcept;
}
