#pragma once
#include "IReader.hpp"

namespace orb
{
	enum class TextEncoding : int32
	{
		// The ANSI code page; also the verdict for bytes that are not valid UTF-8.
		Ansi,
		UTF8,
		UTF8WithBOM,
		UTF16LE,
		UTF16BE,
		Default = UTF8WithBOM,
	};

	// Decides the encoding of a reader's bytes from its byte-order mark or its UTF-8 structure.
	// The reader's position does not move.
	[[nodiscard]] TextEncoding DetectEncoding(IReader& reader);

	namespace detail
	{
		// Bytes of the byte-order mark: 3 for UTF8WithBOM, 2 for UTF-16, 0 otherwise.
		[[nodiscard]] int64 BOMSize(TextEncoding encoding) noexcept;
	} // namespace detail
} // namespace orb
