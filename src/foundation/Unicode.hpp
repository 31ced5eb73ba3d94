#pragma once
#include <string>
#include <string_view>
#include "String.hpp"

namespace orb
{
	// Conversions at the engine's text boundaries. Every conversion is total: malformed input becomes U+FFFD.
	// "Wide" text is UTF-16 (char16_t), as the platform layer's wide-character calls expect.
	namespace Unicode
	{
		inline constexpr char32 ReplacementCharacter = 0xFFFD;

		[[nodiscard]] std::string ToUTF8(StringView text);
		[[nodiscard]] String FromUTF8(std::string_view utf8);

		[[nodiscard]] std::u16string ToWstring(StringView text);
		[[nodiscard]] String FromWstring(std::u16string_view utf16);

		[[nodiscard]] std::u16string UTF8ToUTF16(std::string_view utf8);

		// Bytes in the ANSI code page: the code set of the user's locale (the plain C locale counts as UTF-8).
		// Characters the code page lacks get its transliteration or '?'; a code page that cannot be opened gives
		// an empty result.
		[[nodiscard]] std::string Narrow(StringView text);
		[[nodiscard]] String Widen(std::string_view bytes);

		// One byte per code point: its low 8 bits.
		[[nodiscard]] std::string NarrowAscii(StringView text);
		// One code point per byte, the byte read as a signed 8-bit number (0x80-0xFF become 0xFFFFFF80-0xFFFFFFFF).
		[[nodiscard]] String WidenAscii(std::string_view bytes);

		// Writes 1 to 4 bytes into buffer (room for 4) and returns the count.
		uint32 EncodeUTF8(char32 codePoint, char* buffer) noexcept;
		// Writes 1 or 2 units into buffer (room for 2) and returns the count.
		uint32 EncodeUTF16(char32 codePoint, char16_t* buffer) noexcept;
	} // namespace Unicode

	// Incremental UTF-8 decoder: gives the same code points as Unicode::FromUTF8 over the same bytes.
	//
	//	for (byte : bytes) { for (bool ready = decoder.put(byte); ready; ready = decoder.pull()) use(decoder.get()); }
	//	while (decoder.finish()) use(decoder.get());
	//
	// One byte can complete more than one code point: a broken sequence gives U+FFFD for its first byte and the
	// bytes after it are decoded afresh (so a stray byte never swallows the valid characters that follow it).
	class UTF8Decoder
	{
	public:
		// Feeds one byte; true when a code point is ready (read it with get()).
		bool put(uint8 byte) noexcept;

		// True when the bytes already fed hold another code point; call after put() returned true until false.
		bool pull() noexcept;

		// End of input: true while held bytes remain; each call gives the next code point (U+FFFD for the
		// first byte of an unfinished sequence).
		bool finish() noexcept;

		[[nodiscard]] char32 get() const noexcept { return m_codePoint; }

		// Bytes fed but not yet turned into code points.
		[[nodiscard]] uint32 pending() const noexcept { return m_count; }

		void reset() noexcept
		{
			m_count = 0;
			m_codePoint = 0;
		}

	private:
		uint8 m_buffer[4] = {};
		uint32 m_count = 0;
		char32 m_codePoint = 0;

		// Decodes from the front of the buffer; false when the held bytes are an unfinished sequence (or none).
		bool step() noexcept;
		void drop(uint32 n) noexcept;
	};

	namespace detail
	{
		// The ANSI conversions with an explicit iconv code set name (Unicode::Narrow and Widen pass the locale's).
		[[nodiscard]] std::string NarrowTo(StringView text, const char* codeSet);
		[[nodiscard]] String WidenFrom(std::string_view bytes, const char* codeSet);
	} // namespace detail
} // namespace orb
