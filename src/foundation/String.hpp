/*
 * Declares StringView, a non-owning pointer and length over UTF-32 text, and String, which owns
 * its text in an inline three-unit buffer or a heap block. It also declares concatenation
 * operators, a _s literal and std::hash for String. String converts implicitly to StringView, so
 * many String operations accept Strings, views and literals alike. A view taken from a String
 * holds its data pointer, and that pointer becomes invalid once the String reallocates or is
 * destroyed.
 */
#pragma once
#include <compare>
#include <string>
#include <string_view>
#include "Array.hpp"
#include "Types.hpp"

namespace orb
{
	class String;

	// Non-owning view of UTF-32 text; no terminator required.
	class StringView
	{
	public:
		constexpr StringView() noexcept = default;
		constexpr StringView(const char32* data, uint64 length) noexcept : m_data{data}, m_length{length} {}
		// The literal must be 0-terminated, because its length is counted up to the first 0.
		constexpr StringView(const char32* literal) noexcept
		    : m_data{literal}, m_length{std::char_traits<char32>::length(literal)}
		{
		}
		constexpr StringView(std::u32string_view view) noexcept : m_data{view.data()}, m_length{view.size()} {}
		StringView(const String& s) noexcept;

		[[nodiscard]] constexpr const char32* data() const noexcept { return m_data; }
		[[nodiscard]] constexpr uint64 length() const noexcept { return m_length; }
		[[nodiscard]] constexpr uint64 size() const noexcept { return m_length; }
		[[nodiscard]] constexpr bool isEmpty() const noexcept { return m_length == 0; }
		[[nodiscard]] constexpr bool empty() const noexcept { return m_length == 0; }
		// There is no bounds check; i must be below length().
		[[nodiscard]] constexpr const char32& operator[](uint64 i) const noexcept { return m_data[i]; }
		[[nodiscard]] constexpr const char32* begin() const noexcept { return m_data; }
		[[nodiscard]] constexpr const char32* end() const noexcept { return m_data + m_length; }

		// Throws std::out_of_range("StringView::substr()") when pos > length.
		[[nodiscard]] StringView substr(uint64 pos, uint64 count = npos) const;

		[[nodiscard]] constexpr std::u32string_view view() const noexcept { return {m_data, m_length}; }

		// Equality compares lengths and then units. Two default views are equal, and both are
		// empty.
		friend constexpr bool operator==(StringView a, StringView b) noexcept { return a.view() == b.view(); }

	private:
		const char32* m_data = nullptr;
		uint64 m_length = 0;
	};

	// Owned, growable UTF-32 text with inline storage for up to 3 code points.
	class String
	{
	public:
		using value_type = char32;
		using size_type = uint64;
		using iterator = char32*;
		using const_iterator = const char32*;

		// At the maximum, MaxLength + 1 units of 4 bytes come to 2^64 - 4 bytes, so the block's
		// byte size still fits in 64 bits.
		static constexpr uint64 MaxLength = (uint64{1} << 62) - 2;
		// buf has four units, so three code points plus the terminator fit inline.
		static constexpr uint64 InlineCapacity = 3;

		// The terminator is set so that c_str() of an empty String is a valid empty text.
		String() noexcept { m_storage.buf[0] = 0; }
		String(const char32* literal);
		String(const char32* data, uint64 count);
		String(uint64 count, char32 ch);
		String(const char32* first, const char32* last);
		// explicit, so copying a view into an owned String must be requested.
		explicit String(StringView view);
		explicit String(std::u32string_view view);
		String(const String& other);
		String(String&& other) noexcept;
		~String();

		String& operator=(const String& other);
		String& operator=(String&& other) noexcept;
		String& operator=(const char32* literal);
		String& assign(const char32* data, uint64 count);

