#include "platform/kernel32/Resources.hpp"
#include <cstdint>
#include <functional>

namespace orb::detail
{
	namespace
	{
		// Stored names are upper-case ASCII, so only ASCII letters of the query fold; any other
		// unit, including a non-ASCII one, must match exactly and therefore never does.
		template <class Char>
		constexpr bool EqualsUpper(const char* stored, const Char* query, std::size_t length) noexcept
		{
			for (std::size_t i = 0; i < length; ++i)
			{
				auto c = static_cast<std::uint32_t>(query[i]);
				if (c >= 'a' && c <= 'z')
				{
					c -= 'a' - 'A';
				}
				if (stored[i] == '\0' || static_cast<unsigned char>(stored[i]) != c)
				{
					return false;
				}
			}
			return stored[length] == '\0';
		}

		template <class Char> const EmbeddedTableEntry* Find(const Char* name, std::size_t length) noexcept
		{
			for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i)
			{
				if (EqualsUpper(kEmbeddedResources[i].name, name, length))
				{
					return &kEmbeddedResources[i];
				}
			}
			return nullptr;
		}

		std::size_t SizeOf(const EmbeddedTableEntry& entry) noexcept
		{
			return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(entry.end) -
			                                reinterpret_cast<std::uintptr_t>(entry.begin));
		}

		// A handle is a row of the table; anything else is refused instead of read.
		const EmbeddedTableEntry* FromHandle(HRSRC handle) noexcept
		{
			const auto* entry = reinterpret_cast<const EmbeddedTableEntry*>(handle);
			const std::less<const EmbeddedTableEntry*> before;
			if (entry == nullptr || before(entry, kEmbeddedResources) ||
			    !before(entry, kEmbeddedResources + kEmbeddedResourceCount))
			{
				return nullptr;
			}
			const auto offset =
			    reinterpret_cast<std::uintptr_t>(entry) - reinterpret_cast<std::uintptr_t>(kEmbeddedResources);
			return offset % sizeof(EmbeddedTableEntry) == 0 ? entry : nullptr;
		}

		// MAKEINTRESOURCE values are small integers in a pointer.
		bool IsIntResource(LPCWSTR name) noexcept
		{
			return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF;
		}
	} // namespace
} // namespace orb::detail

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type)
{
	using namespace orb::detail;
	if (IsIntResource(name) || IsIntResource(type))
	{
		return nullptr;
	}
	const std::u16string_view typeText{type};
	if (!EqualsUpper("FILE", typeText.data(), typeText.size()))
	{
		return nullptr;
	}
	const std::u16string_view nameText{name};
	const EmbeddedTableEntry* entry = Find(nameText.data(), nameText.size());
	return reinterpret_cast<HRSRC>(const_cast<EmbeddedTableEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
	const orb::detail::EmbeddedTableEntry* entry = orb::detail::FromHandle(resource);
	return entry ? const_cast<unsigned char*>(entry->begin) : nullptr;
}

// Loaded resources are already the bytes in the executable image.
LPVOID LockResource(HGLOBAL data)
{
	return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
	const orb::detail::EmbeddedTableEntry* entry = orb::detail::FromHandle(resource);
	return entry ? static_cast<DWORD>(orb::detail::SizeOf(*entry)) : 0;
}

namespace orb::platform
{
	std::optional<std::span<const std::byte>> FindEmbedded(std::string_view name) noexcept
	{
		const detail::EmbeddedTableEntry* entry = detail::Find(name.data(), name.size());
		if (entry == nullptr)
		{
			return std::nullopt;
		}
		return std::span<const std::byte>{reinterpret_cast<const std::byte*>(entry->begin), detail::SizeOf(*entry)};
	}
} // namespace orb::platform
