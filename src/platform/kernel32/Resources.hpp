#pragma once
// kernel32 resource functions over the embedded file table that the build generates from
// resources/embedded.txt. Only the executable's own resources of type "FILE" exist.
#include "platform/Windows.hpp"
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = HANDLE;
using LPVOID = void*;

// The module argument is ignored: every embedded file belongs to the executable. Names and types are
// compared without regard to case; integer resource IDs name nothing here.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

namespace orb::platform
{
	// The bytes of the embedded file with this engine name (no leading '/'), found without regard to
	// case; read in place, valid for the whole run. Empty when there is no such file.
	[[nodiscard]] std::optional<std::span<const std::byte>> FindEmbedded(std::string_view name) noexcept;
} // namespace orb::platform

namespace orb::detail
{
	// One row of the generated table: the name in upper case and the bytes [begin, end).
	struct EmbeddedTableEntry
	{
		const char* name;
		const unsigned char* begin;
		const unsigned char* end;
	};

	extern const EmbeddedTableEntry kEmbeddedResources[];
	extern const std::size_t kEmbeddedResourceCount;
} // namespace orb::detail