		// Size and access
		[[nodiscard]] uint64 length() const noexcept { return m_length; }
		[[nodiscard]] uint64 size() const noexcept { return m_length; }
		[[nodiscard]] uint64 capacity() const noexcept { return m_capacity; }
		[[nodiscard]] bool isEmpty() const noexcept { return m_length == 0; }
		[[nodiscard]] bool empty() const noexcept { return m_length == 0; }
		// The buffer is chosen by capacity alone. See isInline.
		[[nodiscard]] char32* data() noexcept { return isInline() ? m_storage.buf : m_storage.ptr; }
		[[nodiscard]] const char32* data() const noexcept { return isInline() ? m_storage.buf : m_storage.ptr; }
		[[nodiscard]] const char32* c_str() const noexcept { return data(); }
		// There is no bounds check. Index m_length reads the terminator.
		[[nodiscard]] char32& operator[](uint64 i) noexcept { return data()[i]; }
		[[nodiscard]] const char32& operator[](uint64 i) const noexcept { return data()[i]; }
		[[nodiscard]] char32& front() noexcept { return data()[0]; }
		[[nodiscard]] const char32& front() const noexcept { return data()[0]; }
		// The string must be non-empty; on an empty string m_length - 1 wraps.
		[[nodiscard]] char32& back() noexcept { return data()[m_length - 1]; }
		[[nodiscard]] const char32& back() const noexcept { return data()[m_length - 1]; }
		[[nodiscard]] iterator begin() noexcept { return data(); }
		[[nodiscard]] iterator end() noexcept { return data() + m_length; }
		[[nodiscard]] const_iterator begin() const noexcept { return data(); }
		[[nodiscard]] const_iterator end() const noexcept { return data() + m_length; }
		[[nodiscard]] std::u32string_view view() const noexcept { return {data(), m_length}; }

		void clear() noexcept;
		void reserve(uint64 n);
		void resize(uint64 n, char32 fill = 0);
		void pop_back() noexcept;

		// Appending
		String& append(const char32* data, uint64 count);
		String& append(StringView view) { return append(view.data(), view.length()); }
		String& append(uint64 count, char32 ch);
		String& operator+=(const String& s) { return append(s.data(), s.m_length); }
		String& operator+=(StringView s) { return append(s.data(), s.length()); }
		String& operator+=(const char32* literal);
		String& operator+=(char32 ch)
		{
			push_back(ch);
			return *this;
		}
		void push_back(char32 ch);

		// Insertion and erasure; pos > length throws std::out_of_range("invalid string position").
		String& insert(uint64 pos, const String& s);
		String& insert(uint64 pos, const char32* literal);
		String& insert(uint64 pos, uint64 count, char32 ch);
		// With the defaults, erase removes all text.
		String& erase(uint64 pos = 0, uint64 count = npos);
		[[nodiscard]] String substr(uint64 pos = 0, uint64 count = npos) const;

		// Search; npos when nothing is found. Code units are compared as they are: no case folding.
		[[nodiscard]] uint64 find(StringView s, uint64 pos = 0) const noexcept;
		[[nodiscard]] uint64 rfind(StringView s, uint64 pos = npos) const noexcept;
		[[nodiscard]] uint64 rfind(char32 ch, uint64 pos = npos) const noexcept;
		[[nodiscard]] uint64 findFirstOf(StringView set, uint64 pos = 0) const noexcept;
		[[nodiscard]] uint64 findFirstNotOf(StringView set, uint64 pos = 0) const noexcept;
		[[nodiscard]] uint64 findLastOf(StringView set, uint64 pos = npos) const noexcept;

		[[nodiscard]] bool contains(char32 ch) const noexcept;
		[[nodiscard]] bool startsWith(StringView s) const noexcept;
		[[nodiscard]] bool endsWith(char32 ch) const noexcept;

		// In-place transformations, returning this String.
		String& lowercase() noexcept; // ASCII A-Z only
		String& padLeft(uint64 n, char32 fill) &;
		[[nodiscard]] String padLeft(uint64 n, char32 fill) &&;
		String& remove(char32 ch) noexcept;
		String& replace(char32 from, char32 to) noexcept;

