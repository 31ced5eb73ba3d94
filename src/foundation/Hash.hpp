#pragma once
#include <concepts>
#include <cstring>
#include <functional>
#include <span>
#include <type_traits>
#include <tsl/hopscotch_map.h>
#include <tsl/hopscotch_set.h>
#include "String.hpp"

namespace orb
{
	namespace Hash
	{
		inline constexpr uint64 FNV1aOffsetBasis = 14695981039346656037ULL;
		inline constexpr uint64 FNV1aPrime = 1099511628211ULL;

		// 64-bit FNV-1a over raw bytes.
		[[nodiscard]] inline uint64 FNV1a(const void* data, const uint64 size) noexcept
		{
			const auto* bytes = static_cast<const unsigned char*>(data);
			uint64 hash = FNV1aOffsetBasis;
			for (uint64 i = 0; i < size; ++i)
			{
				hash ^= bytes[i];
				hash *= FNV1aPrime;
			}
			return hash;
		}

		[[nodiscard]] inline uint64 FNV1a(const std::span<const uint8> bytes) noexcept
		{
			return FNV1a(bytes.data(), bytes.size());
		}

		// Text is hashed over its code units as stored (4 bytes each, terminator excluded).
		[[nodiscard]] inline uint64 FNV1a(const StringView text) noexcept
		{
			return FNV1a(text.data(), text.length() * sizeof(char32));
		}

		// Plain values without padding are hashed over their bytes.
		template <class T>
		requires(std::has_unique_object_representations_v<T> && !std::is_pointer_v<T> &&
		         !std::is_convertible_v<const T&, StringView>) [[nodiscard]] uint64 FNV1a(const T& value) noexcept
		{
			return FNV1a(std::addressof(value), sizeof(T));
		}
	} // namespace Hash

	namespace detail
	{
		template <class T>
		concept HasHashMember = requires(const T& v)
		{
			{
				v.hash()
				} -> std::convertible_to<uint64>;
		};
	} // namespace detail

	// Hasher of the engine's hash maps: FNV-1a over text and over plain values; a type with padding or indirection
	// gives its own `hash()` member (for example FNV-1a over its fields).
	template <class T> struct FNV1aHasher
	{
		[[nodiscard]] std::size_t operator()(const T& value) const noexcept
		{
			if constexpr (detail::HasHashMember<T>)
			{
				return static_cast<std::size_t>(value.hash());
			}
			else if constexpr (std::is_convertible_v<const T&, StringView>)
			{
				return static_cast<std::size_t>(Hash::FNV1a(StringView{value}));
			}
			else
			{
				return static_cast<std::size_t>(Hash::FNV1a(value));
			}
		}
	};

	// Open addressing with hopscotch neighbourhoods, keyed with FNV-1a.
	template <class Key, class Value, class Hasher = FNV1aHasher<Key>, class KeyEqual = std::equal_to<Key>>
	using HashTable = tsl::hopscotch_map<Key, Value, Hasher, KeyEqual>;

	template <class Key, class Hasher = FNV1aHasher<Key>, class KeyEqual = std::equal_to<Key>>
	using HashSet = tsl::hopscotch_set<Key, Hasher, KeyEqual>;
} // namespace orb
