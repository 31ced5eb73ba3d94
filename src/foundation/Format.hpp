#pragma once
#include <concepts>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <fmt/format.h>
#include <fmt/xchar.h>
#include "Optional.hpp"
#include "String.hpp"

namespace orb
{
	// Text under construction for Format; values are appended to it by AppendFormatted.
	struct FormatBuffer
	{
		String string;

		// Digits after the decimal point for floating values appended from now on.
		int32 decimalPlaces = 5;

		void setDecimalPlaces(const int32 places) noexcept { decimalPlaces = places; }
	};

	// AppendFormatted is the one extension point for text forms of values. A value type adds
	//
	//	void AppendFormatted(FormatBuffer& buffer, const MyType& value);
	//
	// in its own header, in namespace orb beside the type. Argument-dependent lookup then finds it from
	// Format(...), and the generic fmt::formatter at the end of this file lets the same type stand in Fmt
	// patterns (where the format spec, such as "{:>12}", applies to the whole text). Numbers inside such forms
	// should go through AppendFormatted too, so that they follow the buffer's decimal places.
	void AppendFormatted(FormatBuffer& buffer, StringView text);
	void AppendFormatted(FormatBuffer& buffer, const String& text);
	void AppendFormatted(FormatBuffer& buffer, const char32* text);
	// Narrow text is UTF-8 (our sources are); it would otherwise silently become a bool.
	void AppendFormatted(FormatBuffer& buffer, const char* utf8);
	// The text collected so far in a UTF-16 stream. (libstdc++ has no number facets for char16_t: put text that is
	// already formatted into such a stream.)
	void AppendFormatted(FormatBuffer& buffer, const std::basic_ostringstream<char16_t>& stream);
	void AppendFormatted(FormatBuffer& buffer, None_t);
	void AppendFormatted(FormatBuffer& buffer, bool value);
	void AppendFormatted(FormatBuffer& buffer, int64 value);
	void AppendFormatted(FormatBuffer& buffer, uint64 value);
	void AppendFormatted(FormatBuffer& buffer, double value);

	// Every other integer type is widened (int8/int16 to int32 give the same digits as to int64).
	template <std::integral T>
	requires(!std::is_same_v<T, bool> && !std::is_same_v<T, int64> &&
	         !std::is_same_v<T, uint64>) void AppendFormatted(FormatBuffer& buffer, const T value)
	{
		if constexpr (std::is_signed_v<T>)
		{
			AppendFormatted(buffer, static_cast<int64>(value));
		}
		else
		{
			AppendFormatted(buffer, static_cast<uint64>(value));
		}
	}

	inline void AppendFormatted(FormatBuffer& buffer, const float value)
	{
		AppendFormatted(buffer, static_cast<double>(value));
	}

	// Pointers other than text would otherwise convert to bool.
	template <class T> void AppendFormatted(FormatBuffer& buffer, const T* pointer) = delete;

	// The texts of the values one after the other, floating values with 5 decimal places.
	template <class... Args> [[nodiscard]] String Format(const Args&... args)
	{
		FormatBuffer buffer;
		(AppendFormatted(buffer, args), ...);
		return std::move(buffer.string);
	}

	[[nodiscard]] String ToString(uint8 value);
	[[nodiscard]] String ToString(int32 value);
	[[nodiscard]] String ToString(uint32 value);
	[[nodiscard]] String ToString(int64 value);
	[[nodiscard]] String ToString(uint64 value);

	// decimalPlaces digits after the point (negative counts as 0), rounded half away from zero, trailing zeros
	// and point dropped, "-0" written as "0"; from 1e60 up, or beyond 100 places, the shortest exact form.
	[[nodiscard]] String ToString(double value, int32 decimalPlaces);

	// Radix 2 to 36 (else empty). With negative set, "-" and the negated value; the value is then read as
	// unsigned 32-bit. letterCase 1 gives 'A'-'Z' digits, anything else 'a'-'z'.
	[[nodiscard]] String ToStringRadix(int32 value, uint32 radix, bool negative, int32 letterCase);

	// Radix 16 as unsigned 32-bit: -1 gives ffffffff.
	[[nodiscard]] String ToHex(int32 value, int32 letterCase);

	// "1.5KiB" and the like; empty beyond YiB.
	[[nodiscard]] String FormatDataSize(int64 bytes);

	namespace detail
	{
		using FmtContext = fmt::buffer_context<char32_t>;

		// Appends the floating rule's text of value to out.
		void AppendDouble(String& out, double value, int32 decimalPlaces);

		[[nodiscard]] String VFmt(StringView pattern, fmt::basic_format_args<FmtContext> args);

		// Narrow text cannot mix with UTF-32 patterns: it is widened from UTF-8 first.
		[[nodiscard]] String WidenUTF8(std::string_view utf8);

		template <class T> decltype(auto) FmtArgument(const T& value)
		{
			if constexpr (std::is_convertible_v<const T&, std::string_view>)
			{
				return WidenUTF8(std::string_view{value});
			}
			else if constexpr (std::is_same_v<T, char>)
			{
				return static_cast<char32_t>(static_cast<unsigned char>(value));
			}
			else
			{
				return (value);
			}
		}

		template <class T>
		concept AppendFormattable = requires(FormatBuffer& buffer, const T& value)
		{
			AppendFormatted(buffer, value);
		};

		template <class T>
		concept CustomFmtArgument =
		    std::is_class_v<T> && AppendFormattable<T> && !std::is_convertible_v<const T&, std::u32string_view> &&
		    !std::is_convertible_v<const T&, std::string_view>;
	} // namespace detail

	// fmt pattern over UTF-32 text ("{}", "{0}", "{name}" with fmt::arg, specs after ':'). A malformed pattern
	// throws fmt::format_error. Numbers use fmt's own rules; String, StringView and engine value types apply the
	// format spec to their text.
	template <class... Args> [[nodiscard]] String Fmt(const StringView pattern, const Args&... args)
	{
		return detail::VFmt(pattern, fmt::make_format_args<detail::FmtContext>(detail::FmtArgument(args)...));
	}
} // namespace orb

template <>
struct fmt::formatter<orb::StringView, char32_t> : fmt::formatter<fmt::basic_string_view<char32_t>, char32_t>
{
	template <class FormatContext>
	auto format(const orb::StringView& text, FormatContext& ctx) const -> decltype(ctx.out())
	{
		return formatter<fmt::basic_string_view<char32_t>, char32_t>::format({text.data(), text.length()}, ctx);
	}
};

template <> struct fmt::formatter<orb::String, char32_t> : fmt::formatter<orb::StringView, char32_t>
{
	template <class FormatContext> auto format(const orb::String& text, FormatContext& ctx) const -> decltype(ctx.out())
	{
		return formatter<orb::StringView, char32_t>::format(orb::StringView{text}, ctx);
	}
};

// Any engine value type with an AppendFormatted overload.
template <class T>
requires orb::detail::CustomFmtArgument<T>
struct fmt::formatter<T, char32_t> : fmt::formatter<orb::StringView, char32_t>
{
	template <class FormatContext> auto format(const T& value, FormatContext& ctx) const -> decltype(ctx.out())
	{
		orb::FormatBuffer buffer;
		AppendFormatted(buffer, value);
		return formatter<orb::StringView, char32_t>::format(orb::StringView{buffer.string}, ctx);
	}
};
