#pragma once
#include <memory>
#include "Optional.hpp"
#include "IReader.hpp"
#include "String.hpp"
#include "TextEncoding.hpp"

namespace orb
{
	// Reads a whole text file or a caller's reader into UTF-32 text. Carriage returns are dropped; ANSI text is read
	// as a text-mode stream, which drops only those of CR LF line ends.
	class TextReader
	{
	public:
		TextReader();
		explicit TextReader(StringView path, Optional<TextEncoding> encoding = none);
		~TextReader();

		// Without an encoding, DetectEncoding decides.
		bool open(StringView path, Optional<TextEncoding> encoding = none);
		bool open(std::shared_ptr<IReader> reader, Optional<TextEncoding> encoding = none);
		void close();

		[[nodiscard]] bool isOpen() const;
		[[nodiscard]] TextEncoding encoding() const;
		[[nodiscard]] int64 size() const;
		// The file's full path, or "(Archived File)" for a caller's reader.
		[[nodiscard]] const String& path() const;

		[[nodiscard]] String readAll();

	private:
		class TextReaderDetail;
		std::shared_ptr<TextReaderDetail> pImpl;
	};
} // namespace orb