		// Transformations giving a new String.
		[[nodiscard]] String replaced(char32 from, char32 to) const&;
		[[nodiscard]] String replaced(char32 from, char32 to) &&;
		// An empty `from` matches nothing: the result is a copy.
		[[nodiscard]] String replaced(StringView from, StringView to) const;
		[[nodiscard]] Array<String> split(char32 separator) const;
		[[nodiscard]] String xmlEscaped() const;

		// Conversions (see Unicode.hpp).
		[[nodiscard]] std::string toUTF8() const;
		[[nodiscard]] std::u16string toWstring() const;
		[[nodiscard]] std::string narrow() const;

		friend bool operator==(const String& a, const String& b) noexcept { return a.view() == b.view(); }
		// b must be 0-terminated.
		friend bool operator==(const String& a, const char32* b) noexcept { return a.view() == std::u32string_view{b}; }
		friend bool operator==(const String& a, StringView b) noexcept { return a.view() == b.view(); }
		// Ordering is lexicographic by code unit value, so "Z" < "a" and a prefix sorts before its
		// extensions.
		friend bool operator<(const String& a, const String& b) noexcept { return a.view() < b.view(); }
		friend bool operator>(const String& a, const String& b) noexcept { return b < a; }
		friend bool operator<=(const String& a, const String& b) noexcept { return !(b < a); }
		friend bool operator>=(const String& a, const String& b) noexcept { return !(a < b); }

	private:
		// buf is the active member while m_capacity is InlineCapacity, and ptr is the active
		// member otherwise. No separate flag records this.
		union Storage
		{
			char32 buf[4];
			char32* ptr;
		} m_storage;
		uint64 m_length = 0;
		uint64 m_capacity = InlineCapacity;

		// This works because heap capacities come from count | 3 or GrownCapacity with at least
		// four units required, which makes them 7 or more and never 3.
		[[nodiscard]] bool isInline() const noexcept { return m_capacity == InlineCapacity; }
		[[nodiscard]] static uint64 GrownCapacity(uint64 required, uint64 oldCapacity);
		// Makes room for `required` code points; keeps the text.
		void growTo(uint64 required);
		// Inserts `count` uninitialised units at pos and returns a pointer to them.
		char32* makeGap(uint64 pos, uint64 count);
		// This must run on a freshly default-constructed object, because it allocates without
		// releasing anything.
		void initFrom(const char32* src, uint64 count);
		void release() noexcept;
	};

	[[nodiscard]] String operator+(const String& a, const String& b);
	[[nodiscard]] String operator+(const String& a, const char32* b);
	[[nodiscard]] String operator+(const String& a, char32 b);
	[[nodiscard]] String operator+(const char32* a, const String& b);
	[[nodiscard]] String operator+(char32 a, const String& b);
	[[nodiscard]] String operator+(const String& a, StringView b);
	[[nodiscard]] String operator+(String&& a, const String& b);
	[[nodiscard]] String operator+(String&& a, const char32* b);
	[[nodiscard]] String operator+(String&& a, char32 b);
	[[nodiscard]] String operator+(const String& a, String&& b);
	[[nodiscard]] String operator+(const char32* a, String&& b);
	[[nodiscard]] String operator+(String&& a, String&& b);

	// Defined here, after String is complete, because it calls String members.
	inline StringView::StringView(const String& s) noexcept : m_data{s.data()}, m_length{s.length()} {}

	namespace literals
	{
		// n comes from the literal, so embedded zeros are kept. For example, U"abc"_s has length
		// 3.
		inline String operator""_s(const char32* s, std::size_t n)
		{
			return String(s, n);
		}
	} // namespace literals
} // namespace orb

template <> struct std::hash<orb::String>
{
	// This hashes the same units as the u32string_view, so a String and a view of equal text get
	// equal hashes.
	std::size_t operator()(const orb::String& s) const noexcept { return std::hash<std::u32string_view>{}(s.view()); }
};
