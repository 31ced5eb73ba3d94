/*
 * Encodes text into a file in one of the TextEncoding forms, writing LF as CR LF. Opening settles
 * the encoding, read back from an existing file in Append mode. It also creates missing parent
 * directories and writes a byte-order mark into an empty file. Each write call encodes its whole
 * input into the staged buffer through putUnit, applying the line-break rule per code unit. Then
 * commit hands those bytes to the BinaryWriter in one write.
 */
#include "TextWriter.hpp"
#include <string>
#include <type_traits>
#include "BinaryReader.hpp"
#include "BinaryWriter.hpp"
#include "FileSystem.hpp"
#include "FilesSupport.hpp"
#include "Unicode.hpp"

namespace orb
{
	namespace
	{
		constexpr uint32 CR = 0x0D;
		constexpr uint32 LF = 0x0A;
	} // namespace

	class TextWriter::TextWriterDetail
	{
	public:
		BinaryWriter writer;
		TextEncoding encoding = TextEncoding::Default;

		~TextWriterDetail() { writer.close(); }

		bool open(const StringView path, const OpenMode mode, TextEncoding requested)
		{
			writer.close();
			if (mode == OpenMode::Append)
			{
				BinaryReader probe{path};
				// A file that does not exist reads as not open and so as UTF8, which appends
				// without a mark; an Ansi file is refused.
				requested = DetectEncoding(probe);
				if (requested == TextEncoding::Ansi)
				{
					return false;
				}
			}
			String full, parent;
			try
			{
				parent = FileSystem::ParentPath(path, 0, &full);
			}
			catch (const std::exception&)
			{
				full.clear(); // the binary writer reports the path it cannot open
			}
			if (!parent.isEmpty())
			{
				(void)FileSystem::CreateDirectories(parent.view());
			}
			if (!writer.open(full.isEmpty() ? path : full.view(), mode))
			{
				return false;
			}
			// Set only after a successful open, so a failed open keeps the previous encoding.
			encoding = requested;
			// Only an empty file gets the mark, so appending never puts a second mark mid-file.
			if (writer.size() == 0)
			{
				writeBOM();
			}
			return true;
		}

		void writeBOM()
		{
			switch (encoding)
			{
			case TextEncoding::UTF8WithBOM:
				writer.write("\xEF\xBB\xBF", 3);
				break;
			case TextEncoding::UTF16LE:
				writer.write("\xFF\xFE", 2);
				break;
			case TextEncoding::UTF16BE:
				writer.write("\xFE\xFF", 2);
				break;
			default:
				break;
			}
		}

		[[nodiscard]] bool isUTF16() const noexcept
		{
			return encoding == TextEncoding::UTF16LE || encoding == TextEncoding::UTF16BE;
		}

		// Encoded bytes of the current call, handed to the writer at once.
		std::string staged;

		void putUnit(const uint32 unit)
		{
			// For UTF-8 and Ansi only the low byte is kept; callers pass units below 0x80 or
			// single bytes.
			const char lo = static_cast<char>(unit), hi = static_cast<char>(unit >> 8);
			switch (encoding)
			{
			case TextEncoding::UTF16LE:
				staged.push_back(lo);
				staged.push_back(hi);
				return;
			case TextEncoding::UTF16BE:
				staged.push_back(hi);
				staged.push_back(lo);
				return;
			default:
				staged.push_back(lo);
			}
		}

		// One code unit with the line-break rule; `previous` is the unit written before it.
		void putWithLineBreak(const uint32 unit, uint32& previous)
		{
			// Example: "a\nb" becomes a CR LF b, while "\r\n" stays as it is. previous starts at 0
			// in each call, so an LF opening a call still gets a CR after a CR that ended the last
			// call.
			if (unit == LF && previous != CR)
			{
				putUnit(CR);
			}
			putUnit(unit);
			previous = unit;
		}

		template <class Units> void putUnits(const Units& units)
		{
			uint32 previous = 0;
			for (const auto u : units)
			{
				// The unsigned conversion keeps a char byte such as 0xE9 as 0xE9 rather than
				// sign-extending it.
				putWithLineBreak(static_cast<std::make_unsigned_t<decltype(u)>>(u), previous);
			}
		}

		void commit()
		{
			writer.write(staged.data(), static_cast<int64>(staged.size()));
			staged.clear();
		}

		void putText(const StringView text)
		{
			if (encoding == TextEncoding::Ansi)
			{
				// ANSI text is narrowed with the thread code page, then handled byte by byte.
				putUnits(Unicode::Narrow(text));
				return;
			}
			uint32 previous = 0;
			for (const char32 c : text)
			{
				// Multi-unit characters bypass the line-break rule and reset the remembered unit.
				if (isUTF16())
				{
					char16_t units[2];
					if (Unicode::EncodeUTF16(c, units) == 1)
					{
						putWithLineBreak(units[0], previous);
						continue;
					}
					putUnit(units[0]);
					putUnit(units[1]);
				}
				else
				{
					if (c < 0x80)
					{
						putWithLineBreak(c, previous);
						continue;
					}
					char bytes[4];
					staged.append(bytes, Unicode::EncodeUTF8(c, bytes));
				}
				previous = 0;
			}
		}

		void putLineBreak()
		{
			// An explicit line break is always CR LF, without the line-break rule.
			putUnit(CR);
			putUnit(LF);
		}

		void writeText(const StringView text, const bool lineBreak)
		{
			if (!writer.isOpen())
			{
				return;
			}
			putText(text);
			if (lineBreak)
			{
				putLineBreak();
			}
			commit();
		}

		void writeUTF8(const std::string_view utf8, const bool lineBreak)
		{
			if (!writer.isOpen())
			{
				return;
			}
			if (isUTF16())
			{
				// For UTF-16 the UTF-8 is converted first; for other encodings the bytes pass
				// through unchanged.
				putUnits(Unicode::UTF8ToUTF16(utf8));
			}
			else
			{
				putUnits(utf8);
			}
			if (lineBreak)
			{
				putLineBreak();
			}
			commit();
		}
	};

	TextWriter::TextWriter(const StringView path, const TextEncoding encoding)
	    : TextWriter{path, OpenMode::Truncate, encoding}
	{
	}

	TextWriter::TextWriter(const StringView path, const OpenMode mode, const TextEncoding encoding)
	    : pImpl{std::make_shared<TextWriterDetail>()}
	{
		pImpl->open(path, mode, encoding);
	}

	bool TextWriter::isOpen() const
	{
		return pImpl->writer.isOpen();
	}

	TextEncoding TextWriter::encoding() const
	{
		return pImpl->encoding;
	}

	void TextWriter::write(const StringView text)
	{
		pImpl->writeText(text, false);
	}

	void TextWriter::writeln(const StringView text)
	{
		pImpl->writeText(text, true);
	}

	void TextWriter::writeUTF8(const std::string_view utf8)
	{
		pImpl->writeUTF8(utf8, false);
	}

	void TextWriter::writelnUTF8(const std::string_view utf8)
	{
		pImpl->writeUTF8(utf8, true);
	}

	bool TextWriter::close()
	{
		return pImpl->writer.close();
	}
} // namespace orb
