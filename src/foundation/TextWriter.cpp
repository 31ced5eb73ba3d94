#include "TextWriter.hpp"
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
				requested = DetectEncoding(probe);
				if (requested == TextEncoding::Ansi)
				{
					return false;
				}
			}
			String full;
			const String parent = FileSystem::ParentPath(path, 0, &full);
			if (!parent.isEmpty())
			{
				(void)FileSystem::CreateDirectories(parent.view());
			}
			if (!writer.open(full.isEmpty() ? path : full.view(), mode))
			{
				return false;
			}
			encoding = requested;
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

		void putUnit(const uint32 unit)
		{
			if (!isUTF16())
			{
				const uint8 b = static_cast<uint8>(unit);
				writer.write(&b, 1);
				return;
			}
			const uint8 lo = static_cast<uint8>(unit), hi = static_cast<uint8>(unit >> 8);
			const uint8 bytes[2] = {(encoding == TextEncoding::UTF16LE) ? lo : hi,
			                        (encoding == TextEncoding::UTF16LE) ? hi : lo};
			writer.write(bytes, 2);
		}

		// One code unit with the line-break rule; `previous` is the unit written before it.
		void putWithLineBreak(const uint32 unit, uint32& previous)
		{
			if (unit == LF && previous != CR)
			{
				putUnit(CR);
			}
			putUnit(unit);
			previous = unit;
		}

		void putBytes(const std::string_view bytes)
		{
			uint32 previous = 0;
			for (const char c : bytes)
			{
				putWithLineBreak(static_cast<uint8>(c), previous);
			}
		}

		void putUTF16(const std::u16string_view units)
		{
			uint32 previous = 0;
			for (const char16_t u : units)
			{
				putWithLineBreak(u, previous);
			}
		}

		void writeText(const StringView text)
		{
			if (!writer.isOpen())
			{
				return;
			}
			switch (encoding)
			{
			case TextEncoding::Ansi:
				putBytes(Unicode::Narrow(text));
				return;
			case TextEncoding::UTF8:
			case TextEncoding::UTF8WithBOM:
			{
				uint32 previous = 0;
				for (const char32 c : text)
				{
					if (c < 0x80)
					{
						putWithLineBreak(c, previous);
					}
					else
					{
						const std::string bytes = Unicode::ToUTF8(StringView{&c, 1});
						writer.write(bytes.data(), static_cast<int64>(bytes.size()));
						previous = 0;
					}
				}
				return;
			}
			case TextEncoding::UTF16LE:
			case TextEncoding::UTF16BE:
			{
				uint32 previous = 0;
				for (const char32 c : text)
				{
					if (c <= 0xFFFF)
					{
						putWithLineBreak(c, previous);
					}
					else
					{
						const char32 v = (c > 0x10FFFF) ? 0xFFFD : c;
						if (v == 0xFFFD)
						{
							putWithLineBreak(v, previous);
							continue;
						}
						putUnit(0xD7C0 + (v >> 10));
						putUnit(0xDC00 | (v & 0x3FF));
						previous = 0;
					}
				}
				return;
			}
			}
		}

		void writeLineBreak()
		{
			if (writer.isOpen())
			{
				putUnit(CR);
				putUnit(LF);
			}
		}

		void writeUTF8(const std::string_view utf8)
		{
			if (!writer.isOpen())
			{
				return;
			}
			if (isUTF16())
			{
				putUTF16(Unicode::UTF8ToUTF16(utf8));
			}
			else
			{
				putBytes(utf8);
			}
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
		pImpl->writeText(text);
	}

	void TextWriter::writeln(const StringView text)
	{
		pImpl->writeText(text);
		pImpl->writeLineBreak();
	}

	void TextWriter::writeUTF8(const std::string_view utf8)
	{
		pImpl->writeUTF8(utf8);
	}

	void TextWriter::writelnUTF8(const std::string_view utf8)
	{
		pImpl->writeUTF8(utf8);
		pImpl->writeLineBreak();
	}

	bool TextWriter::close()
	{
		return pImpl->writer.close();
	}
} // namespace orb
