#pragma once
#include <memory>
#include <optional>
#include "IReader.hpp"
#include "String.hpp"
#include "TextEncoding.hpp"

namespace orb
{
	// Reads a whole text file or a caller's reader into UTF-32 text. Carriage returns are dropped.
	class TextReader
	{
	public:
		TextReader();
		explicit TextReader(StringView path, std::optional<TextEncoding> encoding = std::nullopt);
		~TextReader();

		// Without an encoding, DetectEncoding decides.
		bool open(StringView path, std::optional<TextEncoding> encoding = std::nullopt);
		bool open(std::shared_ptr<IReader> reader, std::optional<TextEncoding> encoding = std::nullopt);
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
