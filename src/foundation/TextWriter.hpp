#pragma once
#include <memory>
#include <string_view>
#include "IWriter.hpp"
#include "String.hpp"
#include "TextEncoding.hpp"

namespace orb
{
	// Writes text files in one of five encodings; "\n" is written as "\r\n" unless it follows "\r".
	// Copies share one file, which closes when the last copy goes.
	class TextWriter
	{
	public:
		explicit TextWriter(StringView path, TextEncoding encoding = TextEncoding::Default);
		// With Append, the encoding of the existing file is kept and the requested one ignored.
		TextWriter(StringView path, OpenMode mode, TextEncoding encoding = TextEncoding::Default);

		[[nodiscard]] bool isOpen() const;
		[[nodiscard]] TextEncoding encoding() const;

		void write(StringView text);
		void writeln(StringView text);
		// Writes bytes that are already UTF-8.
		void writeUTF8(std::string_view utf8);
		void writelnUTF8(std::string_view utf8);

		// Flushes and closes; false when any write did not reach the file.
		bool close();

	private:
		class TextWriterDetail;
		std::shared_ptr<TextWriterDetail> pImpl;
	};
} // namespace orb
